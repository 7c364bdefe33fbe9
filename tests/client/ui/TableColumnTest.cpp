/*
 * Checks how a table builds its columns from a column file: which ids show, in what order, with
 * which width, alignment and format, and what stays after a bad file. Tests write a file into the
 * fixture's temporary folder, load it and read the result back from the table. The lists in a file
 * run in parallel, so one user index picks the id, name, width and alignment at the same position.
 * Widths also depend on the zoom factor in the shared CSysConfig instance, which the fixture
 * resets around each test.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "UiTestSupport.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TableColumnFormats.h"
#include "tests/client/settings/CommaNumericLocale.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/settings/config/SettingsLogCapture.h"

namespace {

// Parts the items within one setting line, such as a format and a width; the Info lists use the
// other separator, written by ColumnFiles::List.
const std::string kFmtItemSep = "\xEF\xBD\x9C";  // "｜"

class TableColumnTest : public GuiTest
{
protected:
    // The zoom factor outlives the test, so it is set on both sides: a leftover 1.5 would turn a
    // width of 100 into 150 elsewhere.
    void SetUp() override { CSysConfig::Instance().m_zoomFactor = 1.0; }
    void TearDown() override { CSysConfig::Instance().m_zoomFactor = 1.0; }

    // Five columns a..e; names A..E; widths 100..500; aligns 1,2,3,"",1.
    std::map<std::string, std::string> FiveColumns(const std::string& userIndexes)
    {
        // The user indexes arrive already joined, so a test can pass raw text such as "-". Tests
        // damage or extend the other keys by overwriting them in the returned map.
        return {{"UserColumnIndexs", userIndexes},
                {"AllColumnIDs", ColumnFiles::List({"a", "b", "c", "d", "e"})},
                {"AllColumnNames", ColumnFiles::List({"A", "B", "C", "D", "E"})},
                {"AllColumnWidths", ColumnFiles::List({"100", "200", "300", "400", "500"})},
                {"AllColumnAligns", ColumnFiles::List({"1", "2", "3", "", "1"})}};
    }

    std::vector<std::string> Ids(const TableColumn& table)
    {
        std::vector<std::string> ids;
        table.AppendColumnIds(ids);
        return ids;
    }

    // Its folder lasts as long as the fixture object; writing the same name again within a test
    // replaces the file.
    ColumnFiles files;
};

TEST_F(TableColumnTest, ShowsTheUserColumnsInTheUserOrder)
{
    GtTableWidget table;
    const std::string path = files.WriteColumns("Orders.ini", FiveColumns(ColumnFiles::List({"2", "0", "1"})));
    ASSERT_EQ(table.InitColumns(path.c_str()), 0);

    EXPECT_EQ(Ids(table), (std::vector<std::string>{"c", "a", "b"}));
    // The index is the position in the shown table, not in the file: c is third in the file but
    // gets 0.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(table.ColumnAt(n)->index, n);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "C");
    EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "A");
    // Qt alignment flags, each with vertical centring (128) added: code 3 of c gives right (2),
    // code 1 of a gives left (1), code 2 of b gives horizontal centre (4).
    EXPECT_EQ(table.ColumnAlignment(0), 130);
    EXPECT_EQ(table.ColumnAlignment(1), 129);
    EXPECT_EQ(table.ColumnAlignment(2), 132);
    EXPECT_EQ(table.columnWidth(0), 300);
    EXPECT_EQ(table.ListName(), "Orders");
    EXPECT_EQ(table.KeyColumn(), 0);
    EXPECT_EQ(table.ColumnIndex("a"), 1);
    EXPECT_EQ(table.ColumnIndex("zz"), -1);
    EXPECT_EQ(table.ColumnIdAt(5), "");
}

TEST_F(TableColumnTest, SkipsIndexesBeyondTheIdsWithoutLeavingAGap)
{
    GtTableWidget table;
    // With five ids, 9 and -1 point at nothing and are dropped, so b moves up to position 1
    // instead of 3.
    const std::string path =
        files.WriteColumns("T.ini", FiveColumns(ColumnFiles::List({"0", "9", "-1", "1"})));
    ASSERT_EQ(table.InitColumns(path.c_str()), 0);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(table.ColumnIndex("b"), 1);
}

TEST_F(TableColumnTest, EmptyUserIndexesGiveNoColumns)
{
    GtTableWidget table;
    for (const std::string& indexes : {std::string(), std::string("-")}) {
        auto info = FiveColumns(indexes);
        // The empty string stands for a file that lacks the key altogether.
        if (indexes.empty())
            info.erase("UserColumnIndexs");
        QStringList headers;
        const std::string path = files.WriteColumns("E.ini", info);
        EXPECT_EQ(table.LoadDataFromFile(headers, path.c_str()), 0);
        // "-" reads as index 0 (atoi), as the file format has always done.
        EXPECT_EQ(headers.size(), indexes.empty() ? 0 : 1);
    }
}

TEST_F(TableColumnTest, AlignCodesAndListSeparators)
{
    GtTableWidget table;
    // A trailing separator ends the list; two in a row give an empty part that counts.
    auto info = FiveColumns(ColumnFiles::List({"0", "1", "2", "3", ""}));
    // Reads as five parts, 1, 2, 3, empty, 1, matching the five ids. The empty part belongs to d
    // and gives the centred default 132; dropping it would hand d the code of e.
    info["AllColumnAligns"] = ColumnFiles::List({"1", "2", "3", "", "1"}) + "\xE2\x88\xA7";
    ASSERT_EQ(table.InitColumns(files.WriteColumns("A.ini", info).c_str()), 0);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(table.ColumnAlignment(0), 129);
    EXPECT_EQ(table.ColumnAlignment(1), 132);
    EXPECT_EQ(table.ColumnAlignment(2), 130);
    EXPECT_EQ(table.ColumnAlignment(3), 132);
}

TEST_F(TableColumnTest, WidthsAreScaledByZoomOverDefaultDpi)
{
    struct Case
    {
        const char* dpi;  // nullptr: key missing
        double zoom;
        int width;
    };
    // The width is 100 * zoom / dpi: 100 * 1.0 / 1.25 = 80, and 100 * 1.25 / 1.25 = 100. A
    // missing, zero, negative or unreadable dpi counts as 1, so the third case gives 100 * 1.5 =
    // 150.
    const Case cases[] = {{"1.25", 1.0, 80}, {"1.25", 1.25, 100}, {nullptr, 1.5, 150},
                          {"0", 1.0, 100},   {"abc", 1.0, 100},   {"-2", 1.0, 100}};
    for (const Case& c : cases) {
        GtTableWidget table;
        CSysConfig::Instance().m_zoomFactor = c.zoom;
        auto info = FiveColumns("0");
        if (c.dpi)
            info["DefaultDpi"] = c.dpi;
        ASSERT_EQ(table.InitColumns(files.WriteColumns("W.ini", info).c_str()), 0);
        EXPECT_EQ(table.ColumnAt(0)->width, c.width) << (c.dpi ? c.dpi : "none") << " " << c.zoom;
    }
}

// Qt sets the C library's number locale from the user's settings; one with a
// decimal comma must not change how a column file's numbers read.
TEST_F(TableColumnTest, DefaultDpiReadsTheSameUnderADecimalCommaLocale)
{
    int result = -1;
    GtTableWidget table;
    {
        // Lives only around the load, so the checks below run after it is gone.
        CommaNumericLocale comma;
        if (!comma.active())
            GTEST_SKIP() << "no locale with a decimal comma installed";
        auto info = FiveColumns("0");
        info["DefaultDpi"] = "1.25";
        result = table.InitColumns(files.WriteColumns("Comma.ini", info).c_str());
    }
    ASSERT_EQ(result, 0);
    // A reader that expected a comma would stop at the point, take 1 for 1.25 and give 100.
    EXPECT_EQ(table.ColumnAt(0)->width, 80);
}

TEST_F(TableColumnTest, SettingLinesGiveFormatsAndOwnWidths)
{
    GtTableWidget table;
    // Also covers a line without an equals sign, which is passed over, an unknown item beside a
    // width, which does not disturb it, and two lines for d, of which the later one wins.
    const std::string path = files.WriteColumns(
        "S.ini", FiveColumns(ColumnFiles::List({"0", "1", "2", "3"})),
        {"a = Fmt:FmtMoney:2" + kFmtItemSep + "Wid:120",  // format wins, width from the list
         "b=Wid:55" + kFmtItemSep + "Other:1",
         "c=Fmt:fmtdate",  // names are case-sensitive: no format
         "no equals sign", "d=Fmt:FmtDate", "d=Fmt:FmtTime"});
    ASSERT_EQ(table.InitColumns(path.c_str()), 0);
    EXPECT_EQ(table.ColumnFormatType(0), TableColumn::DataFormat::kMoney);
    EXPECT_EQ(table.ColumnAt(0)->width, 100);
    EXPECT_EQ(table.ColumnFormatType(1), 0);
    EXPECT_EQ(table.ColumnAt(1)->width, 55);
    EXPECT_EQ(table.ColumnFormatType(2), 0);
    EXPECT_EQ(table.ColumnFormatType(3), TableColumn::DataFormat::kTime);
    // Beyond the last column the answer is the same 0 as for a column without a format.
    EXPECT_EQ(table.ColumnFormatType(9), 0);

    table.SetCellText(0, "a", "1234.5");
    EXPECT_EQ(table.rowCount(), 0);  // no row yet: the cell writer does not add rows
    table.setRowCount(1);
    ASSERT_TRUE(table.SetCellText(0, "a", "1234.5"));
    ASSERT_TRUE(table.SetCellText(0, "c", "20230105"));
    // The format's 2 sets the decimals, so 1234.5 reads back grouped and padded; c has no valid
    // format and keeps its raw text.
    EXPECT_EQ(table.GetCellText(0, "a"), "1,234.50");
    EXPECT_EQ(table.GetCellText(0, "c"), "20230105");
}

TEST_F(TableColumnTest, BrokenFilesAreLoggedAndKeepTheOldColumns)
{
    SettingsLogCapture* log = SettingsLogCapture::Get();
    GtTableWidget table;
    // Loads a single column, b, as the state that each failed load below must leave untouched.
    ASSERT_EQ(table.InitColumns(files.WriteColumns("Good.ini", FiveColumns("1")).c_str()), 0);
    table.SetKeyColumn("b");

    auto noIds = FiveColumns("0");
    noIds["AllColumnIDs"] = "";
    auto shortNames = FiveColumns("0");
    shortNames["AllColumnNames"] = ColumnFiles::List({"A", "B"});
    struct Case
    {
        std::string path;
        const char* logged;
    };
    // The first and last cases end in the same message, since an unreadable file yields no ids
    // either. In the second, the logged counts show 2 names against 5 ids.
    const Case cases[] = {
        {files.WriteColumns("NoIds.ini", noIds), "vecAllColumnIDs.size() == 0"},
        {files.WriteColumns("Short.ini", shortNames), "配置文件不合法，请检查配置文件是否正确!5, 2, 5 5"},
        {"/nonexistent/List/Missing.ini", "vecAllColumnIDs.size() == 0"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by the previous one cannot satisfy the search.
        // Without a log capture only the table's state is checked.
        if (log)
            log->Clear();
        EXPECT_EQ(table.InitColumns(c.path.c_str()), -1) << c.path;
        EXPECT_EQ(Ids(table), std::vector<std::string>{"b"});
        EXPECT_EQ(table.ListName(), "Good");
        EXPECT_EQ(table.KeyColumn(), 0);
        if (log) {
            const std::string text = log->Text();
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
            EXPECT_NE(text.find("E_ERROR"), std::string::npos) << text;
        }
    }
}

TEST_F(TableColumnTest, ReloadReplacesTheColumnsAndRepeatedIdsFindTheLaterOne)
{
    GtTableWidget table;
    const std::string path = files.WriteColumns("R.ini", FiveColumns(ColumnFiles::List({"0", "1", "0"})));
    ASSERT_EQ(table.InitColumns(path.c_str()), 0);
    // The second load must replace the first; appending would give six ids instead of three.
    ASSERT_EQ(table.InitColumns(path.c_str()), 0);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"a", "b", "a"}));
    // The id a sits at 0 and 2, and the look-up by id gives the later position.
    EXPECT_EQ(table.ColumnIndex("a"), 2);

    table.SetKeyColumn("unknown");
    EXPECT_EQ(table.KeyColumn(), 0);
    table.ClearAll();
    EXPECT_EQ(table.ColumnCountInSet(), 0);
    EXPECT_EQ(table.columnCount(), 0);
    EXPECT_EQ(table.KeyColumn(), -1);
    // Clearing drops the columns and the key column, but the list name stays.
    EXPECT_EQ(table.ListName(), "R");
}

}  // namespace
