// Internal framework header: the cutting shared by the readers of
// table-valued fields (the library's on GBK text, the client's on UTF-8
// text). They keep a text whole, remember where its rows are, and cut a row
// into its cells only when it is read; these helpers find the pieces without
// copying them. Separators are byte strings of one or more bytes, matched as
// std::string_view::find does (leftmost, not overlapping).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace SeparatedText {

// The longest frame the links carry: the length framing of the library
// refuses a longer one. A table whose cells could not all be written within
// it (at least a cell separator each) never came from a server.
constexpr size_t kFrameLimit = 0x5000000;

// True when the bytes after `hit`'s first one are those of `sep` after its
// first (the separators have two or three bytes).
inline bool TailMatches(const char* hit, std::string_view sep)
{
    switch (sep.size()) {
    case 1:
        return true;
    case 2:
        return hit[1] == sep[1];
    case 3:
        return hit[1] == sep[1] && hit[2] == sep[2];
    default:
        return std::memcmp(hit + 1, sep.data() + 1, sep.size() - 1) == 0;
    }
}

// Calls found(place) for every occurrence of `sep` in [from, to) of `text`,
// left to right, the place counted from the start of `text`. The first byte
// is looked for with memchr, only where the whole separator still fits;
// separators right after one found (the empty pieces of a row or list) are
// taken without it.
template <class Fn> void ForEachSeparator(std::string_view text, size_t from, size_t to, std::string_view sep,
                                          Fn found)
{
    const size_t n = sep.size();
    const char lead = sep[0];
    const char* const base = text.data();
    const char* p = base + from;
    const char* const end = base + to;
    while (static_cast<size_t>(end - p) >= n) {
        const char* hit = static_cast<const char*>(std::memchr(p, lead, static_cast<size_t>(end - p) - n + 1));
        if (hit == nullptr)
            return;
        if (!TailMatches(hit, sep)) {
            p = hit + 1;
            continue;
        }
        found(static_cast<size_t>(hit - base));
        p = hit + n;
        while (static_cast<size_t>(end - p) >= n && *p == lead && TailMatches(p, sep)) {
            found(static_cast<size_t>(p - base));
            p += n;
        }
    }
}

// Calls piece(view) for every piece of `text` between occurrences of `sep`:
// a leading empty piece and the empty pieces between two separators are
// pieces, an empty last one is not; an empty text has none.
template <class Fn> void ForEachPiece(std::string_view text, std::string_view sep, Fn piece)
{
    size_t start = 0;
    ForEachSeparator(text, 0, text.size(), sep, [&](size_t at) {
        piece(text.substr(start, at - start));
        start = at + sep.size();
    });
    if (start < text.size())
        piece(text.substr(start));
}

// True when `text` is exactly two pieces by `sep` (as ForEachPiece gives
// them), which are then `first` and `second`.
inline bool SplitInTwo(std::string_view text, std::string_view sep, std::string_view& first, std::string_view& second)
{
    std::string_view parts[2];
    size_t count = 0;
    ForEachPiece(text, sep, [&](std::string_view piece) {
        if (count < 2)
            parts[count] = piece;
        ++count;
    });
    first = parts[0];
    second = parts[1];
    return count == 2;
}

// True when `text` holds `sep`. Short texts (cells) are looked through byte
// by byte, which costs less than a call to memchr.
inline bool Contains(std::string_view text, std::string_view sep)
{
    constexpr size_t kShort = 32;
    if (text.size() >= kShort)
        return text.find(sep) != std::string_view::npos;
    for (size_t i = 0; i + sep.size() <= text.size(); ++i) {
        if (text[i] == sep[0] && TailMatches(text.data() + i, sep))
            return true;
    }
    return false;
}

// Calls cell(index, view) for the first `count` pieces of `row` by `sep`
// (as ForEachPiece gives them), then with "" for the indexes past its pieces.
template <class Fn> void ForEachCell(std::string_view row, std::string_view sep, size_t count, Fn cell)
{
    size_t pos = 0;
    bool more = !row.empty();
    for (size_t i = 0; i < count; ++i) {
        std::string_view view;
        if (more) {
            const size_t hit = row.find(sep, pos);
            if (hit == std::string_view::npos) {
                view = row.substr(pos);
                more = false;
            } else {
                view = row.substr(pos, hit - pos);
                pos = hit + sep.size();
                more = pos < row.size();
            }
        }
        cell(i, view);
    }
}

// The piece at `index` of `row` by `sep`; "" past its pieces.
inline std::string_view PieceAt(std::string_view row, std::string_view sep, size_t index)
{
    size_t pos = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t hit = row.find(sep, pos);
        if (hit == std::string_view::npos)
            return std::string_view();
        pos = hit + sep.size();
    }
    if (pos >= row.size())
        return std::string_view();
    const size_t hit = row.find(sep, pos);
    return hit == std::string_view::npos ? row.substr(pos) : row.substr(pos, hit - pos);
}

// Gives back the room an index of places took beyond a quarter more than it
// holds, once that room is worth a new block (room was taken for a guess of
// the pieces, and the pieces were fewer).
template <class T> void FitIndex(std::vector<T>& index)
{
    constexpr size_t kWorthBytes = 1024;
    const size_t spare = index.capacity() - index.size();
    if (spare > index.size() / 4 && spare * sizeof(T) >= kWorthBytes)
        index.shrink_to_fit();
}

} // namespace SeparatedText
