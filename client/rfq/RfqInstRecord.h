// Internal: one margin-RFQ instrument as the RFQ instrument query returns it.
// Field names are the answer's column names.
#pragma once

#include <string>

struct RfqInstRecord
{
    std::string instid;        // instrument id, the table key
    std::string instno;        // number used by quotations, orders and positions
    std::string instname;
    std::string marketno;
    std::string varietytype;
    std::string varietyid;
    std::string instunit;      // weight of one hand, read as an integer where used
    double fdtick = 0;
    double swaptick = 0;
    double regtick = 0;
    std::string maxhand;
    std::string minhand;
    std::string instopenflag;
    double refprice = 0;
    std::string inststate;
};
