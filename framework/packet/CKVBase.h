#pragma once
// Internal to the library: a pair packet with no wire form of its own; the
// base of the trade packets.

#include "framework/packet/CPairPacket.h"

class CKVBase : public CPairPacket
{
public:
    CKVBase() = default;
    CKVBase(const CKVBase&) = default;
    CKVBase& operator=(const CKVBase&) = default;
    CKVBase(CKVBase&&) = default;
    CKVBase& operator=(CKVBase&&) = default;
    ~CKVBase() override = default;

    int Verify(int a, int b) override { return 0; }
    // Does nothing.
    int Decode(const char* data, int len) override { return 0; }
    // No text: returns null and leaves `len` as it is.
    const char* Encode(int& len) override { return nullptr; }
    std::string GetCmdID() override { return std::string(); }
    std::string RouteKey() override { return std::string(); }
};
