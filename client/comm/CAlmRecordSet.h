#pragma once
// Internal to the client: a table carried in one field value ("htm_" fields):
// names, "∧", then rows separated by "｜" whose cells are separated by "ˇ".

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CAlmRecordSet
{
public:
    using RowMap = std::map<std::string, std::string>;

    CAlmRecordSet() = default;

    // Appends the rows of the text; returns 0 in every case. Parse into an empty set.
    int Parse(const std::string& text);
    std::string ToString();
    void Serialise(std::string& out) const;

    const std::vector<std::string>& FieldNames() const { return m_names; }
    size_t RowCount() const { return m_rows.size(); }
    // The index must be below RowCount().
    const RowMap& Row(size_t index) const { return m_rows[index]; }
    std::string GetString(size_t row, const std::string& field) const;
    int32_t GetInt(size_t row, const std::string& field) const;
    uint32_t GetUInt(size_t row, const std::string& field) const;
    double GetDouble(size_t row, const std::string& field) const;
    // Changes an existing field of an existing row; adds nothing.
    void SetValue(size_t row, const std::string& field, const std::string& value);
    void Clear();

private:
    std::vector<std::string> m_names;
    std::vector<RowMap> m_rows;
    std::string m_text;
};
