/*
 * Keeps one atomic count of live payload copies, shared by all payload types and threads.
 */
#include "client/comm/QueuedCopy.h"

#include <atomic>

namespace {

std::atomic<int> g_liveCopies{0};

} // namespace

namespace queuedcopy {

void Count(int delta)
{
    g_liveCopies += delta;
}

} // namespace queuedcopy

int LiveQueuedCopies()
{
    return g_liveCopies.load();
}
