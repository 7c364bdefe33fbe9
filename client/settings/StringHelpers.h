#pragma once
// Internal to the client: small text helpers shared by the settings, the
// table files and the packet-log settings. Texts are byte strings (UTF-8);
// every comparison works byte by byte.

#include <string>
#include <utility>
#include <vector>

namespace Util {

// Removes leading and trailing tabs and blanks in place (no other white space).
void Trim(std::string& text);

// Appends the pieces of `text` cut at every occurrence of `separator`, each
// trimmed. Empty pieces between separators are kept; the piece after the last
// separator is left out when it is empty and `dropEmptyTail` is set. An empty
// text adds nothing; an empty separator gives the whole text as one piece.
void SplitInto(std::vector<std::string>& parts, const std::string& text,
               const std::string& separator, bool dropEmptyTail);
std::vector<std::string> Split(const std::string& text, const std::string& separator,
                               bool dropEmptyTail);
// As SplitInto, each piece read as by atoi.
void SplitInts(std::vector<int>& numbers, const std::string& text,
               const std::string& separator, bool dropEmptyTail);
// Records cut at `recordSep` (empty tail dropped, empty records skipped), each
// cut at its first `pairSep` into key and value (not trimmed again).
std::vector<std::pair<std::string, std::string>> SplitPairs(const std::string& text,
                                                            const std::string& recordSep,
                                                            const std::string& pairSep);

// True when `part` occurs in `text` with ASCII letters folded; "" is in every text.
bool ContainsNoCase(const std::string& text, const std::string& part);
// The text before the n-th `ch` counted from the end; n == 0, or no `ch`, gives
// the whole text. With fewer than n occurrences the whole text comes back.
std::string LeftOfLast(const std::string& text, char ch, int n);
// Every occurrence of `part` removed, left to right without overlap.
std::string EraseAll(const std::string& text, const std::string& part);
// Every byte that occurs in `characters` removed.
std::string RemoveChars(const std::string& text, const std::string& characters);

}  // namespace Util
