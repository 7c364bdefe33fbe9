// layercheck <root>: reads the client layers table of
// <root>/docs/architecture.md (and the sub-folder orders beside it) and
// checks the includes and CMake links under <root>/client against them. Exit
// 0 when no folder uses one of its own layer or above, 1 with one line for
// each such use, 2 when the file, its table or the client folder cannot be
// read.

#include "tools/layercheck/LayerCheck.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: layercheck <root>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string path = root + "/" + layercheck::kTablesFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "layercheck: cannot read %s\n", path.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    layercheck::LayerTable table;
    std::string error;
    if (layercheck::ParseLayerTable(text.str(), table, error) != 0) {
        fprintf(stderr, "layercheck: %s\n", error.c_str());
        return 2;
    }
    layercheck::SubFolderOrders orders;
    if (layercheck::ParseSubFolderOrders(text.str(), orders, error) != 0) {
        fprintf(stderr, "layercheck: %s\n", error.c_str());
        return 2;
    }
    // A root without client/ would pass with nothing checked.
    if (!std::filesystem::is_directory(root + "/client")) {
        fprintf(stderr, "layercheck: no folder %s/client\n", root.c_str());
        return 2;
    }
    int files = 0;
    std::vector<layercheck::Violation> violations;
    try {
        violations = layercheck::CheckTree(root, table, &files, &orders);
    } catch (const std::exception& e) {
        fprintf(stderr, "layercheck: %s\n", e.what());
        return 2;
    }
    for (const auto& v : violations)
        printf("%s\n", layercheck::Describe(v).c_str());
    if (!violations.empty()) {
        printf("layercheck: %d files, %zu uses against the client layers\n", files, violations.size());
        return 1;
    }
    printf("layercheck: %d files, no upward use\n", files);
    return 0;
}
