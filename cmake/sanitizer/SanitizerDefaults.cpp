// The sanitizers' defaults of a program built with a sanitizer: every report
// ends the program with an error, so that a test with one fails.
// AddressSanitizer checks for leaks at exit, except for what lsan.supp beside
// this file names (caches that libraries keep for the whole run on purpose);
// ThreadSanitizer ignores what tsan.supp names (races inside Qt and hand-offs
// through its event queue, which it cannot see). Programs built with
// KORVANE_SANITIZER_NO_LEAK_CHECK (the fuzz targets with the client's widgets,
// whose caches fill on the first input) skip the leak check. ASAN_OPTIONS,
// LSAN_OPTIONS, UBSAN_OPTIONS and TSAN_OPTIONS of the environment still
// override each setting.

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

#ifdef KORVANE_SANITIZER_NO_LEAK_CHECK
KORVANE_SANITIZER_DEFAULT const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=0";
}
#else
KORVANE_SANITIZER_DEFAULT const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1";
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
