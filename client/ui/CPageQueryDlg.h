// Internal: the window of every server-side statement and flow the client
// pages through. Title, conditions and columns come from the query
// description; "查询" sends the generic paged request "6002" for the selected
// page and fills the table; the pager moves between pages, and a double-click
// on an OTC match-flow row opens the print preview of its match sheet.
//
// Usage: construct with the main window as parent, then InitQuery (menu key).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/comm/CAlmList.h"
#include "client/ui/QueryBase.h"

class QComboBox;
class QHBoxLayout;
class QPrinter;
class QPushButton;
class QTableWidgetItem;
class QTextDocument;
struct PageQueryRsp;

class CPageQueryDlg : public QueryBase
{
    Q_OBJECT
public:
    using ConditionPairs = std::vector<std::pair<std::string, std::string>>;

    static constexpr int kMaxPageSize = 500;

    explicit CPageQueryDlg(QWidget* parent = nullptr);
    ~CPageQueryDlg() override;

    // Loads the description and layout named by the query name; no query is
    // sent. -1 when the description cannot be read (the window still works).
    int InitQuery(const std::string& queryName);
    void RunQuery() override;
    // The (request field, value) pairs of the conditions, in condition order.
    virtual ConditionPairs BuildConditions();
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Sends the request for the selected page and fills the table; the
    // answer's counters come back (0 when nothing came).
    void ShowResult(int& pageCount, int& currentPage, int& total);
    int SendPageQuery(PageQueryRsp& answer, int page);

    // The match sheet of a row: the template filled with the row's values.
    void BuildMatchSheet(int row, const QString& tradeType, QString& html);
    // Inserts `fragment` before the first `placeholder`; a placeholder that is
    // directly followed by "<!--75-->" gets a cell 75% wide.
    static void InsertFragment(QString& html, const QString& placeholder, QString fragment);
    // The sheet template of a row; empty when the query prints no sheet.
    static QString MatchSheetTemplate(const std::string& queryId, const QString& tradeType);

    const std::string& QueryId() const { return m_queryId; }
    const CAlmList& ViewFields() const { return m_viewFields; }
    const std::map<std::string, std::string>& SheetValues() const { return m_sheetValues; }
    QTextDocument* PrintDocumentObject() const { return m_document; }
    QComboBox* PageCombo() const { return m_cmbCurPage; }
    QComboBox* PageSizeCombo() const { return m_cmbNumPerPage; }
    QLabel* TotalLabel() const { return m_total; }
    QPushButton* ExportButton() const { return m_btnExport; }
    QPushButton* PagerButton(int n) const;  // 0 "|<<", 1 "<", 2 ">", 3 ">>|"

public slots:
    void btnFirstPage_clicked();
    void btnPrePage_clicked();
    void btnNextPage_clicked();
    void btnFinalPage_clicked();
    void cmbCurPage_currentIndexChanged(int index);
    void cmbNumPerPage_currentIndexChanged(int index);
    void btnSetColumn_clicked();
    void inst_currentIndexChanged(int index);
    void tableDoubleClick(QTableWidgetItem* item);
    // The preview's paint request: prints the sheet on the printer.
    void PrintDocument(QPrinter* printer);

protected:
    void FillPageSizes();
    void LoadViewFields();
    void ConnectConditionSignals();
    // The table position whose value gives the row's instrument code; -1 none.
    int InstrumentPosition(bool& byName) const;
    void ShowPreview();
    // False (after the box at either end) when the pager cannot turn that way.
    bool CanTurnPage(bool towardsFirst);
    // Moves to page index `index` of the combo and runs the query once.
    void GoToPage(int index);
    // A failed check sent nothing: the page list shows again the page whose
    // rows the table holds.
    void OnChecksFailed() override;

    std::string m_queryId;
    std::string m_operation;
    CAlmList m_viewFields;
    bool m_firstPage = false;
    QTextDocument* m_document = nullptr;  // child, made at the first sheet
    std::map<std::string, std::string> m_sheetValues;

private:
    QHBoxLayout* m_pager = nullptr;
    QPushButton* m_buttons[4] = {};
    QComboBox* m_cmbCurPage = nullptr;
    int m_shownPageIndex = 0;  // page combo index of the rows shown
    QComboBox* m_cmbNumPerPage = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_btnSetColumn = nullptr;
    QPushButton* m_btnExport = nullptr;
};
