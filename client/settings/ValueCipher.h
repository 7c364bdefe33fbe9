#pragma once
// Internal to the client: deciphering and enciphering single values of
// config.ini section "info" (3DES, lower-case hexadecimal). Only the cipher
// name "3DES" does anything; any other name leaves the value as it is. The key
// is the configurable key of the value cipher; neither it nor a deciphered
// value is ever logged.

#include <string>

namespace Util {

constexpr const char* kCipher3Des = "3DES";

// 0 and `out` = the plain text; -1 with the cipher's message in `errorText`
// and `out` unchanged when `text` is no cipher text. An empty text is left as it is.
int Decrypt3DesHex(std::string& out, std::string& errorText, const std::string& text,
                   const std::string& cipherName);
// 0 and `out` = the hexadecimal cipher text; -1 with "输入字符串为空" for an
// empty text, or with "3DES/BASE64加密错误，错误信息：" and the cipher's message.
int Encrypt3DesHex(std::string& out, std::string& errorText, const std::string& text,
                   const std::string& cipherName);

}  // namespace Util
