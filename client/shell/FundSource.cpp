#include "client/shell/FundSource.h"

#include <atomic>

namespace {
std::atomic<const FundSource*> g_source{nullptr};
}

const FundSource& FundSource::Current()
{
    static const FundSource empty;
    const FundSource* source = g_source.load();
    return source ? *source : empty;
}

void FundSource::Install(const FundSource* source)
{
    g_source.store(source);
}
