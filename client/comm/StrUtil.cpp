#include "client/comm/StrUtil.h"

#include "client/comm/StrSplitter.h"

#include <openssl/evp.h>

#include <algorithm>

namespace StrUtil {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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
    return -1;
}

} // namespace

std::string TrimBlank(const std::string& text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::string TrimLeftBlank(const std::string& text)
{
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b]))
        ++b;
    return text.substr(b);
}

std::vector<std::string> SplitString(const std::string& sep, const std::string& text)
{
    std::vector<std::string> pieces;
    if (sep.empty()) {
        if (!text.empty())
            pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t pos = text.find(sep); pos != std::string::npos; pos = text.find(sep, start)) {
        pieces.push_back(text.substr(start, pos - start));
        start = pos + sep.size();
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> SplitQuoted(const std::string& sep, const std::string& text)
{
    std::vector<std::string> pieces;
    StrSplitter finder;
    finder.Prepare(text);
    const size_t npos = StrSplitter::npos;
    std::string piece;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t s = sep.empty() ? npos : finder.NextToken(sep, pos);
        const size_t q = finder.FindChar('"', pos);
        const size_t b = finder.FindChar('\\', pos);
        const size_t first = std::min(s, std::min(q, b));
        if (first == npos) {
            piece += text.substr(pos);
            break;
        }
        piece += text.substr(pos, first - pos);
        if (first == s) {
            pieces.push_back(piece);
            piece.clear();
            pos = s + sep.size();
        } else if (first == b) {
            piece += UnescapeC(text.substr(b, 2));
            pos = b + 2;
        } else {
            // Inside a quoted part: only backslashes and the closing quote count.
            pos = q + 1;
            for (;;) {
                const size_t cq = finder.FindChar('"', pos);
                const size_t cb = finder.FindChar('\\', pos);
                if (cb != npos && (cq == npos || cb < cq)) {
                    piece += text.substr(pos, cb - pos) + UnescapeC(text.substr(cb, 2));
                    pos = cb + 2;
                    continue;
                }
                if (cq == npos) {
                    piece += text.substr(std::min(pos, text.size()));
                    pos = text.size();
                } else {
                    piece += text.substr(pos, cq - pos);
                    pos = cq + 1;
                }
                break;
            }
        }
    }
    pieces.push_back(piece);
    return pieces;
}

std::string Join(const std::string& sep, const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += sep;
        out += items[i];
    }
    return out;
}

std::string UnescapeC(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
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
        const char e = text[i];
        switch (e) {
        case '"': out += '"'; ++i; continue;
        case '\'': out += '\''; ++i; continue;
        case '\\': out += '\\'; ++i; continue;
        case 'a': out += '\a'; ++i; continue;
        case 'b': out += '\b'; ++i; continue;
        case 'f': out += '\f'; ++i; continue;
        case 'n': out += '\n'; ++i; continue;
        case 'r': out += '\r'; ++i; continue;
        case 't': out += '\t'; ++i; continue;
        case 'v': out += '\v'; ++i; continue;
        default: break;
        }
        if (e >= '0' && e <= '7') {
            int value = 0;
            int digits = 0;
            while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                value = value * 8 + (text[i] - '0');
                ++i;
                ++digits;
            }
            out += static_cast<char>(value & 0xff);
        } else {
            // Unknown escape: a zero byte, the character stays as an ordinary one.
            out += '\0';
        }
    }
    return out;
}

std::string Base64Decode(const std::string& text)
{
    std::string out;
    unsigned int acc = 0;
    int bits = 0;
    for (unsigned char c : text) {
        const int v = Base64Value(c);
        if (v < 0)
            break;
        acc = (acc << 6) | static_cast<unsigned int>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    return out;
}

std::string RemoveCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string ToLowerString(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return text;
    std::string out;
    size_t start = 0;
    for (size_t pos = text.find(search); pos != std::string::npos; pos = text.find(search, start)) {
        out.append(text, start, pos - start);
        out += replacement;
        start = pos + search.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string Md5Hex(const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    if (EVP_Digest(bytes, length, digest, &size, EVP_md5(), nullptr) != 1)
        return out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}

} // namespace StrUtil
