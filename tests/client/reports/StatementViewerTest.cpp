// The statement query window, the viewer with its PDF export and preview,
// the affirmation and the day statement that the start-up notice opens.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>

#include "ReportsTestSupport.h"
#include "client/reports/CReportDlg.h"
#include "client/reports/ReportsInstaller.h"
#include "client/reports/StatementDlg.h"
#include "client/reports/StatementRequests.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysMsgList.h"
#include "client/ui/MonthDateEdit.h"
#include "client/ui/MonthTableWidget.h"
#include "tests/client/ui/QueryTestSupport.h"

namespace {

// The literal is split after \xA7 because a hex escape takes in every hex digit that follows, and
// the A and both c's of AcctSettleRisk would count as such. The three bytes are the UTF-8 form of
// the separator that ends both entries.
const char* const kDataSource = "Title\xE2\x88\xA7" "AcctSettleRisk\xE2\x88\xA7";

// Collects the local files the desktop was asked to open.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    // The handler table belongs to the whole process and calls the slot by its name, so open must
    // stay a slot taking a QUrl. Unregistering in the destructor keeps later file URLs from
    // reaching a destroyed object.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// Gives each test a fixed session and scripted answers for the requests behind a statement: 6005
// for the template, 6007 for its data and 2201 for the affirmation. A test overwrites single
// answers before it acts, and the destructor undoes what is stored statically in StatementDlg.
class StatementViewerTest : public GuiTest
{
protected:
    StatementViewerTest()
    {
        CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
        CGlobalMgr& session = CGlobalMgr::Instance();
        // Report dates are judged against this pair: 20230104 is the default day of a query, and
        // 20230105 is the exchange date that decides whether that day can be affirmed.
        session.SetLastExchDate("20230104");
        session.SetExchDate("20230105");
        session.SetSysStat("2");
        session.SetLoginUserId("1001000001");
        handler.answers["6005"] = Ok(std::string("oper_flag=1#alm_data_source=") + kDataSource + "#");
        handler.answers["6007"] =
            Ok("oper_flag=1#AcctSettleRisk=" + SetText({"acct_no", "cust_name"}, {{"1001000001", "金穗"}}) + "#");
        // Keys in byFlag join the code and its oper_flag, so 2201_1 answers the affirmation query
        // and 2201_2 the affirmation itself. The affirmed date 20230103 lies before the default
        // report day 20230104, which is why the button is offered unless a test changes this
        // answer.
        handler.byFlag["2201_1"] = Ok("oper_flag=1#affirm_date=20230103#");
        handler.byFlag["2201_2"] = Ok("oper_flag=2#");
    }
    ~StatementViewerTest() override
    {
        // The asker and the template paths are static and would carry over into the next test. The
        // export test's asker captures local variables by reference, so it must not survive that
        // test.
        StatementDlg::SetSavePathAsker(nullptr);
        StatementDlg::SetTemplatePaths(QString(), QString());
    }

    ReportsHandler handler;
    BoxCloser boxes;
};

TEST_F(StatementViewerTest, DayQueryAsksForTheTemplateThenTheDataOfTheLastExchangeDate)
{
    // The window is not deleted here: closing it has to lead to its deletion, which the QPointer
    // makes visible to WaitDeleted.
    QPointer<CReportDlg> query = new CReportDlg(CReportDlg::kDay);
    EXPECT_EQ(query->windowTitle(), QStringLiteral("日结单查询"));
    EXPECT_EQ(query->DateEdit()->text(), QStringLiteral("2023年1月4日"));
    query->QueryButton()->click();

    // A lower bound rather than an exact count, because showing a day report also sends the
    // affirmation query 2201.
    ASSERT_GE(handler.Codes().size(), 2u);
    EXPECT_EQ(handler.Codes()[0], "6005");
    EXPECT_EQ(handler.Codes()[1], "6007");
    StrMap tmpl = handler.Fields("6005");
    EXPECT_EQ(tmpl["report_id"], "RptAcctSettleCollectTrader");
    EXPECT_EQ(tmpl["oper_flag"], "1");
    EXPECT_EQ(tmpl["c_rdlc_ver"], "");
    StrMap data = handler.Fields("6007");
    EXPECT_EQ(data["exch_date"], "20230104");
    // The source list comes from the 6005 answer and must return unchanged in the data request,
    // including its trailing separator.
    EXPECT_EQ(data["alm_ds_list"], kDataSource);
    ASSERT_NE(query->Viewer(), nullptr);
    EXPECT_EQ(query->Viewer()->windowTitle(), QStringLiteral("日结单查询"));
    EXPECT_TRUE(query->Viewer()->Browser()->toPlainText().contains(QStringLiteral("金穗")));
    query->close();
    EXPECT_TRUE(WaitDeleted(query));
}

TEST_F(StatementViewerTest, MonthQuerySendsTheMonthAndTheViewerOffersNoAffirmation)
{
    QPointer<CReportDlg> query = new CReportDlg(CReportDlg::kMonth);
    EXPECT_EQ(query->windowTitle(), QStringLiteral("月结单查询"));
    // The day is arbitrary: 1 March 2023 must be sent as 202303, without a day part.
    query->MonthEdit()->setDate(QDate(2023, 3, 1));
    query->QueryButton()->click();
    EXPECT_EQ(handler.Fields("6005")["report_id"], "RptAcctSettleCollectMonthTrader");
    EXPECT_EQ(handler.Fields("6007")["exch_date"], "202303");
    StatementDlg* viewer = query->Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->IsDay());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("月结单查询"));
    EXPECT_TRUE(viewer->Html().contains(QStringLiteral("2023年03月客户月结单")));
    EXPECT_EQ(viewer->ProposedFileName(), QStringLiteral("MonthlyStatement_202303.pdf"));
    // isHidden looks at the widget's own hidden state, whereas isVisible would also be false
    // whenever the window around it is not shown.
    EXPECT_TRUE(viewer->AffirmButton()->isHidden());
    EXPECT_TRUE(viewer->ConfirmAllBox()->isHidden());
    for (const std::string& code : handler.Codes())
        EXPECT_NE(code, "2201");
    query->close();
    EXPECT_TRUE(WaitDeleted(query));
}

TEST_F(StatementViewerTest, FailedTemplateSendsNoDataOpensNothingAndListsOneFailure)
{
    handler.answers["6005"] = Refused();
    // The message list is a singleton that may already hold entries from earlier tests, so the
    // check is for exactly one more than before.
    const size_t before = CSysMsgList::Instance().Size();
    QPointer<CReportDlg> query = new CReportDlg(CReportDlg::kDay);
    query->QueryButton()->click();
    EXPECT_EQ(handler.Codes(), std::vector<std::string>{"6005"});
    EXPECT_EQ(query->Viewer(), nullptr);
    const auto messages = CSysMsgList::Instance().GetAll();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back().content, "查询日结单失败");
    query->close();
    EXPECT_TRUE(WaitDeleted(query));
}

TEST_F(StatementViewerTest, QueryWhileTheViewerIsOpenChangesNothingOnScreen)
{
    QPointer<CReportDlg> query = new CReportDlg(CReportDlg::kDay);
    query->QueryButton()->click();
    QPointer<StatementDlg> viewer = query->Viewer();
    ASSERT_TRUE(viewer);
    const QString shown = viewer->Browser()->toHtml();
    // The second answer names another customer, so any redraw of the open viewer would alter the
    // HTML captured above.
    handler.answers["6007"] = Ok("AcctSettleRisk=" + SetText({"cust_name"}, {{"另一客户"}}) + "#");
    query->DateEdit()->setDate(QDate(2023, 1, 3));
    query->QueryButton()->click();
    // The index counts requests of the same code from zero, so 1 is the second 6007.
    EXPECT_EQ(handler.Fields("6007", 1)["exch_date"], "20230103");  // both requests went out
    EXPECT_EQ(query->Viewer(), viewer.data());
    EXPECT_EQ(viewer->Browser()->toHtml(), shown);
    query->close();
    EXPECT_TRUE(WaitDeleted(query));
    // The viewer was never closed by itself, so this shows that it goes away together with its
    // query window.
    EXPECT_TRUE(viewer.isNull());
}

TEST_F(StatementViewerTest, CloseButtonClosesBothWindowsAndTitleBarCloseOnlyTheViewer)
{
    QPointer<CReportDlg> query = new CReportDlg(CReportDlg::kDay);
    query->show();
    query->QueryButton()->click();
    QPointer<StatementDlg> first = query->Viewer();
    ASSERT_TRUE(first);
    first->close();  // the title bar's close
    EXPECT_TRUE(WaitDeleted(first));
    EXPECT_FALSE(query.isNull());
    // Once the viewer is gone the query window must report none, otherwise the next query would be
    // treated as one made while a viewer is open.
    EXPECT_EQ(query->Viewer(), nullptr);

    query->QueryButton()->click();
    QPointer<StatementDlg> second = query->Viewer();
    ASSERT_TRUE(second);
    second->CloseButton()->click();
    EXPECT_TRUE(WaitDeleted(query));
    EXPECT_TRUE(WaitDeleted(second));
}

TEST_F(StatementViewerTest, AffirmationIsOfferedOnlyForAnUnaffirmedDayBeforeTheExchangeDate)
{
    // A day before the exchange date is offered unless the affirmed date has reached it: with
    // 20230104, an affirmed 20230103 or no date at all offers, 20230104 does not. On the exchange
    // date itself the state decides, as 7 offers and 2 does not. A later day is refused in both
    // states.
    const struct
    {
        const char* date;
        const char* exchDate;
        const char* state;
        const char* affirmed;  // nullptr: the answer carries no affirm_date
        bool offered;
    } cases[] = {
        {"20230104", "20230105", "2", "20230103", true},
        {"20230104", "20230105", "2", "20230104", false},
        {"20230104", "20230105", "2", nullptr, true},
        {"20230105", "20230105", "7", "20230104", true},
        {"20230105", "20230105", "2", "20230104", false},
        {"20230106", "20230105", "7", "", false},
        {"20230106", "20230105", "2", "", false},
    };
    for (const auto& c : cases) {
        CGlobalMgr::Instance().SetExchDate(c.exchDate);
        CGlobalMgr::Instance().SetSysStat(c.state);
        handler.byFlag["2201_1"] =
            Ok(c.affirmed ? std::string("oper_flag=1#affirm_date=") + c.affirmed + "#" : std::string("oper_flag=1#"));
        // Fields returns the first request of a code by default, so the requests of the previous
        // row have to be dropped first.
        handler.sent.clear();
        auto* viewer = new StatementDlg;
        // An empty data answer is enough here, because the affirmation query depends on the date
        // and the session and not on the report's content.
        viewer->ShowReport(c.date, RptDataRsp());
        const StrMap query = handler.Fields("2201");
        EXPECT_EQ(query.at("oper_flag"), "1");
        EXPECT_EQ(query.at("acct_no"), "1001000001");
        EXPECT_EQ(query.at("affirm_date"), c.date);
        EXPECT_EQ(query.at("is_all_check"), "");
        EXPECT_EQ(!viewer->AffirmButton()->isHidden(), c.offered) << c.date << " " << c.state;
        EXPECT_EQ(!viewer->ConfirmAllBox()->isHidden(), c.offered) << c.date << " " << c.state;
        // The box starts checked even in the rows where it stays hidden.
        EXPECT_TRUE(viewer->ConfirmAllBox()->isChecked());
        delete viewer;
    }
}

TEST_F(StatementViewerTest, FailedAffirmationQueryOffersNothing)
{
    // Without an answer it is unknown whether the day was affirmed, so the viewer must treat a
    // refusal like a day that cannot be affirmed.
    handler.byFlag["2201_1"] = Refused();
    auto* viewer = new StatementDlg;
    viewer->ShowReport("20230104", RptDataRsp());
    EXPECT_TRUE(viewer->AffirmButton()->isHidden());
    delete viewer;
}

TEST_F(StatementViewerTest, AffirmingSendsTheCheckBoxAndClosesViewerAndQueryWindow)
{
    QPointer<CReportDlg> query = new CReportDlg(CReportDlg::kDay);
    query->show();
    query->QueryButton()->click();
    QPointer<StatementDlg> viewer = query->Viewer();
    ASSERT_TRUE(viewer);
    ASSERT_FALSE(viewer->AffirmButton()->isHidden());

    // A refused affirmation keeps both windows and the button.
    handler.byFlag["2201_2"] = Refused();
    viewer->ConfirmAllBox()->setChecked(false);
    viewer->AffirmButton()->click();
    // Index 0 is the query sent when the report was shown, so the refused affirmation is number 1
    // and the repeated one below is number 2.
    EXPECT_EQ(handler.Fields("2201", 1)["oper_flag"], "2");
    EXPECT_EQ(handler.Fields("2201", 1)["is_all_check"], "0");
    // Deletion may be deferred to the event loop, so the loop runs for a moment before the windows
    // are checked to be still there.
    WaitMs(20);
    EXPECT_FALSE(viewer.isNull());
    EXPECT_FALSE(query.isNull());
    // The button must be usable again after a refusal, since the same viewer is used to retry.
    EXPECT_TRUE(viewer->AffirmButton()->isEnabled());

    handler.byFlag["2201_2"] = Ok("oper_flag=2#");
    viewer->ConfirmAllBox()->setChecked(true);
    viewer->AffirmButton()->click();
    EXPECT_EQ(handler.Fields("2201", 2)["is_all_check"], "1");
    EXPECT_EQ(handler.Fields("2201", 2)["affirm_date"], "20230104");
    EXPECT_TRUE(boxes.Texts().contains(QStringLiteral("日结单确认成功！")));
    EXPECT_TRUE(WaitDeleted(viewer));
    EXPECT_TRUE(WaitDeleted(query));
}

TEST_F(StatementViewerTest, NoticeOpensAnotherViewerOfTheLastExchangeDateEachTime)
{
    // The viewers become children of this widget, which lets findChildren count them and deletes
    // the remaining ones at the end of the test.
    QWidget main;
    OpenDailyStatement(&main);
    OpenDailyStatement(&main);
    const auto viewers = main.findChildren<StatementDlg*>();
    ASSERT_EQ(viewers.size(), 2);
    EXPECT_EQ(viewers[0]->ReportDate(), "20230104");
    EXPECT_EQ(handler.Fields("6005")["report_id"], "RptAcctSettleCollectTrader");
    EXPECT_EQ(handler.Fields("6007", 1)["exch_date"], "20230104");

    // Affirming from such a viewer closes the viewer alone.
    QPointer<StatementDlg> viewer = viewers[0];
    viewer->AffirmButton()->click();
    EXPECT_TRUE(WaitDeleted(viewer));

    handler.answers["6007"] = Refused();
    OpenDailyStatement(&main);
    // Two were opened and one was closed by affirming, so a count of 1 means that the refused data
    // request opened no third viewer.
    EXPECT_EQ(main.findChildren<StatementDlg*>().size(), 1);
}

TEST_F(StatementViewerTest, ExportWritesAnA4PdfUnderTheProposedNameAndOpensItAfterwards)
{
    OpenedFiles opened;
    QTemporaryDir dir;
    QString asked;
    QString caption;
    // The asker captures this variable by reference, so assigning to it later changes what the
    // next export receives without setting a new asker.
    QString answer = dir.path() + QStringLiteral("/statement");  // ".pdf" is added
    StatementDlg::SetSavePathAsker([&](QWidget*, const QString& c, const QString& proposed) {
        caption = c;
        asked = proposed;
        return answer;
    });
    QPointer<StatementDlg> viewer = new StatementDlg;
    viewer->ShowReport("20230104", RptDataRsp());
    viewer->ExportButton()->click();
    EXPECT_EQ(caption, QStringLiteral("导出日结单"));
    EXPECT_EQ(asked, QStringLiteral("DailyStatement_20230104.pdf"));
    const QString path = dir.path() + QStringLiteral("/statement.pdf");
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page size is read from the raw PDF bytes: A4 is 210 mm wide, and 210 / 25.4 * 72 gives
    // about 595 points.
    const int box = bytes.indexOf("/MediaBox");
    EXPECT_TRUE(bytes.mid(box, 40).contains("595")) << bytes.mid(box, 40).toStdString();
    EXPECT_EQ(opened.paths, QStringList{path});
    // The text check needs an external tool and is skipped where pdftotext is not installed. The
    // "-" sends the text to standard output.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!pdftotext.isEmpty()) {
        QProcess text;
        text.start(pdftotext, {path, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(10000));
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("客户日结单")));
    }

    // Cancelled: nothing written, nothing opened.
    answer.clear();
    // The first export left this file behind. It has to go, or its existence would say nothing
    // about the cancelled export, for which the asker returns an empty path.
    QFile::remove(path);
    viewer->ExportButton()->click();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(opened.paths.size(), 1);

    // A path that cannot be written: a message, and the desktop is not asked.
    answer = dir.path() + QStringLiteral("/missing/folder/x.pdf");
    viewer->ExportButton()->click();
    // The count stays at the single file opened by the first export.
    EXPECT_EQ(opened.paths.size(), 1);
    ASSERT_FALSE(boxes.Texts().isEmpty());
    EXPECT_TRUE(boxes.Texts().last().contains(QStringLiteral("输出到pdf失败")));
    delete viewer;
}

TEST_F(StatementViewerTest, MissingTemplateShowsTheErrorInWindowPdfAndPreview)
{
    // Neither path exists, so loading the template fails. The fixture's destructor restores the
    // paths.
    StatementDlg::SetTemplatePaths(QStringLiteral("/nonexistent/day.html"), QStringLiteral("/nonexistent/month.html"));
    auto* viewer = new StatementDlg;
    viewer->ShowReport("20230104", RptDataRsp());
    EXPECT_EQ(viewer->Browser()->toPlainText(), QStringLiteral("获取模板文件内容错"));
    QTemporaryDir dir;
    // A missing template does not make the export fail: the error text becomes the document, and
    // that is what gets written.
    EXPECT_TRUE(viewer->WritePdf(dir.path() + QStringLiteral("/x.pdf")));
    // Printing into a PDF file lets the preview's paint routine run on a machine without a
    // printer. It is called directly here, without opening the preview dialog.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + QStringLiteral("/preview.pdf"));
    viewer->printPreview(&printer);
    EXPECT_EQ(viewer->Document()->toPlainText(), QStringLiteral("获取模板文件内容错"));
    EXPECT_GT(QFileInfo(dir.path() + QStringLiteral("/preview.pdf")).size(), 0);
    delete viewer;
}

TEST_F(StatementViewerTest, PreviewShowsWithoutAPrinter)
{
    auto* viewer = new StatementDlg;
    viewer->ShowReport("20230104", RptDataRsp());
    viewer->PreviewButton()->click();
    // The check runs as soon as click() returns, so the preview has to be open without blocking
    // its caller.
    EXPECT_TRUE(viewer->Preview()->isVisible());
    EXPECT_EQ(viewer->Preview()->size(), QSize(StatementDlg::kPreviewSize, StatementDlg::kPreviewSize));
    viewer->Preview()->close();
    delete viewer;
}

}  // namespace

#include "StatementViewerTest.moc"
