/*
 * Judges a set of password entries against the rules of its kind, without any user interface.
 * ForKind turns the kind and the configured login bounds into a policy, and CheckPasswords walks
 * through the rules in a fixed order, stopping at the first that fails. The order therefore
 * decides which message the user sees. Nothing is kept between calls.
 */
#include "client/service/PasswordRules.h"

#include <initializer_list>

#include "client/settings/DateTextHelpers.h"

namespace {

// The four classes of characters a login or fund password mixes.
constexpr int kRequiredClasses = 3;

PasswordVerdict Fail(const std::string& message, PasswordVerdict::Focus focus = PasswordVerdict::kNone,
                     bool messageBox = false)
{
    PasswordVerdict verdict;
    verdict.ok = false;
    verdict.message = message;
    verdict.focus = focus;
    verdict.messageBox = messageBox;
    return verdict;
}

// Limits of 0 and -1 both switch their rule off.
bool Set(int limit)
{
    return limit >= 1;
}

int Length(const std::string& text)
{
    return static_cast<int>(text.size());
}

std::string Number(int value)
{
    return std::to_string(value);
}

// The length rules: an exact length, else the range.
bool CheckLengths(const PasswordPolicy& policy, const PasswordEntries& entries, bool oldCounts,
                  PasswordVerdict& verdict)
{
    // An exact length overrides the range and checks field by field, so the message can name the
    // field and give it the focus.
    if (Set(policy.exactLength)) {
        const int n = policy.exactLength;
        if (oldCounts && Length(entries.oldPwd) != n) {
            verdict = Fail("旧密码不为" + Number(n) + "位！", PasswordVerdict::kOld);
            return false;
        }
        if (Length(entries.newPwd) != n) {
            verdict = Fail("新密码不为" + Number(n) + "位！", PasswordVerdict::kNew);
            return false;
        }
        if (Length(entries.confirmPwd) != n) {
            verdict = Fail("确认密码不为" + Number(n) + "位！", PasswordVerdict::kConfirm);
            return false;
        }
        return true;
    }
    const bool hasMin = Set(policy.minLength);
    const bool hasMax = Set(policy.maxLength);
    if (!hasMin && !hasMax)
        return true;
    // In range mode the fields share one flag and one message, so the verdict carries no focus.
    // With bounds 8 and 20, a confirmation of 7 bytes gives the same message as a new password of
    // 21.
    bool outside = false;
    auto check = [&](const std::string& text) {
        const int length = Length(text);
        outside = outside || (hasMin && length < policy.minLength) || (hasMax && length > policy.maxLength);
    };
    if (oldCounts)
        check(entries.oldPwd);
    check(entries.newPwd);
    check(entries.confirmPwd);
    if (!outside)
        return true;
    if (hasMin && hasMax)
        verdict = Fail("密码必须在" + Number(policy.minLength) + "和" + Number(policy.maxLength) + "位之间");
    else if (hasMin)
        verdict = Fail("密码长度不能小于" + Number(policy.minLength) + "位");
    else
        verdict = Fail("密码长度不能大于" + Number(policy.maxLength) + "位");
    return false;
}

// Counts kinds of characters, not characters: "abc123" has two classes and fails the rule of
// three, "abC123" has three.
int ClassCount(const std::string& text)
{
    int classes = 0;
    for (bool has : {Util::HasDigit(text), Util::HasUpper(text), Util::HasLower(text), Util::HasSpecialChar(text)})
        classes += has ? 1 : 0;
    return classes;
}

}  // namespace

PasswordPolicy PasswordPolicy::ForKind(int kind, int loginMin, int loginMax)
{
    PasswordPolicy policy;
    policy.kind = kind;
    switch (kind) {
    case kFund:
        policy.exactLength = kFundLength;
        break;
    case kTakeDelivery:
        policy.exactLength = kTakeDeliveryLength;
        policy.digitsOnly = true;
        policy.checkOld = false;
        break;
    default:
        policy.minLength = loginMin;
        policy.maxLength = loginMax;
        // Bounds of 8 and 8 become an exact length of 8 and the range is cleared. Two bounds of 0
        // stay a range that sets no limit.
        if (loginMin > 0 && loginMin == loginMax) {
            policy.exactLength = loginMin;
            policy.minLength = -1;
            policy.maxLength = -1;
        }
        break;
    }
    return policy;
}

PasswordVerdict CheckPasswords(const PasswordPolicy& policy, const PasswordEntries& entries)
{
    const bool takeDelivery = policy.kind == PasswordPolicy::kTakeDelivery;
    const bool oldCounts = policy.checkOld && entries.oldCounts;
    // An empty new password skips this rule and is left to the length check. The confirmation
    // needs no digit check of its own, as it must equal the new password further down.
    if (policy.digitsOnly && !entries.newPwd.empty() && !Util::IsAllDigits(entries.newPwd))
        return Fail("密码只能输入数字", PasswordVerdict::kNone, true);
    PasswordVerdict verdict;
    if (!CheckLengths(policy, entries, oldCounts, verdict))
        return verdict;
    // Runs only when the old password was typed by the user; a fixed or hidden one cannot be
    // compared here.
    if (!takeDelivery && oldCounts && entries.oldPwd == entries.newPwd)
        return Fail("旧密码和新密码不能相同！");
    if (entries.newPwd != entries.confirmPwd)
        return Fail("两次密码输入不一致！");
    // A sheet's password is done here. The rules below would refuse every one of them, since
    // digits alone make up a single class.
    if (takeDelivery)
        return verdict;
    if (entries.newPwd == entries.custId)
        return Fail("新密码不能和账号相同！");
    if (Set(policy.repeatLimit) && Util::HasRepeatedRun(entries.newPwd, policy.repeatLimit))
        return Fail("新密码不能连续" + Number(policy.repeatLimit) + "位相同");
    // The step of 1 means each character follows its predecessor by one: with the limit of 3,
    // "123" inside the password is refused, "135" is not.
    if (Set(policy.digitRunLimit) && Util::HasSteppedRun(entries.newPwd, policy.digitRunLimit, 1))
        return Fail("新密码不能有连续" + Number(policy.digitRunLimit) + "位的数字");
    if (ClassCount(entries.newPwd) < kRequiredClasses)
        return Fail("密码必须由数字、大写字母、小写字母、特殊字符四种类型组成，且至少包含其中三种类型！");
    return verdict;
}
