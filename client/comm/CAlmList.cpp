#include "client/comm/CAlmList.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/StrUtil.h"
#include "framework/util/TextUtil.h"


CAlmList::CAlmList(const std::string& text, int32_t level)
    : m_level(level)
{
    Parse(text, level);
}

int CAlmList::Parse(const std::string& text, int32_t level)
{
    if (::Trim(text).empty())
        return 0;
    const std::vector<std::string> pieces = ::Split(AlmSep::ForLevel(level), text);
    for (const std::string& piece : pieces) {
        if (level < AlmSep::kDeepestLevel && piece.find(AlmSep::ForLevel(level + 1)) != std::string::npos) {
            CAlmList child;
            child.Parse(piece, level + 1);
            m_order.emplace_back(kChild, m_children.size());
            m_children.push_back(std::move(child));
        } else {
            AddValue(piece);
        }
    }
    return 0;
}

std::string CAlmList::ToString() const
{
    std::string out;
    AppendTo(out);
    return out;
}

void CAlmList::AppendTo(std::string& out) const
{
    WriteAt(out, m_level);
}

void CAlmList::WriteAt(std::string& out, int32_t level) const
{
    const char* sep = AlmSep::ForLevel(level);
    for (const auto& [kind, index] : m_order) {
        if (kind == kItem)
            out += m_items[index];
        else
            m_children[index].WriteAt(out, level + 1);
        out += sep;
    }
}

void CAlmList::AddValue(const std::string& text)
{
    m_order.emplace_back(kItem, m_items.size());
    m_items.push_back(text);
}

void CAlmList::AddChild(const CAlmList& child)
{
    m_order.emplace_back(kChild, m_children.size());
    m_children.push_back(child);
}

std::string CAlmList::GetString(size_t pos) const
{
    if (pos >= m_order.size() || m_order[pos].first != kItem)
        return std::string();
    return m_items[m_order[pos].second];
}

CAlmList CAlmList::GetChild(size_t pos) const
{
    if (pos >= m_order.size() || m_order[pos].first != kChild)
        return CAlmList();
    return m_children[m_order[pos].second];
}

double CAlmList::GetDouble(size_t row, size_t col) const
{
    if (row >= m_order.size() || m_order[row].first != kChild)
        return 0;
    return StrUtil::ReadNumber<double>(m_children[m_order[row].second].GetString(col));
}

void CAlmList::Clear()
{
    m_items.clear();
    m_children.clear();
    m_order.clear();
}
