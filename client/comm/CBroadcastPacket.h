#pragma once
// Internal to the client: a broadcast: an 8-digit length, then the pair text.
// Identified by its field "ApiName".

#include "client/comm/CPairPacket.h"

class CBroadcastPacket : public CPairPacket
{
public:
    virtual ~CBroadcastPacket() = default;

    // Skips the 8-character prefix (not checked); a text of 8 characters or
    // fewer leaves the packet unchanged.
    void Decode(const std::string& text);
    std::string Encode() const;
    std::string GetApiName() const { return Value("ApiName"); }
};
