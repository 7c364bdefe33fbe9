#pragma once
// Internal to VantorApi: the thread that makes the TCP connection of a
// long-lived client connection. It reads the "ip_port" target list and, on
// each NotifyConnect, tries the targets in turn until one accepts.

#include "api/net/CAction.h"
#include "framework/threads/CCondMutex.h"
#include "framework/threads/CSemaphore.h"
#include "framework/threads/CWorkThread.h"

#include <atomic>
#include <string>
#include <vector>

class CConfig;
class CProtocolCommClient;

class CConnector : public CWorkThread, public virtual CAction
{
public:
    struct Target
    {
        std::string address; // numeric address, or a host that did not resolve
        int port = 0;
    };

    static constexpr int kPauseStepSeconds = 5;
    static constexpr int kPauseMaxSeconds = 30;
    static constexpr int kPauseTestMs = 2000;
    static constexpr int kSocketRetryMs = 5000;

    explicit CConnector(CProtocolCommClient* owner);
    ~CConnector() override;

    int Init(CConfig* config) override;
    int Start() override;
    void Stop() override;
    void Finish() override;

    // Starts one connection cycle.
    void NotifyConnect();

    int ThreadEntry() override;
    int End() override;

    // Resolves a host to all its numeric addresses; the host itself when none.
    static int ResolveHost(const std::string& host, std::vector<std::string>& list);
    // Parses an "ip_port" value ("h:p, h:p", the port after the last colon).
    static std::vector<Target> ParseTargets(const std::string& value);

    std::vector<Target> Targets() const { return m_targets; }
    size_t CurrentIndex() const { return m_current; }

private:
    bool Cycle();
    std::string CurrentText() const;
    void Advance();

    std::vector<Target> m_targets;
    std::atomic<size_t> m_current{0};
    CProtocolCommClient* m_owner;
    CCondMutex m_cond;
    CSemaphore m_started;
};
