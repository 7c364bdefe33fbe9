#include "client/comm/StrUtil.h"

#include "client/comm/StrSplitter.h"

#include "framework/util/Md5.h"
#include "framework/util/TextUtil.h"

#include <algorithm>

namespace StrUtil {

std::string TrimBlank(const std::string& text) { return ::Trim(text); }
std::string TrimLeftBlank(const std::string& text) { return ::TrimLeftCopy(text); }

std::vector<std::string> SplitString(const std::string& sep, const std::string& text)
{
    return ::Split(sep, text);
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
    return ::Join(sep, items);
}

std::string UnescapeC(const std::string& text)
{
    return ::Unescape(text);
}

std::string Base64Decode(const std::string& text)
{
    return ::Base64Decode(text);
}

std::string RemoveCrLf(const std::string& text)
{
    return ::RemoveCRLF(text);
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
    return ::Md5Hex(bytes, length);
}

} // namespace StrUtil
