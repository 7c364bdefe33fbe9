#pragma once
// Internal to the client: the delivery-declaration quote of a deferred contract.

#include <cstdint>
#include <string>

struct DeliveryQuote
{
    std::string instID;
    int32_t bidLot = 0;
    int32_t askLot = 0;
    int32_t midBidLot = 0;
    int32_t midAskLot = 0;
};
