#include "framework/packet/CAlmTable.h"

namespace {

// Calls `piece` for every piece of `text` between occurrences of `sep`:
// empty pieces are kept except an empty last one. Returns the number of pieces.
template <class Fn> size_t ForEachPiece(std::string_view text, std::string_view sep, Fn piece)
{
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t hit = text.find(sep, pos);
        if (hit == std::string_view::npos) {
            piece(text.substr(pos));
            return count + 1;
        }
        piece(text.substr(pos, hit - pos));
        ++count;
        pos = hit + sep.size();
    }
    return count;
}

} // namespace

int CAlmTable::Parse(std::string_view text)
{
    std::string_view parts[2];
    size_t partCount = 0;
    ForEachPiece(text, kPartSep, [&](std::string_view p) {
        if (partCount < 2)
            parts[partCount] = p;
        ++partCount;
    });
    if (partCount != 2)
        return 0;

    m_names.clear();
    ForEachPiece(parts[0], kItemSep, [&](std::string_view n) { m_names.emplace_back(n); });

    const size_t rowsBefore = m_rows.size();
    std::vector<std::string_view> cells;
    ForEachPiece(parts[1], kItemSep, [&](std::string_view rowText) {
        cells.clear();
        ForEachPiece(rowText, kCellSep, [&](std::string_view c) { cells.push_back(c); });
        Row& row = m_rows.emplace_back();
        for (size_t k = 0; k < m_names.size(); ++k) {
            // emplace keeps the first cell of a repeated name.
            std::string_view cell = k < cells.size() ? cells[k] : std::string_view();
            row.emplace(m_names[k], cell);
        }
    });
    if (m_rows.size() > rowsBefore)
        m_raw.assign(text);
    return 0;
}

const CAlmTable::Row& CAlmTable::GetRow(size_t index) const
{
    static const Row kEmpty;
    return index < m_rows.size() ? m_rows[index] : kEmpty;
}

void CAlmTable::Clear()
{
    m_names.clear();
    m_rows.clear();
    m_raw.clear();
}
