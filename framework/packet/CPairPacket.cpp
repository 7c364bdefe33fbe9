#include "framework/packet/CPairPacket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <tuple>

#include "framework/log/CLogger.h"
#include "framework/packet/CAlmTable.h"
#include "framework/packet/PairTextUtil.h"

namespace {

bool IsWritableKey(std::string_view key)
{
    return key.find_first_of("=#") == std::string_view::npos;
}

bool IsWritableValue(std::string_view value)
{
    return value.find('#') == std::string_view::npos;
}

// A key holding "=" or "#", or a value holding "#", would change the fields
// the peer reads; such a field is logged (by key only: the value may be a
// password) and refused.
bool Refused(std::string_view key, std::string_view value)
{
    if (IsWritableKey(key) && IsWritableValue(value))
        return false;
    CLogger::Instance()->Log("CPairPacket::SetField", __LINE__, E_ERROR, 0,
                             "字段[%.*s]的名称或值含有分隔符,拒绝写入",
                             static_cast<int>(key.size()), key.data());
    return true;
}

} // namespace

std::string CPairPacket::ToString(const std::string& pairSep, const std::string& kvSep)
{
    return JoinFields(pairSep, kvSep);
}

int CPairPacket::SetField(const std::string& key, const std::string& value)
{
    std::string_view k = TrimView(key);
    if (Refused(k, value))
        return -1;
    StoreField(k, value);
    return 0;
}

int CPairPacket::SetField(const char* key, const std::string& value)
{
    if (key == nullptr)
        return -1;
    return SetField(std::string(key), value);
}

int CPairPacket::SetField(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
        return -1;
    return SetField(std::string(key), std::string(value));
}

int CPairPacket::GetField(const std::string& key, std::string& value) const
{
    std::string_view found;
    if (FindField(TrimView(key), found)) {
        value.assign(found);
        return 0;
    }
    value.clear();
    return -1;
}

int CPairPacket::GetField(const char* key, std::string& value) const
{
    if (key == nullptr) {
        value.clear();
        return -1;
    }
    return GetField(std::string(key), value);
}

std::string CPairPacket::GetValue(const std::string& key) const
{
    std::string value;
    GetField(key, value);
    return value;
}

CPairPacket::FieldList::iterator CPairPacket::LowerBound(std::string_view key)
{
    return std::lower_bound(m_fields.begin(), m_fields.end(), key,
                            [](const Field& f, std::string_view k) { return f.first < k; });
}

CPairPacket::FieldList::const_iterator CPairPacket::LowerBound(std::string_view key) const
{
    return std::lower_bound(m_fields.begin(), m_fields.end(), key,
                            [](const Field& f, std::string_view k) { return f.first < k; });
}

bool CPairPacket::FindField(std::string_view key, std::string_view& value) const
{
    auto it = LowerBound(key);
    if (it == m_fields.end() || it->first != key)
        return false;
    value = it->second;
    return true;
}

int CPairPacket::TakeField(const std::string& key, std::string& value)
{
    auto it = LowerBound(key);
    if (it == m_fields.end() || it->first != key) {
        value.clear();
        return -1;
    }
    value = std::move(it->second);
    m_fields.erase(it);
    ++m_changes;
    return 0;
}

int CPairPacket::RemoveField(const std::string& key)
{
    auto it = LowerBound(key);
    if (it == m_fields.end() || it->first != key)
        return -1;
    m_fields.erase(it);
    ++m_changes;
    return 0;
}

void CPairPacket::StoreField(std::string_view key, std::string_view value)
{
    ++m_changes;
    if (m_fields.empty() || m_fields.back().first < key) {
        m_fields.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(value));
        return;
    }
    auto it = LowerBound(key);
    if (it != m_fields.end() && it->first == key)
        it->second.assign(value);
    else
        m_fields.emplace(it, std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(value));
}

namespace {

// Occurrences of c, eight bytes at a time: a byte loop (or a call per hit)
// would cost as much as the parse of a short item.
size_t CountByte(const char* p, size_t n, char c)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    size_t count = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        w ^= pattern; // bytes equal to c are now zero
        // High bit of each byte set exactly when the byte is zero.
        const uint64_t zero = ~(((w & kLow7) + kLow7) | w) & ~kLow7;
        // One per zero byte, summed into the top byte.
        count += static_cast<size_t>(((zero >> 7) * kOnes) >> 56);
    }
    for (; i < n; ++i)
        count += p[i] == c;
    return count;
}

bool KeyLess(const CPairPacket::Field& a, const CPairPacket::Field& b)
{
    return a.first < b.first;
}

// Stable sort; small ranges (most packets) sort in place without the
// temporary buffer of stable_sort. Large ranges sort positions, not the
// owned strings: the fields are then moved once each into their place.
void StableSortByKey(CPairPacket::FieldList::iterator begin,
                     CPairPacket::FieldList::iterator end)
{
    constexpr std::ptrdiff_t kInsertionSortLimit = 32;
    if (end - begin > kInsertionSortLimit) {
        const size_t count = static_cast<size_t>(end - begin);
        std::vector<uint32_t> order(count);
        for (size_t i = 0; i < count; ++i)
            order[i] = static_cast<uint32_t>(i);
        std::stable_sort(order.begin(), order.end(), [begin](uint32_t a, uint32_t b) {
            return begin[static_cast<std::ptrdiff_t>(a)].first < begin[static_cast<std::ptrdiff_t>(b)].first;
        });
        CPairPacket::FieldList sorted;
        sorted.reserve(count);
        for (uint32_t i : order)
            sorted.push_back(std::move(begin[static_cast<std::ptrdiff_t>(i)]));
        std::move(sorted.begin(), sorted.end(), begin);
        return;
    }
    for (auto it = begin + (begin == end ? 0 : 1); it < end; ++it) {
        if (!KeyLess(*it, *(it - 1)))
            continue;
        CPairPacket::Field moving = std::move(*it);
        auto hole = it;
        for (; hole > begin && KeyLess(moving, *(hole - 1)); --hole)
            *hole = std::move(*(hole - 1));
        *hole = std::move(moving);
    }
}

} // namespace

void CPairPacket::MergeAppended(size_t from)
{
    const auto mid = m_fields.begin() + static_cast<std::ptrdiff_t>(from);
    bool appendedOrdered = true;
    for (auto it = mid + (mid == m_fields.end() ? 0 : 1); it < m_fields.end(); ++it) {
        if (!KeyLess(*(it - 1), *it)) {
            appendedOrdered = false;
            break;
        }
    }
    const bool followsOld = from == 0 || mid == m_fields.end() || KeyLess(*(mid - 1), *mid);
    // Fast path: the appended keys rise strictly and follow the old ones, as
    // in every text the library writes.
    if (appendedOrdered && followsOld)
        return;
    if (!appendedOrdered)
        StableSortByKey(mid, m_fields.end());
    // Both merges are stable: of equal keys the older field comes first, so
    // keeping the last of each run keeps the newest value.
    if (from > 0)
        std::inplace_merge(m_fields.begin(), mid, m_fields.end(), KeyLess);
    size_t out = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (i + 1 < m_fields.size() && m_fields[i + 1].first == m_fields[i].first)
            continue;
        if (out != i)
            m_fields[out] = std::move(m_fields[i]);
        ++out;
    }
    m_fields.resize(out);
}

bool CPairPacket::ParsePiece(std::string_view key, std::string_view value, bool checked)
{
    if (!key.empty() && (IsPairBlank(key.front()) || IsPairBlank(key.back())))
        key = TrimView(key);
    if (checked && !(IsWritableKey(key) && IsWritableValue(value)))
        return false;
    m_fields.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(value));
    return true;
}

int CPairPacket::Parse(std::string_view text, std::string_view pairSep, char kvSep)
{
    if (text.empty() || pairSep.empty())
        return -1;
    // With other separators than the wire's, a piece could carry "#" or "="
    // where the pair text cannot hold it; such pieces are skipped so that
    // every stored field can be written back safely.
    const bool checked = !(pairSep == "#" && kvSep == '=');
    const char* const base = text.data();
    const size_t n = text.size();
    const size_t first = m_fields.size();
    {
        // Room for every piece at once: a large answer would otherwise regrow
        // (and move) its list again and again. Counting the separators costs
        // a small part of the parse.
        constexpr size_t kTypicalFieldBytes = 12;
        constexpr size_t kCountFrom = 4096;
        size_t pieces = 1;
        if (n < kCountFrom) {
            // Short texts (every broadcast): a guess from typical field sizes.
            pieces += n / kTypicalFieldBytes;
        } else if (pairSep.size() == 1) {
            pieces += CountByte(base, n, pairSep[0]);
        } else {
            for (size_t pos = text.find(pairSep); pos != std::string_view::npos;
                 pos = text.find(pairSep, pos + pairSep.size()))
                ++pieces;
        }
        m_fields.reserve(first + pieces);
    }
    int stored = 0;
    if (pairSep.size() == 1) {
        // Keys are short: scan them inline up to "=" (or the end of the
        // piece); values can be long: find their end with memchr.
        const char ps = pairSep[0];
        const char* p = base;
        const char* const e = base + n;
        while (p < e) {
            const char* q = p;
            while (q < e && *q != kvSep && *q != ps)
                ++q;
            if (q == e)
                break;
            if (*q == ps) {
                p = q + 1;
                continue;
            }
            const char* v = q + 1;
            const void* hit = std::memchr(v, ps, static_cast<size_t>(e - v));
            const char* ve = hit ? static_cast<const char*>(hit) : e;
            if (ParsePiece(std::string_view(p, static_cast<size_t>(q - p)),
                           std::string_view(v, static_cast<size_t>(ve - v)), checked))
                ++stored;
            p = ve + 1;
        }
    } else {
        size_t pos = 0;
        while (pos < n) {
            size_t end = text.find(pairSep, pos);
            if (end == std::string_view::npos)
                end = n;
            std::string_view piece = text.substr(pos, end - pos);
            size_t eq = piece.find(kvSep);
            if (eq != std::string_view::npos &&
                ParsePiece(piece.substr(0, eq), piece.substr(eq + 1), checked))
                ++stored;
            pos = end + pairSep.size();
        }
    }
    if (stored > 0) {
        MergeAppended(first);
        ++m_changes;
    }
    return stored > 0 ? 0 : -1;
}

size_t CPairPacket::TextLength(std::string_view pairSep, std::string_view kvSep) const
{
    size_t total = 0;
    for (const auto& [key, value] : m_fields)
        total += key.size() + value.size();
    return total + m_fields.size() * (pairSep.size() + kvSep.size());
}

void CPairPacket::AppendFields(std::string& out, std::string_view pairSep,
                               std::string_view kvSep) const
{
    const size_t total = TextLength(pairSep, kvSep);
    const size_t start = out.size();
    out.resize(start + total);
    char* p = out.data() + start;
    const auto put = [&p](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    for (const auto& [key, value] : m_fields) {
        put(key);
        put(kvSep);
        put(value);
        put(pairSep);
    }
}

int CPairPacket::SetFields(FieldList&& fields)
{
    int result = 0;
    const size_t first = m_fields.size();
    for (Field& f : fields) {
        std::string_view key = TrimView(f.first);
        if (Refused(key, f.second)) {
            result = -1;
            continue;
        }
        if (key.size() != f.first.size())
            f.first = std::string(key);
        m_fields.push_back(std::move(f));
    }
    MergeAppended(first);
    ++m_changes;
    return result;
}

std::string CPairPacket::JoinFields(std::string_view pairSep, std::string_view kvSep) const
{
    std::string out;
    AppendFields(out, pairSep, kvSep);
    return out;
}

int CPairPacket::GetTable(const std::string& key, CAlmTable& table) const
{
    std::string_view value;
    if (!FindField(TrimView(key), value))
        return -1;
    return table.Parse(value);
}

int CPairPacket::GetTable(const char* key, CAlmTable& table) const
{
    if (key == nullptr)
        return -1;
    return GetTable(std::string(key), table);
}
