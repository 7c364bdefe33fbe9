/*
 * Forwards the price tick lookup to the shared RefDataServices object.
 */
#include "client/settings/InstPriceTick.h"

#include "client/settings/RefDataServices.h"

namespace Util {

double InstPriceTick(const InsInfo& inst)
{
    return RefDataServices::Get().InstPriceTick(inst);
}

}  // namespace Util
