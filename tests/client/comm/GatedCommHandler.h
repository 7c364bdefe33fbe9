#pragma once
// A fake communication handler whose requests of one code wait at a gate
// while the test holds it closed, so that the test can look at the client
// while such a request is under way on another thread.

#include "tests/client/comm/FakeCommHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

class GatedCommHandler : public FakeCommHandler
{
public:
    explicit GatedCommHandler(const std::string& code) : m_code(code) {}
    ~GatedCommHandler() { Open(); }

    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (ctx.code == m_code) {
            std::unique_lock<std::mutex> lock(m_gateMutex);
            ++m_arrived;
            m_changed.notify_all();
            // Far beyond any test's hold, so that a test that ends without
            // opening fails rather than hangs.
            if (!m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_open; }))
                ADD_FAILURE() << "the gate of " << m_code << " stayed closed 30 s";
        }
        return FakeCommHandler::SendAndReceive(rsp, req, ctx);
    }

    void Close()
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        m_open = false;
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        m_open = true;
        m_changed.notify_all();
    }
    // True once `count` requests of the code have reached the gate (counting
    // from the handler's start); false when the limit passes first.
    bool WaitArrivals(int count, std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_gateMutex);
        return m_changed.wait_for(lock, limit, [&] { return m_arrived >= count; });
    }

private:
    const std::string m_code;
    std::mutex m_gateMutex;
    std::condition_variable m_changed;
    bool m_open = true;
    int m_arrived = 0;
};
