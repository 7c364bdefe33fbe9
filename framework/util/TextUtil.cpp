/*
 * Collects text helpers: trimming, splitting, backslash escapes, Base64, and conversion to and
 * from numbers. Blank means space or tab here, so line ends survive trimming. SplitQuoted relies
 * on Unescape and ParseColonPairs on Split, so changes to those reach further than their own
 * callers. Malformed input often gives a partial or unchanged result instead of an error;
 * ReadDigits is the strict one and returns false.
 */
#include "framework/util/TextUtil.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Padding "=" ends up here too, so it does not count as a Base64 character.
    return -1;
}

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The result points into text's own buffer and is valid only while that string lives unchanged.
// The closing zero byte is no blank and ends the loop.
const char* SkipBlanks(const std::string& text)
{
    const char* p = text.c_str();
    while (IsBlank(*p))
        ++p;
    return p;
}

// Base 0 also becomes 10, which keeps strtol from detecting prefixes: "010" reads as 10, not 8.
int NumberBase(int base)
{
    return (base == 16 || base == 8) ? base : 10;
}

} // namespace

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    // Stops at begin, so a text of blanks alone gives an empty result.
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string TrimLeftCopy(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

std::string TrimRightCopy(const std::string& text)
{
    std::size_t n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return text.substr(0, n);
}

// Keeps empty pieces except a last one: "a,,b," cut at "," gives "a", "" and "b". An empty text
// gives no pieces.
std::vector<std::string> Split(const std::string& separator, const std::string& text)
{
    std::vector<std::string> pieces;
    // An empty separator would be found at pos each time without moving on, so the loop below
    // would not end.
    if (separator.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = text.find(separator, pos);
        if (hit == std::string::npos)
            break;
        pieces.push_back(text.substr(pos, hit - pos));
        pos = hit + separator.size();
    }
    if (pos < text.size())
        pieces.push_back(text.substr(pos));
    return pieces;
}

// Cuts like Split, but a separator inside double quotes is plain text, quotes are dropped and
// escapes resolved: a,"b,c" gives a and b,c. The last piece is kept even when empty, so an empty
// text gives one empty piece.
std::vector<std::string> SplitQuoted(const std::string& separator, const std::string& text)
{
    std::vector<std::string> pieces;
    std::string current;
    const std::size_t npos = std::string::npos;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t sep = separator.empty() ? npos : text.find(separator, pos);
        std::size_t quote = text.find('"', pos);
        std::size_t slash = text.find('\\', pos);
        // Whichever mark comes first decides the step. npos is the largest size_t, so an absent
        // mark compares as farther away than a present one.
        if (sep != npos && sep < quote && sep < slash) {
            current.append(text, pos, sep - pos);
            pieces.push_back(current);
            current.clear();
            pos = sep + separator.size();
        } else if (quote != npos && quote < slash) {
            current.append(text, pos, quote - pos);
            pos = quote + 1;
            for (;;) {
                std::size_t close = text.find('"', pos);
                std::size_t esc = text.find('\\', pos);
                if (esc != npos && esc < close) {
                    current.append(text, pos, esc - pos);
                    current += Unescape(text.substr(esc, 2));
                    pos = esc + 2;
                } else if (close != npos) {
                    current.append(text, pos, close - pos);
                    pos = close + 1;
                    break;
                } else {
                    // An unclosed quote runs to the end of the text. After a lone backslash at the
                    // end, pos is one past the size, where append would throw.
                    if (pos < text.size())
                        current.append(text, pos, npos);
                    pos = text.size();
                    break;
                }
            }
        } else if (slash != npos) {
            current.append(text, pos, slash - pos);
            current += Unescape(text.substr(slash, 2));
            pos = slash + 2;
        } else {
            current.append(text, pos, npos);
            pos = text.size();
        }
    }
    pieces.push_back(current);
    return pieces;
}

// Split undoes this unless the last item is empty, an item contains the separator, or the
// separator is empty.
std::string Join(const std::string& separator, const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += separator;
        out += items[i];
    }
    return out;
}

// Turns backslash sequences into bytes. Up to three octal digits form one byte: "\101" is 1 * 64 +
// 0 * 8 + 1 = 65, the letter A. A backslash at the very end gives a byte 0.
std::string Unescape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= text.size()) {
            out += '\0';
            break;
        }
        char e = text[i];
        if (IsOctal(e)) {
            unsigned value = 0;
            int digits = 0;
            while (digits < 3 && i < text.size() && IsOctal(text[i])) {
                value = value * 8 + static_cast<unsigned>(text[i] - '0');
                ++i;
                ++digits;
            }
            // Three digits can reach 511, so only the low eight bits are kept.
            out += static_cast<char>(value & 0xFF);
            // i is already past the digits; the increment after the switch would skip a character.
            continue;
        }
        switch (e) {
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case '\\': out += '\\'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        default:
            // Unknown escape: a byte 0 for the sequence, the character stays.
            out += '\0';
            out += e;
            break;
        }
        ++i;
    }
    return out;
}

std::string RemoveCRLF(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

// Cuts count levels off the end: "/a/b/c" with count 2 is cut at index 4, then at 2, leaving "/a".
// With too few separators the text comes back whole, and a trailing separator counts as a level.
std::string ParentPath(const std::string& text, char separator, int count)
{
    if (count <= 0)
        return text;
    std::size_t end = text.size();
    for (int i = 0; i < count; ++i) {
        // Reached after a cut at index 0; end - 1 would wrap round and search the whole text
        // again.
        if (end == 0)
            return text;
        std::size_t hit = text.rfind(separator, end - 1);
        if (hit == std::string::npos)
            return text;
        end = hit;
    }
    return text.substr(0, end);
}

bool IsBase64Char(unsigned char c)
{
    return Base64Value(c) >= 0;
}

// Decodes up to the first byte outside the alphabet, "=" included, and returns the number of bytes
// written. The caller must give room for three bytes per four symbols, plus two.
size_t Base64DecodeInto(std::string_view text, unsigned char* out, bool skipLineBreaks)
{
    // Value of each byte: 0-63 for the alphabet, -1 otherwise; a table keeps
    // the loop free of branches per character class.
    static const std::array<signed char, 256> digits = [] {
        std::array<signed char, 256> d{};
        d.fill(-1);
        for (int i = 0; i < 64; ++i)
            d[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
        return d;
    }();
    unsigned char* p = out;
    unsigned group = 0;
    int filled = 0;
    for (unsigned char c : text) {
        const int v = digits[c];
        if (v < 0) {
            if (skipLineBreaks && (c == '\r' || c == '\n'))
                continue;
            break;
        }
        group = (group << 6) | static_cast<unsigned>(v);
        if (++filled == 4) {
            p[0] = static_cast<unsigned char>(group >> 16);
            p[1] = static_cast<unsigned char>(group >> 8);
            p[2] = static_cast<unsigned char>(group);
            p += 3;
            group = 0;
            filled = 0;
        }
    }
    // Two left-over symbols carry 12 bits, hence one byte and 4 bits dropped; three carry 18,
    // hence two bytes. "TQ" is 19 * 64 + 16 = 1232, and 1232 >> 4 is 77, "M". A single symbol is
    // too short for a byte and is ignored.
    if (filled == 2) {
        *p++ = static_cast<unsigned char>(group >> 4);
    } else if (filled == 3) {
        *p++ = static_cast<unsigned char>(group >> 10);
        *p++ = static_cast<unsigned char>(group >> 2);
    }
    return static_cast<size_t>(p - out);
}

std::string Base64Decode(const std::string& text)
{
    // Room for the largest result, two bytes from an incomplete group included; then cut to the
    // real length.
    std::string out(text.size() / 4 * 3 + 2, '\0');
    out.resize(Base64DecodeInto(text, reinterpret_cast<unsigned char*>(out.data()), false));
    return out;
}

std::string Base64Encode(const std::string& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte above 127 would otherwise set the higher
        // bits of v.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits, and "=" fills the group up to four: "M" becomes
        // "TQ==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

int StrToInt(const std::string& text, int base)
{
    // Reading stops at the first foreign character, so "12ab" gives 12 in base 10, and a text
    // without digits gives 0.
    return static_cast<int>(std::strtol(SkipBlanks(text), nullptr, NumberBase(base)));
}

unsigned int StrToUInt(const std::string& text, int base)
{
    return static_cast<unsigned int>(std::strtoul(SkipBlanks(text), nullptr, NumberBase(base)));
}

std::string IntToStr(long long value, int precision, int width, char fill, const char* alignment)
{
    std::string text = std::to_string(value);
    // A number as long as the width or longer is never cut.
    if (width < 0 || static_cast<std::size_t>(width) <= text.size() || alignment == nullptr)
        return text;
    std::string pad(static_cast<std::size_t>(width) - text.size(), fill);
    // "R" puts the number on the right: 42 with width 5 and fill "0" becomes "00042".
    if (*alignment == 'R' || *alignment == 'r')
        return pad + text;
    if (*alignment == 'L' || *alignment == 'l')
        return text + pad;
    return text;
}

int ParseColonPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs)
{
    pairs.clear();
    for (const std::string& piece : Split(",", text)) {
        // The last colon divides, so a name may contain colons: "a:b:1,x,c:2" gives a:b with 1 and
        // c with 2, while x is skipped.
        std::size_t colon = piece.rfind(':');
        if (colon == std::string::npos)
            continue;
        pairs.emplace_back(piece.substr(0, colon), piece.substr(colon + 1));
    }
    return static_cast<int>(pairs.size());
}

// Accepts digits only, with no sign or blank. maxDigits should be at most 9 so that value cannot
// overflow an int. After false, value may hold the digits read so far, so callers must not use it.
bool ReadDigits(const std::string& text, std::size_t maxDigits, int& value)
{
    if (text.empty() || text.size() > maxDigits)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string HexText(const unsigned char* bytes, std::size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.resize(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        // High half first, so byte 10 becomes "0a" and each byte takes exactly two characters.
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return out;
}
