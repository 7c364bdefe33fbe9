#pragma once
// Internal to the client: the texts that the OTC inquiry flow tables compute
// for their cells from order and reply fields. Each reads the reference data
// it names (instruments, warehouses, code tables) on the GUI thread.

#include <string>

namespace OtcFlowCells {

// The weight of `volume` lots of the instrument `instId`: lots × the
// inst_unit of its lot, × 1000 when that lot's weight_unit is "02"; an
// instrument whose unit is 0 takes the lot of its target_prode_code
// instrument (OtcInstList::LotUnitContract). Empty
// for a product of 0 (no lots, an unknown instrument) or one that does not
// fit into 64 bits. Leading digits count as atoi reads them.
std::string WeightText(const std::string& volume, const std::string& instId);
// An annual rate given as a fraction, in percent with 2 decimals ("0.0325"
// gives "3.25"); empty for an empty value.
std::string PercentText(const std::string& rate);
// A reply's interest divided by 100, with 2 decimals ("150" gives "1.50").
std::string HundredthsText(const std::string& interest);
// Not empty and not exactly "0".
bool IsPositiveVolume(const std::string& volume);
// The warehouse's name; empty for an id the warehouse table lacks.
std::string WarehouseName(const std::string& storId);
// The description of a code; the code itself when the code table lacks it.
std::string CodeDesc(const char* codeType, const std::string& code);

} // namespace OtcFlowCells
