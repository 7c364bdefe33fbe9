// The menu files shipped with the program: every entry that names the generic
// paged query opens a query window with a title, conditions and columns, so no
// menu entry leads to an empty window.
#include <gtest/gtest.h>

#include <QPointer>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "client/settings/MenuItem.h"
#include "client/settings/MenuMgr.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/GtTableWidget.h"

namespace {

const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";

void CollectPagedQueries(const MenuItem* item, std::vector<std::string>& keys)
{
    if (item->class_name == "CPageQueryDlg")
        keys.push_back(item->action_id);
    for (const MenuItem* child : item->children)
        CollectPagedQueries(child, keys);
}

class ShippedMenusTest : public GuiTest
{
protected:
    ShippedMenusTest() : m_previous(CSysConfig::Instance().m_exeDir) { CSysConfig::Instance().Load(kResources); }
    ~ShippedMenusTest() override { CSysConfig::Instance().Load(m_previous); }

    FakeRefData refData;
    std::string m_previous;
};

TEST_F(ShippedMenusTest, EveryPagedQueryEntryHasADescription)
{
    for (const char* edition : {"F", "G", "Z"}) {
        MenuMgr menus;
        const std::string file = kResources + "Setting/Menu" + edition + ".xml";
        ASSERT_TRUE(menus.LoadFile(file)) << file;
        std::vector<std::string> keys;
        CollectPagedQueries(menus.GetRoot(), keys);
        EXPECT_GE(keys.size(), 3u) << file;
        for (const std::string& key : keys) {
            QPointer<CPageQueryDlg> window = new CPageQueryDlg;
            EXPECT_EQ(window->InitQuery(key), 0) << edition << ": " << key;
            EXPECT_FALSE(window->windowTitle().isEmpty()) << edition << ": " << key;
            EXPECT_GT(window->Table()->columnCount(), 0) << edition << ": " << key;
            delete window;
        }
    }
}

}  // namespace
