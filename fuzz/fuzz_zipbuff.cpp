// Packed quotations: the first byte picks whether the rest is taken as the
// field's text as it came (Base64 with any damage) or as the item bytes
// themselves (Base64-encoded here, so that the item walk is explored).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CQtPreHandler.h"
#include "framework/util/TextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string zipped = (data[0] & 1) ? Base64Encode(rest) : rest;
    // A field value never holds the pair separator.
    for (char& c : zipped) {
        if (c == '#')
            c = '+';
    }

    CBroadcastPacket p("onRtnSpotQuotation");
    if (p.SetField(CQtPreHandler::kZipField, zipped) != 0)
        std::abort();
    const int rc = CQtPreHandler::TranslateZipPacket(p);
    if (rc != 0 && rc != -1)
        std::abort();
    CQtPreHandler::PreHandle(p);
    std::string left;
    if (p.GetField(CQtPreHandler::kZipField, left) == 0)
        std::abort();
    if (p.GetValue("ApiName") != "onRtnSpotQuotation")
        std::abort();
    return 0;
}
