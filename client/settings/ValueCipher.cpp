/*
 * Passes single values through IniCipher when the cipher name asks for it, and hands a result to
 * the caller only after success.
 */
#include "client/settings/ValueCipher.h"

#include "client/comm/IniCipher.h"

namespace Util {

int Decrypt3DesHex(std::string& out, std::string& errorText, const std::string& text,
                   const std::string& cipherName)
{
    // Success here does not copy `text` into `out`; the caller's `out` keeps what it held.
    if (cipherName != kCipher3Des || text.empty())
        return 0;
    std::string plain;
    std::string error;
    if (!IniCipher::Decrypt(plain, text, &error)) {
        errorText = error;
        return -1;
    }
    out = plain;
    return 0;
}

int Encrypt3DesHex(std::string& out, std::string& errorText, const std::string& text,
                   const std::string& cipherName)
{
    // Checked before the cipher name, so an empty text fails under every name.
    if (text.empty()) {
        errorText = "输入字符串为空";
        return -1;
    }
    if (cipherName != kCipher3Des)
        return 0;
    std::string hex;
    std::string error;
    if (!IniCipher::Encrypt(hex, text, &error)) {
        errorText = "3DES/BASE64加密错误，错误信息：" + error;
        return -1;
    }
    out = hex;
    return 0;
}

}  // namespace Util
