#pragma once
// Internal to the library: splitting and trimming helpers of the pair text
// format. Texts are byte strings (GBK); no helper looks inside multi-byte
// characters, and no GBK character contains an ASCII separator byte.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Blanks and tabs, the only characters the pair format trims.
inline bool IsPairBlank(char c) { return c == ' ' || c == '\t'; }

// Remove blanks and tabs at one end, or at both ends, in place.
void TrimLeft(std::string& text);
void TrimRight(std::string& text);
void TrimInPlace(std::string& text);
// The same on a view, for parsers that must not allocate.
std::string_view TrimView(std::string_view text);

// Cut `text` at every occurrence of `sep` (which may be several characters).
// An empty text or separator gives no piece. The piece after the last
// separator is kept when `dropEmptyLast` is off, or when it is not empty.
void SplitInto(std::string_view text, std::string_view sep,
               std::vector<std::string>& out, bool dropEmptyLast);
std::vector<std::string> SplitVector(std::string_view text, std::string_view sep,
                                     bool dropEmptyLast);

// Items at `itemSep` (empty ones skipped), each cut at its first `kvSep`;
// an item without it gives (item, "").
std::vector<std::pair<std::string, std::string>> SplitPairs(std::string_view text,
                                                             std::string_view itemSep,
                                                             std::string_view kvSep);

// "code:a,b^code2:c" style lists: every pair with a non-empty key and value
// stores the value cut at `listSep` under the key; a later key replaces an
// earlier one.
std::map<std::string, std::vector<std::string>> ParseKeyListMap(std::string_view text,
                                                                std::string_view itemSep,
                                                                std::string_view kvSep,
                                                                std::string_view listSep);

// Percent-decoding of form values: "%XX" gives the byte XX ("%0A" exactly gives
// CR LF, a zero byte gives nothing), "+" a blank; the result is converted from
// UTF-8 to GBK. An empty text comes back as it is.
std::string UrlDecode(const std::string& text);
