#include "client/comm/CPairPacket.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrUtil.h"
#include "framework/util/TextUtil.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <string_view>

void CPairPacket::SetInt(const std::string& key, int value)
{
    m_fields[key] = std::to_string(value);
}

void CPairPacket::SetLong(const std::string& key, long value)
{
    m_fields[key] = std::to_string(value);
}

void CPairPacket::SetDouble(const std::string& key, double value)
{
    // Always a decimal point: printf follows the C library's number locale,
    // which Qt sets from the user's regional settings ("451,50000000").
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(8) << value;
    m_fields[key] = text.str();
}

void CPairPacket::SetList(const std::string& key, const CAlmList& list)
{
    m_fields[key] = list.ToString();
}

int CPairPacket::GetString(const std::string& key, std::string& value) const
{
    auto it = m_fields.find(::Trim(key));
    if (it == m_fields.end()) {
        value.clear();
        return -1;
    }
    value = it->second;
    return 0;
}

std::string CPairPacket::Value(const std::string& key) const
{
    return m_fields.GetValue(key);
}

int CPairPacket::GetInt(const std::string& key, int& value) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return -1;
    value = StrUtil::ReadNumber<int>(it->second);
    return 0;
}

int CPairPacket::GetDouble(const std::string& key, double& value) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return -1;
    value = StrUtil::ReadNumber<double>(it->second);
    return 0;
}

int CPairPacket::GetIntByName(const char* key, int& value) const
{
    return key ? GetInt(key, value) : -1;
}

int CPairPacket::GetList(const std::string& key, CAlmList& list) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return -1;
    return list.Parse(it->second, 0);
}

int CPairPacket::GetListByName(const char* key, CAlmList& list) const
{
    return key ? GetList(key, list) : -1;
}

int CPairPacket::GetRecordSet(const std::string& key, CAlmRecordSet& set) const
{
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        return -1;
    return set.Parse(it->second);
}

std::string CPairPacket::ToText(const std::string& pairSep, const std::string& kvSep) const
{
    std::string text = "#";
    for (const auto& [key, value] : m_fields)
        text += key + kvSep + value + pairSep;
    return text;
}

int CPairPacket::FromText(const std::string& text, const std::string& pairSep, const std::string& kvSep)
{
    // Pieces are read in place, without splitting the text into copies first:
    // broadcasts arrive by the hundred thousand. A piece without kvSep (the
    // empty ones included) is skipped; a later key replaces an earlier one.
    // Texts we encode ourselves come in key order, so the hint at the end of the
    // map makes each insert constant.
    if (pairSep.empty())
        return -1;
    bool stored = false;
    size_t begin = 0;
    const size_t size = text.size();
    while (begin < size) {
        size_t end = text.find(pairSep, begin);
        if (end == std::string::npos)
            end = size;
        const std::string_view piece(text.data() + begin, end - begin);
        const size_t at = piece.find(kvSep);
        if (at != std::string_view::npos) {
            m_fields.insert_or_assign(m_fields.end(), std::string(piece.substr(0, at)),
                                      std::string(piece.substr(at + kvSep.size())));
            stored = true;
        }
        begin = end + pairSep.size();
    }
    return stored ? 0 : -1;
}
