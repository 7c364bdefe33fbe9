// The optional instruments page: the instruments not chosen on the left, the
// chosen ones in their order on the right, moves between and within them,
// and the file the store reads back.
#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "PreferencesTestSupport.h"
#include "client/comm/BusMsgId.h"
#include "client/preferences/OptionSelInst.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/settings/IniFile.h"
#include "client/ui/GtTableWidget.h"

namespace {

using Ids = std::vector<std::string>;

// What a table shows: the codes, top to bottom.
std::vector<QString> Shown(const GtTableWidget* table)
{
    // CellText gives the caption on screen, which can differ from the row's id: Au(T+D) appears as
    // "AuTD". The tests therefore compare ids through RowIds and captions through this helper.
    std::vector<QString> codes;
    for (int row = 0; row < table->rowCount(); ++row)
        codes.push_back(table->CellText(row, "instID"));
    return codes;
}

// The members at the bottom are constructed before the constructor body runs, so the body can
// already write into the program directory. Each test opens its page afterwards, when the list
// files and the choice are in place.
class OptionSelInstTest : public GuiTest
{
protected:
    OptionSelInstTest()
    {
        program.Write("List/instlist.ini", ListFile());
        program.Write("List/selinstlist.ini", ListFile());
        // A record is the id and the group, each closed by "｜", and "∧" follows each record, the
        // last one included. Save is expected to write the same form back.
        Choose("mAu(T+D)｜01｜∧Ag(T+D)｜01｜∧Gone｜01｜∧SHAU｜01｜∧");
    }
    static std::string ListFile()
    {
        return "[Info]\nUserColumnIndexs=0∧1\nAllColumnIDs=instID∧instName\nAllColumnNames=代码∧名称\n"
               "AllColumnWidths=100∧100\nAllColumnAligns=1∧1\n[setting]\n";
    }
    void Choose(const std::string& records)
    {
        // Replaces the whole file. Section "02" is there so that a test can check that saving
        // group "01" leaves it alone.
        program.Write("Setting/DIRUruvuvav.ini", "[01]\ninst=" + records + "\n[02]\ninst=IAU100g｜02｜∧\n");
        // The manager is a singleton that outlives the fixture, so it is emptied before the new
        // file is loaded.
        COptionalInstMgr::Instance().Clear();
        COptionalInstMgr::Instance().Load();
    }
    std::string StoredChoice() const
    {
        std::string value;
        // Reads the file and not the manager, so a choice that stayed in memory would not pass for
        // a saved one.
        IniGetString(value, "01", "inst", CSysConfig::Instance().GetSettingIniPath("DIRUruvuvav"), 4096);
        return value;
    }
    int Count(int id) const
    {
        int count = 0;
        for (const BusListener::Message& m : bus.messages)
            count += m.id == id;
        return count;
    }

    // Members are built in this order and destroyed in reverse, so the program directory is there
    // before the reference data and the listener and outlasts both.
    ProgramDir program;
    ListPagesData data;
    BusListener bus{{BusMsgId::kOptionalInsts, PreferencesBusMsg::kPageChanged}};
};

TEST_F(OptionSelInstTest, ListsTheUnchosenLeftAndTheKnownChosenRightInOrder)
{
    OptionSelInst page;
    // Instrument table order; the fixing market "05" and bourse "02" left out.
    EXPECT_EQ(OptionSelInst::RowIds(page.twInst), Ids({"Au(T+5)", "Au(T+D)", "Au99.99"}));
    // Same rows as above by caption: only the middle one differs from its id.
    EXPECT_EQ(Shown(page.twInst), std::vector<QString>({"Au(T+5)", "AuTD", "Au99.99"}));
    EXPECT_EQ(page.twInst->CellText(1, "instName"), QStringLiteral("黄金延期"));
    // "Gone" is unknown and "SHAU" outside the markets: neither is shown.
    EXPECT_EQ(OptionSelInst::RowIds(page.twSelInst), Ids({"mAu(T+D)", "Ag(T+D)"}));
    // Filling the tables at opening is not an edit, so no change is announced.
    EXPECT_EQ(Count(PreferencesBusMsg::kPageChanged), 0);
    EXPECT_EQ(page.btnAdd->text(), QStringLiteral(">"));
    EXPECT_EQ(page.btnUp->text(), QStringLiteral("上移"));
}

TEST_F(OptionSelInstTest, MovesTheSelectedRowsInOrderToTheEndAndSelectsThem)
{
    OptionSelInst page;
    page.btnAdd->click();  // nothing selected
    EXPECT_EQ(Count(PreferencesBusMsg::kPageChanged), 0);
    EXPECT_EQ(page.twSelInst->rowCount(), 2);

    // In this mode a second selectRow adds to the selection instead of replacing it. Row 2 is
    // picked before row 0 to show that the move follows table order, not picking order: Au(T+5)
    // must land above Au99.99.
    page.twInst->setSelectionMode(QAbstractItemView::MultiSelection);
    page.twInst->selectRow(2);
    page.twInst->selectRow(0);
    page.twInst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    page.btnAdd->click();
    EXPECT_EQ(OptionSelInst::RowIds(page.twInst), Ids({"Au(T+D)"}));
    EXPECT_EQ(OptionSelInst::RowIds(page.twSelInst), Ids({"mAu(T+D)", "Ag(T+D)", "Au(T+5)", "Au99.99"}));
    std::vector<int> selected = page.twSelInst->SelectedRows();
    // The order in which SelectedRows reports the rows is not under test, so they are sorted
    // before comparing.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, std::vector<int>({2, 3}));
    // One message for the whole move, although two rows went across.
    EXPECT_EQ(Count(PreferencesBusMsg::kPageChanged), 1);

    page.twSelInst->clearSelection();
    page.twSelInst->selectRow(0);
    page.btnDel->click();
    EXPECT_EQ(OptionSelInst::RowIds(page.twInst), Ids({"Au(T+D)", "mAu(T+D)"}));
    EXPECT_EQ(page.twInst->SelectedRows(), std::vector<int>({1}));
}

TEST_F(OptionSelInstTest, UpAndDownMoveTheTopRowOfTheFirstSelectedRange)
{
    // Four rows, so that a range in the middle has neighbours on both sides.
    Choose("mAu(T+D)｜01｜∧Ag(T+D)｜01｜∧Au(T+D)｜01｜∧Au99.99｜01｜∧");
    OptionSelInst page;
    page.btnUp->click();  // no selection
    EXPECT_EQ(Count(PreferencesBusMsg::kPageChanged), 0);
    // Selects rows 1 and 2 over both columns. Only row 1, Ag(T+D), changes places with row 0;
    // Au(T+D) stays at row 2 and the selection shrinks to the moved row.
    page.twSelInst->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
    page.btnUp->click();
    EXPECT_EQ(OptionSelInst::RowIds(page.twSelInst), Ids({"Ag(T+D)", "mAu(T+D)", "Au(T+D)", "Au99.99"}));
    EXPECT_EQ(page.twSelInst->SelectedRows(), std::vector<int>({0}));
    EXPECT_EQ(Shown(page.twSelInst)[0], QStringLiteral("Ag(T+D)"));
    page.btnUp->click();  // at the top
    EXPECT_EQ(Count(PreferencesBusMsg::kPageChanged), 1);
    page.twSelInst->clearSelection();
    page.twSelInst->selectRow(2);
    // Row 2 and row 3 change places, and the caption "AuTD" has to travel with its id.
    page.btnDown->click();
    EXPECT_EQ(OptionSelInst::RowIds(page.twSelInst), Ids({"Ag(T+D)", "mAu(T+D)", "Au99.99", "Au(T+D)"}));
    EXPECT_EQ(Shown(page.twSelInst)[3], QStringLiteral("AuTD"));
    page.btnDown->click();  // at the bottom
    EXPECT_EQ(Count(PreferencesBusMsg::kPageChanged), 2);
}

TEST_F(OptionSelInstTest, SaveStoresTheKeyIdsReloadsAndAnnouncesEveryTime)
{
    {
        // The block destroys this page before another one is opened below, so the later page
        // cannot share its tables.
        OptionSelInst page;
        page.twInst->selectRow(1);  // Au(T+D), shown as "AuTD"
        page.btnAdd->click();
        page.Save();
        // Nothing changed since the first Save, yet a second announcement is expected.
        page.Save();
    }
    // Gone and SHAU were left out when the page opened, so saving drops their records from the
    // file too.
    EXPECT_EQ(StoredChoice(), "mAu(T+D)｜01｜∧Ag(T+D)｜01｜∧Au(T+D)｜01｜∧");
    EXPECT_EQ(Count(BusMsgId::kOptionalInsts), 2);
    std::vector<InsInfo> group;
    // No Load is called here: Save itself must have refreshed the manager.
    COptionalInstMgr::Instance().CopyGroup(group, "01");
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[2].prodCode, "Au(T+D)");
    std::string other;
    IniGetString(other, "02", "inst", CSysConfig::Instance().GetSettingIniPath("DIRUruvuvav"), 4096);
    EXPECT_EQ(other, "IAU100g｜02｜∧");  // other groups stay

    // Found again at the next opening; an empty list leaves every instrument on the left.
    OptionSelInst again;
    EXPECT_EQ(OptionSelInst::RowIds(again.twSelInst), Ids({"mAu(T+D)", "Ag(T+D)", "Au(T+D)"}));
    again.twSelInst->selectAll();
    again.btnDel->click();
    again.Save();
    EXPECT_EQ(StoredChoice(), "");
    OptionSelInst empty;
    // With nothing chosen the left table holds the five instruments of the listed markets, back in
    // instrument table order.
    EXPECT_EQ(OptionSelInst::RowIds(empty.twInst), Ids({"Ag(T+D)", "Au(T+5)", "Au(T+D)", "Au99.99", "mAu(T+D)"}));
    EXPECT_EQ(empty.twSelInst->rowCount(), 0);
}

}  // namespace
