#include "framework/packet/CPairPacket.h"

#include <cstring>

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

} // namespace

std::string CPairPacket::ToString(const std::string& pairSep, const std::string& kvSep)
{
    return JoinFields(pairSep, kvSep);
}

int CPairPacket::SetField(const std::string& key, const std::string& value)
{
    std::string_view k = TrimView(key);
    if (!IsWritableKey(k) || !IsWritableValue(value))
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

bool CPairPacket::FindField(std::string_view key, std::string_view& value) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return false;
    value = it->second;
    return true;
}

int CPairPacket::TakeField(const std::string& key, std::string& value)
{
    auto it = m_fields.find(key);
    if (it == m_fields.end()) {
        value.clear();
        return -1;
    }
    value = std::move(it->second);
    m_fields.erase(it);
    return 0;
}

int CPairPacket::RemoveField(const std::string& key)
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return -1;
    m_fields.erase(it);
    return 0;
}

void CPairPacket::StoreField(std::string_view key, std::string_view value)
{
    // Wire texts come in key order, so most keys go to the end of the map:
    // try that first and skip the tree search.
    if (m_fields.empty() || m_fields.rbegin()->first < key) {
        m_fields.emplace_hint(m_fields.end(), std::piecewise_construct,
                              std::forward_as_tuple(key), std::forward_as_tuple(value));
        return;
    }
    auto it = m_fields.lower_bound(key);
    if (it != m_fields.end() && it->first == key)
        it->second.assign(value);
    else
        m_fields.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(value));
}

int CPairPacket::Parse(std::string_view text, std::string_view pairSep, char kvSep)
{
    if (text.empty() || pairSep.empty())
        return -1;
    // With other separators than the wire's, a piece could carry "#" or "="
    // where the pair text cannot hold it; such pieces are skipped so that
    // every stored field can be written back safely.
    const bool wireSeps = pairSep == "#" && kvSep == '=';
    const char* const base = text.data();
    const size_t n = text.size();
    int stored = 0;
    size_t pos = 0;
    while (pos < n) {
        size_t end;
        if (pairSep.size() == 1) {
            const void* hit = std::memchr(base + pos, pairSep[0], n - pos);
            end = hit ? static_cast<const char*>(hit) - base : n;
        } else {
            end = text.find(pairSep, pos);
            if (end == std::string_view::npos)
                end = n;
        }
        const char* piece = base + pos;
        const size_t len = end - pos;
        const void* eq = std::memchr(piece, kvSep, len);
        if (eq != nullptr) {
            const size_t keyLen = static_cast<const char*>(eq) - piece;
            std::string_view key(piece, keyLen);
            std::string_view value(piece + keyLen + 1, len - keyLen - 1);
            if (!key.empty() && (IsPairBlank(key.front()) || IsPairBlank(key.back())))
                key = TrimView(key);
            if (wireSeps || (IsWritableKey(key) && IsWritableValue(value))) {
                StoreField(key, value);
                ++stored;
            }
        }
        pos = end + pairSep.size();
    }
    return stored > 0 ? 0 : -1;
}

void CPairPacket::AppendFields(std::string& out, std::string_view pairSep,
                               std::string_view kvSep) const
{
    size_t total = out.size();
    for (const auto& [key, value] : m_fields)
        total += key.size() + value.size() + pairSep.size() + kvSep.size();
    out.reserve(total);
    for (const auto& [key, value] : m_fields) {
        out.append(key);
        out.append(kvSep);
        out.append(value);
        out.append(pairSep);
    }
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
