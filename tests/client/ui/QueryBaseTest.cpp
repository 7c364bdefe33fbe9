/*
 * Tests how a QueryBase window is built from a description file and what it then does. The
 * fixture's Load writes a description into a temporary program folder, creates a CountingQuery and
 * runs LoadQuery on it, keeping the result in loadResult. The tests then look at the condition
 * grid, the date check behind onCheck, the column reload over the message bus and the Excel
 * export. Each test deletes the windows it made.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QTemporaryDir>

#include "QueryTestSupport.h"
#include "XlsxProbe.h"
#include "client/comm/CMessageBus.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbKP.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/DebouncedButton.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/QueryBase.h"
#include "client/ui/UnPageQueryDlg.h"

namespace {

// An item of a QueryCtl value is this prefix and then label, control type and field, separated by
// kHat and ended by kBar. A CmbCodeTable item may name its code table as a fourth entry.
const std::string kKv = "kv:";
const std::string kBar = "\xEF\xBD\x9C";  // ｜
const std::string kHat = "\xCB\x87";      // ˇ

// Puts the separator before every field but the first: {"a", "LineEdit", "a"} becomes
// "kv:aˇLineEditˇa".
std::string Kv(const std::vector<std::string>& fields)
{
    std::string text = kKv;
    for (size_t i = 0; i < fields.size(); ++i)
        text += (i ? kHat : "") + fields[i];
    return text;
}

// Ends every item with a bar, the last one included; no items give an empty value, which describes
// a window without conditions.
std::string QueryCtl(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + kBar;
    return text;
}

// Counts the calls that get past the checks of onCheck instead of sending a query, so a test can
// tell a refused check from an accepted one.
class CountingQuery : public QueryBase
{
public:
    void RunQuery() override { ++runs; }
    int runs = 0;
};

// Fills in the overrides with empty bodies so that the unpaged window can be created; the layout
// is all that is tested with it.
class TestUnPagedQuery : public UnPageQueryDlg
{
public:
    void RunQuery() override {}
    std::vector<std::pair<std::string, std::string>> BuildConditions() override { return {}; }
};

// Where the grid holds a widget: {row, column}, {-1, -1} when absent.
std::pair<int, int> GridCell(QGridLayout* grid, QWidget* widget)
{
    // getItemPosition sets its outputs only for a valid index, so an absent widget has to be
    // caught first.
    const int index = grid->indexOf(widget);
    if (index < 0)
        return {-1, -1};
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return {row, column};
}

// Gives the column of the first spacer found in the row, or -1 when the row has none.
int SpacerColumnInRow(QGridLayout* grid, int row)
{
    for (int i = 0; i < grid->count(); ++i) {
        // spacerItem() is null for layout items that hold a widget, such as labels and controls.
        if (!grid->itemAt(i)->spacerItem())
            continue;
        int r, c, rs, cs;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (r == row)
            return c;
    }
    return -1;
}

// Holds the temporary program folder and the fake reference data for one test, so descriptions
// written by one test are gone in the next.
class QueryBaseTest : public GuiTest
{
protected:
    ProgramFolder folder;
    FakeRefData refData;

    // Returns the window whether or not loading worked; the caller checks loadResult and deletes
    // the window. The description always has the same two columns, and a second call with the same
    // name overwrites the file of the first.
    QPointer<CountingQuery> Load(const std::string& queryCtl, const std::string& name = "AcctTest",
                                 const std::string& title = "测试查询" + kBar)
    {
        folder.WriteDescription(name, title, queryCtl, {"exch_date", "prod_code"});
        auto* window = new CountingQuery;
        loadResult = window->LoadQuery(name, name);
        return window;
    }
    // Starts at a value that is neither the 0 nor the -1 the tests expect, so a result that was
    // never set cannot pass.
    int loadResult = -2;
};

TEST_F(QueryBaseTest, ButtonFollowsTheConditionsFourToARow)
{
    struct Case
    {
        int conditions;
        std::pair<int, int> button;
    };
    // Condition i is at row i / 4, with its label in column 2 * (i % 4) and its control next to
    // it; the button takes the place of the next label. Five conditions put it at {5 / 4, 2 * (5 %
    // 4)} = {1, 2}, while four fill row 0 and push it to {1, 0}.
    const Case cases[] = {{0, {0, 0}}, {1, {0, 2}}, {3, {0, 6}}, {4, {1, 0}}, {5, {1, 2}}, {8, {2, 0}}};
    for (const Case& c : cases) {
        std::vector<std::string> items;
        for (int i = 0; i < c.conditions; ++i)
            items.push_back(Kv({"标签" + std::to_string(i), "LineEdit", "f" + std::to_string(i)}));
        QPointer<CountingQuery> window = Load(QueryCtl(items));
        ASSERT_EQ(loadResult, 0);
        ASSERT_EQ(window->Conditions().size(), static_cast<size_t>(c.conditions));
        for (int i = 0; i < c.conditions; ++i) {
            EXPECT_EQ(GridCell(window->ConditionGrid(), window->Conditions()[i].label),
                      std::make_pair(i / 4, 2 * (i % 4)));
            EXPECT_EQ(GridCell(window->ConditionGrid(), window->Conditions()[i].control),
                      std::make_pair(i / 4, 2 * (i % 4) + 1));
        }
        EXPECT_EQ(GridCell(window->ConditionGrid(), window->QueryButton()), c.button) << c.conditions;
        // The four pairs use columns 0 to 7, so the spacer is in column 8 of the button's row,
        // however few pairs that row holds.
        EXPECT_EQ(SpacerColumnInRow(window->ConditionGrid(), c.button.first), 8) << c.conditions;
        delete window;
    }
}

TEST_F(QueryBaseTest, DescriptionGivesTitleConditionsAndTheDateCheck)
{
    // The fourth item lacks the "kv:" prefix, so only three conditions come out of it.
    QPointer<CountingQuery> window = Load(QueryCtl({Kv({"开始日期", "DtStart", "start_date"}),
                                                    Kv({"结束日期", "DtEnd", "end_date"}),
                                                    Kv({"合约", "CmbProdCode", "prod_code"}), "other:ignored"}));
    ASSERT_EQ(loadResult, 0);
    EXPECT_EQ(window->windowTitle(), "测试查询");
    ASSERT_EQ(window->Conditions().size(), 3u);
    EXPECT_EQ(window->Conditions()[0].label->text(), "开始日期");
    EXPECT_EQ(window->Conditions()[2].field, "prod_code");
    EXPECT_EQ(window->Conditions()[2].control->width(), QueryBase::kControlWidth);
    // The start and end date together make one check, not one each.
    EXPECT_EQ(window->CheckCount(), 1u);
    EXPECT_EQ(window->MenuKey(), "AcctTest");
    delete window;
}

TEST_F(QueryBaseTest, ConditionsThatCannotBeBuiltAreLeftOutSilently)
{
    refData.codes["b_market_id"] = {{"00", "现货"}, {"02", "延期"}};
    refData.codes["b_offset_flag"] = {{"0", "开仓"}, {"1", "平仓"}};
    // Three of the seven items are dropped: one with a blank type, one with only two entries and
    // one with an unknown type. The remaining four close up, so the market combo is at index 0.
    QPointer<CountingQuery> window =
        Load(QueryCtl({Kv({"空类型", " ", "CmbCodeTable", "x"}), Kv({"两段", "LineEdit"}), Kv({"未知", "NoSuchType", "f"}),
                       Kv({"市场", "CmbCodeTable", "b_market_id"}),
                       Kv({"开平", "CmbCodeTable", "offset_flag", "b_offset_flag"}), Kv({"结束", "DtEnd", "e"}),
                       Kv({"多空", "CmbLongShort", "long_short"})}));
    ASSERT_EQ(loadResult, 0);
    ASSERT_EQ(window->Conditions().size(), 4u);
    auto* market = qobject_cast<CCmbCodeTable*>(window->Conditions()[0].control);
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->TableName(), "b_market_id");
    EXPECT_EQ(market->count(), 3);  // empty item first
    // The code table b_offset_flag gets the special CmbKP combo although the item's type is
    // CmbCodeTable; the field name still comes from the third entry.
    EXPECT_NE(qobject_cast<CmbKP*>(window->Conditions()[1].control), nullptr);
    EXPECT_EQ(window->Conditions()[1].field, "offset_flag");
    EXPECT_EQ(window->Conditions()[3].type, "CmbCodeTable");  // CmbLongShort recorded as a code table
    EXPECT_EQ(window->CheckCount(), 0u);                     // an end date alone has no check
    delete window;
}

TEST_F(QueryBaseTest, TitleAndFailures)
{
    // The title is the part of MainInfo before the first bar. Here that part is empty, which still
    // loads.
    QPointer<CountingQuery> window = Load(QueryCtl({}), "AcctTest", kBar + "第二项");
    EXPECT_EQ(loadResult, 0);
    EXPECT_EQ(window->windowTitle(), "");
    delete window;

    // A MainInfo with no text at all is a failure, unlike the empty first part above.
    window = Load(QueryCtl({}), "AcctTest", "");
    EXPECT_EQ(loadResult, -1);
    delete window;

    // No description of this name was written, so a missing file gives the same -1.
    auto* missing = new CountingQuery;
    EXPECT_EQ(missing->LoadQuery("NoSuchQuery", "NoSuchQuery"), -1);
    delete missing;
}

TEST_F(QueryBaseTest, EndBeforeStartShowsTheMessageAndRunsNoQuery)
{
    QPointer<CountingQuery> window =
        Load(QueryCtl({Kv({"开始日期", "DtStart", "s"}), Kv({"结束日期", "DtEnd", "e"})}));
    auto* begin = static_cast<CusDateEdit*>(window->Conditions()[0].control);
    auto* end = static_cast<CusDateEdit*>(window->Conditions()[1].control);
    // The end is one day before the start, the smallest difference that has to be refused.
    begin->SetDateText("20240110");
    end->SetDateText("20240109");
    {
        // The scope ends the recorder before the accepted check below, so it covers the refused
        // one alone.
        BoxCloser boxes;
        window->onCheck();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "结束日期不能小于开始日期！");
        EXPECT_EQ(boxes.boxes[0].title, "提示");
    }
    EXPECT_EQ(window->runs, 0);
    // A refused check must leave the button usable, otherwise the dates could not be corrected and
    // tried again.
    EXPECT_TRUE(window->QueryButton()->isEnabled());
    // Equal dates are a valid range of one day, so this time the query runs.
    end->SetDateText("20240110");
    window->onCheck();
    EXPECT_EQ(window->runs, 1);
    delete window;
}

TEST_F(QueryBaseTest, NoteShowsOnlyForTheStorageHistory)
{
    QPointer<CountingQuery> window = Load(QueryCtl({}), "AcctStorageHis");
    // isHidden() is used because the window is never shown: isVisible() would be false for both
    // queries and prove nothing. The two descriptions differ only in name, so the name decides.
    EXPECT_FALSE(window->NoteLabel()->isHidden());
    EXPECT_EQ(window->NoteLabel()->text(), "说明：若无特别说明，重量单位默认是克(g)。");
    delete window;
    window = Load(QueryCtl({}), "AcctFundFlow");
    EXPECT_TRUE(window->NoteLabel()->isHidden());
    delete window;
}

TEST_F(QueryBaseTest, ColumnChangeOfItsOwnListReloadsTheColumns)
{
    QPointer<CountingQuery> window = Load(QueryCtl({}));
    EXPECT_EQ(window->Table()->columnCount(), 2);
    // Rewriting the file changes nothing in the open window by itself; the columns are read again
    // only when message 8 arrives with this window's list name.
    folder.WriteDescription("AcctTest", "测试查询", "", {"exch_date", "prod_code", "price"});
    std::string other = "OtherList";
    // The message carries the address of a std::string, which has to stay alive while the handlers
    // run. The checks directly after each Publish rely on the handlers having finished when it
    // returns.
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&other), 0, 1);
    EXPECT_EQ(window->Table()->columnCount(), 2);
    std::string own = "AcctTest";
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&own), 0, 1);
    EXPECT_EQ(window->Table()->columnCount(), 3);
    CMessageBus::Instance().Publish(8, 0, 0, 1);  // no argument: ignored
    delete window;
}

TEST_F(QueryBaseTest, ExportFileNameReplacesWhatAFileNameCannotHold)
{
    // One-digit parts show the zero padding. The time is joined with underscores because a colon
    // is not allowed in a Windows file name.
    const QDateTime when(QDate(2024, 1, 5), QTime(9, 8, 7));
    EXPECT_EQ(QueryBase::ExportFileName(QStringLiteral("成交/流水:当日"), when),
              "2024-01-05-09_08_07_成交_流水_当日.xlsx");
    // Together with the slash and colon above, this covers nine characters, each replaced by one
    // underscore, so neighbouring words stay apart.
    EXPECT_EQ(QueryBase::ExportFileName(QStringLiteral("a*b?c<d>e|f\"g\\h"), when),
              "2024-01-05-09_08_07_a_b_c_d_e_f_g_h.xlsx");
}

TEST_F(QueryBaseTest, ExportWritesTheFileAndOpensIt_AFailedOneShowsABoxAndOpensNothing)
{
    QStringList opened;
    QueryBase::SetFileOpener([&](const QString& path) { opened << path; });
    QPointer<CountingQuery> window = Load(QueryCtl({}), "AcctTest", "成交/流水" + kBar);
    // Only one cell is filled, which is enough for an export and leaves prod_code free for the
    // long text further down.
    window->Table()->insertRow(0);
    window->Table()->SetCellText(0, "exch_date", "20240105");

    QTemporaryDir dir;
    window->SetExportDirectory(dir.path());
    EXPECT_TRUE(window->ExportExcel());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFile::exists(opened[0]));
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("_成交_流水.xlsx"))) << opened[0].toStdString();
    EXPECT_TRUE(opened[0].startsWith(dir.path()));

    // Each column as wide as its widest text: a long remark opens unclipped,
    // a short column stays narrow.
    const QString remark = QStringLiteral("银行转入，附加条款很长很长很长很长很长很长很长很长很长很长的备注 0100000000000021");
    window->Table()->SetCellText(0, "prod_code", remark.toStdString());
    // The file name only resolves seconds, so a second export into the first folder could get the
    // same name. A new folder keeps the two files apart.
    QTemporaryDir widthsDir;
    window->SetExportDirectory(widthsDir.path());
    ASSERT_TRUE(window->ExportExcel());
    const XlsxProbe x = XlsxProbe::Read(opened.back());
    ASSERT_TRUE(x.ok);
    ASSERT_EQ(x.widths.size(), 2u);
    const QFontMetrics metrics(QApplication::font());
    // The expected width comes from the pixel width of the widest text: 120 pixels give (120 + 20)
    // / 7 = 20 units.
    const auto expected = [&](const QString& widest) { return (metrics.horizontalAdvance(widest) + 20) / 7.0; };
    const QString dateHeader = window->Table()->horizontalHeaderItem(0)->text();
    // The header counts as a text of the column too. Which of the two is wider depends on the font
    // of the machine, so it is measured here instead of assumed.
    const QString widestDate = metrics.horizontalAdvance(dateHeader) > metrics.horizontalAdvance("20240105")
                                   ? dateHeader
                                   : QStringLiteral("20240105");
    EXPECT_NEAR(x.widths[0], expected(widestDate), 1.0);  // the format adds under a unit of padding
    EXPECT_NEAR(x.widths[1], expected(remark), 1.0);
    EXPECT_GT(x.widths[1], 2 * x.widths[0]);

    // The folder does not exist, so the file cannot be written and the export takes its failure
    // path.
    window->SetExportDirectory(dir.path() + QStringLiteral("/missing/folder"));
    {
        BoxCloser boxes;
        EXPECT_FALSE(window->ExportExcel());
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "保存excel失败");
    }
    // Both entries come from the two successful exports; the failed one added none.
    EXPECT_EQ(opened.size(), 2);
    // The opener is held by the class, not by the window, and refers to the local list, so it has
    // to be removed before that list goes out of scope.
    QueryBase::SetFileOpener(nullptr);
    delete window;
}

TEST_F(QueryBaseTest, ExtraControlTypesComeFromTheirOwners)
{
    // Must come before Load, since the controls are built while the description is read. The
    // builder gets the split entries of the item, so fields[2] is the field name, and showing it
    // as the first item proves that they arrive in order.
    QueryBase::RegisterControlType("CmbTestExtra", [](const std::vector<std::string>& fields) {
        auto* combo = new CmbData;
        combo->AddItem(fields[2], "x");
        return combo;
    });
    QPointer<CountingQuery> window = Load(QueryCtl({Kv({"额外", "CmbTestExtra", "extra_field"})}));
    ASSERT_EQ(window->Conditions().size(), 1u);
    EXPECT_EQ(static_cast<QComboBox*>(window->Conditions()[0].control)->itemText(0), "extra_field");
    delete window;
}

TEST_F(QueryBaseTest, UnpagedQueryPutsTheButtonOnARowOfItsOwn)
{
    // Written directly because the fixture's Load would create a CountingQuery, which has the
    // paged layout.
    folder.WriteDescription("AcctUnpaged", "不分页", QueryCtl({Kv({"a", "LineEdit", "a"}), Kv({"b", "LineEdit", "b"})}),
                            {"exch_date"});
    auto* window = new TestUnPagedQuery;
    ASSERT_EQ(window->LoadQuery("AcctUnpaged", "AcctUnpaged"), 0);
    // With two conditions a CountingQuery would have its button at {0, 4}; here it starts the next
    // row although row 0 still has room.
    EXPECT_EQ(GridCell(window->ConditionGrid(), window->QueryButton()), std::make_pair(1, 0));
    delete window;
}

}  // namespace
