#pragma once
// Internal to the library: reader of table-valued fields ("htm_server_list",
// "server_info", the "alm_" and "htm_" lists). GBK text form:
//   name1｜name2∧cell11ˇcell12｜cell21ˇcell22
// "∧" parts names from rows, "｜" separates names and rows, "ˇ" cells.
// A separator after every name, cell and row and a final "∧" (the client's
// form) read the same.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CAlmTable
{
public:
    using Row = std::map<std::string, std::string>;

    // The separators as GBK bytes.
    static constexpr std::string_view kPartSep = "\xA1\xC4";  // ∧
    static constexpr std::string_view kItemSep = "\xA3\xFC";  // ｜
    static constexpr std::string_view kCellSep = "\xA1\xA6";  // ˇ
    static constexpr std::string_view kFourthSep = "\xA1\xA7"; // ¨ (client lists only)

    CAlmTable() = default;
    CAlmTable(const CAlmTable&) = default;
    CAlmTable& operator=(const CAlmTable&) = default;
    CAlmTable(CAlmTable&&) = default;
    CAlmTable& operator=(CAlmTable&&) = default;

    // Always 0. A text that is not exactly a names part and a rows part
    // leaves the table as it was; missing cells read as "", extra cells are
    // dropped, a repeated name keeps its first cell.
    int Parse(std::string_view text);

    size_t RowCount() const { return m_rows.size(); }
    // A copy of the row at `index`, one entry per distinct name; an empty
    // row for an index at or past RowCount(). A parsed row is kept as its
    // place in the text and cut into cells here: a table of tens of
    // thousands of rows holds little more than its text, not a map of small
    // blocks per row.
    Row GetRow(size_t index) const;
    void AddRow(const Row& row);
    void Clear();

    const std::vector<std::string>& Names() const { return m_names; }
    // The last parsed text that gave rows; empty when none did.
    const std::string& RawText() const;

private:
    // One parsed text that gave rows, with the names it was read under.
    struct Block
    {
        std::string text;
        std::vector<std::string> names;
    };
    // A row: `len` bytes at `at` of the text of block `block`, cut into its
    // cells when read; or, for a row given to AddRow (block kAddedRow), the
    // map at `at` of m_added.
    struct RowRef
    {
        uint32_t block;
        uint32_t at;
        uint32_t len;
    };
    static constexpr uint32_t kAddedRow = UINT32_MAX;

    std::vector<std::string> m_names;
    std::vector<Block> m_blocks;
    std::vector<Row> m_added;
    std::vector<RowRef> m_rows;
};
