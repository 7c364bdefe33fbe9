// Internal: the price tick of an instrument, for price inputs and price texts.
#pragma once

struct InsInfo;

namespace Util {

// The instrument's price tick from the instrument table; 0.01 when the table
// has none for it (or does not exist yet).
double InstPriceTick(const InsInfo& inst);

}  // namespace Util
