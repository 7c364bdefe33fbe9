// Internal header of the bank-server stand-in: the program's record of the
// requests its short links received, written to a file so that a test that
// runs the program can read what arrived.
#pragma once

#include <cstddef>
#include <string>

#include "tools/bankserver/CPeriodicThread.h"

class CBankServer;

// One line a request: link number, tab, transaction code, tab, the request's
// pairs (the text after its header), with backslash, tab, CR and LF written
// as "\\", "\t", "\r", "\n". Values of keys that name a password ("pwd" or
// "password" in the key) are written as "***", empty ones stay empty: the
// record never holds a secret but shows whether one was sent.
class CRequestRecorder
{
public:
    CRequestRecorder(CBankServer& bank, std::string path) : m_bank(bank), m_path(std::move(path)) {}
    CRequestRecorder(const CRequestRecorder&) = delete;
    CRequestRecorder& operator=(const CRequestRecorder&) = delete;

    // The line of one request text (length, header, "#", pairs).
    static std::string Line(int link, const std::string& code, const std::string& text);

    // Appends what came since the last look; 0, or -1 when the file cannot be
    // written.
    int PollOnce();
    void Start(int periodMs = 20) { m_thread.Start(periodMs, [this] { PollOnce(); }, true); }
    void Stop() { m_thread.Stop(); }

private:
    CBankServer& m_bank;
    std::string m_path;
    std::size_t m_seen[4] = {0, 0, 0, 0};
    CPeriodicThread m_thread; // last: stops before the rest goes
};
