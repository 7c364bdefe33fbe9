#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/util/CPlatform.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PlatformDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/korvane_platform_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        m_dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }
    std::string m_dir;
};

TEST_F(PlatformDir, RenameNeverReplacesAnExistingFile)
{
    std::string a = m_dir + "/a.log", b = m_dir + "/b.log";
    std::ofstream(a) << "new";
    std::ofstream(b) << "old";
    EXPECT_EQ(EEXIST, CPlatform::RenameNoReplace(a, b));
    EXPECT_EQ("old", ReadFile(b));
    EXPECT_EQ("new", ReadFile(a));

    std::string c = m_dir + "/c.log";
    EXPECT_EQ(0, CPlatform::RenameNoReplace(a, c));
    EXPECT_EQ("new", ReadFile(c));
    EXPECT_FALSE(CPlatform::FileExists(a));
}

TEST_F(PlatformDir, MakeDirsCreatesEveryLevelAndMakeDirOnlyOne)
{
    EXPECT_EQ(ENOENT, CPlatform::MakeDir(m_dir + "/x/y"));
    EXPECT_EQ(0, CPlatform::MakeDirs(m_dir + "/x/y/z"));
    EXPECT_EQ(0, CPlatform::MakeDirs(m_dir + "/x/y/z/"));
    EXPECT_EQ(EEXIST, CPlatform::MakeDir(m_dir + "/x"));
    std::ofstream(m_dir + "/file") << "x";
    EXPECT_EQ(ENOTDIR, CPlatform::MakeDirs(m_dir + "/file"));
}

TEST(Platform, PathsAndClocks)
{
    EXPECT_EQ("log/2026-01-02/", CPlatform::NativePath("log\\2026-01-02\\"));
    std::string dir = CPlatform::ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ('/', dir[0]);
    EXPECT_NE('/', dir.back());

    std::uint64_t t0 = CPlatform::MonotonicMs();
    CPlatform::SleepMs(20);
    std::uint64_t t1 = CPlatform::MonotonicMs();
    EXPECT_GE(t1 - t0, 19u);
}

} // namespace
