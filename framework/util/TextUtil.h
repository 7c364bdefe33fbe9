// Internal framework header: text helpers over byte strings (GBK inside the
// library, UTF-8 in the client). Nothing here interprets multi-byte characters:
// a GBK character never contains the ASCII separators used below.
// "Blanks" means the space and the tab character only.
#pragma once

#include <cstddef>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

std::string Trim(const std::string& text);
std::string TrimLeftCopy(const std::string& text);
std::string TrimRightCopy(const std::string& text);

// Pieces between the separators, left to right. Empty pieces at the start and
// in the middle are kept; the piece after the last separator only when it is
// not empty (an empty text gives no piece, a trailing separator adds nothing).
std::vector<std::string> Split(const std::string& separator, const std::string& text);

// Like Split, but separators inside double quotes and the character after a
// backslash do not split; quotes are dropped and escapes resolved. The last
// piece is always added, so n separators give n + 1 pieces.
std::vector<std::string> SplitQuoted(const std::string& separator, const std::string& text);

std::string Join(const std::string& separator, const std::vector<std::string>& items);

// Resolves backslash escapes: \" \' \\ \a \b \f \n \r \t \v, up to three octal
// digits (value modulo 256); any other escape gives a byte 0 and keeps the
// following character.
std::string Unescape(const std::string& text);

std::string RemoveCRLF(const std::string& text);

// Text before the count-th separator counted from the end; the whole text when
// it holds no separator or count is 0.
std::string ParentPath(const std::string& text, char separator, int count);

bool IsBase64Char(unsigned char c);
// Standard alphabet; stops at the first "=" or non-Base64 character. A final
// group of 2 or 3 characters gives 1 or 2 bytes, a single leftover nothing.
std::string Base64Decode(const std::string& text);
// As Base64Decode, into `out` (room for text.size() / 4 * 3 + 2 bytes), with
// "\r" and "\n" skipped when `skipLineBreaks` (as if removed first) instead
// of ending the data. Returns the bytes written.
size_t Base64DecodeInto(std::string_view text, unsigned char* out, bool skipLineBreaks);
std::string Base64Encode(const std::string& bytes);

// Base 16 hexadecimal, 8 octal, anything else decimal. Leading blanks are
// skipped and reading stops at the first character outside the number; a text
// that does not begin with a number gives 0.
int StrToInt(const std::string& text, int base);
unsigned int StrToUInt(const std::string& text, int base);

// True when text is 1 to maxDigits decimal digits and nothing else; value then
// holds the number (maxDigits must stay below 10 so the value fits an int).
bool ReadDigits(const std::string& text, std::size_t maxDigits, int& value);

// Decimal text; width -1 applies no width, otherwise the text is padded with
// fill on the left (alignment "R"/"r") or on the right ("L"/"l"). Precision has
// no effect on integers.
std::string IntToStr(long long value, int precision = 2, int width = -1, char fill = ' ',
                     const char* alignment = "L");

// Clears the list, splits at "," and each piece at its last ":". Pieces
// without ":" are skipped. Returns the number of pairs.
int ParseColonPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs);

// Two lower-case hexadecimal digits per byte.
std::string HexText(const unsigned char* bytes, std::size_t length);
