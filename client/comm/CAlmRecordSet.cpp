#include "client/comm/CAlmRecordSet.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/StrUtil.h"
#include "framework/util/TextUtil.h"

int CAlmRecordSet::Parse(const std::string& text)
{
    const std::vector<std::string> parts = ::Split(AlmSep::kLevel0, text);
    if (parts.size() != 2)
        return 0;
    m_names = ::Split(AlmSep::kLevel1, parts[0]);
    const std::vector<std::string> records = ::Split(AlmSep::kLevel1, parts[1]);
    for (const std::string& record : records) {
        const std::vector<std::string> values = ::Split(AlmSep::kLevel2, record);
        RowMap row;
        for (size_t i = 0; i < m_names.size(); ++i)
            row.emplace(m_names[i], i < values.size() ? values[i] : std::string());
        m_rows.push_back(std::move(row));
    }
    if (!records.empty())
        m_text = text;
    return 0;
}

std::string CAlmRecordSet::ToString()
{
    Serialise(m_text);
    return m_text;
}

void CAlmRecordSet::Serialise(std::string& out) const
{
    out.clear();
    if (m_rows.empty())
        return;
    for (const std::string& name : m_names)
        out += name + AlmSep::kLevel1;
    out += AlmSep::kLevel0;
    for (const RowMap& row : m_rows) {
        for (const std::string& name : m_names) {
            auto it = row.find(name);
            if (it != row.end())
                out += it->second;
            out += AlmSep::kLevel2;
        }
        out += AlmSep::kLevel1;
    }
    out += AlmSep::kLevel0;
}

std::string CAlmRecordSet::GetString(size_t row, const std::string& field) const
{
    if (row >= m_rows.size())
        return std::string();
    const RowMap& r = m_rows[row];
    auto it = r.find(field);
    return it == r.end() ? std::string() : it->second;
}

// An empty value reads as 0 at once.
int32_t CAlmRecordSet::GetInt(size_t row, const std::string& field) const
{
    return StrUtil::ReadNumber<int32_t>(GetString(row, field));
}

uint32_t CAlmRecordSet::GetUInt(size_t row, const std::string& field) const
{
    return StrUtil::ReadNumber<uint32_t>(GetString(row, field));
}

double CAlmRecordSet::GetDouble(size_t row, const std::string& field) const
{
    return StrUtil::ReadNumber<double>(GetString(row, field));
}

void CAlmRecordSet::SetValue(size_t row, const std::string& field, const std::string& value)
{
    if (row >= m_rows.size())
        return;
    auto it = m_rows[row].find(field);
    if (it != m_rows[row].end())
        it->second = value;
}

void CAlmRecordSet::Clear()
{
    m_names.clear();
    m_rows.clear();
    m_text.clear();
}
