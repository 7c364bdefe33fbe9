// Internal: the second base of every dialog. The window factory stores here
// the menu key of the entry that opened the window; when such a window is
// destroyed, the factory learns it through the bus and forgets the window.
#pragma once

#include <string>

class MenuDlgBase
{
public:
    MenuDlgBase() = default;
    // Publishes bus 112 with the address of the menu key when it is set.
    ~MenuDlgBase();
    MenuDlgBase(const MenuDlgBase&) = delete;
    MenuDlgBase& operator=(const MenuDlgBase&) = delete;

    void SetMenuKey(const std::string& key) { m_menuKey = key; }
    const std::string& MenuKey() const { return m_menuKey; }

private:
    std::string m_menuKey;
};
