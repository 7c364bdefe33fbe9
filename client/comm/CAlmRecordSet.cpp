#include "client/comm/CAlmRecordSet.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/CommLog.h"
#include "client/comm/StrUtil.h"
#include "framework/util/KeyedHash.h"
#include "framework/util/SeparatedText.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

constexpr std::string_view kPart = AlmSep::kLevel0;
constexpr std::string_view kItem = AlmSep::kLevel1;
constexpr std::string_view kCell = AlmSep::kLevel2;

// Places in the text are 32-bit; a row's end is found past its separator.
constexpr size_t kMaxText = UINT32_MAX - 8;
// Every cell of a table written for the links takes at least its "ˇ" (two
// bytes in GBK as in UTF-8): a table of more cells than this could not have
// been sent in one frame.
constexpr size_t kMaxCells = SeparatedText::kFrameLimit / 2;
constexpr size_t kNone = static_cast<size_t>(-1);

const std::vector<std::string>& NoNames()
{
    static const std::vector<std::string> none;
    return none;
}

// Room for row places is taken for one per this many bytes of the rows
// part, and grows when they are shorter.
constexpr size_t kTypicalRowBytes = 32;

// The names' lookup is keyed by the process's secret key: names a server
// picks to share a slot under a fixed hash would make every name read after
// them walk the whole run, and reading the table take time growing with the
// square of its names.
size_t HashOf(std::string_view name)
{
    return static_cast<size_t>(KeyedHash::Of(name));
}

// The slots of the names' lookup of a table of `names` names: at most three
// in four taken.
size_t SlotCount(size_t names)
{
    size_t size = 8;
    while (size < names + names / 3 + 1)
        size *= 2;
    return size;
}

// The slot where the lookup of `name` starts among `count` slots.
size_t SlotOf(std::string_view name, size_t count)
{
    return HashOf(name) & (count - 1);
}

// Where each piece of `part` (a part of `text`) by "｜" starts in `text`,
// and one place more: past the "｜" that closes the last piece, or where
// it would be. Empty when the part has no pieces (a "｜" at the very end
// closes the last piece and starts none, as for every split).
std::vector<uint32_t> PieceStarts(std::string_view text, std::string_view part, size_t guess)
{
    std::vector<uint32_t> starts;
    if (part.empty())
        return starts;
    const size_t at = static_cast<size_t>(part.data() - text.data());
    const size_t end = at + part.size();
    starts.reserve(guess);
    starts.push_back(static_cast<uint32_t>(at));
    SeparatedText::ForEachSeparator(text, at, end, kItem,
                                    [&](size_t hit) { starts.push_back(static_cast<uint32_t>(hit + kItem.size())); });
    if (starts.back() != end)
        starts.push_back(static_cast<uint32_t>(end + kItem.size()));
    SeparatedText::FitIndex(starts);
    return starts;
}

uint64_t NextTableNumber()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Where the cells of the row read last on this thread end, found up to the
// last column asked for: reading a row's columns one after another scans the
// row once. Kept by thread, so that sets read on several threads at once
// never share it, and keyed by the table's number rather than its address,
// which a later table may take.
struct RowCursor
{
    uint64_t table = 0;
    size_t row = 0;
    std::vector<uint32_t> ends;
};
thread_local RowCursor t_cursor;

} // namespace

// One parsed text: the text itself; where each name and each row starts in
// it, one place more than there are names or rows (piece i runs up to the
// "｜" before the place i + 1); and a lookup of the names by open addressing
// (column + 1 per slot, 0 free; the first column of a repeated name). Never
// changed once built, so copies of the set share it across threads.
class CAlmRecordSet::Table
{
public:
    const uint64_t number = NextTableNumber();
    std::string text;
    std::vector<uint32_t> nameStarts;
    std::vector<uint32_t> rowStarts;
    std::vector<uint32_t> buckets;

    size_t NameCount() const { return Count(nameStarts); }
    size_t RowCount() const { return Count(rowStarts); }
    std::string_view Name(size_t column) const { return Piece(nameStarts, column); }
    std::string_view RowText(size_t row) const { return Piece(rowStarts, row); }

    // The cell at `column` of the row; "" past its cells.
    std::string_view Cell(size_t row, size_t column) const
    {
        const std::string_view cells = RowText(row);
        RowCursor& cursor = t_cursor;
        if (cursor.table != number || cursor.row != row) {
            cursor.table = number;
            cursor.row = row;
            cursor.ends.clear();
        }
        std::vector<uint32_t>& ends = cursor.ends;
        while (ends.size() <= column) {
            const size_t start = ends.empty() ? 0 : ends.back() + kCell.size();
            if (start >= cells.size())
                return std::string_view();
            const size_t hit = cells.find(kCell, start);
            ends.push_back(static_cast<uint32_t>(hit == std::string_view::npos ? cells.size() : hit));
        }
        const size_t start = column == 0 ? 0 : ends[column - 1] + kCell.size();
        return cells.substr(start, ends[column] - start);
    }

    void IndexNames()
    {
        buckets.assign(SlotCount(NameCount()), 0);
        for (size_t column = 0; column < NameCount(); ++column) {
            const std::string_view name = Name(column);
            size_t slot = Slot(name);
            while (buckets[slot] != 0 && Name(buckets[slot] - 1) != name)
                slot = (slot + 1) & (buckets.size() - 1);
            if (buckets[slot] == 0)
                buckets[slot] = static_cast<uint32_t>(column + 1);
        }
    }

    // The first column of the name; kNone when the table has no such name.
    size_t Column(std::string_view name) const
    {
        if (buckets.empty())
            return kNone;
        for (size_t slot = Slot(name); buckets[slot] != 0; slot = (slot + 1) & (buckets.size() - 1)) {
            if (Name(buckets[slot] - 1) == name)
                return buckets[slot] - 1;
        }
        return kNone;
    }

    // The most slots a lookup of one of the names reads.
    size_t LongestProbe() const
    {
        size_t longest = 0;
        for (size_t slot = 0; slot < buckets.size(); ++slot) {
            if (buckets[slot] != 0)
                longest = std::max(longest, ((slot - Slot(Name(buckets[slot] - 1))) & (buckets.size() - 1)) + 1);
        }
        return longest;
    }

    // The names as strings, made when first asked for.
    const std::vector<std::string>& NameList() const
    {
        std::call_once(m_listOnce, [this] {
            m_list.reserve(NameCount());
            for (size_t column = 0; column < NameCount(); ++column)
                m_list.emplace_back(Name(column));
        });
        return m_list;
    }

private:
    static size_t Count(const std::vector<uint32_t>& starts) { return starts.empty() ? 0 : starts.size() - 1; }
    std::string_view Piece(const std::vector<uint32_t>& starts, size_t i) const
    {
        return {text.data() + starts[i], starts[i + 1] - kItem.size() - starts[i]};
    }
    size_t Slot(std::string_view name) const { return SlotOf(name, buckets.size()); }

    mutable std::once_flag m_listOnce;
    mutable std::vector<std::string> m_list;
};

int CAlmRecordSet::Parse(const std::string& text)
{
    if (text.size() > kMaxText)
        return CommLog::Log("CAlmRecordSet::Parse", __LINE__, CommLog::kError, 0,
                            "表格文本过长(%zu字节),不予解析", text.size());
    std::string_view namesPart;
    std::string_view rowsPart;
    if (!SeparatedText::SplitInTwo(text, kPart, namesPart, rowsPart))
        return 0;

    // The names and rows are found in the text as given, in one pass each,
    // before it is copied; the places stay valid in the copy.
    auto table = std::make_shared<Table>();
    table->nameStarts = PieceStarts(text, namesPart, namesPart.size() / kItem.size() + 2);
    table->rowStarts = PieceStarts(text, rowsPart, rowsPart.size() / kTypicalRowBytes + 2);
    const size_t names = table->NameCount();
    const size_t rows = table->RowCount();
    if (names > 0 && rows > kMaxCells / names)
        return CommLog::Log("CAlmRecordSet::Parse", __LINE__, CommLog::kError, 0,
                            "表格%zu列%zu行的单元格超出报文长度上限,不予解析", names, rows);
    table->text.assign(text);
    table->IndexNames();

    m_names = table;
    if (rows > 0) {
        m_parts.push_back(Part{std::move(table), m_rowCount});
        m_rowCount += rows;
    }
    return 0;
}

std::pair<const CAlmRecordSet::Table*, size_t> CAlmRecordSet::Locate(size_t row) const
{
    if (m_parts.size() == 1)
        return {m_parts.front().table.get(), row};
    const auto next = std::upper_bound(m_parts.begin(), m_parts.end(), row,
                                       [](size_t r, const Part& part) { return r < part.firstRow; });
    const Part& part = *(next - 1);
    return {part.table.get(), row - part.firstRow};
}

std::string_view CAlmRecordSet::Value(size_t row, const Table& table, size_t local, size_t column) const
{
    if (!m_edits.empty()) {
        const auto edit = m_edits.find({row, column});
        if (edit != m_edits.end())
            return edit->second;
    }
    return table.Cell(local, column);
}

std::string CAlmRecordSet::ToString() const
{
    std::string out;
    Serialise(out);
    return out;
}

void CAlmRecordSet::Serialise(std::string& out) const
{
    out.clear();
    if (m_rowCount == 0)
        return;
    const Table& names = *m_names;
    for (size_t i = 0; i < names.NameCount(); ++i)
        out.append(names.Name(i)).append(kItem);
    out += kPart;

    // Each name of the set is written from the first column of that name in
    // the row's table (rows parsed under other names may lack it).
    std::vector<size_t> columns;
    std::vector<std::string_view> cells;
    size_t row = 0;
    for (const Part& part : m_parts) {
        const Table& table = *part.table;
        columns.clear();
        for (size_t i = 0; i < names.NameCount(); ++i)
            columns.push_back(table.Column(names.Name(i)));
        cells.resize(table.NameCount());
        for (size_t local = 0; local < table.RowCount(); ++local, ++row) {
            SeparatedText::ForEachCell(table.RowText(local), kCell, cells.size(),
                                       [&](size_t i, std::string_view cell) { cells[i] = cell; });
            for (const size_t column : columns) {
                if (column != kNone)
                    out.append(m_edits.empty() ? cells[column] : Value(row, table, local, column));
                out += kCell;
            }
            out += kItem;
        }
    }
    out += kPart;
}

const std::vector<std::string>& CAlmRecordSet::FieldNames() const
{
    return m_names ? m_names->NameList() : NoNames();
}

CAlmRecordSet::RowMap CAlmRecordSet::Row(size_t index) const
{
    RowMap row;
    if (index >= m_rowCount)
        return row;
    const auto located = Locate(index);
    const Table& table = *located.first;
    const size_t local = located.second;
    // emplace keeps the first cell of a repeated name.
    SeparatedText::ForEachCell(table.RowText(local), kCell, table.NameCount(), [&](size_t i, std::string_view cell) {
        row.emplace(table.Name(i), m_edits.empty() ? cell : Value(index, table, local, i));
    });
    return row;
}

bool CAlmRecordSet::HasField(size_t row, const std::string& field) const
{
    return row < m_rowCount && Locate(row).first->Column(field) != kNone;
}

std::string CAlmRecordSet::GetString(size_t row, const std::string& field) const
{
    if (row >= m_rowCount)
        return std::string();
    const auto [table, local] = Locate(row);
    const size_t column = table->Column(field);
    return column == kNone ? std::string() : std::string(Value(row, *table, local, column));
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
    if (row >= m_rowCount)
        return;
    const size_t column = Locate(row).first->Column(field);
    if (column != kNone)
        m_edits[{row, column}] = value;
}

size_t CAlmRecordSet::LongestNameProbe() const
{
    return m_names ? m_names->LongestProbe() : 0;
}

size_t CAlmRecordSet::LargestNameBucket(const std::vector<std::string>& names)
{
    const size_t slotCount = SlotCount(names.size());
    std::vector<uint32_t> counts(slotCount, 0);
    size_t largest = 0;
    for (const std::string& name : names)
        largest = std::max<size_t>(largest, ++counts[SlotOf(name, slotCount)]);
    return largest;
}

void CAlmRecordSet::Clear()
{
    m_names.reset();
    m_parts.clear();
    m_rowCount = 0;
    m_edits.clear();
}
