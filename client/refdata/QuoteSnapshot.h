#pragma once
// Internal to the client: an extended quotation snapshot of the store's
// snapshot map. Nothing fills the map yet; a default record is handed to the
// pre-order manager with every quotation.

#include "client/comm/InsInfo.h"

#include <string>

struct QuoteSnapshot
{
    InsInfo ins;
    std::string text1;
    double numbers[4] = {0, 0, 0, 0};
    std::string texts[4];
};
