/*
 * Holds the installed services in one atomic pointer and falls back to a shared do-nothing object
 * while it is null.
 */
#include "client/comm/RfqServices.h"

#include <atomic>

namespace {

std::atomic<RfqServices*>& Installed()
{
    static std::atomic<RfqServices*> services{nullptr};
    return services;
}

} // namespace

RfqServices& RfqServices::Get()
{
    static RfqServices empty;
    RfqServices* services = Installed().load();
    return services ? *services : empty;
}

void RfqServices::Install(RfqServices* services)
{
    Installed() = services;
}
