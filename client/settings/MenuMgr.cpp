/*
 * Turns the menu XML into a tree of MenuItem nodes plus an index by action id. LoadFile parses the
 * document before it clears the old tree, then ParseItem fills the new one recursively. m_nodes
 * owns the nodes; root, parent, child and index pointers only borrow from it.
 */
#include "client/settings/MenuMgr.h"

#include "client/settings/CSysConfig.h"

#include "framework/log/CLogger.h"

#include <pugixml.hpp>

#include <strings.h>

namespace {

bool NameIs(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && ::strcasecmp(node.name(), name) == 0;
}

} // namespace

MenuMgr& MenuMgr::GetMenuTable()
{
    static MenuMgr instance;
    return instance;
}

bool MenuMgr::loadMenu()
{
    return LoadFile(CSysConfig::Instance().GetMenuXmlPath());
}

void MenuMgr::Reset()
{
    // Pointers handed out earlier by GetRoot or FindItem dangle once m_nodes is cleared.
    m_root = nullptr;
    m_index.clear();
    m_nodes.clear();
}

bool MenuMgr::LoadFile(const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        // The previous tree stays whole: the title bar may still point into it.
        CLogger::Instance()->Log("MenuMgr::loadMenu", __LINE__, E_ERROR, 0, "加载菜单xml文件失败!");
        return false;
    }
    Reset();
    const pugi::xml_node first = doc.first_child();
    if (!NameIs(first, "main_menu"))
        return false;
    m_nodes.push_back(std::make_unique<MenuItem>());
    m_root = m_nodes.back().get();
    ParseItem(first, m_root);
    return true;
}

bool MenuMgr::ParseItem(const pugi::xml_node& element, MenuItem* parent)
{
    if (!element || !parent)
        return false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // NameIs also rejects text nodes, so stray text between two items ends the loop too.
        if (!NameIs(child, "item"))
            break;
        m_nodes.push_back(std::make_unique<MenuItem>());
        // Growing m_nodes moves only the unique_ptrs, so raw node pointers stay valid through the
        // recursion.
        MenuItem* node = m_nodes.back().get();
        node->menu_name = child.attribute("menu_name").value();
        node->action_id = child.attribute("action_id").value();
        node->class_name = child.attribute("class_name").value();
        node->menu_key = child.attribute("menu_key").value();
        // A missing attribute keeps the member's default; one that is present but empty counts as
        // true.
        if (pugi::xml_attribute show = child.attribute("show"))
            node->show = std::string(show.value()) != "0";
        if (pugi::xml_attribute custom = child.attribute("custom"))
            node->custom = std::string(custom.value()) != "0";
        node->parent = parent;
        parent->children.push_back(node);
        // A node without an action id is reachable through the tree only.
        if (!node->action_id.empty())
            m_index[node->action_id] = node;
        ParseItem(child, node);
    }
    return true;
}

const MenuItem* MenuMgr::FindItem(const std::string& actionId) const
{
    auto it = m_index.find(actionId);
    return it == m_index.end() ? nullptr : it->second;
}
