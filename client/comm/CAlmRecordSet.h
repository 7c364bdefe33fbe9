#pragma once
// Internal to the client: a table carried in one field value ("htm_" fields):
// names, "∧", then rows separated by "｜" whose cells are separated by "ˇ".
//
// A parsed table is kept as its text with a small index beside it: the names
// once (with a lookup from name to column), each row as its place in the
// text; a cell is cut from its row when it is read. The text and the index
// are never changed once built and are shared by every copy of the set, so a
// copy costs a few pointers; SetValue changes only the set it is called on.
// A set therefore holds about its text, whatever its number of names and
// rows, and reading a cell costs its row's length at most.
//
// A table with more cells (names times rows) than a frame of the links could
// carry is refused with an error in the log and leaves the set as it was.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CAlmRecordSet
{
public:
    using RowMap = std::map<std::string, std::string>;

    CAlmRecordSet() = default;

    // Appends the rows of the text; returns 0 in every case. Parse into an empty set.
    int Parse(const std::string& text);
    std::string ToString() const;
    // The names each closed by "｜", "∧", every row as one value per name each
    // closed by "ˇ" and the row closed by "｜", then "∧"; "" without rows.
    void Serialise(std::string& out) const;

    const std::vector<std::string>& FieldNames() const;
    size_t RowCount() const { return m_rowCount; }
    // The row as a map with one entry per distinct name; empty for an index
    // at or past RowCount().
    RowMap Row(size_t index) const;
    // True when the row has the field, whatever its value (what Row(index)
    // would hold an entry for), without making the row's map.
    bool HasField(size_t row, const std::string& field) const;
    std::string GetString(size_t row, const std::string& field) const;
    int32_t GetInt(size_t row, const std::string& field) const;
    uint32_t GetUInt(size_t row, const std::string& field) const;
    double GetDouble(size_t row, const std::string& field) const;
    // Changes an existing field of an existing row; adds nothing.
    void SetValue(size_t row, const std::string& field, const std::string& value);
    void Clear();

    // For tests: the most slots the lookup of the set's names reads to find
    // one of them (1 when each sits in the slot its hash picks; 0 without
    // names). A lookup that stays fast keeps this small.
    size_t LongestNameProbe() const;
    // For tests: the most of these names whose lookup would start at one
    // slot of the index a table of them builds; found without building it.
    static size_t LargestNameBucket(const std::vector<std::string>& names);

private:
    class Table;
    struct Part
    {
        std::shared_ptr<const Table> table;
        size_t firstRow;
    };

    // The table that holds the row, and the row's index in it.
    std::pair<const Table*, size_t> Locate(size_t row) const;
    // The value of a row's column, after SetValue.
    std::string_view Value(size_t row, const Table& table, size_t local, size_t column) const;

    // The table whose names are the set's names (the last text that had them).
    std::shared_ptr<const Table> m_names;
    // The tables whose rows the set holds, in the order they were parsed.
    std::vector<Part> m_parts;
    size_t m_rowCount = 0;
    // Values given by SetValue, by row and column of the row's table.
    std::map<std::pair<size_t, size_t>, std::string> m_edits;
};
