/*
 * Checks how MenuMgr turns menu XML into a tree of MenuItem nodes with an index by action id, and
 * what is left of both after a load fails. The fixture writes each document to a temporary
 * directory, and the tests then ask the manager for its root or for single items. The last test
 * loads the menus of the editions G, F and Z from the program directory.
 */
#include "config/SettingsLogCapture.h"

#include "client/settings/MenuMgr.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

class Menus : public ::testing::Test
{
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // LoadFile reads it. Each call overwrites the same file.
    std::string Write(const std::string& content)
    {
        const std::string path = dir.path().toStdString() + "/Menu.xml";
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    QTemporaryDir dir;
    MenuMgr menus;
};

} // namespace

// Element names match in either case. An item is hidden by show="0", while "false" leaves it shown
// and the capitalised Show has no effect. An empty custom still counts as set. Reading of a level
// ends at the separator, so the first menu has three children and the item behind it is not found.
TEST_F(Menus, ReadsTheTreeWithItsAttributeRules)
{
    ASSERT_TRUE(menus.LoadFile(Write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- menus -->\n"
        "<MAIN_MENU>\n"
        "  <item menu_name=\"交易\">\n"
        "    <ITEM menu_name=\"报单\" action_id=\"order\" class_name=\"CPageQueryDlg\" menu_key=\"F9\" show=\"false\"/>\n"
        "    <item menu_name=\"隐藏\" action_id=\"hidden\" show=\"0\" custom=\"\"/>\n"
        "    <item menu_name=\"旧\" action_id=\"dup\" Show=\"0\" custom=\"0\"/>\n"
        "    <separator/>\n"
        "    <item menu_name=\"不读\" action_id=\"after_separator\"/>\n"
        "  </item>\n"
        "  <item menu_name=\"查询\"><item menu_name=\"新\" action_id=\"dup\"/></item>\n"
        "</MAIN_MENU>\n")));
    const MenuItem* root = menus.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->children.size(), 2u);
    const MenuItem* trade = root->children[0];
    ASSERT_EQ(trade->children.size(), 3u);
    const MenuItem* order = menus.FindItem("order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->parent, trade);
    EXPECT_EQ(order->class_name, "CPageQueryDlg");
    EXPECT_EQ(order->menu_key, "F9");
    EXPECT_TRUE(order->show);
    EXPECT_FALSE(order->custom);
    EXPECT_FALSE(menus.FindItem("hidden")->show);
    EXPECT_TRUE(menus.FindItem("hidden")->custom);
    EXPECT_EQ(menus.FindItem("after_separator"), nullptr);
    // The later of two nodes with one action id is indexed; both stay in the tree.
    EXPECT_EQ(menus.FindItem("dup")->menu_name, "新");
    EXPECT_TRUE(trade->children[2]->show);
}

TEST_F(Menus, BrokenFileIsLoggedAndKeepsThePreviousTree)
{
    ASSERT_TRUE(menus.LoadFile(Write("<main_menu><item action_id=\"a\"/></main_menu>")));
    SettingsLogCapture* capture = SettingsLogCapture::Get();
    ASSERT_NE(capture, nullptr);
    // Cleared first, so that the message found below can only come from the load that follows.
    capture->Clear();
    EXPECT_FALSE(menus.LoadFile(Write("<main_menu><item action_id=\"b\">")));
    EXPECT_NE(capture->Text().find("加载菜单xml文件失败!"), std::string::npos);
    EXPECT_NE(menus.FindItem("a"), nullptr);
    EXPECT_FALSE(menus.LoadFile(dir.path().toStdString() + "/missing.xml"));
    EXPECT_NE(menus.GetRoot(), nullptr);
    // A document of another root leaves no tree.
    EXPECT_FALSE(menus.LoadFile(Write("<menu><item action_id=\"c\"/></menu>")));
    EXPECT_EQ(menus.GetRoot(), nullptr);
    // The index goes with the tree; no item is found without a root.
    EXPECT_EQ(menus.FindItem("a"), nullptr);
}

TEST(ShippedMenus, EveryEditionReadsWithItsProgramKeys)
{
    for (const char* edition : {"G", "F", "Z"}) {
        // A new manager for each edition, so that a key cannot be found in the tree of the edition
        // before.
        MenuMgr menus;
        ASSERT_TRUE(menus.LoadFile(std::string(KORVANE_BIN_DIR) + "/Setting/Menu" + edition + ".xml")) << edition;
        for (const char* key : {"Logout", "Exit", "UserSetting", "QryDayBalSheet"})
            EXPECT_NE(menus.FindItem(key), nullptr) << edition << " " << key;
    }
}
