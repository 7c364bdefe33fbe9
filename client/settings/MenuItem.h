#pragma once
// Internal to the client: one node of a menu file: an entry, a sub-menu or
// (without parent) the root. Nodes belong to MenuMgr; the pointers here only
// link them.

#include <string>
#include <vector>

struct MenuItem
{
    std::string menu_name;  // caption
    std::string action_id;  // sent to the window factory; key of the index
    std::string class_name; // generic window class ("CPageQueryDlg", "FpPageQueryDlg")
    std::string menu_key;
    bool show = true;       // false only for "0": left out of the menus
    bool custom = false;    // true for anything but "0"
    MenuItem* parent = nullptr;
    std::vector<MenuItem*> children;
};
