#pragma once
// Internal to the client: the broadcast receiver thread. The library's callback
// converts each broadcast to UTF-8 and queues a copy here; the thread decodes it
// and hands it to the dispatcher, which looks its "ApiName" up.

#include "framework/threads/CWorkThreadB.h"

#include <functional>
#include <string>

class CBroadcastPacket;

class CBroadcastReciver : public CWorkThreadB<std::string>
{
public:
    using Dispatcher = std::function<void(CBroadcastPacket&)>;

    static CBroadcastReciver& Instance();
    // A thread still running at exit is stopped and joined first.
    ~CBroadcastReciver() override;

    // Installed by the dispatch table; without one, broadcasts are decoded and dropped.
    void SetDispatcher(Dispatcher dispatcher);
    // Stops the thread and waits for it to end.
    void StopAndJoin();

protected:
    void ProcessItem(std::string& text) override;

private:
    Dispatcher m_dispatcher;
};

// The callback registered with the library (IniBroadcastCallbackFun).
extern "C" int OnApiBroadcast(const char* text, int len, const char* node);
