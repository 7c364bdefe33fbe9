// The client's side of an answer: the answer text decoded into its fields,
// then every "htm_" field read as a record set and every "alm_" field as a
// nested list, with their readers and writers. Nothing may crash or read
// past a text.

#include <cstdint>
#include <string>

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"

namespace {

void Walk(const CAlmList& list, int depth)
{
    for (size_t i = 0; i < list.Count() && i < 64; ++i) {
        list.GetString(i);
        list.GetDouble(i, 0);
        if (depth < 4)
            Walk(list.GetChild(i), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CRspPacket answer;
    CallContext ctx;
    ctx.code = "4061";
    answer.SetAnswer(text, "00000000", ctx);
    for (const auto& [key, value] : answer.Fields()) {
        if (key.rfind("htm_", 0) == 0) {
            CAlmRecordSet set;
            set.Parse(value);
            for (size_t row = 0; row < set.RowCount() && row < 64; ++row)
                for (const std::string& name : set.FieldNames()) {
                    set.GetString(row, name);
                    set.GetInt(row, name);
                    set.GetDouble(row, name);
                }
            std::string out;
            set.Serialise(out);
        } else if (key.rfind("alm_", 0) == 0) {
            for (int32_t level = 0; level < 4; ++level) {
                CAlmList list(value, level);
                Walk(list, level);
                list.ToString();
            }
        }
    }
    // A record set and a nested list straight from the input as well.
    CAlmRecordSet set;
    set.Parse(text);
    CAlmList list(text, 0);
    Walk(list, 0);
    return 0;
}
