// The sanitizers' defaults of a program built with a sanitizer: every report
// ends the program with an error, so that a test with one fails.
// AddressSanitizer checks for leaks at exit, except for what lsan.supp beside
// this file names (caches that libraries keep for the whole run on purpose);
// ThreadSanitizer ignores what tsan.supp names (races inside Qt and hand-offs
// through its event queue, which it cannot see). Programs built with
// KORVANE_SANITIZER_NO_LEAK_CHECK (the fuzz targets with the client's widgets,
// whose caches fill on the first input) skip the leak check; the others load
// no OpenGL driver on a display (see KorvaneNoGlIntegration). Programs built
// with KORVANE_SANITIZER_FULL_STACKS (those that build the docking library's
// layouts, see cmake/KorvaneSanitizers.cmake) record the stack of each
// allocation through the unwind tables rather than the frame pointers, which
// end at the first frame inside Qt: the leak check then sees whether the
// docking library or the client's own code asked Qt for an item. That stack
// keeps the six innermost frames, enough to reach the library's frame under
// Qt's layout code; more would cost time on every allocation, and ctest runs
// the tests outside the DOCKS suites of such a program with the frame-pointer
// stacks again (korvane_add_test_dir).
// ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS and TSAN_OPTIONS of the
// environment still override each setting (malloc_context_size=30 shows a
// deeper stack in a report).

#include <stdlib.h>

#define KORVANE_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used))

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVANE_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define KORVANE_TSAN 1
#endif

#ifdef KORVANE_TSAN

KORVANE_SANITIZER_DEFAULT const char* __tsan_default_options()
{
#ifdef KORVANE_TSAN_SUPPRESSIONS
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" KORVANE_TSAN_SUPPRESSIONS;
#else
    return "halt_on_error=1:second_deadlock_stack=1";
#endif
}

#else

#ifdef KORVANE_SANITIZER_FULL_STACKS
// The runtime's own two frames count in the context size.
#define KORVANE_ASAN_STACKS ":fast_unwind_on_malloc=0:malloc_context_size=8"
#else
#define KORVANE_ASAN_STACKS ""
#endif

#ifdef KORVANE_SANITIZER_NO_LEAK_CHECK
KORVANE_SANITIZER_DEFAULT const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=0" KORVANE_ASAN_STACKS;
}
#else
KORVANE_SANITIZER_DEFAULT const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1" KORVANE_ASAN_STACKS;
}

// On a display, Qt's xcb platform plugin would load an OpenGL driver for its
// GLX integration, which the client never draws with; the driver (mesa's)
// keeps blocks of its one-time set-up in its own storage, and once it is
// unloaded at exit they look lost, under frames that no suppression can name
// any more. Without it a run on a display reports what the offscreen tests
// report. QT_XCB_GL_INTEGRATION of the environment still wins.
__attribute__((constructor)) static void KorvaneNoGlIntegration()
{
    setenv("QT_XCB_GL_INTEGRATION", "none", 0);
}
#endif

#ifdef KORVANE_LSAN_SUPPRESSIONS
KORVANE_SANITIZER_DEFAULT const char* __lsan_default_options()
{
    return "suppressions=" KORVANE_LSAN_SUPPRESSIONS;
}
#endif

KORVANE_SANITIZER_DEFAULT const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

#endif
