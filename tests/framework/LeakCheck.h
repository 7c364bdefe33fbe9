// The leak check of the sanitized build run in the middle of a test
// (__lsan_do_recoverable_leak_check): it prints what it finds and lets the
// program go on. KORVANE_LEAK_CHECK is defined where there is one (builds
// with AddressSanitizer); tests skip elsewhere.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_LEAK_CHECK 1
#endif
#endif

#ifdef KORVANE_LEAK_CHECK

#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>

namespace leakcheck {

// A pointer kept this way is none the check can follow, so what it points to
// counts as lost until it is given back.
constexpr std::uintptr_t kHidden = 0x5a5a5a5a5a5a5a5aULL;

// Overwrites the stack that the calls before left below the caller, where a
// copy of a pointer may stay and keep a lost block reachable.
__attribute__((noinline)) inline void ClearStack()
{
    volatile char area[64 * 1024];
    for (std::size_t i = 0; i < sizeof area; ++i)
        area[i] = 0;
}

// Whether the check finds a leak that no suppression names.
inline bool LeakFound()
{
    ClearStack();
    return __lsan_do_recoverable_leak_check() != 0;
}

}  // namespace leakcheck

#endif
