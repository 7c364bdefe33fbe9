/*
 * Runs the INI readers over one awkward sample file and pins down where they differ. The section
 * list and the map merge repeated sections, while the single-section readers use the first
 * occurrence only. Duplicate keys, missing keys and missing files are checked for each reader's
 * own result.
 */
#include "client/comm/CConfigMgrL.h"
#include "client/comm/IniLineReader.h"
#include "client/comm/IniMap.h"
#include "client/comm/StrMap.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// Holds the edge cases on purpose: a byte-order mark, padded lines, an empty key, both comment
// signs, a duplicate key, an empty header, a line without "=", a repeated section and a section
// with no lines.
const char* kSample =
    "\xEF\xBB\xBF[x]\r\n"
    "  a = b=c \r\n"
    "=x\n"
    "# comment=1\n"
    "; semi=2\n"
    "k=first\n"
    "k=second\n"
    "[]\n"
    "plain line\n"
    "[y]\n"
    "k=y1\n"
    "[x]\n"
    "k=third\n"
    "more=1\n"
    "[empty]\n";

class IniReaderTest : public ::testing::Test
{
protected:
    // Has to stay before `file`, whose initializer writes through it.
    TempDir dir;
    std::string file = dir.Write("t.ini", kSample);
};

} // namespace

TEST(SplitKeyValue, SplitsAtFirstEqualSign)
{
    std::string k, v;
    EXPECT_EQ(SplitKeyValue(k, v, " a = b=c ", true), 0);
    EXPECT_EQ(k, "a");
    EXPECT_EQ(v, "b=c");
    EXPECT_EQ(SplitKeyValue(k, v, "=x", true), 0);
    EXPECT_EQ(k, "");
    EXPECT_EQ(v, "x");
    // Without an equal sign there is no pair, which is told apart from an empty key by -1.
    EXPECT_EQ(SplitKeyValue(k, v, "noeq", true), -1);
}

TEST_F(IniReaderTest, SectionLinesMergeRepeatedSectionsAndSkipBom)
{
    CConfigMgrL cfg;
    ASSERT_EQ(cfg.Load(file, ""), 0);
    const IniSection* x = cfg.FindSection("x");
    ASSERT_NE(x, nullptr) << "a byte-order mark must not become part of the first header";
    // Lines are trimmed and "#" lines dropped, but "; semi=2" stays and "[]" counts as an ordinary
    // line. The last two entries come from the second [x].
    EXPECT_EQ(x->lines, (std::vector<std::string>{"a = b=c", "=x", "; semi=2", "k=first", "k=second",
                                                  "[]", "plain line", "k=third", "more=1"}));
    ASSERT_NE(cfg.FindSection("empty"), nullptr);
    EXPECT_TRUE(cfg.FindSection("empty")->lines.empty());
    EXPECT_EQ(cfg.m_sections.size(), 3u);

    CConfigMgrL one;
    // A section name that matches nothing still loads with 0; only an unreadable file gives -1.
    EXPECT_EQ(one.Load(file, "missing"), 0);
    EXPECT_TRUE(one.m_sections.empty());
    EXPECT_EQ(one.Load(dir.Path("none.ini"), ""), -1);
}

TEST_F(IniReaderTest, IniMapMergesOccurrencesAndKeepsLastDuplicate)
{
    IniMap map;
    ASSERT_EQ(map.Load(file, ""), 0);
    EXPECT_EQ(map.GetValue("a", "x"), "b=c");
    EXPECT_EQ(map.GetValue("", "x"), "x");
    // The key occurs as first, second and third across both [x] blocks, and the last one wins.
    EXPECT_EQ(map.GetValue("k", "x"), "third");
    EXPECT_EQ(map.GetValue("more", "x"), "1");
    EXPECT_EQ(map.GetValue("comment", "x"), "");
    std::string v = "keep";
    EXPECT_EQ(map.Find(v, "nokey", "x"), -1);
    EXPECT_EQ(v, "keep");

    IniSectionCursor cursor(map);
    EXPECT_EQ(cursor.Select("y"), 0);
    EXPECT_EQ(cursor.GetValue("k"), "y1");
    EXPECT_EQ(cursor.Select("nope"), -1);
    // After a failed Select the cursor yields empty values and does not fall back to the earlier
    // section "y".
    EXPECT_EQ(cursor.GetValue("k"), "");
    EXPECT_EQ(map.Load(dir.Path("none.ini"), ""), -1);
    // A failed load also discards what the map held before.
    EXPECT_TRUE(map.empty());
}

TEST_F(IniReaderTest, SingleSectionReadersReadOnlyFirstOccurrence)
{
    StrMap m;
    m.Set("keep", "1");
    ASSERT_EQ(m.LoadIniSection(file, "x", ""), 0);
    // Within the first [x] block the last duplicate wins; "third" and "more" sit in the second
    // block and are not read.
    EXPECT_EQ(m.GetValue("k"), "second");
    EXPECT_FALSE(m.count("more"));
    EXPECT_EQ(m.GetValue("keep"), "1");
    EXPECT_EQ(m.LoadIniSection(dir.Path("none.ini"), "x", ""), -1);

    std::string v;
    EXPECT_EQ(ReadIniString(v, "x", "k", file), 0);
    // This reader takes the first duplicate, where the section map above gave "second".
    EXPECT_EQ(v, "first");
    // A missing key still returns 0, so the caller sees it only through the default value.
    EXPECT_EQ(ReadIniString(v, "x", "more", file, "dflt"), 0);
    EXPECT_EQ(v, "dflt");
    v = "untouched";
    EXPECT_EQ(ReadIniString(v, "y", "zz", file), 0);
    EXPECT_EQ(v, "untouched");
    EXPECT_EQ(ReadIniString(v, "x", "k", dir.Path("none.ini"), "d"), -1);
    EXPECT_EQ(v, "d");

    // A header repeating the section's name directly does not end it for the
    // section map; the reader of single values stops at any header.
    const std::string twice = dir.Write("twice.ini", "[z]\na=1\n[z]\nb=2\n[w]\n[z]\nc=3\n");
    StrMap z;
    ASSERT_EQ(z.LoadIniSection(twice, "z", ""), 0);
    EXPECT_EQ(z.GetValue("a"), "1");
    // The second [z] follows the first directly and continues it, while [w] ends the section
    // before c=3.
    EXPECT_EQ(z.GetValue("b"), "2");
    EXPECT_FALSE(z.count("c"));
    EXPECT_EQ(ReadIniString(v, "z", "b", twice, "none"), 0);
    EXPECT_EQ(v, "none");
}

TEST(StrMap, LookupsWithDefaults)
{
    StrMap m;
    m.Set("a", "1");
    std::string v = "x";
    EXPECT_TRUE(m.Find(v, "a"));
    EXPECT_EQ(v, "1");
    EXPECT_FALSE(m.Find(v, "b"));
    // Find leaves the output alone on a miss, whereas FindOr overwrites it with the default.
    EXPECT_EQ(v, "1");
    EXPECT_FALSE(m.FindOr(v, "b", "d"));
    EXPECT_EQ(v, "d");
    EXPECT_EQ(m.GetOr("b", "z"), "z");
    EXPECT_EQ(m.GetValue("b"), "");
}
