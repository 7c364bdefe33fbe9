/*
 * Converts single configuration values between plain text and hexadecimal cipher text with
 * CKW_3Des. Encrypt and Decrypt each work in a local buffer and fetch the current key by copy, so
 * the key mutex is not held during the cipher work. The output argument is written only on
 * success.
 */
#include "client/comm/IniCipher.h"

#include "client/comm/CKW_3Des.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The default key is not kept as one literal: it is put together at start-up.
std::string BuildDefaultKey()
{
    static const char kParts[][9] = {"vK0r4nE3", "c0Nf1g7x", "9Ql2wTm5"};
    std::string key;
    // Takes the parts from last to first and each one backwards; starting at index 7 leaves out
    // the terminating zero, so 3 parts of 8 give 24 characters.
    for (int part = 2; part >= 0; --part)
        for (int i = 7; i >= 0; --i)
            key += kParts[part][i];
    return key;
}

std::mutex& KeyMutex()
{
    static std::mutex m;
    return m;
}

std::string& KeyStore()
{
    static std::string key = BuildDefaultKey();
    return key;
}

} // namespace

std::string IniCipher::Key()
{
    std::lock_guard<std::mutex> lock(KeyMutex());
    return KeyStore();
}

bool IniCipher::SetKey(const std::string& key)
{
    // A refused key leaves the current one in force.
    if (key.size() != static_cast<size_t>(CKW_3Des::kKeyLength))
        return false;
    std::lock_guard<std::mutex> lock(KeyMutex());
    KeyStore() = key;
    return true;
}

void IniCipher::ResetKey()
{
    std::lock_guard<std::mutex> lock(KeyMutex());
    KeyStore() = BuildDefaultKey();
}

bool IniCipher::Decrypt(std::string& plain, const std::string& hex, std::string* error)
{
    if (hex.empty()) {
        plain.clear();
        return true;
    }
    // The cipher works in place on a zero-terminated buffer, so the constant input is copied
    // first.
    std::vector<char> buffer(hex.begin(), hex.end());
    buffer.push_back('\0');
    std::string message;
    CKW_3Des des;
    if (!des.Decrypt(buffer.data(), static_cast<int>(hex.size()), Key().c_str(), message)) {
        if (error)
            *error = message;
        return false;
    }
    plain = buffer.data();
    return true;
}

bool IniCipher::Encrypt(std::string& hex, const std::string& plain, std::string* error)
{
    // Room for the zero padding and 16 digits per block, as the settings wrapper sizes it.
    const size_t capacity = std::max<size_t>(64, 4 * plain.size() + 1) + 16;
    // 10 characters give max(64, 41) + 16 = 80 bytes, 100 give 401 + 16 = 417. The bytes behind
    // the copied text stay zero.
    std::vector<char> buffer(capacity, '\0');
    std::copy(plain.begin(), plain.end(), buffer.begin());
    std::string message;
    CKW_3Des des;
    if (!des.Encrypt(buffer.data(), static_cast<int>(capacity), Key().c_str(), message)) {
        if (error)
            *error = message;
        return false;
    }
    hex = buffer.data();
    return true;
}
