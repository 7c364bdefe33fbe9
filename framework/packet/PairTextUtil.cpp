/*
 * Cuts pair texts into pieces and decodes form values. SplitInto does the cutting; SplitVector
 * wraps it, SplitPairs cuts each item once more, and ParseKeyListMap splits the values of those
 * pairs into lists. UrlDecode stands apart and ends with the conversion to GBK.
 */
#include "framework/packet/PairTextUtil.h"

#include "framework/packet/CodePage.h"
#include "framework/util/TextUtil.h"

void TrimLeft(std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsPairBlank(text[i]))
        ++i;
    text.erase(0, i);
}

void TrimRight(std::string& text)
{
    size_t n = text.size();
    while (n > 0 && IsPairBlank(text[n - 1]))
        --n;
    text.resize(n);
}

void TrimInPlace(std::string& text)
{
    // Trimming the right end first leaves fewer characters for TrimLeft to move.
    TrimRight(text);
    TrimLeft(text);
}

std::string_view TrimView(std::string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsPairBlank(text[b]))
        ++b;
    // Stopping at b keeps the length from going below zero when the text is all blanks.
    while (e > b && IsPairBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

void SplitInto(std::string_view text, std::string_view sep,
               std::vector<std::string>& out, bool dropEmptyLast)
{
    // Pieces are appended, so what `out` already holds stays.
    if (text.empty() || sep.empty())
        return;
    size_t pos = 0;
    for (;;) {
        size_t hit = text.find(sep, pos);
        if (hit == std::string_view::npos)
            break;
        out.emplace_back(text.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
    // "a,,b," cut at "," gives "a", "" and "b" from the loop; pos is then 5, the text size, so a
    // last "" is added only when dropEmptyLast is off.
    if (!dropEmptyLast || pos < text.size())
        out.emplace_back(text.substr(pos));
}

std::vector<std::string> SplitVector(std::string_view text, std::string_view sep,
                                     bool dropEmptyLast)
{
    std::vector<std::string> out;
    SplitInto(text, sep, out, dropEmptyLast);
    return out;
}

std::vector<std::pair<std::string, std::string>> SplitPairs(std::string_view text,
                                                             std::string_view itemSep,
                                                             std::string_view kvSep)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& item : SplitVector(text, itemSep, true)) {
        if (item.empty())
            continue;
        // Only the first kvSep cuts: "k=a=b" gives ("k", "a=b"). An empty kvSep would match at 0,
        // so it counts as absent.
        size_t at = kvSep.empty() ? std::string::npos : item.find(kvSep);
        if (at == std::string::npos)
            pairs.emplace_back(item, std::string());
        else
            pairs.emplace_back(item.substr(0, at), item.substr(at + kvSep.size()));
    }
    return pairs;
}

std::map<std::string, std::vector<std::string>> ParseKeyListMap(std::string_view text,
                                                                std::string_view itemSep,
                                                                std::string_view kvSep,
                                                                std::string_view listSep)
{
    std::map<std::string, std::vector<std::string>> result;
    for (auto& [key, value] : SplitPairs(text, itemSep, kvSep)) {
        // Skipped pairs do not erase earlier ones: "c:1^c:" keeps the list {"1"} for "c".
        if (key.empty() || value.empty())
            continue;
        result[key] = SplitVector(value, listSep, true);
    }
    return result;
}


std::string UrlDecode(const std::string& text)
{
    if (text.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= n) {
                // Fewer than two characters after "%": they are consumed.
                break;
            }
            const char a = text[i + 1];
            const char b = text[i + 2];
            i += 2;
            // The comparison is exact, so "%0a" takes the numeric path below and does not become
            // CR LF.
            if (a == '0' && b == 'A') {
                out += "\r\n";
                continue;
            }
            int value = StrToInt(std::string{a, b}, 16) & 0xFF;
            if (value != 0)
                out += static_cast<char>(value);
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    // Conversion waits until all bytes are decoded, since one UTF-8 character may span several
    // "%XX" groups.
    Utf8ToAnsi(out);
    return out;
}
