// The statement page: template, placeholders, appended tables and their sums.

#include <gtest/gtest.h>

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include <fstream>

#include "ReportsTestSupport.h"
#include "client/reports/StatementDlg.h"
#include "client/reports/StatementRequests.h"
#include "client/session/CGlobalMgr.h"
#include "tests/client/ui/QueryTestSupport.h"

namespace {

// The separators are spelled as UTF-8 bytes, so the list text stays the same whatever encoding the
// compiler assumes for this source.
const char* const kSep = "\xEF\xBD\x9C";  // ｜
const char* const kRow = "\xE2\x88\xA7";  // ∧

// Values go through the text form and Parse instead of being put into cells directly, so a test's
// set is made as a parsed answer is. A row's values are matched to names by position.
CAlmRecordSet Set(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows)
{
    CAlmRecordSet set;
    set.Parse(SetText(names, rows));
    return set;
}

// One column-list value: rows of field｜caption｜show｜format.
std::string Columns(const std::vector<std::vector<std::string>>& rows)
{
    // Separators go between items and between rows, with none at the end, so no empty last row
    // arises. {{"a","A","1","FmtString"},{"b","B","1"}} gives a｜A｜1｜FmtString∧b｜B｜1. A short row
    // is not padded, which the test of incomplete rows relies on.
    std::string text;
    for (size_t r = 0; r < rows.size(); ++r) {
        text += r ? kRow : "";
        for (size_t i = 0; i < rows[r].size(); ++i)
            text += (i ? kSep : "") + rows[r][i];
    }
    return text;
}

// Numbering starts at 1: prefix "d" with count 3 gives d1, d2 and d3, shown as plain text under
// the same caption. The count matters, because listed columns fill a section's placeholders by
// position: the tests use 6 for risk, 14 for fund and 27 for fund_detail, beside the separate net
// place %49.
std::vector<std::vector<std::string>> NumberedColumns(const std::string& prefix, int count)
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({prefix + std::to_string(i), "c", "1", "FmtString"});
    return rows;
}

// Tests write a column list into the folder or load the shipped ones, fill an RptDataRsp by hand
// and compare the HTML the dialog makes of it. The data goes straight to ShowReport, so a test
// controls exactly which sets and fields are present. The list must be written before rendering.
class StatementRenderTest : public GuiTest
{
protected:
    StatementRenderTest()
    {
        CGlobalMgr::Instance().SetExchDate("20230105");
        // No answer by oper_flag is set in these tests, so a "2201" request gets this one
        // whichever step it asks for.
        handler.answers["2201"] = Ok("oper_flag=1#affirm_date=20230104#");
    }
    // The template paths belong to the class, not to one dialog, and would outlast the test. Empty
    // paths are put back here so that the next test does not inherit them.
    ~StatementRenderTest() override { StatementDlg::SetTemplatePaths(QString(), QString()); }

    // Writes the whole list file anew, one key per section of the page. A second call with the
    // same name replaces the first, so sections needed together must be passed in one map.
    void WriteList(const std::map<std::string, std::string>& info, const char* name = "DayStatement")
    {
        std::string text = "[Info]\n";
        for (const auto& entry : info)
            text += entry.first + "=" + entry.second + "\n";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a dialog reads it. The List folder must already exist, since
        // opening a stream creates no directories.
        std::ofstream(folder.Path() + "/List/" + name + ".ini", std::ios::binary) << text;
    }

    QString Render(const std::string& date, const RptDataRsp& data)
    {
        auto* viewer = new StatementDlg;
        // Without this, closing the dialog could make Qt delete it, and the delete below would
        // then free it a second time. The HTML is copied out before the dialog goes.
        viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        viewer->ShowReport(date, data);
        const QString html = viewer->Html();
        delete viewer;
        return html;
    }

    ProgramFolder folder;
    ReportsHandler handler;
};

TEST_F(StatementRenderTest, HeadingsCarryTheDayOrTheMonth)
{
    // Takes the column lists from the program's own folder instead of from WriteList. The slash is
    // added because the argument is a folder prefix.
    CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
    RptDataRsp data;
    // The length of the date picks the kind of statement: eight digits give the daily heading, six
    // digits the monthly one.
    EXPECT_TRUE(Render("20230104", data).contains(QStringLiteral("2023年01月04日客户日结单")));
    EXPECT_TRUE(Render("202303", data).contains(QStringLiteral("2023年03月客户月结单")));
    // The template's own placeholders are numbered 1 to 49; with no set every
    // section goes and the page ends after the heading.
    EXPECT_FALSE(Render("20230104", data).contains(QStringLiteral("%2")));
}

TEST_F(StatementRenderTest, EmptyRiskRemovesTheCustomerSectionAndFundValuesTakeTheirOwnPlaces)
{
    // Both lists are complete, but only the fund set gets data below. The six risk places
    // therefore disappear with their section, and the fund values must not move up into them.
    WriteList({{"risk", Columns(NumberedColumns("r", 6))}, {"fund", Columns(NumberedColumns("f", 14))}});
    RptDataRsp data;
    data.Fund = Set({"f1", "f2"}, {{"FIRSTFUND", "SECONDFUND"}});
    const QString html = Render("20230104", data);
    EXPECT_FALSE(html.contains(QStringLiteral("客户信息")));
    EXPECT_FALSE(html.contains(QStringLiteral("AcctSettleRisk_title")));
    // Captions and values are compared by position: 上期余额, FIRSTFUND, 本期余额, SECONDFUND. A missing
    // text gives -1 and breaks the chain, so the order checks also prove that the values are
    // there.
    const int first = html.indexOf(QStringLiteral("上期余额"));
    const int value = html.indexOf(QStringLiteral("FIRSTFUND"));
    const int second = html.indexOf(QStringLiteral("本期余额"));
    ASSERT_GT(first, 0);
    EXPECT_LT(first, value);
    EXPECT_LT(value, second);
    EXPECT_LT(second, html.indexOf(QStringLiteral("SECONDFUND")));
    // The fund-movement section had no data: removed as well.
    EXPECT_FALSE(html.contains(QStringLiteral("资金发生明细")));
}

TEST_F(StatementRenderTest, WithoutAppendedSetsThePageEndsAfterTheFundMovements)
{
    WriteList({{"fund_detail", Columns(NumberedColumns("d", 27))}});
    RptDataRsp data;
    data.FundDetail = Set({"d1"}, {{"5"}});
    data.Title = Set({"title"}, {{"x"}});
    data.Forward = Set({"inst_code"}, {{"Au(T+5)"}});
    const QString html = Render("20230104", data);
    ASSERT_TRUE(html.endsWith(QStringLiteral("</body></html>")));
    // The last table opens before 轧差, so the net stands in the last table of the page and no
    // appended table follows it.
    const int lastTable = html.lastIndexOf(QStringLiteral("<table"));
    EXPECT_LT(lastTable, html.indexOf(QStringLiteral("轧差")));
    EXPECT_FALSE(html.contains(QStringLiteral("Au(T+5)")));  // Title and Forward are never shown
}

TEST_F(StatementRenderTest, MatchFlowGroupsByInstrumentWithSubtotalsAndOneTotalOfFares)
{
    // Nine columns are listed and "hidden" has show 0, which leaves eight on the page. The colspan
    // checks at the end depend on this number and on the order of the columns.
    WriteList({{"match", Columns({{"match_no", "no", "1", "FmtString"},
                                  {"inst_code", "inst", "1", "FmtString"},
                                  {"bs", "bs", "1", "FmtString"},
                                  {"hidden", "hidden", "0", "FmtString"},
                                  {"offset_flag", "of", "1", "FmtString"},
                                  {"match_price", "price", "1", "FmtString"},
                                  {"match_amt", "amt", "1", "FmtString"},
                                  {"match_bal", "bal", "1", "FmtMoney:2"},
                                  {"exch_fare", "fare", "1", "FmtMoney:2"}})}});
    RptDataRsp data;
    // The rows come as B, A, A, B. The page must show group A first, although B came first, and
    // keep the order of arrival inside a group: M2, M3, subtotal, M1, M4, subtotal, total.
    data.MatchFlow = Set({"match_no", "inst_code", "match_amt", "match_bal", "exch_fare", "hidden"},
                         {{"M1", "B", "1", "10", "1.5", "HIDDEN"},
                          {"M2", "A", "3", "1234.5", "2.25", ""},
                          {"M3", "A", "2", "0.125", "0.25", ""},
                          {"M4", "B", "x", "nan?", "0.5", ""}});
    const QString html = Render("20230104", data);
    const int m2 = html.indexOf(QStringLiteral(">M2<"));
    const int m3 = html.indexOf(QStringLiteral(">M3<"));
    const int subtotalA = html.indexOf(QStringLiteral("小计"));
    const int m1 = html.indexOf(QStringLiteral(">M1<"));
    const int m4 = html.indexOf(QStringLiteral(">M4<"));
    // Starts one character past the first subtotal, otherwise the same one would be found again.
    const int subtotalB = html.indexOf(QStringLiteral("小计"), subtotalA + 1);
    const int total = html.indexOf(QStringLiteral("合计"));
    ASSERT_GT(m2, 0);
    EXPECT_LT(m2, m3);
    EXPECT_LT(m3, subtotalA);
    EXPECT_LT(subtotalA, m1);
    EXPECT_LT(m1, m4);
    EXPECT_LT(m4, subtotalB);
    EXPECT_LT(subtotalB, total);
    EXPECT_EQ(html.count(QStringLiteral("合计")), 1);
    EXPECT_FALSE(html.contains(QStringLiteral("HIDDEN")));
    // Cuts the page down to the subtotal of A, so a figure from a detail row cannot satisfy the
    // checks. The amounts give 3 + 2 = 5 and the fares 2.25 + 0.25 = 2.50. The balances give
    // 1234.5 + 0.125 = 1234.625, a tie that must round up to 1,234.63.
    const QString groupA = html.mid(subtotalA, m1 - subtotalA);
    EXPECT_TRUE(groupA.contains(QStringLiteral(">5<")));
    EXPECT_TRUE(groupA.contains(QStringLiteral(">1,234.63<")));
    EXPECT_TRUE(groupA.contains(QStringLiteral(">2.50<")));
    // Texts that are no number count as 0; the total is the sum of the fares.
    const QString groupB = html.mid(subtotalB, total - subtotalB);
    // Group B counts "x" and "nan?" as 0, which leaves 1 and 10.00. Its fares are 1.5 + 0.5 =
    // 2.00, and with the 2.50 of group A the total is 4.50.
    EXPECT_TRUE(groupB.contains(QStringLiteral(">1<")));
    EXPECT_TRUE(groupB.contains(QStringLiteral(">10.00<")));
    EXPECT_TRUE(html.mid(total).contains(QStringLiteral(">4.50<")));
    // The total has a figure only under the fare, so its caption spans the seven shown columns
    // before it. A subtotal also has figures under amount and balance, so its caption spans five,
    // once per group.
    EXPECT_EQ(html.count(QStringLiteral("colspan=\"7\"")), 1);
    EXPECT_EQ(html.count(QStringLiteral("colspan=\"5\"")), 2);
}

TEST_F(StatementRenderTest, SurplusSettlePriceHasThreeDecimalsForCodesWithCOrZ)
{
    // The price column asks for plain text, so the decimals expected below come from the
    // instrument code and not from the column's format.
    WriteList({{"surplus", Columns({{"inst_code", "inst", "1", "FmtString"},
                                    {"settle_price", "price", "1", "FmtString"}})}});
    const struct
    {
        const char* code;
        const char* price;
        const char* shown;
    } cases[] = {
        {"Au99.99", "385.1234", "385.12"},
        {"PGC30g", "385.1", "385.100"},
        {"Z1", "2", "2.000"},
        {"cz", "7.1", "7.10"},  // lower case does not count
    };
    for (const auto& c : cases) {
        RptDataRsp data;
        data.Surplus = Set({"inst_code", "settle_price"}, {{c.code, c.price}});
        const QString html = Render("20230104", data);
        // The angle brackets tie the match to the whole cell: 385.12 would otherwise also be found
        // inside 385.1234.
        EXPECT_TRUE(html.contains(QStringLiteral(">%1<").arg(QString::fromLatin1(c.shown)))) << c.code;
        EXPECT_EQ(data.Surplus.GetString(0, "settle_price"), c.price);  // the container stays as it was
    }
}

TEST_F(StatementRenderTest, NetGoesIntoTheNetPlaceholderWhereverGaChaStands)
{
    auto columns = NumberedColumns("d", 27);
    for (auto& column : columns)
        column[3] = "FmtMoney:2";
    // The net column is put first, where it would shift the other 27 by one place if it were
    // filled by position. It has to be recognised by its field name and sent to its own
    // placeholder.
    columns.insert(columns.begin(), {"ga_cha", "net", "1", "FmtMoney:2"});
    WriteList({{"fund_detail", Columns(columns)}});
    const QRegularExpression netCell(QStringLiteral("轧差</td><td[^>]*>([^<]*)</td>"));
    // Without the server's net the movements make it; with it, the server's
    // 999 is shown and not mixed with the sum of the others.
    struct Case { const char* served; const char* shown; };
    // Without a served net the movements give 100.5 - 20.25 + 0 = 80.25, as there is no fund set
    // to take balances from. With 999 served, adding the movements as well would give the 1,079.25
    // that is ruled out below.
    for (const Case& c : {Case{nullptr, "80.25"}, Case{"999", "999.00"}}) {
        RptDataRsp data;
        data.FundDetail = c.served ? Set({"ga_cha", "d1", "d2", "d3"}, {{c.served, "100.5", "-20.25", ""}})
                                   : Set({"d1", "d2", "d3"}, {{"100.5", "-20.25", ""}});
        const QString html = Render("20230104", data);
        EXPECT_EQ(netCell.match(html).captured(1).toStdString(), c.shown) << (c.served ? c.served : "none");
        EXPECT_FALSE(html.contains(QStringLiteral("1,079.25")));
        EXPECT_TRUE(html.contains(QStringLiteral("0.00")));  // the empty d3
        EXPECT_FALSE(html.contains(QStringLiteral("%") + QString::number(49)));
    }
}

// The net "轧差" under the shipped column lists, in the page, in the window
// and in what goes to the PDF and the printer: the server's "ga_cha" as it
// stands wherever the answer carries it; without it how far the balances
// moved (本期余额 less 上期余额), whether the server signs its outflows and
// fees or not; without the balances too, the movements summed as they came.
TEST_F(StatementRenderTest, NetIsTheServersElseTheBalancesChangeElseTheMovementsAsSent)
{
    CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // One day's movements from 4,058,427.92 down to 1,000,000.00, from a
    // server that signs what goes out and from one that sends plain amounts.
    const Fields signedDay = {{"in_bal", "0.00"}, {"out_bal", "-3000000.00"}, {"buy_bal", "-500000.00"},
                              {"sell_bal", "441600.00"}, {"exch_fare", "-27.92"}};
    const Fields plainDay = {{"in_bal", "0.00"}, {"out_bal", "3000000.00"}, {"buy_bal", "500000.00"},
                             {"sell_bal", "441600.00"}, {"exch_fare", "27.92"}};
    // A month from 500,000.00 up to 1,005,419.00.
    const Fields signedMonth = {{"in_bal", "600000.00"}, {"out_bal", "-100000.00"}, {"surplus", "6100.00"},
                                {"exch_fare", "-512.40"}, {"stor_fare", "-18.60"}, {"inout_fare", "-150.00"}};
    const Fields plainMonth = {{"in_bal", "600000.00"}, {"out_bal", "100000.00"}, {"surplus", "6100.00"},
                               {"exch_fare", "512.40"}, {"stor_fare", "18.60"}, {"inout_fare", "150.00"}};
    const Fields dayBalances = {{"last_bal", "4058427.92"}, {"curr_bal", "1000000.00"}};
    const Fields monthBalances = {{"last_bal", "500000.00"}, {"curr_bal", "1005419.00"}};
    const Fields none;
    // The list is taken by value, so the field is added to a copy and the shared day and month
    // lists stay as they are for the other cases.
    auto with = [](Fields fields, const std::string& field, const std::string& value) {
        fields.emplace_back(field, value);
        return fields;
    };
    // The cases go down the order of sources. A served 0.00 still counts as served, while an empty
    // or blank one does not. Balances with thousands separators are read as numbers, but one
    // missing or unreadable balance is enough to fall back to the movements.
    struct Case
    {
        const char* what;
        const char* date;
        Fields detail;
        Fields fund;
        const char* net;
    } cases[] = {
        // The server's figure, as it stands.
        {"served", "20261226", with(signedDay, "ga_cha", "-3058427.92"), dayBalances, "-3,058,427.92"},
        {"served though the balances differ", "20261226", with(plainDay, "ga_cha", "12.34"), dayBalances, "12.34"},
        {"month served as zero", "202612", with(plainMonth, "ga_cha", "0.00"), monthBalances, "0.00"},
        // Not served (absent or empty): how far the balances moved.
        {"signed columns", "20261226", signedDay, dayBalances, "-3,058,427.92"},
        {"plain columns, served empty", "20261226", with(plainDay, "ga_cha", ""), dayBalances, "-3,058,427.92"},
        {"month signed columns, served blank", "202612", with(signedMonth, "ga_cha", " "), monthBalances,
         "505,419.00"},
        {"month plain columns, grouped balances", "202612", plainMonth,
         {{"last_bal", "500,000.00"}, {"curr_bal", "1,005,419.00"}}, "505,419.00"},
        // Without the balances too: the columns summed as the server sent them.
        {"no fund set, signed", "20261226", signedDay, none, "-3,058,427.92"},
        {"no fund set, plain", "20261226", plainDay, none, "3,941,627.92"},
        {"no closing balance", "20261226", plainDay, {{"last_bal", "4058427.92"}}, "3,941,627.92"},
        {"month, a balance that is no number", "202612", plainMonth, {{"last_bal", "500000.00"}, {"curr_bal", "--"}},
         "706,781.00"},
    };
    const QRegularExpression netCell(QStringLiteral("轧差</td><td[^>]*>([^<]*)</td>"));
    // In plain text the caption and its figure are separated by white space instead of tags, so
    // the next run of other characters is taken. If nothing matches, the capture is empty and the
    // comparison fails.
    const QRegularExpression netText(QStringLiteral("轧差\\s+(\\S+)"));
    auto shown = [](const QRegularExpression& where, const QString& text) {
        return where.match(text).captured(1).toStdString();
    };
    // Turns the pairs into one row. An empty list gives a default record set, which stands for an
    // answer without that set.
    auto set = [](const Fields& fields) {
        std::vector<std::string> names, values;
        for (const auto& field : fields) {
            names.push_back(field.first);
            values.push_back(field.second);
        }
        return fields.empty() ? CAlmRecordSet() : Set(names, {values});
    };
    for (const Case& c : cases) {
        RptDataRsp data;
        data.FundDetail = set(c.detail);
        data.Fund = set(c.fund);
        // Render is not used here because the same dialog has to stay alive for the page, the
        // window, the PDF and the printer.
        auto* viewer = new StatementDlg;
        viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        viewer->ShowReport(c.date, data);
        const std::string net = c.net;
        EXPECT_EQ(shown(netCell, viewer->Html()), net) << c.what << " (page)";
        EXPECT_EQ(shown(netText, viewer->Browser()->toPlainText()), net) << c.what << " (window)";
        QTemporaryDir dir;
        ASSERT_TRUE(viewer->WritePdf(dir.path() + QStringLiteral("/s.pdf"))) << c.what;
        EXPECT_EQ(shown(netText, viewer->Browser()->document()->toPlainText()), net) << c.what << " (PDF)";
        // Printing goes to a file in the temporary folder, so the test needs no real printer.
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + QStringLiteral("/print.pdf"));
        viewer->printPreview(&printer);
        EXPECT_EQ(shown(netText, viewer->Document()->toPlainText()), net) << c.what << " (print)";
        delete viewer;
    }
}

// The net is rounded as the subtotals and totals are: half away from zero on
// the decimal sum, never the binary remainder's way.
TEST_F(StatementRenderTest, NetIsRoundedAsTheSubtotalsAre)
{
    auto columns = NumberedColumns("d", 27);
    for (auto& column : columns)
        column[3] = "FmtMoney:2";
    // Here the net column comes last, while the test of the net placeholder puts it first. Its
    // place in the list must not matter.
    columns.push_back({"ga_cha", "net", "1", "FmtMoney:2"});
    WriteList({{"fund_detail", Columns(columns)}});
    struct Case { const char *first, *second, *net; };
    // The sums are 0.125, 454.165 and -0.125, ties at the third decimal, and 1234.5 for the
    // grouping. 454.165 has no exact binary form, so rounding a double could give 454.16.
    // Half-to-even would turn 0.125 into 0.12.
    for (const Case& c : {Case{"0.1", "0.025", "0.13"}, Case{"297.914", "156.251", "454.17"},
                          Case{"-0.1", "-0.025", "-0.13"}, Case{"1000", "234.5", "1,234.50"}}) {
        std::vector<std::string> names, values;
        for (int i = 1; i <= 27; ++i) {
            names.push_back("d" + std::to_string(i));
            // The other 25 fields are sent as "0" and not left out, so the net depends on the
            // first two alone.
            values.push_back(i == 1 ? c.first : i == 2 ? c.second : "0");
        }
        RptDataRsp data;
        data.FundDetail = Set(names, {values});
        const QString html = Render("20230104", data);
        const int net = html.indexOf(QStringLiteral("轧差"));
        ASSERT_GT(net, 0);
        EXPECT_TRUE(html.mid(net).contains(QStringLiteral(">%1<").arg(QString::fromLatin1(c.net))))
            << c.first << " + " << c.second << ": " << html.mid(net, 200).toStdString();
    }
}

// A value the answer does not carry is unknown: it shows empty, adds nothing
// to the net, and one warning names every listed field the answer lacked.
TEST_F(StatementRenderTest, FieldsTheAnswerLacksShowEmptyAndAreLoggedOnce)
{
    auto columns = NumberedColumns("d", 27);
    for (auto& column : columns)
        column[3] = "FmtMoney:2";
    columns.push_back({"ga_cha", "net", "1", "FmtMoney:2"});
    // The first two places are renamed to the real balance fields. As curr_bal is not in the
    // answer, the change of the balances cannot be formed and the net has to come from the
    // movements, where d3 alone gives 12.50.
    auto fund = NumberedColumns("f", 14); // the fund section's 14 places, the second not in the answer
    fund[0] = {"last_bal", "上期余额", "1", "FmtMoney:2"};
    fund[1] = {"curr_bal", "本期余额", "1", "FmtMoney:2"};
    WriteList({{"fund_detail", Columns(columns)}, {"fund", Columns(fund)}});
    std::vector<std::string> names, values;
    for (int i = 2; i <= 27; ++i) { // d1 is absent, d2 present but empty
        names.push_back("d" + std::to_string(i));
        values.push_back(i == 2 ? "" : i == 3 ? "12.5" : "0");
    }
    RptDataRsp data;
    data.FundDetail = Set(names, {values});
    std::vector<std::string> fundNames = {"last_bal"}, fundValues = {"100"};
    for (int i = 3; i <= 14; ++i) {
        fundNames.push_back("f" + std::to_string(i));
        fundValues.push_back("1");
    }
    data.Fund = Set(fundNames, {fundValues});
    // A lambda used as a message handler cannot capture, so the list must be static. It keeps its
    // content when the test is repeated in one process, hence the clear.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    const QString html = Render("20230104", data);
    // The old handler is put back before the first check, because a failed ASSERT leaves the
    // function at once and would leave this one installed.
    qInstallMessageHandler(previous);

    const QRegularExpression cell(QStringLiteral("存入金额</td><td class=\"data-cell right\" width=\"17%\">([^<]*)</td>"));
    const auto first = cell.match(html);
    // An empty cell and a cell not found both give an empty capture. This check tells them apart
    // before the capture is compared.
    ASSERT_TRUE(first.hasMatch());
    EXPECT_EQ(first.captured(1), QString()) << "absent d1 shows empty, not 0.00";
    const QRegularExpression second(QStringLiteral("转出金额</td><td class=\"data-cell right\" width=\"17%\">([^<]*)</td>"));
    EXPECT_EQ(second.match(html).captured(1), QStringLiteral("0.00")) << "an empty d2 is still 0.00";
    const QRegularExpression curr(QStringLiteral("本期余额</td><td class=\"data-cell right\"[^>]*>([^<]*)</td>"));
    EXPECT_EQ(curr.match(html).captured(1), QString());
    const int net = html.indexOf(QStringLiteral("轧差"));
    EXPECT_TRUE(html.mid(net).contains(QStringLiteral(">12.50<")));

    QStringList missing;
    for (const QString& w : warnings)
        if (w.contains(QStringLiteral("缺少")))
            missing << w;
    // Must stop the test on failure, since the lines below read the first element. Other warnings
    // were filtered out by the word 缺少.
    ASSERT_EQ(missing.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(missing[0].contains(QStringLiteral("fund_detail:d1")));
    EXPECT_TRUE(missing[0].contains(QStringLiteral("fund:curr_bal")));
    // As a substring this also covers d20 to d27, which the answer carries too.
    EXPECT_FALSE(missing[0].contains(QStringLiteral("d2")));
}

TEST_F(StatementRenderTest, ColumnListWithoutGaChaLeavesTheNetPlaceholderUnfilled)
{
    // The 27 columns fill the places of the movements, but none is named ga_cha. Nothing is sent
    // to %49, even though a net could be summed from d1.
    WriteList({{"fund_detail", Columns(NumberedColumns("d", 27))}});
    RptDataRsp data;
    data.FundDetail = Set({"d1"}, {{"1"}});
    const QString html = Render("20230104", data);
    EXPECT_TRUE(html.contains(QStringLiteral("%49")));
}

TEST_F(StatementRenderTest, ServerTextsAreEscapedAndNeverTakenForPlaceholders)
{
    WriteList({{"risk", Columns(NumberedColumns("r", 6))},
               {"fund", Columns(NumberedColumns("f", 14))},
               {"storage", Columns({{"variety_id", "v", "1", "FmtString"}})}});
    RptDataRsp data;
    // The second value looks like a placeholder. Filling the places one after another, as chained
    // QString::arg calls do, would put a later value into it. The check of the fund caption below
    // shows that FUND1 was not drawn up into the risk section.
    data.Risk = Set({"r1", "r2"}, {{"<b>bold</b>", "%7"}});
    data.Fund = Set({"f1"}, {{"FUND1"}});
    data.Storage = Set({"variety_id"}, {{"%9 & <i>"}});
    const QString html = Render("20230104", data);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>bold")));
    EXPECT_TRUE(html.contains(QStringLiteral(">%7<")));  // shown as it came
    EXPECT_TRUE(html.contains(QStringLiteral("%9 &amp; &lt;i&gt;")));
    const int fund = html.indexOf(QStringLiteral("上期余额"));
    EXPECT_LT(fund, html.indexOf(QStringLiteral("FUND1")));
}

TEST_F(StatementRenderTest, ColumnListRowWithFewerThanFourItemsEndsTheList)
{
    // The middle row has three items. Reading stops there and does not skip to the next row, so
    // the complete row for "c" is lost as well.
    WriteList({{"storage", Columns({{"a", "A", "1", "FmtString"}, {"b", "B", "1"}, {"c", "C", "1", "FmtString"}})}});
    RptDataRsp data;
    // The answer has values for the three fields, so the missing cells can only come from the
    // column list.
    data.Storage = Set({"a", "b", "c"}, {{"AV", "BV", "CV"}});
    const QString html = Render("20230104", data);
    EXPECT_TRUE(html.contains(QStringLiteral(">AV<")));
    EXPECT_FALSE(html.contains(QStringLiteral(">BV<")));
    EXPECT_FALSE(html.contains(QStringLiteral(">CV<")));
}

TEST_F(StatementRenderTest, ShippedListsFillEveryPlaceholderOfBothTemplates)
{
    CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
    RptDataRsp data;
    // One field per set is enough to keep its section on the page. The other listed fields are
    // absent, and their placeholders must still be replaced, by empty text.
    data.Risk = Set({"acct_no"}, {{"1001000001"}});
    data.Fund = Set({"curr_bal"}, {{"100"}});
    data.FundDetail = Set({"in_bal"}, {{"100"}});
    for (const char* date : {"20230104", "202303"}) {
        const QString html = Render(date, data);
        // Looks for a percent sign followed by a digit, so widths such as 17% in the markup do not
        // count as leftovers.
        EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("%\\d"))))
            << date << ": " << html.toStdString();
    }
}

}  // namespace
