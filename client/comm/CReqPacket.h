#pragma once
// Internal to the client: a request packet, built on the sending code's stack
// for one request.

#include "client/comm/CTradePacket.h"

#include <string>

class CReqPacket : public CTradePacket
{
public:
    std::string m_extra;
};
