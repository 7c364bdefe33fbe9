// Internal framework header: where the framework's start-up and configuration
// messages go. The library leaves them on the standard output; a host with its
// own debug channel (the client) installs a sink at start-up.
#pragma once

#include <functional>
#include <string>

class CStartupOutput
{
public:
    using Sink = std::function<void(const std::string& line)>;

    // Install before the configuration and the logger are initialised; an empty
    // sink restores the standard output.
    static void SetSink(Sink sink);
    // One message; the line end is added here.
    static void Write(const std::string& line);
    // Always the standard output, whatever sink is installed.
    static void WriteStdout(const std::string& line);
};
