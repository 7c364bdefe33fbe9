// Trade answers off the short links: any text of 60 bytes or more decodes,
// shorter ones are refused, and nothing reads past the text.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/packet/CReqPacket.h"
#include "framework/packet/CRspPacket.h"
#include "framework/packet/TradeTextUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that a read past the end is caught.
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    std::memcpy(copy.get(), data, size);
    const int len = static_cast<int>(std::min<size_t>(size, INT_MAX));

    CRspPacket rsp;
    const int rc = rsp.Decode(copy.get(), len, true);
    if ((rc == 0) != (len >= CRspPacket::kMinLength))
        std::abort();
    if (rsp.GetRspCode().size() > 8)
        std::abort();
    GetRawTransCode(std::string_view(copy.get(), size));

    // The answer's fields go into a request and back unchanged.
    CReqPacket req;
    for (const auto& [key, value] : rsp.Fields())
        req.SetField(key, value);
    const std::string& text = req.BuildText();
    CRspPacket back;
    if (back.Decode(text, true) != 0)
        std::abort();
    const auto sent = req.Fields(), read = back.Fields();
    if (!std::equal(sent.begin(), sent.end(), read.begin(), read.end()))
        std::abort();
    return 0;
}
