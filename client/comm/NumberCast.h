#pragma once
// Internal to the client: conversions of computed amounts (weights, lots) to
// int that never wrap.

namespace NumberCast {

// The value truncated toward zero and held inside the int range: a value
// beyond it gives the nearest end, NaN gives 0.
int TruncToInt(double value);

} // namespace NumberCast
