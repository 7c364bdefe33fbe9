#pragma once
// Internal to the client: every packet text that reaches the log passes this
// mask first. Values of password, password-digest and key fields become
// "******", whatever path logs the text (requests, answers, broadcasts,
// simulation).

#include <string>

namespace PktLogMask {

constexpr const char* kReplaceWord = "******";

// True for field names that carry a secret: passwords and their digests
// ("user_pwd", "ch_fund_pwd", "user_pwd_enc", "dy_password" ...), keys
// ("session_key", "user_key") and the random salt of the digests ("random_num").
bool IsSensitiveField(const std::string& name);

// Masks the non-empty value of every sensitive field of a pair text
// ("#k=v#k=v#", with or without a length prefix); the rest stays byte for byte.
std::string Mask(const std::string& text);

} // namespace PktLogMask
