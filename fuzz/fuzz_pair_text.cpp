// Broadcast texts off the wire: decoding never fails hard, and what was
// decoded encodes and decodes back to the same fields and bytes. Also runs
// the code-page conversion, which must never create a separator.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const int len = static_cast<int>(std::min<size_t>(size, INT_MAX));

    CBroadcastPacket p;
    p.Decode(text, len);
    int outLen = 0;
    const char* out = p.Encode(outLen);
    const std::string encoded(out, static_cast<size_t>(outLen));

    CBroadcastPacket q;
    q.Decode(encoded.data(), static_cast<int>(encoded.size()));
    const auto before = p.Fields(), after = q.Fields();
    if (!std::equal(before.begin(), before.end(), after.begin(), after.end()))
        std::abort();
    int againLen = 0;
    const char* again = q.Encode(againLen);
    if (std::string(again, static_cast<size_t>(againLen)) != encoded)
        std::abort();

    // Everything decoded can go back through the checked writer.
    CBroadcastPacket w;
    for (const auto& [key, value] : p.Fields()) {
        if (w.SetField(key, value) != 0)
            std::abort();
    }

    const std::string input(text, size);
    const bool hadSeparators = input.find_first_of("#=") != std::string::npos;
    std::string gbk = input;
    Utf8ToAnsi(gbk);
    std::string utf8 = input;
    AnsiToUtf8(utf8);
    if (!hadSeparators && (gbk.find_first_of("#=") != std::string::npos ||
                           utf8.find_first_of("#=") != std::string::npos))
        std::abort();
    return 0;
}
