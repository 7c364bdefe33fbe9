#pragma once
// Internal to the layercheck tool: reads the client's layer table from
// README.md ("### Client layers") and finds every use of one client folder
// by another that goes up or sideways, in includes and in CMake links.
// No Qt: the check builds and runs without the client.

#include <map>
#include <string>
#include <vector>

namespace layercheck {

// Folder name under client/ ("comm") -> layer (1 = bottom).
using LayerTable = std::map<std::string, int>;

struct Violation
{
    enum Kind {
        Include,       // #include of a same-layer, higher or unlisted folder
        Link,          // korvane_<area> linked from a same-layer or lower folder
        Multiplicity,  // LINK_INTERFACE_MULTIPLICITY: a link cycle held together
        UnknownFolder, // a folder under client/ that the table does not list
    };

    std::string file; // relative to the root, "client/comm/Foo.cpp"
    int line = 0;     // 1-based; 0 for a folder
    std::string text; // the include ("client/x/Y.h" with its quotes), the link token, or the folder
    std::string fromArea;
    int fromLayer = 0;
    std::string toArea; // empty for Multiplicity and UnknownFolder
    int toLayer = 0;    // 0 when toArea is not in the table
    Kind kind = Include;
};

// Reads the table under "### Client layers" whose header row is
// "| layer | folders | what they hold |". 0, or -1 with a reason in error
// when the section or table is missing or a row is malformed.
int ParseLayerTable(const std::string& readme, LayerTable& table, std::string& error);

// Checks every .h/.hpp/.cpp and CMakeLists.txt under root/client/<area>/.
// Violations come sorted by file and line. filesChecked (if given) gets the
// number of files read.
std::vector<Violation> CheckTree(const std::string& root, const LayerTable& table, int* filesChecked = nullptr);

// One line for a violation, "client/comm/Foo.cpp:12: includes ...".
std::string Describe(const Violation& v);

} // namespace layercheck
