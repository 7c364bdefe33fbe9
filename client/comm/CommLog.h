#pragma once
// Internal to the client: the log calls of the communication core. Every call
// names its function ("Class::Method") and line; it returns `result` unchanged
// so that a failure path logs and returns in one statement. Packet texts are
// logged only through LogPacket, which masks secrets first.

#include <functional>
#include <string>

class CommLog
{
public:
    enum Level { kCritical = 0, kError = 1, kWarning = 2, kNotice = 3, kSysInfo = 4, kProInfo = 5,
                 kAppInfo = 6, kDebug = 7, kStatics = 8 };

    static int Log(const char* function, int line, int level, int result, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // "<label> [<code>] <masked text>".
    static void LogPacket(const char* function, int line, int level, const char* label, const std::string& code,
                          const std::string& text);

    // Every line also goes to the sink while one is installed (tests, diagnostics).
    using Sink = std::function<void(int level, const std::string& line)>;
    static void SetSink(Sink sink);
};
