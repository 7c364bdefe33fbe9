// The sanitizers' defaults of a program built with AddressSanitizer and
// UndefinedBehaviorSanitizer: every report ends the program with an error, so
// that a test with one fails. Programs built with KORVANE_SANITIZER_NO_LEAK_CHECK
// (those with Qt) skip the leak check at exit: what they still hold then is
// fontconfig's cache and Qt's plugins, kept for the whole run on purpose.
// ASAN_OPTIONS and UBSAN_OPTIONS of the environment still override each
// setting.

#define KORVANE_SANITIZER_DEFAULT extern "C" __attribute__((visibility("default"), used))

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

KORVANE_SANITIZER_DEFAULT const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
