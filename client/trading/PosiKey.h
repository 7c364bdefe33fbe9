#pragma once
// Internal to the client: the key of a position or storage entry, built from
// a record whose first text is an instrument id and a given bourse id; the
// third text stays empty. Compared as every InsInfo: by id and bourse.

#include "client/comm/InsInfo.h"
#include "client/refdata/DeferFeeRateNotice.h"

#include <string>

struct PosiKey : InsInfo
{
    PosiKey(const std::string& first, const std::string& second) : InsInfo(first) { bourseId = second; }
    // The notice's instrument on the given bourse.
    PosiKey(const DeferFeeRateNotice& record, const std::string& second) : PosiKey(record.instID, second) {}
};
