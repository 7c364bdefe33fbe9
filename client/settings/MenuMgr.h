#pragma once
// Internal to the client: the main window's menus, read after login from the
// edition's menu file (Setting/Menu<G|F|Z>.xml): a tree of MenuItem nodes
// under a root and an index by action id.
//
// File: root element "main_menu", nested "item" elements (names compared
// without regard to case) with the attributes "menu_name", "action_id",
// "class_name", "menu_key", "show" and "custom" (exact names). Among the
// children of one element the reading stops at the first that is not "item".
//
// Loaded on the GUI thread before the main window is built; read afterwards
// on the GUI thread only. No lock.

#include "client/settings/MenuItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

class MenuMgr
{
public:
    // The menu table of the program (created empty on first use).
    static MenuMgr& GetMenuTable();

    // Reads the file of CSysConfig::GetMenuXmlPath(). A file that cannot be
    // read or parsed logs "加载菜单xml文件失败!" and keeps the previous tree;
    // a root that is not "main_menu" leaves no tree. True when read.
    bool loadMenu();
    // The same from another path.
    bool LoadFile(const std::string& path);

    const MenuItem* GetRoot() const { return m_root; }
    // The node of the action id (the last one read when several share it); null when none.
    const MenuItem* FindItem(const std::string& actionId) const;
    // Reads the "item" children of `element` into `parent`, depth first;
    // false only for an empty element.
    bool ParseItem(const pugi::xml_node& element, MenuItem* parent);

private:
    void Reset();

    std::vector<std::unique_ptr<MenuItem>> m_nodes;
    MenuItem* m_root = nullptr;
    std::map<std::string, MenuItem*> m_index;
};
