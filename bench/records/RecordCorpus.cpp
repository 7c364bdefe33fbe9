/*
 * Builds repeatable tables, writes them as delimited text and reads one of those forms back.
 * MakeTable fills names and cells from a shape; RecordSetText and GbkTableText share one writer
 * and differ only in separators. PlainParseRecordSet undoes the UTF-8 form by simple splits, as a
 * reference for checking a parsed set.
 */
#include "RecordCorpus.h"

#include <random>

#include "framework/util/TextUtil.h"

namespace bench {

namespace {

constexpr unsigned kSeed = 20230105;

struct Seps
{
    const char* part;
    const char* item;
    const char* cell;
};
constexpr Seps kUtf8{"\xE2\x88\xA7", "\xEF\xBD\x9C", "\xCB\x87"};
constexpr Seps kGbk{"\xA1\xC4", "\xA3\xFC", "\xA1\xA6"};

// Writes the index in base 36 over the last three places: 35 gives "f00z", 36 gives "f010". Names
// stay distinct below 46656; from there the higher digits are dropped.
std::string Name(int index)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = "f000";
    for (int i = 3; i > 0 && index > 0; --i, index /= 36)
        name[static_cast<size_t>(i)] = kDigits[index % 36];
    return name;
}

std::string Written(const Table& table, const Seps& s)
{
    std::string text;
    for (const std::string& name : table.names)
        text.append(name).append(s.item);
    text += s.part;
    for (const auto& row : table.rows) {
        for (const std::string& cell : row)
            text.append(cell).append(s.cell);
        text += s.item;
    }
    text += s.part;
    return text;
}

} // namespace

const std::vector<TableShape>& Shapes()
{
    // The wide shape must stay last because WideShape takes the back; being static, the shapes
    // keep their addresses for benchmarks that hold pointers to them.
    static const std::vector<TableShape> shapes = {
        {"8x1000", 8, 1000, 8},   {"8x5000", 8, 5000, 8},   {"8x20000", 8, 20000, 8},
        {"8x50000", 8, 50000, 8}, {"30x20000", 30, 20000, 8}, {"wide1500x1700", 1500, 1700, 0},
    };
    return shapes;
}

const TableShape& WideShape() { return Shapes().back(); }

Table MakeTable(const TableShape& shape)
{
    static const char kAlnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Cells take the raw generator output modulo 62, not a library distribution, so they do not
    // vary between standard libraries.
    std::mt19937 rng(kSeed + static_cast<unsigned>(shape.names * 7 + shape.rows));
    Table table;
    for (int i = 0; i < shape.names; ++i)
        table.names.push_back(Name(i));
    table.rows.resize(static_cast<size_t>(shape.rows));
    if (shape.cellChars == 0)
        return table;
    for (auto& row : table.rows) {
        for (int c = 0; c < shape.names; ++c) {
            std::string cell;
            for (int i = 0; i < shape.cellChars; ++i)
                cell += kAlnum[rng() % (sizeof kAlnum - 1)];
            row.push_back(std::move(cell));
        }
    }
    return table;
}

std::string RecordSetText(const Table& table) { return Written(table, kUtf8); }
std::string GbkTableText(const Table& table) { return Written(table, kGbk); }

std::string ListText(const Table& table)
{
    std::string text;
    for (const auto& row : table.rows) {
        for (const std::string& cell : row)
            text.append(cell).append(kUtf8.item);
        text += kUtf8.part;
    }
    return text;
}

Table PlainParseRecordSet(const std::string& text)
{
    Table table;
    const std::vector<std::string> parts = ::Split(kUtf8.part, text);
    // This count relies on Split giving no empty piece after the closing separator.
    if (parts.size() != 2)
        return table;
    table.names = ::Split(kUtf8.item, parts[0]);
    for (const std::string& record : ::Split(kUtf8.item, parts[1])) {
        std::vector<std::string> cells = ::Split(kUtf8.cell, record);
        // An empty record of the wide table becomes 1500 empty cells here.
        cells.resize(table.names.size());
        table.rows.push_back(std::move(cells));
    }
    return table;
}

} // namespace bench
