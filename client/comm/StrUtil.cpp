/*
 * Text helpers: splitting with quotes and escapes, ASCII lower-casing and replacement. SplitQuoted
 * lets StrSplitter find the next separator, quote or backslash, so that second halves of
 * double-byte characters are not taken for one of them.
 */
#include "client/comm/StrUtil.h"

#include "client/comm/StrSplitter.h"

#include "framework/util/TextUtil.h"

#include <algorithm>

namespace StrUtil {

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
        // npos is the largest size_t, so a character that was not found never wins the minimum.
        const size_t first = std::min(s, std::min(q, b));
        if (first == npos) {
            piece += text.substr(pos);
            break;
        }
        piece += text.substr(pos, first - pos);
        // Tested first, so a separator that itself begins with a quote or backslash still splits.
        if (first == s) {
            pieces.push_back(piece);
            piece.clear();
            pos = s + sep.size();
        } else if (first == b) {
            // A backslash at the very end yields a one-byte substr; pos then passes the size and
            // the loop ends.
            piece += ::Unescape(text.substr(b, 2));
            pos = b + 2;
        } else {
            // Inside a quoted part: only backslashes and the closing quote count.
            pos = q + 1;
            // With separator "," the text a"b,c",d gives the pieces ab,c and d: the quotes vanish
            // and the comma between them does not split.
            for (;;) {
                const size_t cq = finder.FindChar('"', pos);
                const size_t cb = finder.FindChar('\\', pos);
                if (cb != npos && (cq == npos || cb < cq)) {
                    piece += text.substr(pos, cb - pos) + ::Unescape(text.substr(cb, 2));
                    pos = cb + 2;
                    continue;
                }
                if (cq == npos) {
                    // An unclosed quote runs to the end of the text. After a trailing backslash
                    // pos can be size + 1, for which substr would throw, hence the min.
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
    // The last piece is added even when empty: "a," gives "a" and "", and an empty text gives one
    // empty piece.
    pieces.push_back(piece);
    return pieces;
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
    // An empty search text would match at the same position forever.
    if (search.empty())
        return text;
    std::string out;
    size_t start = 0;
    for (size_t pos = text.find(search); pos != std::string::npos; pos = text.find(search, start)) {
        out.append(text, start, pos - start);
        out += replacement;
        // Searching resumes behind the match in the source, so replacements are not scanned again:
        // "aaa" with "aa" replaced by "b" gives "ba".
        start = pos + search.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

} // namespace StrUtil
