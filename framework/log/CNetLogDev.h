// Internal framework header: log device handing "time level:text" lines to its subscribers.
#pragma once

#include <vector>

#include "framework/log/CLogDevice.h"
#include "framework/log/CPublisher.h"

// Subscribers are called under the device mutex, on the logging thread; they
// must not log themselves.
class CNetLogDev : public CLogDevice, public CPublisher
{
public:
    int Open() override { return 0; }
    void Write(const char* function, int line, int level, const char* text) override;

    void Subscribe(CLogSubscriber* subscriber) override;
    void Unsubscribe(CLogSubscriber* subscriber) override;

private:
    std::vector<CLogSubscriber*> m_subscribers;
};
