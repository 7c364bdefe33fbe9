#pragma once
// Internal to the settings area: the few log lines it writes (a failed INI
// write, a missing codec, a refused stored password). One place, so the lines
// go wherever the client's logger sends them. Never pass a setting's value or
// a key to these functions.

class SettingsLog {
public:
    static void Error(const char* function, int line, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void Warning(const char* function, int line, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void Debug(const char* function, int line, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
};
