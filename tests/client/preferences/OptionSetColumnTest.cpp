// The column page: which columns of a table are shown and in which order,
// read from and written to the table's column file, with its refusals.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PreferencesTestSupport.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/IniMap.h"
#include "client/preferences/COptionSettingDlg.h"
#include "client/preferences/OptionSetColumn.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/GtTableWidget.h"

namespace {

// The column file's "Info" keys of a four-column catalogue; "甲" is required.
std::map<std::string, std::string> Catalogue()
{
    // The lists run in parallel: position 0 to 3 is the column's index in each of them. "2∧0"
    // shows "丙" and then "甲", an order that differs from the catalogue's. Each English width is
    // one more than the Chinese one, so a test can tell which list was read.
    return {{"UserColumnIndexs", "2∧0"},
            {"DefaultColumnIndexs", "0∧1∧2∧3"},
            {"AllColumnIDs", "a∧b∧c∧d"},
            {"AllColumnNames", "甲∧乙∧丙∧丁"},
            {"AllColumnNamesEn", "A∧B∧C∧D"},
            {"AllColumnWidths", "10∧20∧30∧40"},
            {"AllColumnWidthsEn", "11∧21∧31∧41"},
            {"AllColumnAligns", "1∧1∧1∧3"},
            {"ShowFlag", "1∧0∧0∧0"}};
}

// The rows as "name index" with "+" for a checked box.
std::vector<std::string> Rows(const OptionSetColumn& page)
{
    // A shown "丙" with index 2 becomes "+丙2", a hidden "乙" with index 1 becomes "乙1". One
    // comparison thus covers order, check state, caption and index.
    std::vector<std::string> rows;
    for (const OptionSetColumn::myCheckBox* box : page.Boxes())
        rows.push_back((box->isChecked() ? "+" : "") + box->text().toStdString() + std::to_string(box->index));
    return rows;
}

// Tests write a column file first and then open a page on it; a page already open is not expected
// to pick up a rewritten file, so they open a new one.
class OptionSetColumnTest : public GuiTest
{
protected:
    // The language is held by a singleton, so a test that switches to English must not leave it
    // set for the next one.
    ~OptionSetColumnTest() override { CSysConfig::Instance().SetLanguage(0); }

    void WriteList(const std::map<std::string, std::string>& info, const std::string& name = "Orders")
    {
        // A key with an empty value is still written, as "key=", while a key erased from the map
        // is absent from the file. The tests use both forms.
        std::string text = "# the orders\n[Info]\n";
        for (const auto& [key, value] : info)
            text += key + "=" + value + "\n";
        program.Write("List/" + name + ".ini", text + "[setting]\n");
    }
    std::unique_ptr<OptionSetColumn> Page(const std::string& name = "Orders")
    {
        auto page = std::make_unique<OptionSetColumn>();
        // The key names the table and so the column file; the data string has no bearing on the
        // columns. After these two calls the rows are ready.
        page->SetPageKey(QString::fromStdString(name));
        page->SetPageData("ignored");
        return page;
    }
    std::string Stored(const std::string& key, const std::string& name = "Orders") const
    {
        // A fresh map is loaded from disk at each call, so the answer is what Save wrote and not
        // what a page holds.
        IniMap info;
        info.Load(program.Path() + "List/" + name + ".ini", "Info");
        return info.GetValue(key, "Info");
    }
    int Announced(const std::string& table) const
    {
        int count = 0;
        // The message text carries the table name, so saves of two tables can be counted apart.
        for (const BusListener::Message& m : bus.messages)
            count += m.id == BusMsgId::kColumnsChanged && m.text == table;
        return count;
    }
    int Edits() const
    {
        int count = 0;
        for (const BusListener::Message& m : bus.messages)
            count += m.id == PreferencesBusMsg::kPageChanged;
        return count;
    }

    // The directory is declared first, so it exists before the listener and is destroyed after it.
    ProgramDir program;
    BusListener bus{{BusMsgId::kColumnsChanged, PreferencesBusMsg::kPageChanged}};
};

TEST_F(OptionSetColumnTest, ListsTheShownColumnsFirstThenTheOthersInCatalogueOrder)
{
    WriteList(Catalogue());
    auto page = Page();
    EXPECT_EQ(page->TableName(), "Orders");
    // "2∧0" puts index 2 and then index 0 on top, checked; the remaining indexes 1 and 3 follow
    // unchecked in rising order.
    EXPECT_EQ(Rows(*page), std::vector<std::string>({"+丙2", "+甲0", "乙1", "丁3"}));
    // The row's width is the column's own width, 30 for "丙", and the height is 25 for every column
    // checked here.
    EXPECT_EQ(page->listWidget->item(0)->sizeHint(), QSize(30, 25));
    EXPECT_EQ(page->listWidget->item(3)->sizeHint(), QSize(40, 25));
    EXPECT_EQ(Edits(), 0);

    CSysConfig::Instance().SetLanguage(1);
    // A new page is opened after the switch, and both captions and widths must come from the
    // English lists: 31 instead of 30 for the first row.
    page = Page();
    EXPECT_EQ(Rows(*page), std::vector<std::string>({"+C2", "+A0", "B1", "D3"}));
    EXPECT_EQ(page->listWidget->item(0)->sizeHint(), QSize(31, 25));
    std::map<std::string, std::string> chineseOnly = Catalogue();
    // Without English names the page stays empty in English; it does not fall back to the Chinese
    // ones.
    chineseOnly.erase("AllColumnNamesEn");
    WriteList(chineseOnly);
    EXPECT_TRUE(Rows(*Page()).empty());
}

TEST_F(OptionSetColumnTest, BadFilesReadNothingOutOfRange)
{
    // The changes are laid over the catalogue. Two outcomes are told apart: a bad index is dropped
    // and the rest of the list still counts, so "0∧4∧1" with N = 4 gives 0 and 1; a names, widths
    // or aligns list whose length differs from the ids empties the whole page, since its entries
    // could no longer be matched to columns.
    struct Case
    {
        const char* what;
        std::map<std::string, std::string> changes;
        std::vector<std::string> rows;
    } cases[] = {
        {"an index at N", {{"UserColumnIndexs", "0∧4∧1"}}, {"+甲0", "+乙1", "丙2", "丁3"}},
        {"a negative index", {{"UserColumnIndexs", "-1∧2"}}, {"+丙2", "甲0", "乙1", "丁3"}},
        {"a repeated index", {{"UserColumnIndexs", "1∧1∧0∧1"}}, {"+乙1", "+甲0", "丙2", "丁3"}},
        {"no digits read as 0, blanks and empty elements dropped", {{"UserColumnIndexs", "x∧ 3 ∧∧"}},
         {"+甲0", "+丁3", "乙1", "丙2"}},
        {"one name too few", {{"AllColumnNames", "甲∧乙∧丙"}}, {}},
        {"one width too many", {{"AllColumnWidths", "1∧2∧3∧4∧5"}}, {}},
        {"no aligns", {{"AllColumnAligns", ""}}, {}},
        {"no catalogue", {{"AllColumnIDs", ""}, {"AllColumnNames", ""}, {"AllColumnWidths", ""},
                          {"AllColumnAligns", ""}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's changes do not leak into the next.
        std::map<std::string, std::string> info = Catalogue();
        for (const auto& [key, value] : c.changes)
            info[key] = value;
        WriteList(info);
        EXPECT_EQ(Rows(*Page()), c.rows) << c.what;
    }
    // A missing file behaves like an empty catalogue: the page opens without rows, and CheckInput
    // refuses it because nothing is checked.
    auto missing = Page("NoSuchList");
    EXPECT_TRUE(Rows(*missing).empty());
    BoxRecorder boxes;
    EXPECT_FALSE(missing->CheckInput());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("请至少选中一项！"));
}

TEST_F(OptionSetColumnTest, RequiredColumnsStayCheckedAndNoneCheckedIsRefused)
{
    std::map<std::string, std::string> info = Catalogue();
    info["ShowFlag"] = "1∧0";  // shorter than N: "丙" and "丁" are not required
    WriteList(info);
    auto page = Page();
    BoxRecorder boxes;
    // Positions here are rows, not catalogue indexes: row 0 is "丙" with index 2, row 1 is "甲" with
    // index 0.
    std::vector<OptionSetColumn::myCheckBox*> boxList = page->Boxes();
    boxList[1]->click();  // "甲", required
    EXPECT_TRUE(boxList[1]->isChecked());
    // The refused click puts the check back and does not count as an edit, unlike the click on "丙"
    // below.
    EXPECT_EQ(Edits(), 0);
    boxList[0]->click();  // "丙"
    EXPECT_FALSE(boxList[0]->isChecked());
    EXPECT_EQ(Edits(), 1);

    // Unchecks everything except the required "甲" and says so in a box. The rows keep their
    // places.
    page->btnSelectNull->click();
    EXPECT_EQ(Rows(*page), std::vector<std::string>({"丙2", "+甲0", "乙1", "丁3"}));
    page->btnSelectAll->click();
    EXPECT_EQ(Rows(*page), std::vector<std::string>({"+丙2", "+甲0", "+乙1", "+丁3"}));
    std::vector<QString> texts;
    // Two texts are expected, one from the click on "甲" and one from the deselect button;
    // selecting all raises none.
    for (const BoxRecorder::Box& box : boxes.boxes)
        texts.push_back(box.text);
    EXPECT_EQ(texts, std::vector<QString>({QStringLiteral("该项是必选项，不能去掉"), QStringLiteral("当中有必须显示的列！")}));
    EXPECT_TRUE(page->CheckInput());

    // Without a required column "全部不选" leaves nothing, and the page refuses.
    info.erase("ShowFlag");
    WriteList(info);
    page = Page();
    // Drops the boxes of the first half, so that the count below starts from zero.
    boxes.boxes.clear();
    // With nothing required the button itself raises no box; the refusal comes only from
    // CheckInput.
    page->btnSelectNull->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(page->CheckInput());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("请至少选中一项！"));
}

TEST_F(OptionSetColumnTest, SaveWritesTheCheckedIndexesInOrderAndAnnouncesTheTable)
{
    WriteList(Catalogue());
    auto page = Page();
    page->Boxes()[2]->click();              // 乙 shown: 丙 甲 乙
    page->listWidget->setCurrentRow(1);     // 甲 up: 甲 丙 乙
    page->btnUp->click();
    // The current row follows the moved item from 1 to 0, so repeated clicks keep moving the same
    // column.
    EXPECT_EQ(page->listWidget->currentRow(), 0);
    EXPECT_EQ(Rows(*page), std::vector<std::string>({"+甲0", "+丙2", "+乙1", "丁3"}));
    page->Save();
    // Each index is followed by a separator, the last one too. The unchecked "丁", index 3, is left
    // out.
    EXPECT_EQ(Stored("UserColumnIndexs"), "0∧2∧1∧");
    EXPECT_EQ(Stored("DefaultColumnIndexs"), "0∧1∧2∧3");
    EXPECT_EQ(Announced("Orders"), 1);

    // Moved down and back up: the same list, nothing written or announced.
    page->listWidget->setCurrentRow(1);
    page->btnDown->click();
    page->btnUp->click();
    // Taken after the moves and just before Save. Comparing the full text would also reveal a
    // rewrite that leaves the indexes equal.
    const std::string file = program.Read("List/Orders.ini");
    page->Save();
    EXPECT_EQ(program.Read("List/Orders.ini"), file);
    EXPECT_EQ(Announced("Orders"), 1);
    // The ends do not move.
    page->listWidget->setCurrentRow(0);
    // Row 0 has nothing above it and row 3 nothing below, so neither click changes the order.
    page->btnUp->click();
    page->listWidget->setCurrentRow(3);
    page->btnDown->click();
    EXPECT_EQ(Rows(*page), std::vector<std::string>({"+甲0", "+丙2", "+乙1", "丁3"}));
}

TEST_F(OptionSetColumnTest, AStoredListWithoutItsLastSeparatorIsWrittenInFull)
{
    std::map<std::string, std::string> info = Catalogue();
    // The same columns as the page would store, but without the closing separator.
    info["UserColumnIndexs"] = "0∧1∧2";
    WriteList(info);
    auto page = Page();
    // The comparison is by text: "0∧1∧2" differs from "0∧1∧2∧", so this Save writes and announces
    // although the customer changed nothing. The second Save finds equal text and does neither.
    page->Save();
    EXPECT_EQ(Stored("UserColumnIndexs"), "0∧1∧2∧");
    EXPECT_EQ(Announced("Orders"), 1);
    page->Save();
    EXPECT_EQ(Announced("Orders"), 1);
}

TEST_F(OptionSetColumnTest, RestoreThenSaveWritesTheDefaultAsTheUserList)
{
    WriteList(Catalogue());
    auto page = Page();
    // Takes the rows from DefaultColumnIndexs, which lists all four columns, so "丁" becomes
    // checked as well. The whole reset counts as one edit.
    page->btnRestore->click();
    EXPECT_EQ(Rows(*page), std::vector<std::string>({"+甲0", "+乙1", "+丙2", "+丁3"}));
    EXPECT_EQ(Edits(), 1);
    // Only the user list is rewritten; the default list must survive so that it can be restored
    // again.
    page->Save();
    EXPECT_EQ(Stored("UserColumnIndexs"), "0∧1∧2∧3∧");
    EXPECT_EQ(Stored("DefaultColumnIndexs"), "0∧1∧2∧3");
}

TEST_F(OptionSetColumnTest, TheOpenTableShowsTheSavedColumns)
{
    program.Write("List/AcctDeferMatchFlow.ini",
                  "[Info]\nMainInfo=延期成交流水\xEF\xBD\x9C\nQueryCtl=\nAllColumnIDs=match_no∧prod_code∧price\n"
                  "AllColumnNames=成交编号∧合约∧价格\nAllColumnWidths=100∧80∧80\nAllColumnAligns=1∧1∧3\n"
                  "UserColumnIndexs=0∧1∧2\nDefaultColumnIndexs=0∧1∧2\n[setting]\n");
    // The query is opened before the column page saves, so its table has to change while it is
    // already showing three columns.
    CPageQueryDlg query;
    ASSERT_EQ(query.InitQuery("AcctDeferMatchFlow"), 0);
    ASSERT_EQ(query.Table()->columnCount(), 3);
    auto page = Page("AcctDeferMatchFlow");
    // Row 1 is prod_code; hiding it leaves match_no and price.
    page->Boxes()[1]->click();
    page->Save();
    // The column count is polled, so the test does not depend on the table being rebuilt before
    // Save returns.
    EXPECT_TRUE(WaitUntil([&] { return query.Table()->columnCount() == 2; }, 1000));
    std::vector<std::string> ids;
    query.Table()->AppendColumnIds(ids);
    EXPECT_EQ(ids, std::vector<std::string>({"match_no", "price"}));
}

TEST_F(OptionSetColumnTest, ARefusingColumnPageIsShownAndNothingIsSaved)
{
    WriteList(Catalogue(), "EntrFlow");
    std::map<std::string, std::string> other = Catalogue();
    // Nothing is required in "Posi", so that page can be emptied and made to refuse. "EntrFlow"
    // keeps its required column and stays acceptable.
    other["ShowFlag"] = "";
    WriteList(other, "Posi");
    WriteOptionMenu(program, "<item Key=\"OpSystem\" Text=\"系统选项\" show=\"1\"/>"
                             "<item Text=\"表格设置\" ColType=\"Folder\" show=\"1\">"
                             "<item Key=\"Posi\" Text=\"持仓(F6)\" ColType=\"SetColumn\" show=\"1\"/>"
                             "<item Key=\"EntrFlow\" Text=\"报单流水(F4)\" ColType=\"SetColumn\" Data=\"x\" show=\"1\"/>"
                             "</item>");
    // The pointer turns null when the dialog is deleted, which lets the end of the test watch for
    // the deletion.
    QPointer<COptionSettingDlg> dialog = new COptionSettingDlg;
    dialog->Init("UserSetting");
    dialog->show();
    EXPECT_TRUE(dialog->TreeItemOf("Posi")->parent()->isExpanded());
    // From the table's "列设置": the column page, the tree item's own page.
    dialog->SetCurrentPage("Posi");
    auto* posi = qobject_cast<OptionSetColumn*>(dialog->PageOf("Posi"));
    ASSERT_NE(posi, nullptr);
    EXPECT_EQ(posi->TableName(), "Posi");
    // Clicking the tree item must find the page that SetCurrentPage opened; a second page would
    // lose the edits made in the first.
    dialog->on_treeWidget_itemClicked(dialog->TreeItemOf("Posi"), 0);
    EXPECT_EQ(dialog->PageOf("Posi"), posi);

    BoxRecorder boxes;
    posi->btnSelectNull->click();  // nothing required: nothing checked
    dialog->on_treeWidget_itemClicked(dialog->TreeItemOf("EntrFlow"), 0);
    auto* entrFlow = qobject_cast<OptionSetColumn*>(dialog->PageOf("EntrFlow"));
    ASSERT_NE(entrFlow, nullptr);
    // Row 2 is "乙", so the pending list becomes 2, 0, 1: a valid edit waiting on a page other than
    // the refusing one.
    entrFlow->Boxes()[2]->click();
    const std::string posiFile = program.Read("List/Posi.ini");
    const std::string entrFile = program.Read("List/EntrFlow.ini");
    // The refusal keeps the dialog open and brings "Posi" back to the front, although "EntrFlow"
    // was the page last shown. The acceptable page is not written either, so all pages must be
    // checked before the first one is saved.
    dialog->btnOk->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->stackedWidget->currentWidget(), posi);
    EXPECT_EQ(dialog->treeWidget->currentItem(), dialog->TreeItemOf("Posi"));
    // Guards the call to back() below, which needs at least one box.
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("请至少选中一项！"));
    EXPECT_EQ(program.Read("List/Posi.ini"), posiFile);
    EXPECT_EQ(program.Read("List/EntrFlow.ini"), entrFile);

    // Restoring the default checks all four columns, which removes the reason for the refusal; the
    // same button now saves both pages and closes the dialog.
    posi->btnRestore->click();
    dialog->btnOk->click();
    EXPECT_TRUE(WaitDeleted(dialog));
    EXPECT_EQ(Stored("UserColumnIndexs", "Posi"), "0∧1∧2∧3∧");
    EXPECT_EQ(Stored("UserColumnIndexs", "EntrFlow"), "2∧0∧1∧");
    // One announcement for each table in the whole test, so the refused attempt sent none.
    EXPECT_EQ(Announced("Posi"), 1);
    EXPECT_EQ(Announced("EntrFlow"), 1);
}

}  // namespace
