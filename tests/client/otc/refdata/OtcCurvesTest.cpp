// The forward-price and implied-volatility curve views: their forms, the
// "I501" each sends, how answer rows spread over the tenor columns, and the
// export of the forward curve.

#include <gtest/gtest.h>

#include "tests/client/comm/TempDir.h"
#include "tests/client/otc/refdata/OtcRefTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/XlsxProbe.h"

#include "client/otc/refdata/ForwardPriceCurve.h"
#include "client/otc/refdata/ImpliedVolatilityCurve.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusTableView.h"
#include "client/ui/DesktopOpen.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using otctest::RefAnswer;

class OtcCurves : public otctest::RefDataTest
{
protected:
    // The application comes first because the tests build widgets, and the configuration is loaded
    // before any view is constructed.
    OtcCurves()
    {
        EnsureGuiApp();
        CSysConfig::Instance().Load();
    }

    // Reads one row by column id, in the order asked for, so the expectations do not depend on
    // where the columns stand in the table.
    static std::vector<std::string> Row(const CusTableView* table, int row, const std::vector<std::string>& ids)
    {
        std::vector<std::string> cells;
        for (const std::string& id : ids)
            cells.push_back(table->CellText(row, id).toStdString());
        return cells;
    }
};

// Labels are found by object name and a missing one is skipped, so the comparison covers the
// number of labels as well as their texts.
std::vector<QString> LabelTexts(const QWidget& view)
{
    std::vector<QString> texts;
    for (const char* name : {"label", "label_2", "label_3", "label_4", "label_5"})
        if (auto* label = view.findChild<QLabel*>(QString::fromLatin1(name)))
            texts.push_back(label->text());
    return texts;
}

TEST_F(OtcCurves, FormsAndTheQueriesTheySend)
{
    ForwardPriceCurve forward;
    EXPECT_EQ(LabelTexts(forward), (std::vector<QString>{"品种ID", "交易日期", "至"}));
    QComboBox* inst = forward.InstrumentBox();
    ASSERT_EQ(inst->count(), 3);
    EXPECT_EQ(inst->itemText(0), "AUX.CNY");
    EXPECT_EQ(inst->itemData(1).toString(), "AUY.CNY");
    EXPECT_EQ(inst->itemText(2), "PAg99.99");
    EXPECT_EQ(inst->currentIndex(), 0);
    EXPECT_EQ(forward.FindButton()->property("type").toString(), "ok");
    EXPECT_EQ(forward.ExportButton()->text(), "导出");
    EXPECT_EQ(forward.ExportButton()->property("type").toString(), "ok");
    ImpliedVolatilityCurve volatility;
    EXPECT_EQ(LabelTexts(volatility), (std::vector<QString>{"交易日期", "至"}));
    EXPECT_EQ(volatility.findChild<QComboBox*>(), nullptr);
    EXPECT_EQ(volatility.findChild<QPushButton*>("pushButton_Export"), nullptr);

    // The second instrument is chosen because the first is the default; "AUY.CNY" in the request
    // then proves that the selection is read.
    inst->setCurrentIndex(1);
    forward.StartDate()->SetDateText("20240102");
    forward.EndDate()->SetDateText("20240105");
    forward.FindButton()->click();
    volatility.StartDate()->SetDateText("20240103");
    volatility.FindButton()->click();
    // Requests are kept in the order sent: index 0 is the forward view's, index 1 the volatility
    // view's.
    const auto sent = comm.Of("I501");
    ASSERT_EQ(sent.size(), 2u);
    // Copied into a map so that the whole set of fields is compared; an extra or missing field
    // fails, not just a wrong value.
    const std::map<std::string, std::string> forwardFields(sent[0].fields.begin(), sent[0].fields.end());
    EXPECT_EQ(forwardFields, (std::map<std::string, std::string>{{"oper_flag", "3"}, {"instID", "AUY.CNY"},
                                                                 {"curve_type", "1"}, {"beginDate", "20240102"},
                                                                 {"endDate", "20240105"}}));
    EXPECT_EQ(sent[1].fields.at("curve_type"), "3");
    // The lookup by at() throws for an absent key, so this tells an empty field from one that was
    // not sent. The volatility view has no instrument box to fill it from.
    EXPECT_EQ(sent[1].fields.at("instID"), "") << "sent, empty";
    EXPECT_EQ(sent[1].fields.at("beginDate"), "20240103");

    // Set up before the refused queries so that it catches both messages, which then come in the
    // order of the clicks.
    MessageWatch messages;
    comm.Refuse("I501");
    forward.FindButton()->click();
    volatility.FindButton()->click();
    ASSERT_EQ(messages.Added().size(), 2u);
    EXPECT_EQ(messages.Added()[0].content, "远期价格曲线查询失败");
    EXPECT_EQ(messages.Added()[1].content, "隐含波动率曲线失败");
}

TEST_F(OtcCurves, AnswerRowsSpreadOverTheirColumns)
{
    const std::vector<std::string> columns = {"ann_date", "inst_id", "period", "price"};
    // Each row packs its tenors and prices into two lists split by "^", paired by position. The
    // four rows try a trailing separator, unequal lengths, a blank before a tenor and a tenor that
    // has no column.
    comm.Set("I501", "#rsp_msg=ok#htm_priceCurveDateAuQry=" +
                         TableText(columns, {{"20240105", "AUX.CNY", "1W^1M^3M^", "1.5^2.5^3.5"},
                                             {"20240105", "AUY.CNY", "1W^1M", "1.5^2.5^3.5"},
                                             {"20240104", "AUX.CNY", "1W^ 1M", "4^5"},
                                             {"20240104", "AUX.CNY", "1W^5Y^3M", "7^8^9"}}) +
                         "#");
    // The view sends its query on the click, so the answer has to be set before that.
    ForwardPriceCurve forward;
    forward.FindButton()->click();
    const CusTableView* table = forward.Table();
    // The rows are read by index below, so a wrong count ends the test here.
    ASSERT_EQ(table->RowCount(), 4);
    const std::vector<std::string> ids = {"ann_date", "inst_id", "1W", "1M", "3M"};
    EXPECT_EQ(Row(table, 0, ids), (std::vector<std::string>{"2024-01-05", "AUX.CNY", "1.5", "2.5", "3.5"}))
        << "a trailing separator adds no tenor";
    // A mismatch drops the whole curve: not even the two tenors that could be paired get a price.
    // The row itself stays, with its date and instrument.
    EXPECT_EQ(Row(table, 1, ids), (std::vector<std::string>{"2024-01-05", "AUY.CNY", "", "", ""}))
        << "two tenors against three prices: no point";
    EXPECT_EQ(Row(table, 2, ids), (std::vector<std::string>{"2024-01-04", "AUX.CNY", "4", "5", ""}))
        << "blanks after the separator are trimmed";
    // The prices 7, 8 and 9 belong to 1W, 5Y and 3M. The 8 is dropped, but it still uses up its
    // position, so the 9 lands under 3M and not the 8.
    EXPECT_EQ(Row(table, 3, ids), (std::vector<std::string>{"2024-01-04", "AUX.CNY", "7", "", "9"}))
        << "a tenor without column is skipped";

    // The rows' dates read as the date inputs above them do.
    forward.StartDate()->SetDateText("20240105");
    EXPECT_EQ(table->CellText(0, "ann_date"), forward.StartDate()->text());

    // Four rows are showing at this point. Old curves must not stay on screen under conditions
    // they were not queried for.
    comm.Refuse("I501");
    forward.FindButton()->click();
    EXPECT_EQ(table->RowCount(), 0) << "a failed query empties the table";

    // Here the opt_target list names the columns and opt_delta holds the values, while period is a
    // plain column of its own. The row has no 25DP, so that cell stays empty.
    comm.Set("I501", "#rsp_msg=ok#htm_priceCurveDateAuQry=" +
                         TableText({"ann_date", "inst_id", "period", "opt_target", "opt_delta"},
                                   {{"20240105", "AU9999.O", "1M", "ATM^25DC", "18.5^19.1"}}) +
                         "#");
    ImpliedVolatilityCurve volatility;
    volatility.FindButton()->click();
    EXPECT_EQ(Row(volatility.Table(), 0, {"ann_date", "inst_id", "period", "ATM", "25DC", "25DP"}),
              (std::vector<std::string>{"2024-01-05", "AU9999.O", "1M", "18.5", "19.1", ""}));
    volatility.EndDate()->SetDateText("20240105");
    EXPECT_EQ(volatility.Table()->CellText(0, "ann_date"), volatility.EndDate()->text());
}

// The demo data answers each curve type from a section of its own: the
// forward view lists prices per tenor, the volatility view its targets, and
// neither lists the other's rows (whose tenors would show as a raw list).
TEST_F(OtcCurves, TheDemoCurvesFillEachViewWithItsOwnRows)
{
    const auto sections = otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini");
    // Checked first because at() would throw on a missing section. The names end in the curve_type
    // each view sends, 1 for forward and 3 for volatility.
    ASSERT_TRUE(sections.count("I501_3_1"));
    ASSERT_TRUE(sections.count("I501_3_3"));
    comm.Set("I501", sections.at("I501_3_1").at("rsp_body"));
    ForwardPriceCurve forward;
    forward.FindButton()->click();
    // This replaces the answer for the same code, so the forward view has to finish its query
    // before this line.
    comm.Set("I501", sections.at("I501_3_3").at("rsp_body"));
    ImpliedVolatilityCurve volatility;
    volatility.FindButton()->click();
    // Without these two checks an empty table would pass, as the loops below would have nothing to
    // look at.
    ASSERT_GT(forward.Table()->RowCount(), 0);
    ASSERT_GT(volatility.Table()->RowCount(), 0);
    for (int row = 0; row < forward.Table()->RowCount(); ++row)
        EXPECT_FALSE(forward.Table()->CellText(row, "1M").isEmpty()) << row;
    for (int row = 0; row < volatility.Table()->RowCount(); ++row) {
        EXPECT_FALSE(volatility.Table()->CellText(row, "ATM").isEmpty()) << row;
        EXPECT_FALSE(volatility.Table()->CellText(row, "period").contains('^')) << row;
    }
}

// Holds the path last handed to the opener, where the test can read it. It outlives a test, so it
// is cleared before each use.
QString g_opened;
// Stands in for the desktop's opener: it reports success and starts no program.
bool RecordOpen(const QString& path)
{
    g_opened = path;
    return true;
}

TEST_F(OtcCurves, ExportWritesTheShownTableAndOpensIt)
{
    // The instrument text begins with "=", which a spreadsheet would run as a formula if the
    // export wrote it as one.
    comm.Set("I501", "#rsp_msg=ok#htm_priceCurveDateAuQry=" +
                         TableText({"ann_date", "inst_id", "period", "price"},
                                   {{"20240105", "=HYPERLINK(\"x\")", "1W", "1.5"}}) +
                         "#");
    ForwardPriceCurve forward;
    forward.FindButton()->click();
    TempDir dir;
    const QString before = QDir::currentPath();
    // The current directory is moved to the temporary one while the export runs.
    QDir::setCurrent(QString::fromStdString(dir.Dir()));
    Util::SetDesktopOpener(RecordOpen);
    g_opened.clear();
    forward.ExportButton()->click();
    // The opener and the directory are put back before the first assertion, because a failing
    // ASSERT leaves the test at once and later tests would inherit both.
    Util::SetDesktopOpener(nullptr);
    QDir::setCurrent(before);
    ASSERT_FALSE(g_opened.isEmpty());
    // The directory has already been switched back, so a path relative to the temporary one would
    // not be found here.
    EXPECT_TRUE(QFile::exists(g_opened));
    const QString name = QFileInfo(g_opened).fileName();
    // The name is a date, a time down to the millisecond and the title, for example
    // 2024-01-05-09_30_15_123_远期价格曲线.xlsx. The time has no colons, which Windows does not allow in
    // file names.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^\\d{4}-\\d{2}-\\d{2}-\\d{2}_\\d{2}_\\d{2}_\\d{3}_远期价格曲线\\.xlsx$"))
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    const XlsxProbe x = XlsxProbe::Read(g_opened);
    ASSERT_TRUE(x.ok);
    // Row 1 holds the headings, so the answer's only row is row 2: date in A, instrument in B and
    // the 1W price in C.
    EXPECT_EQ(x.cells["A1"].text, "日期");
    EXPECT_EQ(x.cells["B2"].text, "=HYPERLINK(\"x\")");
    EXPECT_FALSE(x.cells["B2"].formula) << "a server text stays text";
    EXPECT_EQ(x.cells["C2"].text, "1.5");
}

} // namespace
