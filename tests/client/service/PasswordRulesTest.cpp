// The password change rules, one table over the three kinds: lengths in
// bytes (a Chinese character counts three), sequences, classes, the account
// and the old password, and which field takes the focus.

#include <gtest/gtest.h>

#include "client/service/PasswordRules.h"

namespace {

const char* const kRange = "密码必须在6和10位之间";
const char* const kClasses = "密码必须由数字、大写字母、小写字母、特殊字符四种类型组成，且至少包含其中三种类型！";

TEST(PasswordRulesTest, FirstFailingRuleGivesItsMessageAndField)
{
    using F = PasswordVerdict::Focus;
    const struct
    {
        int kind;
        const char* oldPwd;
        const char* newPwd;
        const char* confirm;  // null: the new password again
        bool oldCounts;
        const char* message;  // "" passes
        F focus;
    } cases[] = {
        // Login password: range 6 to 10, sequences, classes, account, old.
        {0, "Old!pw77", "Ab!1x", nullptr, true, kRange, F::kNone},
        {0, "Old!p", "Ab!1357x", nullptr, true, kRange, F::kNone},
        {0, "Old!p", "Ab!1357x", nullptr, false, "", F::kNone},  // a fixed old password does not count
        {0, "Old!pw77", "Ab!1357x90a", nullptr, true, kRange, F::kNone},
        {0, "Old!pw77", "Ab密", nullptr, true, kRange, F::kNone},  // 5 bytes
        {0, "Old!pw77", "Ab!密码", nullptr, true, "", F::kNone},  // 9 bytes
        {0, "Old!pw77", "Ab!123x", nullptr, true, "新密码不能有连续3位的数字", F::kNone},
        {0, "Old!pw77", "Ab!9123x", nullptr, true, "新密码不能有连续3位的数字", F::kNone},
        {0, "Old!pw77", "Ab!321x", nullptr, true, "", F::kNone},
        {0, "Old!pw77", "Ab!12x", nullptr, true, "", F::kNone},
        {0, "Old!pw77", "Abbb!12", nullptr, true, "新密码不能连续3位相同", F::kNone},
        {0, "Old!pw77", "Abb!12c", nullptr, true, "", F::kNone},
        {0, "Old!pw77", "abc!def", nullptr, true, kClasses, F::kNone},
        {0, "Old!pw77", "1000000001", nullptr, true, "新密码不能和账号相同！", F::kNone},
        {0, "Ab!1357x", "Ab!1357x", nullptr, true, "旧密码和新密码不能相同！", F::kNone},
        {0, "Old!pw77", "Ab!1357x", "Ab!1357y", true, "两次密码输入不一致！", F::kNone},
        // Fund password: exactly six, still three classes.
        {1, "Ab!246", "Ab!13", nullptr, true, "新密码不为6位！", F::kNew},
        {1, "Ab!246", "Ab!135", "Ab!13", true, "确认密码不为6位！", F::kConfirm},
        {1, "Ab!24", "Ab!135", nullptr, true, "旧密码不为6位！", F::kOld},
        {1, "Ab!246", "135792", nullptr, true, kClasses, F::kNone},
        {1, "Ab!246", "Ab!135", nullptr, true, "", F::kNone},
        // Take-delivery password: six digits, as typed; the old one never counts.
        {2, "", "12a456", nullptr, false, "密码只能输入数字", F::kNone},
        {2, "", "12345", nullptr, false, "新密码不为6位！", F::kNew},
        {2, "123456", "123456", nullptr, true, "", F::kNone},
        {2, "", "111234", nullptr, false, "", F::kNone},
        {2, "", "135792", "135790", false, "两次密码输入不一致！", F::kNone},
    };
    for (const auto& c : cases) {
        const PasswordPolicy policy = PasswordPolicy::ForKind(c.kind, 6, 10);
        PasswordEntries entries;
        entries.oldPwd = c.oldPwd;
        entries.newPwd = c.newPwd;
        entries.confirmPwd = c.confirm ? c.confirm : c.newPwd;
        entries.oldCounts = c.oldCounts;
        entries.custId = "1000000001";
        const PasswordVerdict verdict = CheckPasswords(policy, entries);
        EXPECT_EQ(verdict.ok, *c.message == '\0') << c.kind << " " << c.newPwd;
        EXPECT_EQ(verdict.message, c.message) << c.kind << " " << c.newPwd;
        EXPECT_EQ(verdict.focus, c.focus) << c.kind << " " << c.newPwd;
        // Only the digits rule speaks through a plain message box.
        EXPECT_EQ(verdict.messageBox, verdict.message == "密码只能输入数字") << c.newPwd;
    }
}

TEST(PasswordRulesTest, EqualLoginBoundsMakeAnExactLength)
{
    const PasswordPolicy exact = PasswordPolicy::ForKind(0, 8, 8);
    EXPECT_EQ(exact.exactLength, 8);
    EXPECT_LT(exact.minLength, 1);
    EXPECT_LT(exact.maxLength, 1);
    PasswordEntries entries;
    entries.oldPwd = "Old!pw77";
    entries.newPwd = entries.confirmPwd = "Ab!1357";
    EXPECT_EQ(CheckPasswords(exact, entries).message, "新密码不为8位！");
    const PasswordPolicy range = PasswordPolicy::ForKind(0, 6, 10);
    EXPECT_EQ(range.exactLength, -1);
    EXPECT_EQ(range.minLength, 6);
    EXPECT_EQ(range.maxLength, 10);
}

}  // namespace
