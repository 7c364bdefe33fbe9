// The funds panel: the seven fields in the table and the label grid, the grid
// built from section "Info" of List/Fund.ini, the bus messages that rewrite
// the values, the context menus and the "1020" refresh.

#include "TradeDlgTestSupport.h"

#include "tests/client/BrcTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/StrMap.h"
#include "client/refdata/QtCommon.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/settings/NumberText.h"
#include "client/trading/FundDlg.h"
#include "client/ui/GtTableWidget.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <fstream>
#include <initializer_list>
#include <utility>
#include <string>
#include <thread>
#include <vector>

namespace {

// The position of an id in this list is the number that UserColumnIndexs refers to: 0 is
// f_curr_bal, 3 is r_surplus, 6 is day_long_froz. The caption lists in the tests keep the same
// order, so moving an id here means moving its caption too.
const char* const kSevenIds =
    "f_curr_bal∧f_can_use_bal∧f_exch_froz_bal∧r_surplus∧f_offset_quota∧f_avaliable_offset_quota∧day_long_froz";

// Gives the label grid what it needs and no more: widths and alignments are left out, so a test
// that looks at table columns passes the text through WithTableColumns. The closing "[setting]"
// line is the mark that function searches for.
std::string FundIni(const std::string& indexes, const std::string& ids, const std::string& names)
{
    return "[Info]\nUserColumnIndexs=" + indexes + "\nAllColumnIDs=" + ids + "\nAllColumnNames=" + names +
           "\n[setting]\n";
}

std::string SevenFields()
{
    return FundIni("0∧1∧2∧3∧4∧5∧6", kSevenIds, "当前余额∧可用资金∧交易冻结∧浮动盈亏∧充抵额度∧可用充抵额度∧当日多头冻结");
}

// The table needs widths and alignments beside the grid's three lists.
std::string WithTableColumns(std::string text, int count)
{
    std::string widths, aligns;
    // count is the number of ids in AllColumnIDs, not the number of columns shown: the reload test
    // shows two fields and still passes 7.
    for (int i = 0; i < count; ++i) {
        widths += (i ? "∧" : "") + std::string("90");
        aligns += (i ? "∧" : "") + std::string("3");
    }
    // The two lists go in front of "[setting]" so that they still belong to section "Info". The
    // text must contain that mark, because insert throws std::out_of_range when find returns npos.
    const size_t at = text.find("[setting]");
    return text.insert(at, "AllColumnWidths=" + widths + "\nAllColumnAligns=" + aligns + "\n");
}

StrMap FundFields(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    StrMap fields;
    for (const auto& [key, value] : pairs)
        fields[key] = value;
    return fields;
}

// The amounts are picked for their rounding to two decimals: 4200000.555 becomes 4,200,000.56,
// 99.994 becomes 99.99 and -0.005 becomes -0.01. r_surplus is absent, so its cell is expected to
// stay at 0.00 after this answer.
const char* const kAnswer =
    "#rsp_msg=ok#oper_flag=1#f_curr_bal=5000000#f_can_use_bal=4200000.555#f_exch_froz_bal=1234.5#"
    "f_offset_quota=100#f_avaliable_offset_quota=99.994#day_long_froz=-0.005#";

// Gives each test its own column file in a temporary folder and a calculator without funds or
// positions. The file is written before the test body builds its panel, and a test that wants
// another layout overwrites it first.
class FundPanel : public TradePanelTest
{
protected:
    FundPanel()
    {
        config.m_exeDir = dir.path().toStdString() + "/";
        QDir(dir.path()).mkpath("List");
        WriteIni(WithTableColumns(SevenFields(), 7));
        ClearFunds();
    }
    ~FundPanel() override { ClearFunds(); }

    // The calculator is reached through a process-wide instance, so a position or balance left by
    // one test would show up in the next. It is therefore emptied both before and after a test: a
    // position table with column names but no rows, then a fund record without fields.
    static void ClearFunds()
    {
        CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
        calc.ReadDeferPositions(Table({"td_prod_code", "td_long_amt"}, {}));
        calc.ReadFund(StrMap());
    }
    void WriteIni(const std::string& text) const
    {
        // Binary mode keeps the line ends as written on each platform. The temporary stream closes
        // at the end of the statement, so the file is complete before a panel reads it.
        std::ofstream(dir.path().toStdString() + "/List/Fund.ini", std::ios::binary) << text;
    }
    // Answers "1020" with kAnswer and sends "刷新".
    void RefreshWithAnswer(FundDlg& panel)
    {
        // The answer has to be in place before the action fires, as the request goes out from
        // inside trigger().
        fake.answers["1020"] = {0, "00000000", kAnswer};
        Action(panel, "刷新")->trigger();
    }
    // Compares the whole caption and returns null if no entry has it. "出入金" is in the menu only
    // for account type "2", so a test sets the type before it asks for that entry.
    static QAction* Action(const FundDlg& panel, const QString& caption)
    {
        for (QAction* a : panel.Table()->ContextMenu()->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    static QStringList Captions(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << a->text();
        return texts;
    }
    static QString Cell(const FundDlg& panel, const char* id) { return panel.Table()->CellText(0, id); }
    static QString Label(const FundDlg& panel, const char* id)
    {
        const QLabel* label = panel.ValueLabel(id);
        return label ? label->text() : QStringLiteral("<none>");
    }

    QTemporaryDir dir;
    FakeCommHandler fake;
};

}  // namespace

TEST_F(FundPanel, ShowsZerosFirstThenTheAnswerOfRefreshInBothViews)
{
    FundDlg panel;
    EXPECT_EQ(panel.objectName(), "FundDlg");
    EXPECT_EQ(panel.Stack()->currentIndex(), 0);
    ASSERT_EQ(panel.Table()->rowCount(), 1);
    EXPECT_FALSE(panel.Table()->verticalHeader()->isVisible());
    for (const char* id : {"f_curr_bal", "f_can_use_bal", "f_exch_froz_bal", "r_surplus", "f_offset_quota",
                           "f_avaliable_offset_quota", "day_long_froz"}) {
        EXPECT_EQ(Cell(panel, id), "0.00") << id;
        EXPECT_EQ(Label(panel, id), "0.00") << id;
    }

    // Nothing waits between this call and the checks below, so the request, its answer and the
    // update of both views must all have run before trigger() returns.
    RefreshWithAnswer(panel);
    const std::vector<FakeCommHandler::Sent> sent = fake.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "1020");
    EXPECT_EQ(sent[0].fields.GetValue("qry_fund"), "1");
    // Request "1020" can ask for several things through its flags; the refresh of this panel must
    // set the funds flag alone.
    for (const char* other : {"qry_storage", "qry_defer", "qry_forward", "qry_cust_info", "qry_large"})
        EXPECT_NE(sent[0].fields.GetValue(other), "1") << other;

    // The answer reaches the panel as bus 22 on the GUI thread: both views.
    const struct
    {
        const char* id;
        const char* text;
    } shown[] = {{"f_curr_bal", "5,000,000.00"},   {"f_can_use_bal", "4,200,000.56"},
                 {"f_exch_froz_bal", "1,234.50"},  {"r_surplus", "0.00"},
                 {"f_offset_quota", "100.00"},     {"f_avaliable_offset_quota", "99.99"},
                 {"day_long_froz", "-0.01"}};
    for (const auto& s : shown) {
        EXPECT_EQ(Cell(panel, s.id), QString::fromUtf8(s.text)) << s.id;
        EXPECT_EQ(Label(panel, s.id), QString::fromUtf8(s.text)) << s.id;
    }
}

TEST_F(FundPanel, Bus50RewritesOnlyTheTableSurplusAndBus22RefreshesBothFromBourse01)
{
    FundDlg panel;
    RefreshWithAnswer(panel);
    // A deferred long position re-priced by a quotation: the calculator
    // publishes bus 50 on this thread.
    CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
    // Two lots held at 450.00, with a quotation of 452.5 to follow, give a floating result that
    // differs from zero.
    calc.ReadDeferPositions(Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_long_posi_avg_price",
                                   "td_long_open_avg_price"},
                                  {{"Au(T+D)", "2", "2", "450.00", "450.00"}}));
    // A marker no balance could produce: if the handling of bus 50 rewrote the whole row, this
    // text would be lost.
    panel.Table()->SetCellText(0, "f_curr_bal", "untouched");
    QtCommon quote(Key("Au(T+D)"));
    quote.last = 452.5;
    calc.OnQuotation(quote);
    const FundSummary fund = CCustomInfoMgr::Instance().GetFund("01");
    // With a surplus of zero the table would read "0.00" just like the labels, and the checks
    // below could not tell an updated view from an old one.
    ASSERT_NE(fund.float_pl, 0.0);
    const QString surplus = QString::fromStdString(Util::FormatDouble(fund.float_pl, 2, true));
    EXPECT_EQ(Cell(panel, "r_surplus"), surplus);
    EXPECT_EQ(Cell(panel, "f_curr_bal"), "untouched");
    EXPECT_EQ(Label(panel, "r_surplus"), "0.00") << "the labels wait for bus 22";

    // Bus 22 of another bourse: the numbers of "01" in both views.
    const std::string bourse05 = "05";
    // The message carries a pointer to the characters of the bourse code, so the string is a named
    // local that outlives the call. The marker in f_curr_bal must now give way to the real
    // balance, which shows that the whole row was rewritten.
    CMessageBus::Instance().Publish(BusMsgId::kFunds, reinterpret_cast<WPARAM>(bourse05.c_str()), 0, 1);
    EXPECT_EQ(Label(panel, "r_surplus"), surplus);
    EXPECT_EQ(Cell(panel, "f_curr_bal"), "5,000,000.00");
}

TEST_F(FundPanel, BusMessagesFromAnotherThreadAreHandledOnTheGuiThread)
{
    FundDlg panel;
    CusInfoSge::Instance().Select("01").ReadFund(FundFields({{"f_curr_bal", "12.345"}}));
    // The thread is joined before the first check, so the message has surely been published by
    // then. The cell still reads 0.00 because the GUI thread has not yet run its events; WaitUntil
    // lets it do so, and 12.345 appears as 12.35.
    std::thread([] { CMessageBus::Instance().Publish(BusMsgId::kFunds, 0, 0, 1); }).join();
    EXPECT_EQ(Cell(panel, "f_curr_bal"), "0.00") << "not before the GUI thread runs";
    EXPECT_TRUE(WaitUntil([&] { return Cell(panel, "f_curr_bal") == "12.35"; }, 2000));
    EXPECT_EQ(Label(panel, "f_curr_bal"), "12.35");
}

TEST_F(FundPanel, LabelGridFollowsSectionInfo)
{
    // In the first case index 2 picks day_long_froz, 0 picks f_curr_bal and 9 lies past the three
    // ids and is dropped, so the order follows the indexes and not the ids. In the second, five
    // ids against four names leave the grid empty, although indexes 0 and 1 exist in both lists.
    const struct
    {
        const char* name;
        std::string ini;
        std::vector<std::string> fields;
    } cases[] = {
        {"indexes 2, 0 and 9 of three ids", FundIni("2∧0∧9", "f_curr_bal∧r_surplus∧day_long_froz", "甲∧乙∧丙"),
         {"day_long_froz", "f_curr_bal"}},
        {"ids and names of different lengths",
         FundIni("0∧1", "f_curr_bal∧r_surplus∧day_long_froz∧f_offset_quota∧f_can_use_bal", "甲∧乙∧丙∧丁"), {}},
        {"an entry that is no number reads as 0", FundIni("x∧1", "f_curr_bal∧r_surplus", "甲∧乙"),
         {"f_curr_bal", "r_surplus"}},
        {"negative indexes are skipped", FundIni("-1∧1", "f_curr_bal∧r_surplus", "甲∧乙"), {"r_surplus"}},
        {"no file section", "[setting]\n", {}},
    };
    for (const auto& c : cases) {
        // The file is replaced before the panel is built, since construction is when these panels
        // read it.
        WriteIni(c.ini);
        FundDlg panel;
        std::vector<std::string> ids;
        for (const FundFieldItem& field : panel.Fields())
            ids.push_back(field.id);
        EXPECT_EQ(ids, c.fields) << c.name;
        // Each field puts two items in the grid, its caption and its value label; the count also
        // shows that nothing else was added.
        EXPECT_EQ(panel.Grid()->count(), static_cast<int>(2 * c.fields.size())) << c.name;
    }
}

TEST_F(FundPanel, FiveFieldsGiveTwoPairsARowAndTheFifthAlone)
{
    WriteIni(FundIni("0∧1∧2∧3∧4", kSevenIds, "当前余额∧可用资金∧交易冻结∧浮动盈亏∧充抵额度∧可用充抵额度∧当日多头冻结"));
    FundDlg panel;
    ASSERT_EQ(panel.Fields().size(), 5u);
    // Row and column start at -1 and getItemPosition leaves them alone for an index it does not
    // know, so a label outside the grid yields (-1, -1) and fails the comparison.
    auto cellOf = [&](QLabel* label) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        panel.Grid()->getItemPosition(panel.Grid()->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        return std::make_pair(row, column);
    };
    // Value label i sits in row i / 2 and column 2 * (i % 2) + 1, with its caption one column to
    // the left. Field 3 is thus at (1, 3) and field 4 at (2, 1).
    const std::pair<int, int> expected[] = {{0, 1}, {0, 3}, {1, 1}, {1, 3}, {2, 1}};
    for (size_t i = 0; i < panel.Fields().size(); ++i)
        EXPECT_EQ(cellOf(panel.Fields()[i].valueLabel), expected[i]) << i;
    EXPECT_EQ(panel.Grid()->itemAtPosition(2, 2), nullptr);
    auto* caption = qobject_cast<QLabel*>(panel.Grid()->itemAtPosition(2, 0)->widget());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "充抵额度");
    EXPECT_EQ(static_cast<int>(caption->alignment()), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(FundPanel, AFieldListedTwiceGetsValuesOnlyInItsLaterLabel)
{
    // Fields 0 and 2 are both f_curr_bal, with the available quota between them. The earlier label
    // of the pair stays empty, without even a "0.00".
    WriteIni(FundIni("0∧5∧0", kSevenIds, "当前余额∧可用资金∧交易冻结∧浮动盈亏∧充抵额度∧可用充抵额度∧当日多头冻结"));
    FundDlg panel;
    ASSERT_EQ(panel.Fields().size(), 3u);
    CusInfoSge::Instance().Select("01").ReadFund(FundFields({{"f_curr_bal", "7"}}));
    CMessageBus::Instance().Publish(BusMsgId::kFunds, 0, 0, 1);
    EXPECT_EQ(panel.Fields()[0].valueLabel->text(), "");
    EXPECT_EQ(panel.Fields()[1].valueLabel->text(), "0.00");
    EXPECT_EQ(panel.Fields()[2].valueLabel->text(), "7.00");
}

TEST_F(FundPanel, MenusOfBothViewsAndTheirActions)
{
    {
        FundDlg panel;  // account type "1"
        QStringList own = Captions(panel.Table()->ContextMenu());
        // The table's menu has one more entry, for the column settings, which the label page
        // lacks. It is taken out so that both menus can be compared with the same list.
        own.removeAll(panel.Table()->ColumnSettingsAction()->text());
        EXPECT_EQ(own, QStringList({"刷新", "切换显示"}));
        EXPECT_EQ(Captions(panel.LabelPageMenu()), QStringList({"刷新", "切换显示"}));
    }
    // The type is set before the second panel is built, and the block above has already destroyed
    // the first one, so a single panel answers the messages below.
    SetAcctType("2");
    FundDlg panel;
    EXPECT_EQ(Captions(panel.LabelPageMenu()), QStringList({"刷新", "出入金", "切换显示"}));
    EXPECT_EQ(panel.LabelPage()->contextMenuPolicy(), Qt::CustomContextMenu);
    BusRecorder bus({124});
    Action(panel, "出入金")->trigger();
    ASSERT_EQ(bus.Count(124), 1);
    EXPECT_EQ(bus.Snapshot()[0].w, 0u);
    // "出入金" hands over to the rest of the program through bus 124 and sends no request of its own.
    EXPECT_TRUE(fake.Requests().empty());

    QAction* toggle = Action(panel, "切换显示");
    toggle->trigger();
    EXPECT_EQ(panel.Stack()->currentWidget(), panel.LabelPage());
    toggle->trigger();
    EXPECT_EQ(panel.Stack()->currentIndex(), 0);
}

TEST_F(FundPanel, ColumnReloadOnlyForItsOwnList)
{
    FundDlg panel;
    ASSERT_EQ(panel.Fields().size(), 7u);
    // Indexes 3 and 0 pick r_surplus and then f_curr_bal. The new file is on disk before either
    // message, so the seven fields that remain after "Store" prove that no reload took place.
    WriteIni(WithTableColumns(FundIni("3∧0", kSevenIds, "当前余额∧可用资金∧交易冻结∧浮动盈亏∧充抵额度∧可用充抵额度∧当日多头冻结"), 7));
    const std::string other = "Store";
    // Here the parameter points to a std::string, unlike the bus 22 message, which points to plain
    // characters.
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 1);
    EXPECT_EQ(panel.Fields().size(), 7u);
    const std::string fund = "Fund";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&fund), 0, 1);
    ASSERT_EQ(panel.Fields().size(), 2u);
    EXPECT_EQ(panel.Fields()[0].id, "r_surplus");
    EXPECT_EQ(panel.Table()->columnCount(), 2);
    // The reload has to bring back the single row with its values, not just the new columns.
    ASSERT_EQ(panel.Table()->rowCount(), 1);
    EXPECT_EQ(Cell(panel, "f_curr_bal"), "0.00");
    EXPECT_EQ(Label(panel, "r_surplus"), "0.00");
}

// Stands outside the fixture because it reads the column file from the source tree instead of a
// temporary one. It therefore creates the GUI application itself, which must exist before any
// widget.
TEST(FundColumnFile, ShippedFileNamesTheSevenFieldsForBothViews)
{
    EnsureGuiApp();
    CSysConfig& config = CSysConfig::Instance();
    // The configuration is shared by the whole process, so a copy is put back at the end, after
    // the inner block has destroyed the panel. The checks in between are EXPECTs: a failing ASSERT
    // would return early and skip the restore.
    const CSysConfig saved = config;
    config.m_exeDir = std::string(KORVANE_SOURCE_DIR) + "/resources/";
    {
        FundDlg panel;
        std::vector<std::string> ids;
        for (const FundFieldItem& field : panel.Fields())
            ids.push_back(field.id);
        EXPECT_EQ(ids, std::vector<std::string>({"f_curr_bal", "f_can_use_bal", "f_exch_froz_bal", "r_surplus",
                                                 "f_offset_quota", "f_avaliable_offset_quota", "day_long_froz"}));
        EXPECT_EQ(panel.Table()->columnCount(), 7);
    }
    config = saved;
}
