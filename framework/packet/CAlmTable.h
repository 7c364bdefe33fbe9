#pragma once
// Internal to the library: reader of table-valued fields ("htm_server_list",
// "server_info", the "alm_" and "htm_" lists). GBK text form:
//   name1｜name2∧cell11ˇcell12｜cell21ˇcell22
// "∧" parts names from rows, "｜" separates names and rows, "ˇ" cells.
// A separator after every name, cell and row and a final "∧" (the client's
// form) read the same.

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

    // Always 0. A text that is not exactly a names part and a rows part
    // leaves the table as it was; missing cells read as "", extra cells are
    // dropped, a repeated name keeps its first cell.
    int Parse(std::string_view text);

    size_t RowCount() const { return m_rows.size(); }
    // The row at `index`; an empty row for an index at or past RowCount().
    const Row& GetRow(size_t index) const;
    void AddRow(const Row& row) { m_rows.push_back(row); }
    void Clear();

    const std::vector<std::string>& Names() const { return m_names; }
    const std::string& RawText() const { return m_raw; }

private:
    std::vector<std::string> m_names;
    std::vector<Row> m_rows;
    std::string m_raw;
};
