#include "framework/packet/CPairPacket.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "framework/log/CLogger.h"
#include "framework/packet/CAlmTable.h"
#include "framework/packet/PairTextUtil.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes kept after the last field in the store, so that eight bytes can be
// read at any key's start.
constexpr size_t kPad = 8;
// Offsets in the store are 32-bit.
constexpr size_t kMaxStore = std::numeric_limits<uint32_t>::max();
// Dead bytes the store may hold before it is rewritten (and then only once
// they are the larger part of it).
constexpr size_t kCompactFrom = 4096;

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

void LogFull(const char* where, size_t bytes)
{
    CLogger::Instance()->Log(where, __LINE__, E_ERROR, 0, "报文过长(%zu字节),无法保存", bytes);
}

// Keys compare in byte order (unsigned), as std::string does. Most keys
// differ within their first eight bytes: those bytes, read at once as a
// big-endian number with the bytes past the key zeroed, order two keys
// without a call to memcmp.
constexpr uint64_t kHeadMask[9] = {
    0,
    0xFF00000000000000ull,
    0xFFFF000000000000ull,
    0xFFFFFF0000000000ull,
    0xFFFFFFFF00000000ull,
    0xFFFFFFFFFF000000ull,
    0xFFFFFFFFFFFF0000ull,
    0xFFFFFFFFFFFFFF00ull,
    0xFFFFFFFFFFFFFFFFull,
};

// `p` must be readable for eight bytes.
inline uint64_t HeadAt(const char* p, size_t len)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w & kHeadMask[len < 8 ? len : 8];
}

// The same for a key outside the store.
inline uint64_t HeadOf(std::string_view key)
{
    char buf[8] = {};
    std::memcpy(buf, key.data(), key.size() < 8 ? key.size() : 8);
    return HeadAt(buf, key.size());
}

// <0, 0, >0 as a is below, equal to or above b; ha and hb are their heads.
inline int CompareKeys(uint64_t ha, const char* a, size_t la, uint64_t hb, const char* b, size_t lb)
{
    if (ha != hb)
        return ha < hb ? -1 : 1;
    if (la > 8 && lb > 8) {
        const int c = std::memcmp(a + 8, b + 8, std::min(la, lb) - 8);
        if (c != 0)
            return c;
    }
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

// Positions of the bytes equal to `a` and to `b` among the 64 at `src` (bit
// i for src[i]); the 64 bytes are copied to `dst` on the way.
struct ByteMasks
{
    uint64_t a;
    uint64_t b;
};

inline ByteMasks CopyMasks64(const char* src, char* dst, char a, char b)
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    uint64_t ma = 0;
    uint64_t mb = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * i), x);
        ma |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, va))))
              << (16 * i);
        mb |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, vb))))
              << (16 * i);
    }
    return {ma, mb};
#else
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    // High bit of each byte that is zero, gathered into eight bits.
    const auto zeros = [](uint64_t w) {
        const uint64_t zero = ~(((w & kLow7) + kLow7) | w) & ~kLow7;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= ((zero >> (8 * i + 7)) & 1u) << i;
        return bits;
    };
    std::memcpy(dst, src, 64);
    uint64_t ma = 0;
    uint64_t mb = 0;
    for (int i = 0; i < 8; ++i) {
        uint64_t w;
        std::memcpy(&w, src + 8 * i, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        w = __builtin_bswap64(w);
#endif
        ma |= zeros(w ^ (kOnes * static_cast<unsigned char>(a))) << (8 * i);
        mb |= zeros(w ^ (kOnes * static_cast<unsigned char>(b))) << (8 * i);
    }
    return {ma, mb};
#endif
}

inline unsigned LowestBit(uint64_t m)
{
    return static_cast<unsigned>(__builtin_ctzll(m));
}

// Bits above position `pos`.
inline uint64_t Above(unsigned pos)
{
    return ~0ull << pos << 1;
}

// Copies the pair text [src, src + n) to dst and walks its items on the way:
// emit(key, keyEnd, valueEnd) (offsets in the text) for every item that
// holds `kv`; the value starts after keyEnd, and the last item may end at n
// without `ps`. The separators are found 64 bytes at a time, not with a
// call per item, and the text is read once: a second pass over a large
// text would fetch it again from far caches.
template <class Emit>
void CopyItems(const char* src, size_t n, char* dst, char ps, char kv, Emit&& emit)
{
    size_t itemStart = 0;
    size_t keyEnd = 0;
    bool inValue = false;
    // The last block holds an ending separator after the text.
    for (size_t block = 0; block <= n; block += 64) {
        ByteMasks m;
        if (block + 64 <= n) {
            m = CopyMasks64(src + block, dst + block, ps, kv);
        } else {
            const size_t left = n - block; // below 64
            char in[64] = {};
            char out[64];
            std::memcpy(in, src + block, left);
            in[left] = ps;
            m = CopyMasks64(in, out, ps, kv);
            std::memcpy(dst + block, out, left);
            const uint64_t valid = Above(static_cast<unsigned>(left)) ^ ~0ull; // bits 0..left
            m.a &= valid;
            m.b &= valid;
        }
        uint64_t seps = m.a;
        uint64_t any = m.a | m.b;
        for (;;) {
            if (!inValue) {
                if (any == 0)
                    break;
                const unsigned pos = LowestBit(any);
                const bool isSep = (seps >> pos) & 1u;
                any &= any - 1;
                seps &= Above(pos);
                if (isSep) {
                    // An item without kv: skipped.
                    itemStart = block + pos + 1;
                    continue;
                }
                keyEnd = block + pos;
                inValue = true;
            }
            if (seps == 0)
                break;
            const unsigned pos = LowestBit(seps);
            emit(itemStart, keyEnd, block + pos);
            itemStart = block + pos + 1;
            inValue = false;
            seps &= seps - 1;
            any &= Above(pos);
        }
    }
}

} // namespace

std::string CPairPacket::ToString(const std::string& pairSep, const std::string& kvSep)
{
    return JoinFields(pairSep, kvSep);
}

int CPairPacket::SetField(std::string_view key, std::string_view value)
{
    key = TrimView(key);
    if (Refused(key, value))
        return -1;
    return StoreField(key, value) ? 0 : -1;
}

int CPairPacket::SetField(const std::string& key, const std::string& value)
{
    return SetField(std::string_view(key), std::string_view(value));
}

int CPairPacket::SetField(const char* key, const std::string& value)
{
    if (key == nullptr)
        return -1;
    return SetField(std::string_view(key), std::string_view(value));
}

int CPairPacket::SetField(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
        return -1;
    return SetField(std::string_view(key), std::string_view(value));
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

size_t CPairPacket::Used() const
{
    return m_store.size() < kPad ? 0 : m_store.size() - kPad;
}

bool CPairPacket::InStore(std::string_view text) const
{
    const char* begin = m_store.data();
    return !text.empty() && std::less_equal<const char*>()(begin, text.data()) &&
           std::less<const char*>()(text.data(), begin + m_store.size());
}

size_t CPairPacket::LowerBound(std::string_view key) const
{
    const uint64_t head = HeadOf(key);
    const char* base = m_store.data();
    size_t lo = 0;
    size_t hi = m_slots.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const Slot& s = m_slots[mid];
        if (CompareKeys(HeadAt(base + s.key, s.keyLen), base + s.key, s.keyLen, head, key.data(),
                        key.size()) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool CPairPacket::FindField(std::string_view key, std::string_view& value) const
{
    const size_t i = LowerBound(key);
    if (i == m_slots.size() || KeyOf(m_slots[i]) != key)
        return false;
    const Slot& s = m_slots[i];
    value = std::string_view(m_store.data() + s.value, s.valueLen);
    return true;
}

int CPairPacket::TakeField(const std::string& key, std::string& value)
{
    const size_t i = LowerBound(key);
    if (i == m_slots.size() || KeyOf(m_slots[i]) != key) {
        value.clear();
        return -1;
    }
    const Slot& s = m_slots[i];
    value.assign(m_store.data() + s.value, s.valueLen);
    Forget(s);
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(i));
    ForgetStoreIfEmpty();
    ++m_changes;
    return 0;
}

int CPairPacket::RemoveField(const std::string& key)
{
    const size_t i = LowerBound(key);
    if (i == m_slots.size() || KeyOf(m_slots[i]) != key)
        return -1;
    Forget(m_slots[i]);
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(i));
    ForgetStoreIfEmpty();
    ++m_changes;
    return 0;
}

void CPairPacket::ForgetStoreIfEmpty()
{
    if (!m_slots.empty())
        return;
    m_store.clear();
    m_dead = 0;
}

void CPairPacket::ClearFields()
{
    m_slots.clear();
    m_store.clear();
    m_dead = 0;
    ++m_changes;
}

CPairPacket::FieldMap CPairPacket::GetFieldMap() const
{
    FieldMap map;
    for (const auto& [key, value] : Fields())
        map.emplace_hint(map.end(), key, value);
    return map;
}

bool CPairPacket::Append(std::string_view a, std::string_view b, uint32_t& at)
{
    const size_t used = Used();
    const size_t need = used + a.size() + b.size() + kPad;
    if (need > kMaxStore)
        return false;
    m_store.resize(need);
    char* p = m_store.data() + used;
    if (!a.empty())
        std::memcpy(p, a.data(), a.size());
    if (!b.empty())
        std::memcpy(p + a.size(), b.data(), b.size());
    std::memset(p + a.size() + b.size(), 0, kPad);
    at = static_cast<uint32_t>(used);
    return true;
}

bool CPairPacket::StoreField(std::string_view key, std::string_view value)
{
    if (InStore(key) || InStore(value)) {
        // A view of this packet's own field: appending may move the store
        // under it.
        const std::string k(key);
        const std::string v(value);
        return StoreField(k, v);
    }
    const size_t i = m_slots.empty() || KeyOf(m_slots.back()) < key ? m_slots.size()
                                                                     : LowerBound(key);
    if (i < m_slots.size() && KeyOf(m_slots[i]) == key) {
        Slot& s = m_slots[i];
        if (value.size() <= s.valueLen) {
            // Fits where the old value was.
            if (!value.empty())
                std::memcpy(m_store.data() + s.value, value.data(), value.size());
            m_dead += s.valueLen - value.size();
        } else {
            uint32_t at = 0;
            if (!Append(std::string_view(), value, at)) {
                LogFull("CPairPacket::SetField", Used() + value.size());
                return false;
            }
            m_dead += s.valueLen;
            s.value = at;
        }
        s.valueLen = static_cast<uint32_t>(value.size());
        ++m_changes;
        CompactIfWasteful();
        return true;
    }
    uint32_t at = 0;
    if (!Append(key, value, at)) {
        LogFull("CPairPacket::SetField", Used() + key.size() + value.size());
        return false;
    }
    const Slot slot{at, static_cast<uint32_t>(key.size()), static_cast<uint32_t>(at + key.size()),
                    static_cast<uint32_t>(value.size())};
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(i), slot);
    ++m_changes;
    return true;
}

bool CPairPacket::MergeSortedFields(const FieldView* fields, size_t count, std::string_view drop)
{
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i)
        bytes += fields[i].first.size() + fields[i].second.size();
    const size_t used = Used();
    if (used + bytes + kPad > kMaxStore) {
        LogFull("CPairPacket::MergeSortedFields", used + bytes);
        return false;
    }
    m_store.resize(used + bytes + kPad);
    char* p = m_store.data() + used;
    // The merged list is built beside the stored one, then copied over it:
    // the stored list keeps its room and this one is kept per thread.
    thread_local std::vector<Slot> merged;
    merged.clear();
    merged.reserve(m_slots.size() + count);
    const auto keep = [this, drop](const Slot& s) {
        if (!drop.empty() && KeyOf(s) == drop)
            Forget(s);
        else
            merged.push_back(s);
    };
    size_t old = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string_view key = fields[i].first;
        const std::string_view value = fields[i].second;
        const uint32_t at = static_cast<uint32_t>(p - m_store.data());
        if (!key.empty())
            std::memcpy(p, key.data(), key.size());
        if (!value.empty())
            std::memcpy(p + key.size(), value.data(), value.size());
        p += key.size() + value.size();
        for (; old < m_slots.size() && KeyOf(m_slots[old]) < key; ++old)
            keep(m_slots[old]);
        if (old < m_slots.size() && KeyOf(m_slots[old]) == key)
            Forget(m_slots[old++]);
        merged.push_back(Slot{at, static_cast<uint32_t>(key.size()), static_cast<uint32_t>(at + key.size()),
                              static_cast<uint32_t>(value.size())});
    }
    for (; old < m_slots.size(); ++old)
        keep(m_slots[old]);
    std::memset(p, 0, kPad);
    m_slots.assign(merged.begin(), merged.end());
    ForgetStoreIfEmpty();
    ++m_changes;
    CompactIfWasteful();
    return true;
}

void CPairPacket::CompactIfWasteful()
{
    if (m_dead < kCompactFrom || m_dead * 2 < Used())
        return;
    // At most this much is live: separators and trimmed blanks of parsed
    // texts are not counted as dead.
    decltype(m_store) store(Used() - m_dead + kPad);
    char* p = store.data();
    for (Slot& s : m_slots) {
        const uint32_t at = static_cast<uint32_t>(p - store.data());
        std::memcpy(p, m_store.data() + s.key, s.keyLen);
        std::memcpy(p + s.keyLen, m_store.data() + s.value, s.valueLen);
        p += s.keyLen + s.valueLen;
        s.key = at;
        s.value = at + s.keyLen;
    }
    std::memset(p, 0, kPad);
    store.resize(static_cast<size_t>(p - store.data()) + kPad);
    m_store.swap(store);
    m_dead = 0;
}

void CPairPacket::MergeAppended(size_t from)
{
    const char* const base = m_store.data();
    const auto head = [base](const Slot& s) { return HeadAt(base + s.key, s.keyLen); };
    const auto less = [base, &head](const Slot& a, const Slot& b) {
        return CompareKeys(head(a), base + a.key, a.keyLen, head(b), base + b.key, b.keyLen) < 0;
    };
    const auto begin = m_slots.begin();
    const auto mid = begin + static_cast<std::ptrdiff_t>(from);
    const auto end = m_slots.end();
    bool appendedOrdered = true;
    for (auto it = mid + (mid == end ? 0 : 1); it < end; ++it) {
        if (!less(*(it - 1), *it)) {
            appendedOrdered = false;
            break;
        }
    }
    const bool followsOld = from == 0 || mid == end || less(*(mid - 1), *mid);
    // Fast path: the appended keys rise strictly and follow the old ones, as
    // in every text the library writes.
    if (appendedOrdered && followsOld)
        return;
    if (!appendedOrdered) {
        const size_t count = static_cast<size_t>(end - mid);
        constexpr size_t kInsertionSortLimit = 32;
        if (count > kInsertionSortLimit) {
            // Sort (head, position) pairs, most of them ordered by the head
            // alone; equal keys keep their order by position.
            std::vector<std::pair<uint64_t, uint32_t>> order(count);
            for (size_t i = 0; i < count; ++i)
                order[i] = {head(mid[static_cast<std::ptrdiff_t>(i)]), static_cast<uint32_t>(i)};
            std::sort(order.begin(), order.end(), [mid, base](const auto& x, const auto& y) {
                if (x.first != y.first)
                    return x.first < y.first;
                const Slot& a = mid[static_cast<std::ptrdiff_t>(x.second)];
                const Slot& b = mid[static_cast<std::ptrdiff_t>(y.second)];
                const int c = CompareKeys(x.first, base + a.key, a.keyLen, y.first, base + b.key, b.keyLen);
                return c != 0 ? c < 0 : x.second < y.second;
            });
            std::vector<Slot> sorted;
            sorted.reserve(count);
            for (const auto& entry : order)
                sorted.push_back(mid[static_cast<std::ptrdiff_t>(entry.second)]);
            std::copy(sorted.begin(), sorted.end(), mid);
        } else {
            // Insertion sort: stable, and no buffer for the short lists of
            // most packets.
            for (auto it = mid + 1; it < end; ++it) {
                if (!less(*it, *(it - 1)))
                    continue;
                const Slot moving = *it;
                auto hole = it;
                for (; hole > mid && less(moving, *(hole - 1)); --hole)
                    *hole = *(hole - 1);
                *hole = moving;
            }
        }
    }
    // Both steps are stable: of equal keys the older field comes first, so
    // keeping the last of each run keeps the newest value.
    if (from > 0)
        std::inplace_merge(begin, mid, end, less);
    size_t out = 0;
    const size_t n = m_slots.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && KeyOf(m_slots[i + 1]) == KeyOf(m_slots[i])) {
            Forget(m_slots[i]);
            continue;
        }
        m_slots[out++] = m_slots[i];
    }
    m_slots.resize(out);
}

int CPairPacket::Parse(std::string_view text, std::string_view pairSep, char kvSep)
{
    bool inKeyOrder = false;
    return ParseText(text, pairSep, kvSep, inKeyOrder);
}

int CPairPacket::Parse(std::string_view text, bool& inKeyOrder)
{
    return ParseText(text, "#", '=', inKeyOrder);
}

int CPairPacket::ParseText(std::string_view text, std::string_view pairSep, char kvSep, bool& inKeyOrder)
{
    inKeyOrder = false;
    if (text.empty() || pairSep.empty())
        return -1;
    if (InStore(text) || InStore(pairSep)) {
        // Parsing a view of this packet's own field: the store may move.
        const std::string copy(text);
        const std::string sep(pairSep);
        return ParseText(copy, sep, kvSep, inKeyOrder);
    }
    const char* const src = text.data();
    const size_t n = text.size();
    const size_t base = Used();
    if (base + n + kPad > kMaxStore) {
        LogFull("CPairPacket::Parse", n);
        return -1;
    }
    // With other separators than the wire's, a piece could carry "#" or "="
    // where the pair text cannot hold it; such pieces are skipped so that
    // every stored field can be written back safely.
    const bool checked = !(pairSep == "#" && kvSep == '=');
    const size_t first = m_slots.size();
    // Room for every field at once, guessed from typical field sizes; the
    // list grows (rarely) when the fields are shorter.
    constexpr size_t kTypicalFieldBytes = 16;
    m_slots.resize(first + n / kTypicalFieldBytes + 8);
    // The text is kept whole (padding after it) and the fields point into it.
    m_store.resize(base + n + kPad);
    char* const store = m_store.data();
    std::memset(store + base + n, 0, kPad);

    Slot* out = m_slots.data() + first;
    Slot* limit = m_slots.data() + m_slots.size();
    // Whether the fields so far rise strictly by key, older ones included.
    // Keys are compared where they lie in the text: its bytes may not all
    // be copied yet.
    bool ordered = true;
    const char* lastKey = nullptr;
    size_t lastLen = 0;
    uint64_t lastHead = 0;
    if (first > 0) {
        lastKey = store + out[-1].key;
        lastLen = out[-1].keyLen;
        lastHead = HeadAt(lastKey, lastLen);
    }
    const char* const srcEnd = src + n;
    const auto emit = [&](const char* k, size_t kLen, const char* v, size_t vLen) {
        if (kLen > 0 && (IsPairBlank(k[0]) || IsPairBlank(k[kLen - 1]))) {
            const std::string_view trimmed = TrimView(std::string_view(k, kLen));
            k = trimmed.data();
            kLen = trimmed.size();
        }
        if (checked && !(IsWritableKey(std::string_view(k, kLen)) &&
                         IsWritableValue(std::string_view(v, vLen))))
            return;
        const uint64_t h = srcEnd - k >= 8 ? HeadAt(k, kLen) : HeadOf(std::string_view(k, kLen));
        if (ordered && lastKey != nullptr)
            ordered = CompareKeys(lastHead, lastKey, lastLen, h, k, kLen) < 0;
        lastKey = k;
        lastLen = kLen;
        lastHead = h;
        if (out == limit) {
            const size_t written = static_cast<size_t>(out - m_slots.data());
            m_slots.resize(written * 2);
            out = m_slots.data() + written;
            limit = m_slots.data() + m_slots.size();
        }
        *out++ = Slot{static_cast<uint32_t>(base + static_cast<size_t>(k - src)),
                      static_cast<uint32_t>(kLen),
                      static_cast<uint32_t>(base + static_cast<size_t>(v - src)),
                      static_cast<uint32_t>(vLen)};
    };

    if (pairSep.size() == 1) {
        CopyItems(src, n, store + base, pairSep[0], kvSep, [&](size_t item, size_t keyEnd, size_t valueEnd) {
            emit(src + item, keyEnd - item, src + keyEnd + 1, valueEnd - keyEnd - 1);
        });
    } else {
        std::memcpy(store + base, src, n);
        size_t pos = 0;
        while (pos < n) {
            size_t end = text.find(pairSep, pos);
            if (end == std::string_view::npos)
                end = n;
            const std::string_view piece = text.substr(pos, end - pos);
            const size_t eq = piece.find(kvSep);
            if (eq != std::string_view::npos)
                emit(piece.data(), eq, piece.data() + eq + 1, piece.size() - eq - 1);
            pos = end + pairSep.size();
        }
    }
    m_slots.resize(static_cast<size_t>(out - m_slots.data()));
    if (m_slots.size() == first) {
        // Nothing stored: the text is not kept.
        m_store.resize(base == 0 ? 0 : base + kPad);
        return -1;
    }
    inKeyOrder = ordered;
    if (!ordered)
        MergeAppended(first);
    ++m_changes;
    CompactIfWasteful();
    return 0;
}

size_t CPairPacket::TextLength(std::string_view pairSep, std::string_view kvSep) const
{
    size_t total = 0;
    for (const Slot& s : m_slots)
        total += s.keyLen + s.valueLen;
    return total + m_slots.size() * (pairSep.size() + kvSep.size());
}

void CPairPacket::AppendFields(std::string& out, std::string_view pairSep,
                               std::string_view kvSep) const
{
    const size_t total = TextLength(pairSep, kvSep);
    const size_t start = out.size();
    out.resize(start + total);
    char* p = out.data() + start;
    const char* const store = m_store.data();
    const auto put = [&p](const char* s, size_t n) {
        std::memcpy(p, s, n);
        p += n;
    };
    for (const Slot& s : m_slots) {
        put(store + s.key, s.keyLen);
        put(kvSep.data(), kvSep.size());
        put(store + s.value, s.valueLen);
        put(pairSep.data(), pairSep.size());
    }
}

int CPairPacket::SetFields(FieldList&& fields)
{
    int result = 0;
    const size_t first = m_slots.size();
    for (const Field& f : fields) {
        const std::string_view key = TrimView(f.first);
        if (Refused(key, f.second)) {
            result = -1;
            continue;
        }
        uint32_t at = 0;
        if (!Append(key, f.second, at)) {
            LogFull("CPairPacket::SetFields", Used() + key.size() + f.second.size());
            result = -1;
            continue;
        }
        m_slots.push_back(Slot{at, static_cast<uint32_t>(key.size()),
                               static_cast<uint32_t>(at + key.size()),
                               static_cast<uint32_t>(f.second.size())});
    }
    MergeAppended(first);
    ++m_changes;
    CompactIfWasteful();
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
