#include "framework/packet/CAlmTable.h"

#include "framework/log/CLogger.h"
#include "framework/util/SeparatedText.h"

namespace {

// Room for rows is taken for one per this many bytes of the rows part, and
// grows when they are shorter.
constexpr size_t kTypicalRowBytes = 32;

} // namespace

int CAlmTable::Parse(std::string_view text)
{
    // Rows are kept as 32-bit places in the text.
    if (text.size() > UINT32_MAX) {
        CLogger::Instance()->Log("CAlmTable::Parse", __LINE__, E_ERROR, 0, "表格文本过长(%zu字节),不予解析",
                                 text.size());
        return 0;
    }
    std::string_view namesPart;
    std::string_view rowsPart;
    if (!SeparatedText::SplitInTwo(text, kPartSep, namesPart, rowsPart))
        return 0;

    m_names.clear();
    SeparatedText::ForEachPiece(namesPart, kItemSep, [&](std::string_view n) { m_names.emplace_back(n); });
    if (rowsPart.empty())
        return 0;

    // The text is kept whole and each row as its place in it; rows are cut
    // into cells only when read. The rows are found in the text as given,
    // in one pass, before it is copied.
    const size_t rowsAt = static_cast<size_t>(rowsPart.data() - text.data());
    const size_t rowsEnd = rowsAt + rowsPart.size();
    const auto blockIndex = static_cast<uint32_t>(m_blocks.size());
    m_rows.reserve(m_rows.size() + rowsPart.size() / kTypicalRowBytes + 1);
    size_t rowStart = rowsAt;
    SeparatedText::ForEachSeparator(text, rowsAt, rowsEnd, kItemSep, [&](size_t at) {
        m_rows.push_back(RowRef{blockIndex, static_cast<uint32_t>(rowStart), static_cast<uint32_t>(at - rowStart)});
        rowStart = at + kItemSep.size();
    });
    // An empty last row (a "｜" at the end) is dropped.
    if (rowStart < rowsEnd)
        m_rows.push_back(RowRef{blockIndex, static_cast<uint32_t>(rowStart), static_cast<uint32_t>(rowsEnd - rowStart)});
    Block block;
    block.text.assign(text);
    block.names = m_names;
    m_blocks.push_back(std::move(block));
    return 0;
}

CAlmTable::Row CAlmTable::GetRow(size_t index) const
{
    Row row;
    if (index >= m_rows.size())
        return row;
    const RowRef& ref = m_rows[index];
    if (ref.block == kAddedRow)
        return m_added[ref.at];
    const Block& block = m_blocks[ref.block];
    // The row's cells are its pieces between "ˇ", the i-th under the i-th
    // name; names past the cells read "", cells past the names are dropped.
    const std::string_view cells(block.text.data() + ref.at, ref.len);
    SeparatedText::ForEachCell(cells, kCellSep, block.names.size(), [&](size_t i, std::string_view cell) {
        // emplace keeps the first cell of a repeated name.
        row.emplace(block.names[i], cell);
    });
    return row;
}

void CAlmTable::AddRow(const Row& row)
{
    m_added.push_back(row);
    m_rows.push_back(RowRef{kAddedRow, static_cast<uint32_t>(m_added.size() - 1), 0});
}

const std::string& CAlmTable::RawText() const
{
    static const std::string kNone;
    return m_blocks.empty() ? kNone : m_blocks.back().text;
}

void CAlmTable::Clear()
{
    m_names.clear();
    m_blocks.clear();
    m_added.clear();
    m_rows.clear();
}
