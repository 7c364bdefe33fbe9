#include "framework/packet/CQtPreHandler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <string>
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

// Position of each item's field name in byte order of the names, so that the
// produced fields can be put in key order without comparing texts.
const std::array<int, CQtPreHandler::kItemCount>& NameRanks()
{
    static const std::array<int, CQtPreHandler::kItemCount> ranks = [] {
        std::array<int, CQtPreHandler::kItemCount> order{};
        for (int i = 0; i < CQtPreHandler::kItemCount; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [](int a, int b) {
            const char* na = kItems[a].name ? kItems[a].name : "";
            const char* nb = kItems[b].name ? kItems[b].name : "";
            return std::strcmp(na, nb) < 0;
        });
        std::array<int, CQtPreHandler::kItemCount> rank{};
        for (int i = 0; i < CQtPreHandler::kItemCount; ++i)
            rank[order[i]] = i;
        return rank;
    }();
    return ranks;
}

// Two-digit part of a time, "%02lld".
char* PutTwoDigits(char* out, char* end, long long v)
{
    if (v >= 0 && v < 10)
        *out++ = '0';
    return std::to_chars(out, end, v).ptr;
}

// The text form of a value. Values run up to 48 bits, so counts and times
// are computed in 64 bits.
std::string FormatValue(Form form, uint64_t raw)
{
    char buf[64];
    char* const end = buf + sizeof buf;
    char* p = buf;
    const double v = static_cast<double>(raw);
    switch (form) {
    case Form::Price:
        // Same digits as "%.2f": the scaled value rounded to two decimals.
        p = std::to_chars(buf, end, v / kValueScale, std::chars_format::fixed, 2).ptr;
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
    return std::string(buf, p);
}

} // namespace

int CQtPreHandler::TranslateZipPacket(CBroadcastPacket& packet)
{
    std::string_view zipped;
    if (!packet.FindField(kZipField, zipped))
        zipped = std::string_view();
    const std::string data = Base64Decode(RemoveCRLF(std::string(zipped)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const size_t size = data.size();
    // (item number, text) in the order the items come.
    std::vector<std::pair<int, std::string>> produced;
    produced.reserve(kItemCount);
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
        produced.emplace_back(static_cast<int>(number), FormatValue(item.form, value));
    }
    const auto& rank = NameRanks();
    std::stable_sort(produced.begin(), produced.end(),
                     [&rank](const auto& a, const auto& b) { return rank[a.first] < rank[b.first]; });
    CPairPacket::FieldList fields;
    fields.reserve(produced.size());
    for (auto& [number, text] : produced)
        fields.emplace_back(kItems[number].name, std::move(text));
    packet.SetFields(std::move(fields));
    return result;
}

int CQtPreHandler::PreHandle(CBroadcastPacket& packet)
{
    std::string_view zipped;
    if (!packet.FindField(kZipField, zipped))
        return 0;
    TranslateZipPacket(packet);
    packet.RemoveField(kZipField);
    return 0;
}
