#include "client/comm/CAlmList.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/CommLog.h"
#include "client/comm/StrUtil.h"
#include "framework/util/SeparatedText.h"

#include <string_view>

namespace {

// An element's length keeps its top bit for the element's kind.
constexpr uint32_t kChildBit = 0x80000000u;
constexpr size_t kMaxText = kChildBit - 1;

// The pieces ForEachPiece gives, counted first so that the index takes the
// room it needs at once: a guess from the text's length, grown or cut to
// fit afterwards, took twice the index at its peak.
size_t PieceCount(std::string_view text, std::string_view sep)
{
    size_t count = 0;
    size_t last = 0;
    SeparatedText::ForEachSeparator(text, 0, text.size(), sep, [&](size_t at) {
        ++count;
        last = at + sep.size();
    });
    return count + (last < text.size() ? 1 : 0);
}

std::string_view Sep(int32_t level)
{
    return AlmSep::ForLevel(level);
}

// A piece read at `level` is a child when it holds the next level's separator.
bool IsChild(std::string_view piece, int32_t level)
{
    return level < AlmSep::kDeepestLevel && SeparatedText::Contains(piece, Sep(level + 1));
}

// Writes the elements of `text` read at `readLevel` as a list written at
// `writeLevel`: each element followed by that level's separator, children
// one level deeper.
void WriteRead(std::string& out, std::string_view text, int32_t readLevel, int32_t writeLevel)
{
    SeparatedText::ForEachPiece(text, Sep(readLevel), [&](std::string_view piece) {
        if (IsChild(piece, readLevel))
            WriteRead(out, piece, readLevel + 1, writeLevel + 1);
        else
            out += piece;
        out += Sep(writeLevel);
    });
}

} // namespace

// The elements of a text read at one level: the text (shared with the
// children cut from it), and each element's place and length, the top bit of
// the length set for a child. Never changed once built.
class CAlmList::Read
{
public:
    struct Piece
    {
        Piece(uint32_t place, uint32_t length) : at(place), len(length) {}
        uint32_t at;
        uint32_t len;
    };

    Read(std::shared_ptr<const std::string> whole, std::string_view range, int32_t readLevel)
        : text(std::move(whole)), level(readLevel)
    {
        const size_t base = static_cast<size_t>(range.data() - text->data());
        const std::string_view next = level < AlmSep::kDeepestLevel ? Sep(level + 1) : std::string_view();
        pieces.reserve(PieceCount(range, Sep(level)));
        SeparatedText::ForEachPiece(range, Sep(level), [&](std::string_view piece) {
            const bool child = !next.empty() && SeparatedText::Contains(piece, next);
            pieces.emplace_back(static_cast<uint32_t>(base + static_cast<size_t>(piece.data() - range.data())),
                                static_cast<uint32_t>(piece.size()) | (child ? kChildBit : 0));
            items += child ? 0 : 1;
        });
    }

    bool IsChildAt(size_t pos) const { return (pieces[pos].len & kChildBit) != 0; }
    std::string_view PieceAt(size_t pos) const
    {
        return {text->data() + pieces[pos].at, pieces[pos].len & ~kChildBit};
    }
    // The child at a position, read one level deeper.
    CAlmList ChildAt(size_t pos) const
    {
        CAlmList child;
        child.m_read = std::make_shared<const Read>(text, PieceAt(pos), level + 1);
        return child;
    }

    std::shared_ptr<const std::string> text;
    int32_t level;
    std::vector<Piece> pieces;
    size_t items = 0;
};

CAlmList::CAlmList(const std::string& text, int32_t level)
    : m_level(level)
{
    Parse(text, level);
}

int CAlmList::Parse(const std::string& text, int32_t level)
{
    if (text.find_first_not_of(" \t") == std::string::npos)
        return 0;
    if (text.size() > kMaxText)
        return CommLog::Log("CAlmList::Parse", __LINE__, CommLog::kError, 0, "列表文本过长(%zu字节),不予解析",
                            text.size());
    auto whole = std::make_shared<const std::string>(text);
    const std::string_view range(*whole);
    auto read = std::make_shared<const Read>(std::move(whole), range, level);
    if (Count() == 0)
        m_read = std::move(read);
    else
        Append(*read);
    return 0;
}

void CAlmList::Append(const Read& read)
{
    Unshare();
    for (size_t pos = 0; pos < read.pieces.size(); ++pos) {
        if (read.IsChildAt(pos)) {
            m_order.emplace_back(kChild, m_children.size());
            m_children.push_back(read.ChildAt(pos));
        } else {
            m_order.emplace_back(kItem, m_items.size());
            m_items.emplace_back(read.PieceAt(pos));
        }
    }
}

void CAlmList::Unshare()
{
    if (!m_read)
        return;
    const std::shared_ptr<const Read> read = std::move(m_read);
    m_read.reset();
    Append(*read);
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
    const std::string_view sep = Sep(level);
    if (m_read) {
        for (size_t pos = 0; pos < m_read->pieces.size(); ++pos) {
            if (m_read->IsChildAt(pos))
                WriteRead(out, m_read->PieceAt(pos), m_read->level + 1, level + 1);
            else
                out += m_read->PieceAt(pos);
            out += sep;
        }
        return;
    }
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
    Unshare();
    m_order.emplace_back(kItem, m_items.size());
    m_items.push_back(text);
}

void CAlmList::AddChild(const CAlmList& child)
{
    Unshare();
    m_order.emplace_back(kChild, m_children.size());
    m_children.push_back(child);
}

size_t CAlmList::Count() const
{
    return m_read ? m_read->pieces.size() : m_order.size();
}

size_t CAlmList::ItemCount() const
{
    return m_read ? m_read->items : m_items.size();
}

std::string CAlmList::ItemAt(size_t index) const
{
    if (!m_read)
        return m_items[index];
    if (m_read->items == m_read->pieces.size())
        return std::string(m_read->PieceAt(index));
    for (size_t pos = 0; pos < m_read->pieces.size(); ++pos) {
        if (!m_read->IsChildAt(pos) && index-- == 0)
            return std::string(m_read->PieceAt(pos));
    }
    return std::string();
}

std::string CAlmList::GetString(size_t pos) const
{
    if (m_read) {
        if (pos >= m_read->pieces.size() || m_read->IsChildAt(pos))
            return std::string();
        return std::string(m_read->PieceAt(pos));
    }
    if (pos >= m_order.size() || m_order[pos].first != kItem)
        return std::string();
    return m_items[m_order[pos].second];
}

CAlmList CAlmList::GetChild(size_t pos) const
{
    if (m_read)
        return pos < m_read->pieces.size() && m_read->IsChildAt(pos) ? m_read->ChildAt(pos) : CAlmList();
    if (pos >= m_order.size() || m_order[pos].first != kChild)
        return CAlmList();
    return m_children[m_order[pos].second];
}

double CAlmList::GetDouble(size_t row, size_t col) const
{
    if (m_read) {
        if (row >= m_read->pieces.size() || !m_read->IsChildAt(row))
            return 0;
        // The column is cut from the row's text without reading the row.
        const int32_t level = m_read->level + 1;
        const std::string_view item = SeparatedText::PieceAt(m_read->PieceAt(row), Sep(level), col);
        return IsChild(item, level) ? 0 : StrUtil::ReadNumber<double>(std::string(item));
    }
    if (row >= m_order.size() || m_order[row].first != kChild)
        return 0;
    return StrUtil::ReadNumber<double>(m_children[m_order[row].second].GetString(col));
}

void CAlmList::Clear()
{
    m_read.reset();
    m_items.clear();
    m_children.clear();
    m_order.clear();
}
