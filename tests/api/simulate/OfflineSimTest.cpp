/*
 * Checks offline answers looked up in an ini file: first the line-level reader GetIniValue, then
 * GetOfflineAnswer, which picks a section from a request and its code. Each test writes its own
 * Data.ini through the fixture, or leaves it out, and passes File() to the call.
 */
#include "api/simulate/OfflineSim.h"

#include <gtest/gtest.h>

#include "ApiTestUtil.h"

namespace {

class OfflineSimTest : public ::testing::Test
{
protected:
    std::string File() const { return m_dir.Path() + "/Data.ini"; }
    ScopedTempDir m_dir;
};

TEST_F(OfflineSimTest, IniValueFollowsTheLineRules)
{
    // The lone \r after the first k must end its line, or "k=second" would join the value. The
    // first k wins, split at its first "=", so "a # b = c" keeps its later "#" and "=".
    m_dir.Write("Data.ini",
                "[other]\r\n"
                "k=wrong\r\n"
                "  [sec]  \r\n"
                "# k=comment\r\n"
                "not an entry\n"
                "  k  =  a # b = c  \r"
                "k=second\n"
                "[sec]\n"
                "later=1\n");
    std::string value;
    EXPECT_EQ(0, GetIniValue(value, "sec", "k", File(), nullptr));
    EXPECT_EQ("a # b = c", value);

    // A second section of the same name is never read.
    value = "unchanged";
    // With a null default, a missing key leaves the output as it was.
    EXPECT_EQ(0, GetIniValue(value, "sec", "later", File(), nullptr));
    EXPECT_EQ("unchanged", value);
    EXPECT_EQ(0, GetIniValue(value, "sec", "later", File(), "dflt"));
    EXPECT_EQ("dflt", value);

    EXPECT_EQ(-1, GetIniValue(value, "sec", "k", m_dir.Path() + "/missing.ini", "gone"));
    EXPECT_EQ("gone", value);
}

TEST_F(OfflineSimTest, SectionWithOperFlagIsTriedFirst)
{
    // Code 4061 with oper_flag=2 reads [4061_2]; flag 3 has no section and falls back to [4061].
    // Without a flag the suffix is empty, hence [4062_]. An empty rsp_body, as in [4063_1], also
    // falls back.
    m_dir.Write("Data.ini",
                "[4061_2]\nrsp_body=with-flag\n"
                "[4061]\nrsp_body=plain\n"
                "[4062_]\nrsp_body=empty-flag\n"
                "[4062]\nrsp_body=plain-4062\n"
                "[4063_1]\nrsp_body=\n"
                "[4063]\nrsp_body=fallback\n");
    struct Case {
        const char* request;
        const char* code;
        const char* answer;
    } cases[] = {
        {"00000065 header#oper_flag=2#x=1#", "4061", "with-flag"},
        {"00000065 header#oper_flag=3#", "4061", "plain"},
        {"00000065 header#x=1#", "4061", "plain"},
        {"#x=1#", "4062", "empty-flag"},
        {"#oper_flag=1#", "4063", "fallback"},
        {"#oper_flag=1#", "9999", ""},
    };
    for (const Case& c : cases) {
        // The stale text shows that an unmatched code such as 9999 clears the output.
        std::string answer = "stale";
        EXPECT_EQ(0, GetOfflineAnswer(answer, c.request, c.code, File()));
        EXPECT_EQ(c.answer, answer) << c.request << " " << c.code;
    }
}

TEST_F(OfflineSimTest, MissingFileGivesAnEmptyAnswer)
{
    std::string answer = "stale";
    EXPECT_EQ(0, GetOfflineAnswer(answer, "#oper_flag=1#", "4061", File()));
    EXPECT_EQ("", answer);
}

}  // namespace
