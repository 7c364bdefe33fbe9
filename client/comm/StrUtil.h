#pragma once
// Internal to the client: text helpers shared by the communication core and the
// business areas. They work on bytes; "blanks" are the space and the tab only.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace StrUtil {

std::string TrimBlank(const std::string& text);
std::string TrimLeftBlank(const std::string& text);

// Pieces between separators. A leading empty piece and empty pieces between two
// separators are kept; the piece after the last separator only when not empty;
// an empty text gives no piece. The separator must not be empty.
std::vector<std::string> SplitString(const std::string& sep, const std::string& text);

// Like SplitString, but separators inside double quotes and after a backslash do
// not split; quotes disappear and escapes are resolved. The last piece is always
// added, so an empty text gives one empty piece. Only character starts of a
// double-byte text count as separator, quote or backslash.
std::vector<std::string> SplitQuoted(const std::string& sep, const std::string& text);

std::string Join(const std::string& sep, const std::vector<std::string>& items);

// Resolves backslash escapes: \" \' \\ \a \b \f \n \r \t \v, up to three octal
// digits; any other character after a backslash gives a byte 0 and is kept.
std::string UnescapeC(const std::string& text);

// Standard alphabet; stops at the first "=" or character outside the alphabet.
std::string Base64Decode(const std::string& text);

std::string RemoveCrLf(const std::string& text);
std::string ToLowerString(const std::string& text);
// Replaces left to right and goes on behind the inserted text. `search` must not be empty.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);

// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const void* bytes, size_t length);
inline std::string Md5Hex(const std::string& bytes) { return Md5Hex(bytes.data(), bytes.size()); }

// The number at the start of the text (after white space), read as a stream
// reads it; 0 when the text does not begin with one.
template <typename T>
T ReadNumber(const std::string& text)
{
    std::istringstream in(text);
    T value = 0;
    return (in >> value) ? value : T(0);
}

} // namespace StrUtil
