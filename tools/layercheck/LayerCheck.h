#pragma once
// Internal to the layercheck tool: reads the client's layer table from
// docs/architecture.md (its section "Client layers", a heading of any level)
// and finds every use of one client folder by another that goes up or
// sideways, in includes and in CMake links. An area whose sub-folders are
// ordered in the same section (the table "| area | sub-folders, bottom up |")
// is checked inside too: a sub-folder includes only those before it, never
// one of its own step, and the files in the area's own folder stand above
// them all.
// No Qt: the check builds and runs without the client.

#include <map>
#include <string>
#include <vector>

namespace layercheck {

// The file, relative to the root, that holds the tables; errors name it.
constexpr const char kTablesFile[] = "docs/architecture.md";

// Folder name under client/ ("comm") -> layer (1 = bottom).
using LayerTable = std::map<std::string, int>;

// Area ("otc") -> its sub-folders ("api") -> their step (1 = bottom). Files
// in the area's own folder stand one step above the last.
using SubFolderOrders = std::map<std::string, std::map<std::string, int>>;

struct Violation
{
    enum Kind {
        Include,       // #include of a same-layer, higher or unlisted folder
        Link,          // korvane_<area> linked from a same-layer or lower folder
        Multiplicity,  // LINK_INTERFACE_MULTIPLICITY: a link cycle held together
        UnknownFolder, // a folder under client/ that the table does not list
        SubInclude,    // #include of a sub-folder of the same or a later step, or of an unlisted one
        UnknownSubFolder, // a sub-folder of an ordered area that the order does not list
    };

    std::string file; // relative to the root, "client/comm/Foo.cpp"
    int line = 0;     // 1-based; 0 for a folder
    std::string text; // the include ("client/x/Y.h" with its quotes), the link token, or the folder
    std::string fromArea; // for the sub-folder kinds "otc/api" (or "otc" for the area's own folder)
    int fromLayer = 0;    // for the sub-folder kinds the step
    std::string toArea;   // empty for Multiplicity and UnknownFolder
    int toLayer = 0;      // 0 when toArea is not in the table (or the order)
    Kind kind = Include;
};

// Reads the table of the section "Client layers" whose header row is
// "| layer | folders | what they hold |", before the section's first
// sub-heading. 0, or -1 with a reason in error when the section or table is
// missing or a row is malformed.
int ParseLayerTable(const std::string& text, LayerTable& table, std::string& error);

// Reads the sub-folder orders of the section "Client layers" (its
// sub-headings included, up to the next heading of its level or above): the
// table whose header row is "| area | sub-folders, bottom up |", one row per
// area, the steps separated by "→" and the sub-folders of one step by ",":
// "| `client/otc` | `api` → `refdata` → `flows`, `posttrade` |". No such
// table gives no orders. 0, or -1 with a reason when a row is malformed or
// names an area twice.
int ParseSubFolderOrders(const std::string& text, SubFolderOrders& orders, std::string& error);

// Checks every .h/.hpp/.cpp and CMakeLists.txt under root/client/<area>/,
// and with orders the includes between the sub-folders of the ordered
// areas. Violations come sorted by file and line. filesChecked (if given)
// gets the number of files read.
std::vector<Violation> CheckTree(const std::string& root, const LayerTable& table, int* filesChecked = nullptr,
                                 const SubFolderOrders* orders = nullptr);

// One line for a violation, "client/comm/Foo.cpp:12: includes ...".
std::string Describe(const Violation& v);

} // namespace layercheck
