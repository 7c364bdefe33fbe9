#pragma once
// Internal to the client: the separators of table-valued fields in UTF-8, by
// nesting level ("∧", "｜", "ˇ", "¨").

namespace AlmSep {

constexpr const char* kLevel0 = "\xE2\x88\xA7"; // ∧
constexpr const char* kLevel1 = "\xEF\xBD\x9C"; // ｜
constexpr const char* kLevel2 = "\xCB\x87";     // ˇ
constexpr const char* kLevel3 = "\xC2\xA8";     // ¨
constexpr int kDeepestLevel = 3;

// The separator of a level; levels beyond the deepest use the deepest one.
inline const char* ForLevel(int level)
{
    switch (level) {
    case 0: return kLevel0;
    case 1: return kLevel1;
    case 2: return kLevel2;
    default: return kLevel3;
    }
}

} // namespace AlmSep
