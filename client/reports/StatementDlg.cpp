/*
 * Shows one rendered day or month statement and lets the user export, preview or affirm it.
 * ShowReport sets the date, kind and key that the other methods rely on, renders the page into the
 * viewer's own document and then asks the server whether affirmation may be offered. The button
 * slots work on that state and on the page in the browser. Export and preview share one printer
 * object, so the export sets its format and file name each time and clears the name afterwards.
 */
#include "client/reports/StatementDlg.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "client/comm/CommHandlerBase.h"
#include "client/reports/StatementRequests.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/TemplateFonts.h"
#include "framework/log/CLogger.h"

// The statement templates are built into the library; a static library needs
// its resources registered by hand (outside any namespace).
static void InitStatementResources()
{
    // The initialiser of a local static runs once, however many viewers are constructed.
    static const bool done = [] {
        Q_INIT_RESOURCE(Statements);
        return true;
    }();
    (void)done;
}

namespace {

constexpr int kDateTextLength = 8;
constexpr const char* kAffirmedState = "7";  // the exchange's system state in which today's statement may be affirmed
constexpr const char* kAffirmQueryLabel = "查询日结单是否确认";
constexpr const char* kAffirmLabel = "确认日结单";

// Built on first use and shared by all viewers. While it is empty, the export falls back to the
// standard file dialog.
StatementDlg::SavePathAsker& SavePathAskerSlot()
{
    static StatementDlg::SavePathAsker asker;
    return asker;
}

}  // namespace

StatementDlg::StatementDlg(QWidget* parent) : BaseDialog(parent)
{
    InitStatementResources();
    AliasTemplateFonts();
    BuildForm();
    resetLayout(this);
    setObjectName(QStringLiteral("StatementDlg"));
    resize(kWidth, kHeight);

    document = new QTextDocument;
    printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    preview = new QPrintPreviewDialog(printer.get(), this,
                                      Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    preview->setWindowTitle(QStringLiteral("打印预览"));
    // Connected by hand because printPreview lacks the "on_<object>_<signal>" form that
    // connectSlotsByName looks for. The preview dialog emits this signal whenever it needs its
    // pages drawn.
    connect(preview, SIGNAL(paintRequested(QPrinter*)), this, SLOT(printPreview(QPrinter*)));
    // Matches slots to children by object name, for example on_btnExport_clicked to "btnExport",
    // so it must run after BuildForm. Renaming an object or a slot alone breaks the connection
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
}

StatementDlg::~StatementDlg()
{
    // Sent while the widgets and the document still exist.
    emit sendData(2);
    // The browser is a child widget and is destroyed only after this body, so it must let go of
    // the document before the document is deleted.
    textBrowser->setDocument(nullptr);
    delete document;
}

void StatementDlg::BuildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    textBrowser = new QTextBrowser(this);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    textBrowser->setLineWidth(1);
    textBrowser->setStyleSheet(QStringLiteral("QTextBrowser{border-width:0;border-style:outset}"));
    // Links of a statement lead nowhere: the page stays as rendered.
    textBrowser->setOpenLinks(false);
    layout->addWidget(textBrowser);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    QMargins margins = row->contentsMargins();
    margins.setRight(15);
    row->setContentsMargins(margins);
    btnExport = new QPushButton(QStringLiteral("输出到pdf"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnPreview = new QPushButton(QStringLiteral("打印预览"), this);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    chkConfirmAll = new QCheckBox(QStringLiteral("是否确认当前查询日期之前所有未确认的日结单"), this);
    chkConfirmAll->setObjectName(QStringLiteral("chkConfirmAll"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确认日结单"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("关闭"));
    buttonBox->setStyleSheet(QStringLiteral("QPushButton { min-width: 100px; }"));
    // Enter in the viewer must never affirm a statement by itself.
    for (QAbstractButton* button : buttonBox->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
    }
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter could start an
    // export or open the preview.
    btnExport->setAutoDefault(false);
    btnPreview->setAutoDefault(false);
    row->addWidget(btnExport);
    row->addWidget(btnPreview);
    row->addItem(new QSpacerItem(237, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(chkConfirmAll);
    row->addWidget(buttonBox);
    layout->addLayout(row);
    setWindowTitle(QStringLiteral("Dialog"));
}

QPushButton* StatementDlg::AffirmButton() const
{
    return buttonBox->button(QDialogButtonBox::Ok);
}

QPushButton* StatementDlg::CloseButton() const
{
    return buttonBox->button(QDialogButtonBox::Cancel);
}

int StatementDlg::ShowReport(const std::string& dateText, const RptDataRsp& data)
{
    // "20230104" has 8 characters and is a day; "202301" has 6 and is a month. These members are
    // set before the page is rendered and the affirmation is checked, since both belong to the new
    // statement.
    isDay = dateText.size() == kDateTextLength;
    setWindowTitle(isDay ? QStringLiteral("日结单查询") : QStringLiteral("月结单查询"));
    reportKey = isDay ? "DayStatement" : "MonthStatement";
    reportDate = dateText;
    textBrowser->clear();
    QString page;
    RenderStatement(page, data);
    document->setHtml(page);
    // From here on the browser and the viewer hold the same document, which WritePdf prints
    // through the browser.
    textBrowser->setDocument(document);
    UpdateAffirmOffer();
    return 0;
}

// ---- affirmation ------------------------------------------------------------------

void StatementDlg::UpdateAffirmOffer()
{
    // Remains false for a month statement and after a failed query, so in doubt the affirmation is
    // hidden.
    bool offer = false;
    if (isDay) {
        StmtAffirmReq request;
        // Flag 1 only asks for the affirmed date; on_buttonBox_accepted sends the same code with
        // flag 2 to affirm.
        request.oper_flag = 1;
        request.acct_no = CGlobalMgr::Instance().CopyCustId();
        request.affirm_date = reportDate;
        StmtAffirmRsp answer;
        if (CommHandlerBase::Current().SendTypedRequest(answer, request, StatementQuery::kAffirmCode,
                                                        kAffirmQueryLabel, CommHandlerBase::kNotifyFailure, 0) == 0) {
            const std::string exchDate = CGlobalMgr::Instance().GetExchDate();
            const std::string state = CGlobalMgr::Instance().GetSysStat();
            // Byte-wise comparison orders "yyyyMMdd" texts by time; an empty
            // affirmed date lies before every date.
            const bool notAffirmed = answer.affirm_date < reportDate;
            // Take exchange date 20230105. In state "7" the statement of 20230105 can be offered;
            // in another state it cannot, but that of 20230104 can. If the affirmed date is
            // already 20230104, the statement of 20230104 is not offered again, because the
            // comparison is strict.
            offer = (state == kAffirmedState ? reportDate <= exchDate : reportDate < exchDate) && notAffirmed;
        }
    }
    // Ticked again for each statement shown, so a choice made for an earlier one does not carry
    // over.
    chkConfirmAll->setChecked(true);
    AffirmButton()->setVisible(offer);
    chkConfirmAll->setVisible(offer);
}

void StatementDlg::on_buttonBox_accepted()
{
    QPushButton* button = AffirmButton();
    // Disabled means that a request is still under way, and this press is dropped.
    if (!button->isEnabled())
        return;
    StmtAffirmReq request;
    request.oper_flag = 2;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.affirm_date = reportDate;
    request.is_all_check = chkConfirmAll->isChecked() ? "1" : "0";
    StmtAffirmRsp answer;
    // Marked as sending until the answer is in: a second press never sends twice.
    button->setEnabled(false);
    const int result = CommHandlerBase::Current().SendTypedRequest(answer, request, StatementQuery::kAffirmCode,
                                                                   kAffirmLabel, CommHandlerBase::kNotifyFailure, 0);
    // After a failure the button works again and the window stays open for another try. After a
    // success it stays disabled, as the window closes.
    if (result != 0) {
        button->setEnabled(true);
        return;
    }
    ShowInfoBox(this, QStringLiteral("日结单确认成功！"), QStringLiteral("提示"));
    // The owner is told before closing begins; the destructor sends its own code 2 later.
    emit sendData(1);
    close();
}

void StatementDlg::on_buttonBox_rejected()
{
    emit sendData(1);
    close();
}

// ---- PDF and preview --------------------------------------------------------------

QString StatementDlg::ProposedFileName() const
{
    // The month "202301" gives "MonthlyStatement_202301.pdf".
    return QStringLiteral("%1_%2.pdf")
        .arg(isDay ? QStringLiteral("DailyStatement") : QStringLiteral("MonthlyStatement"),
             QString::fromStdString(reportDate));
}

void StatementDlg::SetSavePathAsker(SavePathAsker asker)
{
    SavePathAskerSlot() = std::move(asker);
}

bool StatementDlg::WritePdf(const QString& path)
{
    {
        // QPrinter reports no failure of its own: a path that cannot be
        // created is found here, before anything is printed.
        QFile probe(path);
        // Opening for writing also empties an existing file, so the size test at the end cannot be
        // met by old content. The inner scope closes the probe before the printer opens the same
        // path.
        if (!probe.open(QIODevice::WriteOnly))
            return false;
    }
    // Needed for each export: the preview uses the same printer, and clearing the file name below
    // returns QPrinter to its native format.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    textBrowser->document()->print(printer.get());
    // Without this, later output through the shared printer would still go to the exported file.
    printer->setOutputFileName(QString());
    const QFileInfo written(path);
    return written.exists() && written.size() > 0;
}

void StatementDlg::on_btnExport_clicked()
{
    const QString caption = isDay ? QStringLiteral("导出日结单") : QStringLiteral("导出月结单");
    const SavePathAsker& asker = SavePathAskerSlot();
    // Both ways return an empty path when the user cancels, and the export then ends without a
    // message.
    QString path = asker ? asker(this, caption, ProposedFileName())
                         : QFileDialog::getSaveFileName(this, caption, ProposedFileName(), QStringLiteral("*.pdf"));
    if (path.isEmpty())
        return;
    // "report" becomes "report.pdf", while "report.PDF" is kept because case is ignored.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!WritePdf(path)) {
        FWLOG(E_ERROR, "statement PDF not written: %s", path.toUtf8().constData());
        ShowInfoBox(this, QStringLiteral("输出到pdf失败，文件无法写入：%1").arg(path), QStringLiteral("提示"));
        return;
    }
    // Hands the finished file to the system's default program for it; reached only after WritePdf
    // has found a file that is not empty.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void StatementDlg::on_btnPreview_clicked()
{
    preview->resize(kPreviewSize, kPreviewSize);
    // Showing the dialog makes it request its pages, which leads to printPreview.
    preview->show();
}

void StatementDlg::printPreview(QPrinter* target)
{
    if (!target)
        return;
    // The browser's current page is copied as HTML into the viewer's document, which is then laid
    // out for the printer that the signal passed in.
    document->setHtml(textBrowser->toHtml());
    document->print(target);
}
