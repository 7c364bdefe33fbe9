/*
 * Cuts, searches and strips byte strings and keeps no state between calls. Cutting at a separator
 * happens in SplitInto; Split collects its pieces in a new vector, and SplitInts and SplitPairs
 * work on what Split returns, so their pieces arrive trimmed. The erasing functions build a new
 * string, while Trim changes the text it is given.
 */
#include "client/settings/StringHelpers.h"

#include "framework/util/TextUtil.h"

#include <cstdlib>

namespace Util {

namespace {
// Bytes outside A to Z pass unchanged whatever the locale, so multi-byte UTF-8 sequences stay
// whole.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

void Trim(std::string& text)
{
    // The leading "::" is needed: a plain Trim would name this function, which returns nothing.
    text = ::Trim(text);
}

void SplitInto(std::vector<std::string>& parts, const std::string& text,
               const std::string& separator, bool dropEmptyTail)
{
    if (text.empty())
        return;
    // An empty separator is found at every position without moving `start`, so the loop below
    // would never end.
    if (separator.empty()) {
        std::string whole = text;
        Trim(whole);
        parts.push_back(whole);
        return;
    }
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(separator, start);
        if (pos == std::string::npos)
            break;
        std::string piece = text.substr(start, pos - start);
        Trim(piece);
        parts.push_back(piece);
        start = pos + separator.size();
    }
    std::string tail = text.substr(start);
    Trim(tail);
    // Tested after trimming, so a tail of blanks counts as empty: "a,b, " cut at "," gives "a" and
    // "b" with the flag set, and a third, empty piece without it.
    if (!(tail.empty() && dropEmptyTail))
        parts.push_back(tail);
}

std::vector<std::string> Split(const std::string& text, const std::string& separator,
                               bool dropEmptyTail)
{
    std::vector<std::string> parts;
    SplitInto(parts, text, separator, dropEmptyTail);
    return parts;
}

void SplitInts(std::vector<int>& numbers, const std::string& text,
               const std::string& separator, bool dropEmptyTail)
{
    // An empty piece in the middle reads as 0, so positions are kept: "1,,3" appends 1, 0, 3.
    for (const std::string& part : Split(text, separator, dropEmptyTail))
        numbers.push_back(std::atoi(part.c_str()));
}

std::vector<std::pair<std::string, std::string>> SplitPairs(const std::string& text,
                                                            const std::string& recordSep,
                                                            const std::string& pairSep)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& record : Split(text, recordSep, true)) {
        if (record.empty())
            continue;
        // Searching for an empty `pairSep` would match at 0 and leave the key empty; here the
        // whole record becomes the key. With "=", "a=1=2" gives "a" and "1=2".
        size_t pos = pairSep.empty() ? std::string::npos : record.find(pairSep);
        if (pos == std::string::npos)
            pairs.emplace_back(record, std::string());
        else
            pairs.emplace_back(record.substr(0, pos), record.substr(pos + pairSep.size()));
    }
    return pairs;
}

bool ContainsNoCase(const std::string& text, const std::string& part)
{
    std::string lowText(text), lowPart(part);
    for (char& c : lowText)
        c = AsciiLower(c);
    for (char& c : lowPart)
        c = AsciiLower(c);
    return lowText.find(lowPart) != std::string::npos;
}

std::string LeftOfLast(const std::string& text, char ch, int n)
{
    return ParentPath(text, ch, n);
}

std::string EraseAll(const std::string& text, const std::string& part)
{
    if (part.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    // Text that closes up after a removal is not searched again: "ab" taken out of "aabb" leaves
    // "ab".
    for (;;) {
        size_t pos = text.find(part, start);
        if (pos == std::string::npos)
            break;
        result.append(text, start, pos - start);
        start = pos + part.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::string RemoveChars(const std::string& text, const std::string& characters)
{
    if (characters.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (characters.find(c) == std::string::npos)
            result.push_back(c);
    }
    return result;
}

}  // namespace Util
