#pragma once
// Internal to the client: one item of the preferences dialog's page tree, as
// read from the option menu file (Setting/OptionMenu<G|F|Z>.xml).

#include <string>
#include <vector>

class OptionPageBase;

struct OptionMenuItem
{
    enum ColType { kNormal = 0, kFolder = 1, kSetColumn = 2 };

    std::string key;   // the page key; a column page's list name
    std::string text;  // caption key of section "Info" of the interface texts
    int colType = kNormal;
    std::string data;  // handed to the page (column pages)
    bool show = false; // the item and its subtree appear only when set
    OptionPageBase* page = nullptr;  // made on first opening, owned by the dialog's page area
    OptionMenuItem* parent = nullptr;
    std::vector<OptionMenuItem*> children;  // document order; owned by the dialog
};
