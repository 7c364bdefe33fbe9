/*
 * Replaces the program's global operator new and delete, so that a block is added to a running
 * total when handed out and taken off when released. Both sides ask malloc_usable_size, so a block
 * leaves with the figure it came with. The peak follows the total upwards until it is reset to the
 * current level. Blocks taken straight from malloc are not counted.
 */
#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

// Constant-initialised, so allocations made by static constructors elsewhere find both counters
// ready.
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

void* Counted(void* p)
{
    if (p == nullptr)
        return p;
    const size_t now = g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    size_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one as high. With live 90 and peak 100, a block of 24 makes both 114.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void* Take(size_t n)
{
    // A request for 0 bytes must still yield a non-null pointer, so it takes 1.
    void* p = Counted(std::malloc(n ? n : 1));
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* TakeAligned(size_t n, std::align_val_t align)
{
    const size_t a = static_cast<size_t>(align);
    // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128.
    void* p = Counted(std::aligned_alloc(a, (n + a - 1) / a * a));
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void Give(void* p)
{
    if (p == nullptr)
        return;
    // The size must be read before free, after which the block is gone.
    g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

namespace bench {

size_t LiveHeapBytes() { return g_live.load(std::memory_order_relaxed); }
size_t PeakHeapBytes() { return g_peak.load(std::memory_order_relaxed); }
void ResetPeakHeap() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

} // namespace bench

void* operator new(size_t n) { return Take(n); }
void* operator new[](size_t n) { return Take(n); }
// The nothrow forms report failure by null, which Counted passes on uncounted.
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Counted(std::malloc(n ? n : 1)); }
void* operator new(size_t n, std::align_val_t a) { return TakeAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return TakeAligned(n, a); }
// One Give serves all the forms below, as free takes blocks of malloc and aligned_alloc alike.
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
