// Internal: the price tick of an instrument, for price inputs and price texts.
#pragma once

struct InsInfo;

namespace Util {

// The instrument's price tick from the instrument table; 0.01 when the table
// has none for it (or does not exist yet).
double InstPriceTick(const InsInfo& inst);

// The instrument table installs its look-up here when it is created (the
// settings area sits below the reference data and cannot call it directly).
using InstPriceTickSource = double (*)(const InsInfo& inst);
void SetInstPriceTickSource(InstPriceTickSource source);

}  // namespace Util
