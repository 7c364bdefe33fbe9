// The preferences dialog: the page tree read from the option menu file, pages
// made once per key, Apply, OK and Cancel, and the check of every open page
// before anything is saved.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PreferencesTestSupport.h"
#include "client/comm/CMessageBus.h"
#include "client/preferences/COptionSettingDlg.h"
#include "client/preferences/OptionPageBase.h"
#include "client/preferences/OptionSetColumn.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/ui/StandardBoxes.h"

namespace {

// The path ends in a slash, ready for a relative name to follow. Only the last test hands it to
// CSysConfig::Load; the other tests write their own menu file into a ProgramDir.
const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";

// What the recording pages did, in order.
struct PageLog
{
    // Whole vectors are compared in the tests, so a page saved twice, left out or taken in another
    // order fails, not just a wrong set of keys.
    std::vector<std::string> saved;
    std::vector<std::string> checked;
    std::string refusing;  // the key of the page whose check fails
};

// A page that records its saves and checks; the refusing one shows its message.
class RecordingPage : public OptionPageBase
{
public:
    // The log is held by reference and must outlive the page. The page is a child of the dialog,
    // so the fixture has to delete the dialog before its log goes.
    RecordingPage(QWidget* parent, std::string key, PageLog& log) : OptionPageBase(parent), m_key(std::move(key)), m_log(log) {}
    void Save() override { m_log.saved.push_back(m_key); }
    bool CheckInput() override
    {
        // Recorded before the verdict, so a refusal counts as a check too and the log shows where
        // the round of checks stopped.
        m_log.checked.push_back(m_key);
        // With `refusing` empty no recording page refuses, because each has a key that starts with
        // "T".
        if (m_key != m_log.refusing)
            return true;
        // The box opens from inside the check, so a test that sets `refusing` needs a BoxRecorder
        // alive before it clicks OK or Apply.
        ShowInfoBox(this, QStringLiteral("请至少选中一项！"), QStringLiteral("提示"));
        return false;
    }

private:
    std::string m_key;
    PageLog& m_log;
};

// The dialog with recording pages for the keys that start with "T".
class RecordingDialog : public COptionSettingDlg
{
public:
    explicit RecordingDialog(PageLog& log) : m_log(log) {}

protected:
    OptionPageBase* MakePage(const OptionMenuItem& record) override
    {
        // Searching backwards from position 0 can only match the first character, so this is a
        // "starts with" test: "Ta" gives 0, while "OptionTrade" and an empty key give npos. A
        // folder goes to the base class even with a "T" key, which leaves the dialog's own folder
        // handling under test.
        if (record.colType != OptionMenuItem::kFolder && record.key.rfind('T', 0) == 0)
            return new RecordingPage(this, record.key, m_log);
        // Folders and keys such as "OptionProlos" or "NoSuchPage" get the answer of the real
        // dialog.
        return COptionSettingDlg::MakePage(record);
    }

private:
    PageLog& m_log;
};

// The tree as text: captions, children in brackets.
std::string TreeText(const QTreeWidgetItem* item)
{
    std::string text = item->text(0).toStdString();
    if (item->childCount() == 0)
        return text;
    // Brackets appear only where there are children, so a folder without any reads like a plain
    // leaf. A folder with two leaves gives "表格设置(甲,乙)".
    text += "(";
    for (int i = 0; i < item->childCount(); ++i)
        text += (i ? "," : "") + TreeText(item->child(i));
    return text + ")";
}

// Joins the top-level items in the same form. A tree without items gives an empty string, which
// the menu cases use as their expected value for "nothing shown".
std::string TreeText(const QTreeWidget* tree)
{
    std::string text;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        text += (i ? "," : "") + TreeText(tree->topLevelItem(i));
    return text;
}

class OptionSettingDlgTest : public GuiTest
{
protected:
    // The body runs before the members are destroyed, so the dialog and its pages go while `log`
    // and `program` still exist. If the dialog has already deleted itself, the QPointer is null
    // and the delete does nothing.
    ~OptionSettingDlgTest() override
    {
        delete dialog.data();
        // The flag sits in a process-wide singleton, so a case that switched it off would
        // otherwise change the menus of later tests.
        CSysConfig::Instance().SetServerStopPL(true);
    }

    RecordingDialog* Open(const std::string& items)
    {
        // The file has to be in place before Init, which builds the tree from it. `items` is only
        // the inside of the root element; WriteOptionMenu adds the rest.
        WriteOptionMenu(program, items);
        auto* opened = new RecordingDialog(log);
        // Only the latest dialog is tracked. A test that calls Open twice must delete the first
        // dialog itself, or the destructor will not reach it.
        dialog = opened;
        opened->Init("UserSetting");
        opened->show();
        return opened;
    }

    ProgramDir program;
    PageLog log;
    QPointer<RecordingDialog> dialog;
};

TEST_F(OptionSettingDlgTest, TreeHoldsTheShownItemsOfTheMenuFile)
{
    const std::string menu = "<?xml version=\"1.0\"?>\n";
    // One row is one menu file with the tree expected from it. An empty `tree` covers both a
    // readable file with nothing to show and a file that is broken, missing or has another root;
    // Init returns 0 for them all.
    struct Case
    {
        const char* what;
        std::string file;  // empty: no file
        bool serverStopPL;
        std::string tree;
    } cases[] = {
        {"a hidden item hides its subtree",
         menu + "<main_menu><item Key=\"T1\" Text=\"甲\" show=\"1\"/><item Key=\"T2\" Text=\"乙\" show=\"0\">"
                "<item Key=\"T3\" Text=\"丙\" show=\"1\"/></item><item Key=\"T4\" Text=\"丁\"/>"
                "<item Key=\"T5\" Text=\"戊\" show=\"true\"/></main_menu>",
         true, "甲"},
        {"nested items in document order",
         menu + "<main_menu><item Text=\"表格设置\" ColType=\"Folder\" show=\"1\"><item Key=\"T1\" Text=\"甲\" "
                "show=\"1\"/><item Key=\"T2\" Text=\"乙\" show=\"1\"/></item><item Key=\"T3\" Text=\"丙\" "
                "show=\"1\"/></main_menu>",
         true, "表格设置(甲,乙),丙"},
        {"the stop-profit/stop-loss page follows the server flag (off)",
         menu + "<main_menu><item Key=\"T1\" Text=\"甲\" show=\"1\"/><item Key=\"OptionProlos\" Text=\"止盈止损\" "
                "show=\"1\"/></main_menu>",
         false, "甲"},
        {"the stop-profit/stop-loss page follows the server flag (on)",
         menu + "<main_menu><item Key=\"T1\" Text=\"甲\" show=\"1\"/><item Key=\"OptionProlos\" Text=\"止盈止损\" "
                "show=\"1\"/></main_menu>",
         true, "甲,止盈止损"},
        {"children after the first other element are ignored",
         menu + "<main_menu><item Key=\"T1\" Text=\"甲\" show=\"1\"><item Key=\"T2\" Text=\"乙\" show=\"1\"/>"
                "<note/><item Key=\"T3\" Text=\"丙\" show=\"1\"/></item><other/><item Key=\"T4\" Text=\"丁\" "
                "show=\"1\"/></main_menu>",
         true, "甲(乙)"},
        {"element names without regard to case",
         menu + "<MAIN_MENU><Item Key=\"T1\" Text=\"甲\" show=\"1\"/><ITEM Key=\"T2\" Text=\"乙\" "
                "show=\"1\"/></MAIN_MENU>",
         true, "甲,乙"},
        {"attribute names are exact", menu + "<main_menu><item key=\"T1\" text=\"甲\" SHOW=\"1\"/></main_menu>", true,
         ""},
        {"another root", menu + "<menu><item Key=\"T1\" Text=\"甲\" show=\"1\"/></menu>", true, ""},
        {"a broken file", menu + "<main_menu><item Key=\"T1\" Text=\"甲\" show=\"1\">", true, ""},
        {"no file", "", true, ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the menu of the case before out of the "no file" case.
        ProgramDir folder;
        if (!c.file.empty())
            folder.Write("Setting/OptionMenuZ.xml", c.file);
        // Set before Init, because the tree built there already leaves the OptionProlos item out
        // or takes it in.
        CSysConfig::Instance().SetServerStopPL(c.serverStopPL);
        RecordingDialog opened(log);
        EXPECT_EQ(opened.Init("UserSetting"), 0) << c.what;
        EXPECT_EQ(TreeText(opened.treeWidget), c.tree) << c.what;
        if (c.tree.empty()) {
            // A dialog without pages must still survive the save path: there is no current page,
            // the check passes and SaveAll has nothing to call.
            EXPECT_EQ(opened.CurrentPage(), nullptr) << c.what;
            EXPECT_TRUE(opened.CanSave()) << c.what;
            opened.SaveAll();
        }
    }
    // SaveAll ran only for the empty trees, so a single entry here would mean that a page was made
    // without a tree item.
    EXPECT_TRUE(log.saved.empty());
}

// The comparison is case-sensitive: "folder" and "SETCOLUMN" both fall back to kNormal, just like
// the made-up "Other", and only "Folder" counts as a folder. An item of unknown type keeps its
// Data.
TEST_F(OptionSettingDlgTest, ColTypeIsOneOfThreeExactNamesElseNormal)
{
    RecordingDialog* opened = Open(
        "<item Key=\"T1\" Text=\"甲\" ColType=\"folder\" show=\"1\"/>"
        "<item Key=\"T2\" Text=\"乙\" ColType=\"Folder\" show=\"1\"/>"
        "<item Key=\"T3\" Text=\"丙\" ColType=\"SETCOLUMN\" show=\"1\"/>"
        "<item Key=\"T4\" Text=\"丁\" ColType=\"Other\" Data=\"d\" show=\"1\"/>");
    const std::vector<OptionMenuItem*>& items = opened->Root()->children;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->colType, OptionMenuItem::kNormal);
    EXPECT_EQ(items[1]->colType, OptionMenuItem::kFolder);
    EXPECT_EQ(items[2]->colType, OptionMenuItem::kNormal);
    EXPECT_EQ(items[3]->colType, OptionMenuItem::kNormal);
    EXPECT_EQ(items[3]->data, "d");
    EXPECT_EQ(items[3]->parent, opened->Root());

    // A folder keeps the page on screen; an unknown key makes none.
    opened->on_treeWidget_itemClicked(opened->TreeItemOf("T2"), 0);
    // T1 is the first top-level item and no folder, so Init had already opened its page before the
    // click on T2.
    EXPECT_EQ(opened->CurrentPage(), opened->PageOf("T1"));
    EXPECT_EQ(opened->stackedWidget->currentWidget(), opened->PageOf("T1"));
    OptionMenuItem unknown;
    unknown.key = "NoSuchPage";
    // The record is not in the tree and its key does not start with "T", so the real MakePage
    // decides. After the -1 the list of open pages must not have gained an entry.
    EXPECT_EQ(opened->CreatePage(&unknown), -1);
    EXPECT_EQ(opened->OpenPageKeys(), std::vector<std::string>({"T1"}));
}

TEST_F(OptionSettingDlgTest, OpensOnTheFirstPageWithTheColumnFolderExpandedAndApplyOff)
{
    // Two folders are needed to tell the rules apart: the first is selected but stays closed, the
    // one captioned "表格设置" is expanded without being selected.
    RecordingDialog* opened = Open(
        "<item Text=\"常规\" ColType=\"Folder\" show=\"1\"><item Key=\"T9\" Text=\"甲\" show=\"1\"/></item>"
        "<item Text=\"表格设置\" ColType=\"Folder\" show=\"1\"><item Key=\"T1\" Text=\"乙\" show=\"1\"/></item>"
        "<item Key=\"T2\" Text=\"丙\" show=\"1\"/>");
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("系统设置"));
    // The form's size, or the screen's where the screen is smaller (the
    // test's is 800x600).
    EXPECT_EQ(opened->size(), QSize(1100, 700).boundedTo(opened->screen()->availableGeometry().size()));
    EXPECT_EQ(opened->btnOk->text(), QStringLiteral("确定"));
    EXPECT_EQ(opened->btnCancel->text(), QStringLiteral("取消"));
    EXPECT_EQ(opened->btnApply->text(), QStringLiteral("应用"));
    EXPECT_FALSE(opened->btnApply->isEnabled());
    // The first top-level item is a folder: selected, no page.
    EXPECT_EQ(opened->treeWidget->currentItem(), opened->treeWidget->topLevelItem(0));
    EXPECT_TRUE(opened->treeWidget->topLevelItem(0)->isSelected());
    // T9 inside the first folder is not opened in its place; the dialog starts with no page until
    // an item is clicked.
    EXPECT_EQ(opened->CurrentPage(), nullptr);
    EXPECT_FALSE(opened->treeWidget->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(opened->treeWidget->topLevelItem(1)->isExpanded());

    // Deleted by hand because Open overwrites the fixture's pointer. The second menu starts with a
    // page item instead of a folder.
    delete opened;
    opened = Open("<item Key=\"T2\" Text=\"丙\" show=\"1\"/><item Key=\"T1\" Text=\"乙\" show=\"1\"/>");
    ASSERT_NE(opened->PageOf("T2"), nullptr);
    EXPECT_EQ(opened->stackedWidget->currentWidget(), opened->PageOf("T2"));
    // Pages are made on demand: T1 stands in the tree but nobody has clicked it.
    EXPECT_EQ(opened->PageOf("T1"), nullptr);
}

TEST_F(OptionSettingDlgTest, ApplySavesEveryOpenPageOnceInByteOrderAndWaitsForTheNextEdit)
{
    RecordingDialog* opened = Open(
        "<item Key=\"Tb\" Text=\"乙\" show=\"1\"/><item Key=\"Ta\" Text=\"甲\" show=\"1\"/>"
        "<item Key=\"TA\" Text=\"大甲\" show=\"1\"/><item Key=\"Ta\" Text=\"甲二\" show=\"1\"/>"
        "<item Key=\"Tc\" Text=\"丙\" show=\"1\"/>");
    // Init has opened Tb, the first item. The clicks then take index 1 (Ta), index 3 (the second
    // Ta) and index 2 (TA), so the order of opening differs from the order by key.
    opened->on_treeWidget_itemClicked(opened->treeWidget->topLevelItem(1), 0);
    OptionPageBase* shared = opened->CurrentPage();
    opened->on_treeWidget_itemClicked(opened->treeWidget->topLevelItem(3), 0);
    EXPECT_EQ(opened->CurrentPage(), shared);  // two items, one key, one page
    opened->on_treeWidget_itemClicked(opened->treeWidget->topLevelItem(2), 0);
    // Compared by bytes, "A" (0x41) comes before "a" (0x61) and that before "b". Tc was never
    // opened, so it is missing here and in the saves below.
    EXPECT_EQ(opened->OpenPageKeys(), std::vector<std::string>({"TA", "Ta", "Tb"}));

    EXPECT_FALSE(opened->btnApply->isEnabled());
    // Opening pages leaves Apply off; it takes a page's change notice to switch it on.
    shared->NotifyChanged();
    EXPECT_TRUE(opened->btnApply->isEnabled());
    opened->btnApply->click();
    EXPECT_EQ(log.saved, std::vector<std::string>({"TA", "Ta", "Tb"}));
    EXPECT_FALSE(opened->btnApply->isEnabled());
    EXPECT_TRUE(opened->isVisible());

    // Cleared so that the saves of OK are counted alone. OK saves each open page again even though
    // Apply has just done so and nothing was edited since.
    log.saved.clear();
    opened->btnOk->click();
    EXPECT_EQ(log.saved, std::vector<std::string>({"TA", "Ta", "Tb"}));
    // OK also destroys the dialog, so `opened` dangles from here on and only the QPointer may be
    // used.
    EXPECT_TRUE(WaitDeleted(dialog));
}

TEST_F(OptionSettingDlgTest, CancelAndEscapeSaveNothing)
{
    RecordingDialog* opened = Open("<item Key=\"Ta\" Text=\"甲\" show=\"1\"/>");
    // A new event starts out accepted, so finding it not accepted afterwards shows that the dialog
    // passed Escape on. A plain QDialog would have closed on it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(opened, &escape);
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_TRUE(opened->isVisible());
    opened->btnCancel->click();
    EXPECT_TRUE(WaitDeleted(dialog));
    EXPECT_TRUE(log.saved.empty());
    // Cancel skips the checks as well as the saves, so a page with bad input cannot hold the
    // dialog open.
    EXPECT_TRUE(log.checked.empty());
}

TEST_F(OptionSettingDlgTest, PageByKeyIsTheTreeItemsPageAndBecomesCurrent)
{
    RecordingDialog* opened = Open(
        "<item Key=\"Ta\" Text=\"甲\" show=\"1\"/>"
        "<item Text=\"表格设置\" ColType=\"Folder\" Key=\"Folder\" show=\"1\"><item Key=\"TEntrFlow\" Text=\"委托\" "
        "show=\"1\"/></item>");
    // The page does not exist yet, so this call has to make it, show it and select its item inside
    // the folder.
    opened->SetCurrentPage("TEntrFlow");
    OptionPageBase* page = opened->PageOf("TEntrFlow");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(opened->stackedWidget->currentWidget(), page);
    EXPECT_EQ(opened->treeWidget->currentItem(), opened->TreeItemOf("TEntrFlow"));

    // Going away and back must bring the same page object, not a second one for the key.
    opened->on_treeWidget_itemClicked(opened->TreeItemOf("Ta"), 0);
    opened->on_treeWidget_itemClicked(opened->TreeItemOf("TEntrFlow"), 0);
    EXPECT_EQ(opened->stackedWidget->currentWidget(), page);
    EXPECT_EQ(opened->OpenPageKeys(), std::vector<std::string>({"TEntrFlow", "Ta"}));  // "E" before "a"

    // A key the tree lacks, and a folder, change nothing.
    opened->SetCurrentPage("NoSuchList");
    opened->SetCurrentPage("Folder");
    EXPECT_EQ(opened->stackedWidget->currentWidget(), page);
    // Enabled by hand because no page was edited, and a click on a disabled button does nothing.
    opened->btnApply->setEnabled(true);
    opened->btnApply->click();
    EXPECT_EQ(log.saved, std::vector<std::string>({"TEntrFlow", "Ta"}));  // once each
}

TEST_F(OptionSettingDlgTest, APageThatRefusesStopsEverySaveAndIsShown)
{
    RecordingDialog* opened = Open(
        "<item Key=\"Ta\" Text=\"甲\" show=\"1\"/><item Key=\"Tb\" Text=\"乙\" show=\"1\"/>"
        "<item Key=\"Tc\" Text=\"丙\" show=\"1\"/>");
    // Set after Open, so Ta is already open from Init. The two clicks below open Tc and then Tb,
    // which leaves Tb on screen when OK is pressed.
    log.refusing = "Ta";
    opened->on_treeWidget_itemClicked(opened->TreeItemOf("Tc"), 0);
    opened->on_treeWidget_itemClicked(opened->TreeItemOf("Tb"), 0);
    BoxRecorder boxes;
    opened->btnApply->setEnabled(true);
    // OK asks Tb, which agrees, then Ta, which refuses and is brought to the front; Tc is not
    // asked any more. Apply then finds Ta on screen, asks it first and stops at once. Together
    // that gives Tb, Ta, Ta.
    opened->btnOk->click();
    opened->btnApply->click();

    EXPECT_TRUE(log.saved.empty());
    EXPECT_TRUE(opened->isVisible());
    // A refused Apply must leave the button on, or the user could not try again after correcting
    // the page.
    EXPECT_TRUE(opened->btnApply->isEnabled());
    // The shown page first, then the others by key; the refusing one stays on screen.
    EXPECT_EQ(log.checked, std::vector<std::string>({"Tb", "Ta", "Ta"}));
    EXPECT_EQ(opened->stackedWidget->currentWidget(), opened->PageOf("Ta"));
    EXPECT_EQ(opened->treeWidget->currentItem(), opened->TreeItemOf("Ta"));
    // One box for each refusal, so neither attempt showed its message twice.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("请至少选中一项！"));

    // Once it agrees, everything is saved and the page shown before stays.
    log.refusing.clear();
    log.checked.clear();
    // Puts Tc on screen, so the checks start with Tc and go on with Ta and Tb.
    opened->on_treeWidget_itemClicked(opened->TreeItemOf("Tc"), 0);
    opened->btnApply->click();
    EXPECT_EQ(log.checked, std::vector<std::string>({"Tc", "Ta", "Tb"}));
    // Saving does not put the shown page first: it goes by key alone, so Tc is checked first but
    // saved last.
    EXPECT_EQ(log.saved, std::vector<std::string>({"Ta", "Tb", "Tc"}));
    EXPECT_EQ(opened->stackedWidget->currentWidget(), opened->PageOf("Tc"));
}

TEST_F(OptionSettingDlgTest, ShippedMenusOfEveryEditionOpenEveryPage)
{
    // The shipped folder is read, never written: no page is saved here.
    CSysConfig::Instance().Load(kResources);
    // These pages must open by key in each edition's menu and in both languages.
    const std::vector<std::string> keys = {"OpSystem", "OptionTrade", "OptionEntryFlowSetting", "OptionQuotation",
                                           "OptionTips", "OptionSelInst", "OptionTradeDefaultAmg", "OptionProlos"};
    for (int language : {0, 1}) {
        CSysConfig::Instance().SetLanguage(language);
        // The account type chooses the file: "3" G, "2" F, any other Z.
        for (const char* edition : {"3", "2", "1"}) {
            LoginAnswer answer;
            answer.acct_type = edition;
            // Stored before the dialog is built, since the account type in the answer decides
            // which menu file Init reads.
            CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), answer);
            // The plain dialog, not the recording one, so that the real pages are built from the
            // shipped files.
            COptionSettingDlg opened;
            opened.Init("UserSetting");
            ASSERT_NE(opened.Root(), nullptr) << edition;
            for (const std::string& key : keys) {
                opened.SetCurrentPage(key);
                EXPECT_NE(opened.PageOf(key), nullptr) << edition << ": " << key;
            }
            // The column folder is expected to be the last top-level item in each edition.
            QTreeWidgetItem* columns = opened.treeWidget->topLevelItem(opened.treeWidget->topLevelItemCount() - 1);
            EXPECT_EQ(columns->text(0), QStringLiteral("表格设置"));
            EXPECT_TRUE(columns->isExpanded());
            ASSERT_GE(columns->childCount(), 8) << edition;
            // Goes exactly two levels down. A top-level item without children adds nothing, and
            // whatever lies inside a folder has to be a column page.
            for (const OptionMenuItem* folder : opened.Root()->children) {
                for (const OptionMenuItem* item : folder->children) {
                    opened.SetCurrentPage(item->key);
                    // The cast gives null both for a missing page and for a page of another class,
                    // so the one assertion below catches either.
                    auto* page = qobject_cast<OptionSetColumn*>(opened.PageOf(item->key));
                    ASSERT_NE(page, nullptr) << item->key;
                    // Every shipped list lists its columns, the required ones shown.
                    EXPECT_GT(page->Boxes().size(), 2u) << language << " " << item->key;
                    EXPECT_TRUE(page->CheckInput()) << item->key;
                }
            }
        }
    }
    // Language and login answer belong to process-wide singletons and are put back for the tests
    // that follow.
    CSysConfig::Instance().SetLanguage(0);
    CGlobalMgr::Instance().Clear();
}

}  // namespace
