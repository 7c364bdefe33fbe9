#include "client/settings/InstPriceTick.h"

#include "client/comm/InsInfo.h"
#include "client/settings/NumberText.h"

namespace Util {

double InstPriceTick(const InsInfo& /*inst*/)
{
    // TODO: ask CInstMgr::GetTick once the instrument table is part of the
    // client; until then no instrument has a tick of its own.
    return kDefaultPriceTick;
}

}  // namespace Util
