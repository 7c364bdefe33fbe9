#pragma once
// Fixed-seed tables of the record benchmarks: the same bytes on every run.
// Each table is written in the client's form (UTF-8 separators, one after
// every name, cell and row, and a closing "∧"), in the library's GBK form of
// the same cells, and as a nested list of its rows.

#include <string>
#include <vector>

namespace bench {

struct TableShape
{
    const char* label;
    int names;
    int rows;
    // Characters of every cell; 0: every row is empty (its separator alone).
    int cellChars;
};

// 8 names over 1,000 to 50,000 rows, 30 names over 20,000 rows, and a wide
// table of 1,500 names over 1,700 empty rows (about 15 KB).
const std::vector<TableShape>& Shapes();
const TableShape& WideShape();

struct Table
{
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
};

Table MakeTable(const TableShape& shape);
// The client's record-set text ("htm_" fields).
std::string RecordSetText(const Table& table);
// The same cells with the library's GBK separators.
std::string GbkTableText(const Table& table);
// The rows as a nested list ("alm_" fields): each cell followed by "｜", each
// row by "∧"; no names.
std::string ListText(const Table& table);

// The cells by position, read from a record-set text with plain splits
// straight from the format rules (names, then rows; short rows padded with
// "" to the names, long rows cut).
Table PlainParseRecordSet(const std::string& text);

} // namespace bench
