#pragma once
// Internal to the client: text helpers shared by the communication core and the
// business areas. They work on bytes; "blanks" are the space and the tab only.

#include <cstddef>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace StrUtil {


// Like the framework's Split, but separators inside double quotes and after a
// backslash do not split; quotes disappear and escapes are resolved. The text
// after the last separator is always added, so an empty text gives one empty
// part. Only character starts of a double-byte text count as separator, quote
// or backslash.
std::vector<std::string> SplitQuoted(const std::string& sep, const std::string& text);

std::string ToLowerString(const std::string& text);
// Replaces left to right and goes on behind the inserted text. `search` must not be empty.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);

// The number at the start of the text (after white space), read as a stream
// reads it; 0 when the text does not begin with one.
template <typename T>
T ReadNumber(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value = 0;
    return (in >> value) ? value : T(0);
}

} // namespace StrUtil
