/*
 * Fills a warehouse combo and computes weights from lots, keeping no state of its own.
 */
#include "client/otc/inquiry/TradeFormHelpers.h"

#include "client/otc/refdata/OtcVariety.h"
#include "client/refdata/StorRecord.h"
#include "client/ui/CmbData.h"

#include <QString>

#include <cstdlib>

namespace tradeform {

int AddWarehouses(CmbData& combo, const std::string& varietyId)
{
    int added = 0;
    for (const StorRecord* store : OtcVariety::Warehouses(varietyId)) {
        // The two-argument arg fills both places in one pass, so a "%1" inside an id stays text.
        combo.AddItem(QStringLiteral("[%1]%2")
                          .arg(QString::fromStdString(store->stor_id), QString::fromStdString(store->stor_name))
                          .toStdString(),
                      store->stor_id);
        ++added;
    }
    return added;
}

long long Weight(int lots, const std::string& instUnit)
{
    // Widening comes before multiplying: 300000 lots x "10000" gives 3000000000, beyond a 32-bit
    // int.
    return static_cast<long long>(lots) * std::atoi(instUnit.c_str());
}

} // namespace tradeform
