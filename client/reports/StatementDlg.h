// Internal: the statement viewer. Renders the data sets of one day or month
// statement into the statement template, shows the page, writes it to a PDF
// file, shows a print preview, and for a day statement that may still be
// affirmed offers the affirmation ("2201").
//
// Usage: construct, call ShowReport once, show (not modal). The window
// deletes itself when closed; sendData(2) tells the owner it is going.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/comm/IniMap.h"
#include "client/ui/BaseDialog.h"

class CAlmRecordSet;
class QCheckBox;
class QDialogButtonBox;
class QPrintPreviewDialog;
class QPrinter;
class QPushButton;
class QTextBrowser;
class QTextDocument;
struct RptDataRsp;

namespace FMT {
class DataFormat;
}

// One column of a statement's column list.
struct StatementColumn
{
    std::string field;
    QString caption;
    int show = 0;
    FMT::DataFormat* format = nullptr;  // owned by the list; FreeColumns deletes it
};

class StatementDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 750;
    static constexpr int kPreviewSize = 900;

    // The save dialog of the export: the chosen path, empty when cancelled.
    using SavePathAsker = std::function<QString(QWidget* parent, const QString& caption, const QString& proposed)>;

    explicit StatementDlg(QWidget* parent = nullptr);
    ~StatementDlg() override;

    // Renders and shows the statement of the date text ("yyyyMMdd" a day,
    // any other length a month). The data is read only during the call.
    int ShowReport(const std::string& dateText, const RptDataRsp& data);

    // ---- rendering ----
    int RenderStatement(QString& out, const RptDataRsp& data);
    int LoadTemplate();
    int ReadColumns(std::vector<StatementColumn>& columns, const std::string& key);
    static void FreeColumns(std::vector<StatementColumn>& columns);
    static QString MakeCell(bool header, int span, const QString& align, bool plainBackground);
    void AppendSection(const CAlmRecordSet& set, const std::string& key, const QString& head);
    void AppendSurplusSection(const CAlmRecordSet& set);
    void AppendMatchFlowSection(const CAlmRecordSet& set, const std::string& key, const QString& head);
    void FillFromRow(const std::string& key, const CAlmRecordSet& set);
    // Fills the fund movements; `fund` (the Fund set) gives the balances from
    // which the net "轧差" is built when the answer carries none.
    void FillFundDetail(const CAlmRecordSet& set, const CAlmRecordSet& fund);
    // The closing balance less the opening one of the fund section's first
    // row; false when the row or either number is missing.
    bool BalanceChange(const CAlmRecordSet& fund, double& change);
    void FillPlaceholders(const QStringList& texts);
    int RemoveSection(const QString& marker);
    static QString SectionHead(const QString& title, const QString& unit);

    // ---- affirmation ----
    void UpdateAffirmOffer();

    // The page (during rendering its template part), with the unfilled
    // placeholders as "%<n>".
    QString Html() const;
    bool IsDay() const { return isDay; }
    const std::string& ReportDate() const { return reportDate; }
    QTextBrowser* Browser() const { return textBrowser; }
    QTextDocument* Document() const { return document; }
    QPrintPreviewDialog* Preview() const { return preview; }
    QPushButton* ExportButton() const { return btnExport; }
    QPushButton* PreviewButton() const { return btnPreview; }
    QPushButton* AffirmButton() const;
    QPushButton* CloseButton() const;
    QCheckBox* ConfirmAllBox() const { return chkConfirmAll; }

    // The PDF file name proposed for the statement ("DailyStatement_20230104.pdf").
    QString ProposedFileName() const;
    // Writes the shown statement to a PDF file; false (and nothing written)
    // when the file cannot be written.
    bool WritePdf(const QString& path);

    // Test hooks: the templates read instead of the resources (empty: the
    // resources), and the save dialog of the export.
    static void SetTemplatePaths(const QString& day, const QString& month);
    static void SetSavePathAsker(SavePathAsker asker);

signals:
    // 1: the owner closes itself; 2: this viewer is being destroyed.
    void sendData(int code);

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();
    void on_btnExport_clicked();
    void on_btnPreview_clicked();
    void printPreview(QPrinter* target);

private:
    void BuildForm();

    QTextBrowser* textBrowser = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPreview = nullptr;
    QCheckBox* chkConfirmAll = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    QTextDocument* document = nullptr;  // owned
    std::unique_ptr<QPrinter> printer;
    QPrintPreviewDialog* preview = nullptr;  // child window
    QString html;
    std::string reportDate;
    std::string reportKey;
    IniMap columnFile;
    bool isDay = true;
    // Placeholders are held as private tokens while the page is built, so a
    // value from the server that reads like "%3" never takes a later value;
    // the numbers still present (ascending).
    std::vector<int> m_placeholders;
    // The appended tables while the page is built: the placeholder fills and
    // section removals look at the template part only, whatever the tables hold.
    QString m_tables;
    // Fields of the column lists that the first rows of the answer lack
    // ("key:field"), logged once per page.
    std::vector<std::string> m_missingFields;
};
