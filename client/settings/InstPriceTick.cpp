#include "client/settings/InstPriceTick.h"

#include "client/comm/InsInfo.h"
#include "client/settings/NumberText.h"

#include <atomic>

namespace Util {

namespace {

std::atomic<InstPriceTickSource> g_tickSource{nullptr};

}  // namespace

double InstPriceTick(const InsInfo& inst)
{
    const InstPriceTickSource source = g_tickSource.load();
    return source ? source(inst) : kDefaultPriceTick;
}

void SetInstPriceTickSource(InstPriceTickSource source)
{
    g_tickSource.store(source);
}

}  // namespace Util
