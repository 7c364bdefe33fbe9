#pragma once
// Internal to the client: the preferences dialog "系统设置" of the menu key
// "UserSetting". Init reads the page tree from the option menu file of the
// account type; a page is made the first time its item is opened (clicked, or
// asked for by key through SetCurrentPage, as a table's "列设置" does) and
// lives until the dialog closes, one page per key. OK and Apply save every
// page opened so far, once each, in ascending byte order of the keys, after
// every open page agreed (the shown one is asked first; a page that refuses
// is shown and nothing is saved). GUI thread only.
//
// Option menu file: root element "main_menu", nested elements "item" (both
// names without regard to case); the children of an element are read up to
// the first that is not an "item". Attributes, exact names: "Key", "Text"
// (a caption key of section "Info"), "ColType" ("Normal", "Folder" or
// "SetColumn", exact; any other value is "Normal"), "Data" and "show" (the
// item and its subtree appear only for "1"). "OptionProlos" is hidden while
// the server stop-profit/stop-loss flag is off. A missing file or another
// root gives an empty tree.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QPointer>

#include "client/preferences/OptionMenuItem.h"
#include "client/preferences/OptionPageBase.h"
#include "client/preferences/OptionSettingBaseDlg.h"

namespace pugi {
class xml_node;
}

class COptionSettingDlg : public OptionSettingBaseDlg
{
    Q_OBJECT
public:
    explicit COptionSettingDlg(QWidget* parent = nullptr);
    ~COptionSettingDlg() override;

    // Keeps the menu key, reads the tree and opens the first top-level item; 0.
    int Init(const std::string& name) override;
    // Saves every open page, in ascending byte order of the keys.
    void SaveAll() override;
    // Asks every open page, the shown one first; the first that refuses is shown.
    bool CanSave() override;
    void on_treeWidget_itemClicked(QTreeWidgetItem* item, int column) override;
    // 0 when the record has a page (found or made now), -1 for a folder or a
    // key that names no page.
    virtual int CreatePage(OptionMenuItem* record);

    // Shows the page of a key (a table's list name from bus 116) and makes its
    // tree item current; nothing for a key the tree does not hold.
    void SetCurrentPage(const std::string& key);

    // For the tests and the demo.
    const OptionMenuItem* Root() const { return m_root; }
    OptionPageBase* CurrentPage() const { return m_currentPage; }
    OptionPageBase* PageOf(const std::string& key) const;
    QTreeWidgetItem* TreeItemOf(const std::string& key) const;
    std::vector<std::string> OpenPageKeys() const;

protected:
    // The page of a record, with the dialog as parent: the page class of a
    // "Normal" key, a column page for "SetColumn"; null for a folder or a key
    // that names no page.
    virtual OptionPageBase* MakePage(const OptionMenuItem& record);

private:
    void LoadMenu(const std::string& path);
    void ParseMenuItems(const pugi::xml_node& element, OptionMenuItem* parent);
    void BuildTree(OptionMenuItem* record, QTreeWidgetItem* parentItem);
    void ShowPage(OptionPageBase* page);
    std::string KeyOf(const OptionPageBase* page) const;

    std::vector<std::unique_ptr<OptionMenuItem>> m_records;
    OptionMenuItem* m_root = nullptr;
    std::map<QTreeWidgetItem*, OptionMenuItem*> m_itemMap;
    // Key -> record and tree item; of records sharing a key the last registered wins.
    std::unordered_map<std::string, std::pair<OptionMenuItem*, QTreeWidgetItem*>> m_keyIndex;
    // Ordered by the bytes of the key: the order of SaveAll.
    std::map<std::string, QPointer<OptionPageBase>> m_pages;
    QPointer<OptionPageBase> m_currentPage;
};
