#pragma once
// Internal to the client: the broadcast receiver thread. The library's callback
// converts each broadcast to UTF-8 and queues a copy here; the thread decodes it
// and hands it to the dispatcher (BrcHandler), which looks its "ApiName" up.
// Texts posted while the thread does not run wait in the queue; texts still
// queued when it stops are dropped.

#include "framework/threads/CMutex.h"
#include "framework/threads/CWorkThreadB.h"

#include <functional>
#include <string>

class CBroadcastPacket;

class CBroadcastReciver : public CWorkThreadB<std::string>
{
public:
    using Dispatcher = std::function<void(CBroadcastPacket&)>;

    static CBroadcastReciver& Instance();
    CBroadcastReciver() = default;
    // A thread still running at exit is stopped and joined first.
    ~CBroadcastReciver() override;

    int Start() override;
    // Starts the thread unless it runs or the program has stopped it for good
    // (the simulation feeds the receiver even when the library is not bound).
    void StartIfIdle();
    // Stops the thread and waits for it to end.
    void StopAndJoin();

    // Tests: replaces the dispatch table; nullptr restores it.
    void SetDispatcher(Dispatcher dispatcher);

    // A broadcast as the library hands it over: the text up to its first NUL
    // (a `len` above 0 bounds the search), converted from GBK.
    static std::string TextOf(const char* text, int len);

protected:
    void ProcessItem(std::string& text) override;
    // Takes every queued text under one lock and processes them in order, so
    // that the library's threads and the receiver meet at the lock once per
    // burst, not once per broadcast. A stop drops what is left.
    int ThreadEntry() override;

private:
    CMutex m_startMutex;
    bool m_stopped = false;
    Dispatcher m_dispatcher;
};

// The callback registered with the library (IniBroadcastCallbackFun): queues
// the text (CBroadcastReciver::TextOf). Returns 0.
extern "C" int OnApiBroadcast(const char* text, int len, const char* node);
