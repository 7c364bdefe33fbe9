#pragma once
// Internal to the client: the business functions on instrument keys that ask
// the instrument and variety tables (the rest of the vocabulary, Business.h,
// reads the code tables only).

#include "client/comm/InsInfo.h"

#include <string>
#include <vector>

namespace Business {

// The key of the instrument named after the instrument's variety, on bourse
// "01" with an empty display code; three empty texts (bourse id too) when the
// instrument table lacks the instrument.
InsInfo GetVarietyInst(const InsInfo& inst);
// Removes every key whose instrument's market id equals `marketId` exactly;
// the others keep their order. Unknown instruments have an empty market id.
void RemoveInstsOfMarket(const std::string& marketId, std::vector<InsInfo>& keys);

} // namespace Business
