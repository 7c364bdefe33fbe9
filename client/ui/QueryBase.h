// Internal: the machinery of every query window. Title, conditions and result
// columns are read from the query's description file (List/<name>.ini): one
// labelled input per condition, four to a row beside the query button, the
// condition checks, the column reload when the user changes the columns, and
// the export of the result table to a spreadsheet. Subclasses send the query.
//
// Usage: construct, then LoadQuery once; the window deletes itself on close.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/comm/CSubscriberBase.h"
#include "client/ui/BaseDialog.h"
#include "client/ui/QueryCondition.h"

class CusDateEdit;
class DebouncedButton;
class GtTableWidget;
class QDateTime;
class QGridLayout;
class QLabel;
class QVBoxLayout;

class QueryBase : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    // A check run before a query or an export.
    class CheckBase
    {
    public:
        explicit CheckBase(const QString& message);
        virtual ~CheckBase();
        virtual bool Check() = 0;

        QString m_message;
    };

    // The end date must not lie before the begin date.
    class CheckDateBE : public CheckBase
    {
    public:
        CheckDateBE(CusDateEdit* begin, CusDateEdit* end, const QString& message);
        bool Check() override;

    private:
        CusDateEdit* m_begin;  // not owned
        CusDateEdit* m_end;    // not owned
    };

    // Builds the control of a condition from its fields (label key, type name,
    // request field, extras); null for no control. Lets the areas that own a
    // combo (RFQ and OTC instruments and trade types) offer it to the queries.
    using ControlFactory = std::function<QWidget*(const std::vector<std::string>& fields)>;
    // GUI thread, at start-up. A name of the fixed table cannot be replaced.
    static void RegisterControlType(const std::string& name, ControlFactory factory);

    static constexpr int kControlHeight = 30;
    static constexpr int kControlWidth = 150;
    static constexpr int kConditionsPerRow = 4;

    explicit QueryBase(QWidget* parent = nullptr);
    ~QueryBase() override;

    // Stores the menu key, sets the note and reads the description; -1 when
    // the description cannot be read, else lays out the conditions and returns 0.
    virtual int LoadQuery(const std::string& menuKey, const std::string& name);
    // True when every check passes (or there is none).
    virtual bool CheckAll();
    virtual void ClearChecks();
    // Sends the query and fills the table.
    virtual void RunQuery() = 0;

    // Writes the result table to "<yyyy-MM-dd-hh_mm_ss>_<title>.xlsx" in the
    // export folder, each column as wide as its widest text, and opens it; when
    // no program opens it, a box says where it was saved. A failed check
    // exports nothing; a failed save shows "保存excel失败" and opens nothing.
    // True when the file was written.
    bool ExportExcel();
    // The file name of an export made at `now`: characters a file name cannot
    // hold ("/", ":", "*", "?", "<", ">", "|", '"', "\") become "_".
    static QString ExportFileName(const QString& title, const QDateTime& now);
    // The folder of exports; the current directory when empty (tests set it).
    void SetExportDirectory(const QString& directory) { m_exportDir = directory; }
    // How a written file is opened; the desktop's handler by default, or
    // again after a null opener (tests).
    static void SetFileOpener(std::function<void(const QString& path)> opener);

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    const std::vector<QueryCondition>& Conditions() const { return m_conditions; }
    size_t CheckCount() const { return m_checks.size(); }
    GtTableWidget* Table() const { return m_table; }
    QGridLayout* ConditionGrid() const { return m_grid; }
    DebouncedButton* QueryButton() const { return m_queryButton; }
    QLabel* NoteLabel() const { return m_note; }
    const std::string& DescriptionName() const { return m_name; }

public slots:
    // The query button: runs the checks, clears the rows and runs the query.
    void onCheck();

protected:
    // 0, or -1 when the columns, the file or the title cannot be read.
    int LoadDescription(const std::string& name);
    void ParseQueryCtl(const std::string& text);
    void AddCondition(const std::vector<std::string>& fields);
    // `type` may be changed ("CmbLongShort" becomes "CmbCodeTable").
    QWidget* CreateControl(const std::vector<std::string>& fields, std::string& type);
    void AddDateCheck();
    void SetNoteText(const std::string& menuKey);
    void LayOutConditions();
    // The default date of "DtStart" and "DtEnd" ("yyyyMMdd").
    std::string DefaultQueryDate() const;
    // Clears the table and reads its columns again; true when the list is ours.
    bool ReloadColumnsFor(const std::string& listName);
    // The first condition of the type; null when there is none.
    const QueryCondition* FindCondition(const std::string& type) const;
    // Called by onCheck when a check failed and no query ran: a window puts
    // back what it changed in expectation of the query (the page shown).
    virtual void OnChecksFailed() {}

    std::vector<QueryCondition> m_conditions;
    std::vector<std::unique_ptr<CheckBase>> m_checks;
    std::string m_name;
    DebouncedButton* m_queryButton = nullptr;
    GtTableWidget* m_table = nullptr;
    QGridLayout* m_grid = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_note = nullptr;

private:
    QString m_exportDir;
};
