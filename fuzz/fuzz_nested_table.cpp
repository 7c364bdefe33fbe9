// Nested table values: any text parses, every row has one cell per distinct
// name, and nothing reads past the text.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "framework/packet/CAlmTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    std::memcpy(copy.get(), data, size);

    CAlmTable table;
    if (table.Parse(std::string_view(copy.get(), size)) != 0)
        std::abort();
    const std::set<std::string> names(table.Names().begin(), table.Names().end());
    for (size_t i = 0; i < table.RowCount(); ++i) {
        if (table.GetRow(i).size() != names.size())
            std::abort();
    }
    if (!table.GetRow(table.RowCount()).empty())
        std::abort();
    return 0;
}
