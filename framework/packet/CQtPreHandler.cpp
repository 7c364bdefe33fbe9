#include "framework/packet/CQtPreHandler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/log/CLogger.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/util/TextUtil.h"

namespace {

enum class Form { None, Price, Count, Time };

struct ItemDef
{
    const char* name;
    Form form;
};

constexpr ItemDef kItems[CQtPreHandler::kItemCount] = {
    {"lastSettle", Form::Price}, {"lastClose", Form::Price}, {"open", Form::Price},
    {"high", Form::Price},       {"low", Form::Price},       {"last", Form::Price},
    {"close", Form::Price},      {"settle", Form::Price},    {"bid1", Form::Price},
    {"bidLot1", Form::Count},    {"bid2", Form::Price},      {"bidLot2", Form::Count},
    {"bid3", Form::Price},       {"bidLot3", Form::Count},   {"bid4", Form::Price},
    {"bidLot4", Form::Count},    {"bid5", Form::Price},      {"bidLot5", Form::Count},
    {"ask1", Form::Price},       {"askLot1", Form::Count},   {"ask2", Form::Price},
    {"askLot2", Form::Count},    {"ask3", Form::Price},      {"askLot3", Form::Count},
    {"ask4", Form::Price},       {"askLot4", Form::Count},   {"ask5", Form::Price},
    {"askLot5", Form::Count},    {"volume", Form::Price},    {"weight", Form::Price},
    {"highLimit", Form::Price},  {"lowLimit", Form::Price},  {"posi", Form::Price},
    {nullptr, Form::None},       {"turnOver", Form::Price},  {"average", Form::Price},
    {"sequenceNo", Form::Count}, {"quoteTime", Form::Time},  {nullptr, Form::None},
    {"bid6", Form::Price},       {"bidLot6", Form::Count},   {"bid7", Form::Price},
    {"bidLot7", Form::Count},    {"bid8", Form::Price},      {"bidLot8", Form::Count},
    {"bid9", Form::Price},       {"bidLot9", Form::Count},   {"bid10", Form::Price},
    {"bidLot10", Form::Count},   {"ask6", Form::Price},      {"askLot6", Form::Count},
    {"ask7", Form::Price},       {"askLot7", Form::Count},   {"ask8", Form::Price},
    {"askLot8", Form::Count},    {"ask9", Form::Price},      {"askLot9", Form::Count},
    {"ask10", Form::Price},      {"askLot10", Form::Count},  {nullptr, Form::None},
};

constexpr int kValueScale = 1000;

// Item numbers with a name, in byte order of the names: walking them in this
// order gives the expanded fields in key order without sorting texts.
struct NameOrder
{
    std::array<int, CQtPreHandler::kItemCount> items{};
    // Each item's name, by item number (empty for unnamed ones).
    std::array<std::string_view, CQtPreHandler::kItemCount> names{};
    int count = 0;
};

const NameOrder& ItemsByName()
{
    static const NameOrder order = [] {
        NameOrder o;
        for (int i = 0; i < CQtPreHandler::kItemCount; ++i)
            if (kItems[i].name != nullptr) {
                o.items[o.count++] = i;
                o.names[i] = kItems[i].name;
            }
        std::sort(o.items.begin(), o.items.begin() + o.count,
                  [](int a, int b) { return std::strcmp(kItems[a].name, kItems[b].name) < 0; });
        return o;
    }();
    return order;
}

// Two-digit part of a time, "%02lld".
char* PutTwoDigits(char* out, char* end, long long v)
{
    if (v >= 0 && v < 10)
        *out++ = '0';
    return std::to_chars(out, end, v).ptr;
}

// The text form of a value into `buf` (at least 64 bytes); returns its end.
// Values run up to 48 bits, so counts and times are computed in 64 bits.
char* FormatValue(Form form, uint64_t raw, char* buf, char* end)
{
    char* p = buf;
    const double v = static_cast<double>(raw);
    switch (form) {
    case Form::Price:
        // Same digits as "%.2f" of the value over 1000. Unless the value lies
        // exactly half-way between two hundredths (raw ending in 5), its
        // distance to the rounding boundary (at least 0.001) is far beyond
        // the error of the division in double, so whole numbers round alike.
        if (raw % 10 != 5) {
            const uint64_t hundredths = (raw + 5) / 10;
            p = std::to_chars(buf, end, hundredths / 100).ptr;
            const unsigned cents = static_cast<unsigned>(hundredths % 100);
            *p++ = '.';
            *p++ = static_cast<char>('0' + cents / 10);
            *p++ = static_cast<char>('0' + cents % 10);
        } else {
            p = std::to_chars(buf, end, v / kValueScale, std::chars_format::fixed, 2).ptr;
        }
        break;
    case Form::Count:
        p = std::to_chars(buf, end, static_cast<long long>(v / kValueScale + 0.1)).ptr;
        break;
    case Form::Time: {
        const long long n = static_cast<long long>(v + 0.1);
        p = PutTwoDigits(p, end, n / 10000);
        p = PutTwoDigits(p, end, (n % 10000) / 100);
        p = PutTwoDigits(p, end, n % 100);
        break;
    }
    case Form::None:
        break;
    }
    return p;
}

} // namespace

int CQtPreHandler::Expand(CBroadcastPacket& packet, bool dropZip)
{
    std::string_view zipped;
    if (!packet.FindField(kZipField, zipped))
        zipped = std::string_view();
    // A quotation's items fit on the stack; a longer text gets a buffer.
    unsigned char local[1024];
    std::vector<unsigned char> large;
    unsigned char* bytes = local;
    if (zipped.size() / 4 * 3 + 2 > sizeof local) {
        large.resize(zipped.size() / 4 * 3 + 2);
        bytes = large.data();
    }
    const size_t size = Base64DecodeInto(zipped, bytes, true);
    // Each item's text in its slot; a repeated item keeps its last value.
    struct Slot
    {
        char text[64];
        unsigned char length;
        bool set;
    };
    Slot slots[kItemCount];
    for (Slot& slot : slots)
        slot.set = false;
    int result = 0;
    size_t pos = 0;
    while (pos < size) {
        const unsigned head = bytes[pos];
        const unsigned number = head / 4;
        const size_t length = head % 4 + 3;
        if (pos + length >= size) {
            result = -1;
            break;
        }
        uint64_t value = 0;
        for (size_t i = 1; i <= length; ++i)
            value = (value << 8) | bytes[pos + i];
        pos += length + 1;
        if (number >= static_cast<unsigned>(kItemCount)) {
            CLogger::Instance()->Log("CQtPreHandler::TranslateZipPacket", __LINE__, E_ERROR, 0,
                                     "行情报文字段序号[%d]不存在!", static_cast<int>(number));
            continue;
        }
        const ItemDef& item = kItems[number];
        if (item.name == nullptr)
            continue;
        Slot& slot = slots[number];
        const char* end = FormatValue(item.form, value, slot.text, slot.text + sizeof slot.text);
        slot.length = static_cast<unsigned char>(end - slot.text);
        slot.set = true;
    }
    // In key order, each name once: the packet merges them in one pass
    // (and drops the packed field in the same pass when asked).
    const NameOrder& order = ItemsByName();
    CPairPacket::FieldView fields[kItemCount];
    size_t count = 0;
    for (int k = 0; k < order.count; ++k) {
        const Slot& slot = slots[order.items[k]];
        if (slot.set)
            fields[count++] = {order.names[order.items[k]], std::string_view(slot.text, slot.length)};
    }
    if ((count > 0 || dropZip) &&
        !packet.MergeSortedFields(fields, count, dropZip ? std::string_view(kZipField) : std::string_view()) &&
        dropZip)
        packet.RemoveField(kZipField);
    return result;
}

int CQtPreHandler::TranslateZipPacket(CBroadcastPacket& packet)
{
    return Expand(packet, false);
}

int CQtPreHandler::PreHandle(CBroadcastPacket& packet)
{
    std::string_view zipped;
    if (!packet.FindField(kZipField, zipped))
        return 0;
    Expand(packet, true);
    return 0;
}
