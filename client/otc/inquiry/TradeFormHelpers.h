#pragma once
// Internal to the client: what the trade-element forms share (the option
// order form's and the offline registration's).

#include <string>

class CmbData;

namespace tradeform {

// Appends one item "[id]name" (data the id) per warehouse that stores the
// variety's type (OtcVariety::Warehouses), in warehouse-id order; the number
// added.
int AddWarehouses(CmbData& combo, const std::string& varietyId);
// Lots x inst_unit (read as atoi reads it) in 64 bits: large lots do not wrap.
long long Weight(int lots, const std::string& instUnit);

} // namespace tradeform
