/*
 * Pins down how configuration text becomes keys and values, and what the getters return for
 * missing, blank and defaulted entries. Files are written to a temporary directory and loaded,
 * while the other tests set properties directly. Later tests cover subtrees and copying, where the
 * identity and independence of the objects matter as much as their contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "framework/config/CConfigImpl.h"
#include "framework/util/CStartupOutput.h"

namespace {

using List = std::vector<std::string>;

// Reads a key that must exist; a failure names the key and the test goes on.
std::string Value(CConfig* cfg, const std::string& key)
{
    std::string v;
    EXPECT_EQ(0, cfg->GetProperty(key, v)) << key;
    return v;
}

TEST(ConfigTree, LoadsKeysValuesCommentsAndOddLines)
{
    TempDir dir;
    // A value starts after the first equals sign, so the url keeps its later ones. Outer blanks
    // are cut, # opens a comment only at the start of a line, a line without an equals sign is
    // skipped, and the last duplicate wins.
    std::string path = dir.Write("a.cfg",
                                 "# comment\n"
                                 "   # indented comment\n"
                                 "\n"
                                 "  logger.type = console, file \n"
                                 "url = http://h/p?a=b=c\n"
                                 "no equals sign here\n"
                                 "dup = 1\n"
                                 "dup = 2\n"
                                 "hash = a#b\n"
                                 "=empty key\n"
                                 "last=no line end");
    CConfigImpl cfg;
    ASSERT_EQ(0, cfg.Load(path));
    EXPECT_EQ("console, file", Value(&cfg, "logger.type"));
    EXPECT_EQ("http://h/p?a=b=c", Value(&cfg, "url"));
    EXPECT_EQ("2", Value(&cfg, "dup"));
    EXPECT_EQ("a#b", Value(&cfg, "hash"));
    EXPECT_EQ("empty key", Value(&cfg, ""));
    EXPECT_EQ("no line end", Value(&cfg, "last"));
    // Keys come back sorted, the empty one first, whatever their order in the file.
    EXPECT_EQ((List{"", "dup", "hash", "last", "logger.type", "url"}), cfg.GetKeys());
}

TEST(ConfigTree, CrlfAndLfFilesGiveTheSameTree)
{
    TempDir dir;
    CConfigImpl lf, crlf;
    ASSERT_EQ(0, lf.Load(dir.Write("lf.cfg", "a=1\nb = 2\n# c=3\nd=4")));
    // A carriage return left on a line would become part of its value and make the trees differ.
    ASSERT_EQ(0, crlf.Load(dir.Write("crlf.cfg", "a=1\r\nb = 2\r\n# c=3\r\nd=4\r\n")));
    EXPECT_EQ(lf.GetKeys(), crlf.GetKeys());
    for (const std::string& k : lf.GetKeys())
        EXPECT_EQ(Value(&lf, k), Value(&crlf, k));
}

TEST(ConfigTree, MissingFileGivesMinusOneAndAMessage)
{
    std::vector<std::string> lines;
    // The sink refers to the local list, so it is removed again before the list goes out of scope.
    CStartupOutput::SetSink([&](const std::string& l) { lines.push_back(l); });
    CConfigImpl cfg;
    cfg.SetProperty("kept", "yes");
    EXPECT_EQ(-1, cfg.Load("/nonexistent/dir/x.cfg"));
    CStartupOutput::SetSink(nullptr);
    EXPECT_EQ((List{"打开配置文件失败/nonexistent/dir/x.cfg"}), lines);
    EXPECT_EQ("yes", Value(&cfg, "kept"));
}

TEST(ConfigTree, FileWithoutKeysKeepsTheEarlierConfiguration)
{
    TempDir dir;
    CConfigImpl cfg;
    ASSERT_EQ(0, cfg.Load(dir.Write("a.cfg", "a=1\n")));
    // Loading succeeds here although no key is found, and the earlier key stays.
    ASSERT_EQ(0, cfg.Load(dir.Write("b.cfg", "# only comments\n\n   \n")));
    EXPECT_EQ("1", Value(&cfg, "a"));
    ASSERT_EQ(0, cfg.Load(dir.Write("c.cfg", "b=2\n")));
    EXPECT_EQ((List{"b"}), cfg.GetKeys()); // a file with keys replaces them all
}

TEST(ConfigTree, TextGettersWithAndWithoutDefault)
{
    CConfigImpl cfg;
    cfg.SetProperty("k", "v");
    // The old content shows that a failed lookup clears the output instead of leaving it alone.
    std::string v = "stale";
    EXPECT_EQ(-1, cfg.GetProperty("missing", v));
    EXPECT_EQ("", v);
    EXPECT_EQ(0, cfg.GetProperty("missing", v, "dflt"));
    EXPECT_EQ("dflt", v);
    EXPECT_EQ(0, cfg.GetProperty("k", v, "dflt"));
    EXPECT_EQ("v", v);
}

TEST(ConfigTree, ListGetters)
{
    CConfigImpl cfg;
    // Splitting at commas and trimming gives "a", "" and "b": the empty part in the middle is
    // kept, the one after the last comma is dropped.
    cfg.SetProperty("two", " a ,, b ,");
    cfg.SetProperty("blank", "   ");
    cfg.SetProperty("empty", "");
    List l{"stale"};
    EXPECT_EQ(0, cfg.GetProperty("two", l));
    EXPECT_EQ((List{"a", "", "b"}), l);
    EXPECT_EQ(-1, cfg.GetProperty("blank", l));
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(-1, cfg.GetProperty("missing", l));
    EXPECT_TRUE(l.empty());

    // An empty value counts as absent here, so the default is split in its place; a blank default
    // still gives -1.
    EXPECT_EQ(0, cfg.GetProperty("empty", l, " x, y "));
    EXPECT_EQ((List{"x", "y"}), l);
    EXPECT_EQ(-1, cfg.GetProperty("missing", l, "  "));
    EXPECT_EQ(0, cfg.GetProperty("two", l, "x"));
    EXPECT_EQ((List{"a", "", "b"}), l);

    cfg.SetProperty("joined", List{"p", "q"});
    EXPECT_EQ("p, q", Value(&cfg, "joined"));
}

TEST(ConfigTree, SubTreesAreCachedSnapshotsByPrefix)
{
    CConfigImpl root;
    root.SetProperty("logger.type", "console");
    root.SetProperty("logger.file.level", "E_ERROR");
    // Shares the letters of the prefix but not the dot after it, so it stays out of the subtree.
    // The key "logger." would leave an empty name and is left out as well.
    root.SetProperty("loggerx.type", "other");
    root.SetProperty("logger.", "cut to nothing");

    CConfig* logger = root.GetSubCfg("logger");
    EXPECT_EQ((List{"file.level", "type"}), logger->GetKeys());
    // Asking again returns the same object, so callers share one subtree and any change made to
    // it.
    EXPECT_EQ(logger, root.GetSubCfg("logger"));
    EXPECT_EQ(&root, root.GetSubCfg(""));

    // Set after the subtree was taken, so the subtree does not see it; the child's own key does
    // not reach the root either.
    root.SetProperty("logger.late", "x");
    std::string v;
    EXPECT_EQ(-1, logger->GetProperty("late", v));
    logger->SetProperty("child_only", "y");
    EXPECT_EQ(-1, root.GetProperty("logger.child_only", v));

    CConfig* file = logger->GetSubCfg("file");
    CConfig* dotted = root.GetSubCfg("logger.file");
    // The same keys reached by two routes are two objects, as each tree caches its own subtrees.
    EXPECT_NE(file, dotted);
    EXPECT_EQ(file->GetKeys(), dotted->GetKeys());
    EXPECT_EQ(&root, file->GetRoot());
    EXPECT_EQ(logger, file->GetParent());
    EXPECT_EQ(nullptr, root.GetParent());

    // An unknown prefix gives an empty tree, not a null pointer.
    CConfig* none = root.GetSubCfg("absent");
    ASSERT_NE(nullptr, none);
    EXPECT_TRUE(none->IsEmpty());
}

TEST(ConfigTree, CopyFromReplacesPropertiesUnderAPrefix)
{
    CConfigImpl src, dst;
    src.SetProperty("a", "1");
    src.SetProperty("b", "2");
    dst.SetProperty("old", "x");
    // The old key is gone after the copy, and a dot joins the prefix to each name; an empty prefix
    // adds no dot.
    dst.CopyFrom("p", &src);
    EXPECT_EQ((List{"p.a", "p.b"}), dst.GetKeys());
    dst.CopyFrom("", &src);
    EXPECT_EQ((List{"a", "b"}), dst.GetKeys());
}

} // namespace
