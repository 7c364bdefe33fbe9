/*
 * Parses and joins the packet formats in the plainest way, as a yardstick for the library's own
 * code. Pairs and tables are cut with the same splitting helper, which copies strings freely
 * because speed does not matter here. The packed quotation is walked byte by byte instead, after
 * Base64 decoding with the shared text helpers. No function keeps state between calls.
 */
#include "PlainReference.h"

#include <cstdio>

#include "framework/util/TextUtil.h"

namespace bench {

namespace {

// Pieces at `sep`; empty pieces kept except an empty last one.
std::vector<std::string> Pieces(const std::string& text, const std::string& sep)
{
    std::vector<std::string> out;
    std::string rest = text;
    while (!rest.empty()) {
        size_t at = rest.find(sep);
        if (at == std::string::npos) {
            out.push_back(rest);
            break;
        }
        // "a##b#" gives "a", an empty piece and "b": the last cut leaves nothing, which ends the
        // loop.
        out.push_back(rest.substr(0, at));
        rest = rest.substr(at + sep.size());
    }
    return out;
}

std::string TrimBlanks(std::string s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

} // namespace

PlainFields PlainParsePairs(const std::string& text)
{
    PlainFields fields;
    for (const std::string& piece : Pieces(text, "#")) {
        // Splits at the first '=', so "k=a=b" keeps "a=b" as its value. Just the key is trimmed,
        // and a repeated key takes the last value.
        size_t eq = piece.find('=');
        if (eq == std::string::npos)
            continue;
        fields[TrimBlanks(piece.substr(0, eq))] = piece.substr(eq + 1);
    }
    return fields;
}

std::string PlainJoinPairs(const PlainFields& fields)
{
    std::string out;
    for (const auto& kv : fields)
        out += kv.first + "=" + kv.second + "#";
    return out;
}

std::vector<PlainRow> PlainParseTable(const std::string& text)
{
    std::vector<PlainRow> rows;
    std::vector<std::string> parts = Pieces(text, "\xA1\xC4");
    // A text without kPart, with more than one, or with nothing after it yields no rows.
    if (parts.size() != 2)
        return rows;
    std::vector<std::string> names = Pieces(parts[0], "\xA3\xFC");
    for (const std::string& rowText : Pieces(parts[1], "\xA3\xFC")) {
        std::vector<std::string> cells = Pieces(rowText, "\xA1\xA6");
        PlainRow row;
        for (size_t i = 0; i < names.size(); ++i) {
            // A repeated column name keeps its first cell. Missing cells become empty strings,
            // which also restores an empty last cell that Pieces dropped; surplus cells are
            // ignored.
            if (row.count(names[i]) == 0)
                row[names[i]] = i < cells.size() ? cells[i] : std::string();
        }
        rows.push_back(row);
    }
    return rows;
}

PlainFields PlainExpandZip(const std::string& base64)
{
    // The index is the item number; nullptr marks numbers without a field.
    static const char* const kNames[60] = {
        "lastSettle", "lastClose", "open", "high", "low", "last", "close", "settle",
        "bid1", "bidLot1", "bid2", "bidLot2", "bid3", "bidLot3", "bid4", "bidLot4",
        "bid5", "bidLot5", "ask1", "askLot1", "ask2", "askLot2", "ask3", "askLot3",
        "ask4", "askLot4", "ask5", "askLot5", "volume", "weight", "highLimit", "lowLimit",
        "posi", nullptr, "turnOver", "average", "sequenceNo", "quoteTime", nullptr, "bid6",
        "bidLot6", "bid7", "bidLot7", "bid8", "bidLot8", "bid9", "bidLot9", "bid10",
        "bidLot10", "ask6", "askLot6", "ask7", "askLot7", "ask8", "askLot8", "ask9",
        "askLot9", "ask10", "askLot10", nullptr};
    PlainFields fields;
    std::string data = Base64Decode(RemoveCRLF(base64));
    size_t pos = 0;
    while (pos < data.size()) {
        unsigned head = static_cast<unsigned char>(data[pos]);
        size_t len = head % 4 + 3;
        // An item cut off by the end of the data stops the walk; the fields read so far are kept.
        if (pos + len >= data.size())
            break;
        unsigned long long v = 0;
        for (size_t i = 1; i <= len; ++i)
            v = v * 256 + static_cast<unsigned char>(data[pos + i]);
        // Moves on before the name check, so that skipping an unnamed item still makes progress.
        pos += len + 1;
        unsigned number = head / 4;
        // Six bits reach 63, beyond the table's 60 entries.
        if (number >= 60 || kNames[number] == nullptr)
            continue;
        std::string name = kNames[number];
        char buf[64];
        if (name == "quoteTime") {
            // 93005 splits into 9, 30 and 5 and prints as "093005".
            long long n = static_cast<long long>(v + 0.1);
            std::snprintf(buf, sizeof buf, "%02lld%02lld%02lld", n / 10000, n % 10000 / 100,
                          n % 100);
        } else if (name.find("Lot") != std::string::npos || name == "sequenceNo") {
            // Lots arrive in thousandths and lose their fraction after 0.1 is added: 12500 gives
            // 12, 12950 gives 13. The volume has no "Lot" in its name, so it is printed with two
            // decimals below.
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v / 1000.0 + 0.1));
        } else {
            std::snprintf(buf, sizeof buf, "%.2f", v / 1000.0);
        }
        fields[name] = buf;
    }
    return fields;
}

} // namespace bench
