#pragma once
// Internal to the client: the local rules of the password change dialog, by
// kind (0 login, 1 fund, 2 take-delivery password). Lengths are byte lengths
// of the UTF-8 text: a Chinese character counts three. The first rule that
// fails gives its message and the field that takes the focus.

#include <string>

struct PasswordPolicy
{
    static constexpr int kLogin = 0;
    static constexpr int kFund = 1;
    static constexpr int kTakeDelivery = 2;
    static constexpr int kRepeatLimit = 3;
    static constexpr int kDigitRunLimit = 3;
    static constexpr int kFundLength = 6;
    static constexpr int kTakeDeliveryLength = 6;

    int kind = kLogin;
    // A limit below 1 is not set.
    int exactLength = -1;
    int minLength = -1;
    int maxLength = -1;
    int repeatLimit = kRepeatLimit;
    int digitRunLimit = kDigitRunLimit;
    bool digitsOnly = false;
    // The old password takes part in the checks (never for kind 2).
    bool checkOld = true;

    // The rules of a kind; the login password's length range comes from the
    // settings (equal bounds make an exact length).
    static PasswordPolicy ForKind(int kind, int loginMin, int loginMax);
};

struct PasswordEntries
{
    std::string oldPwd;
    std::string newPwd;
    std::string confirmPwd;
    // The old-password field is shown, enabled and the policy checks it.
    bool oldCounts = true;
    // The customer's gold trading code.
    std::string custId;
};

struct PasswordVerdict
{
    enum Focus { kNone, kOld, kNew, kConfirm };

    bool ok = true;
    std::string message;
    Focus focus = kNone;
    // The message goes into a plain message box, not an information box.
    bool messageBox = false;
};

PasswordVerdict CheckPasswords(const PasswordPolicy& policy, const PasswordEntries& entries);
