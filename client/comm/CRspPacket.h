#pragma once
// Internal to the client: an answer packet, filled by the communication handler.

#include "client/comm/CTradePacket.h"

class CRspPacket : public CTradePacket
{
};
