#pragma once
// Internal to VantorApi: the connect point of a short link whose envelope is
// T. The link lock is held for every whole exchange (connect, send, receive,
// close) and for re-addressing, so an exchange in progress keeps its server.

#include "api/links/CConnectPointSync.h"
#include "api/links/CTcpShortComm.h"
#include "framework/packet/CTradePacket.h"
#include "framework/threads/CMutex.h"
#include "framework/threads/CMutexGuard.h"

#include <memory>
#include <new>

template <class T>
class CTcpShortCpCli : public CConnectPointSync
{
public:
    ~CTcpShortCpCli() override { Close(); }

    int Init(CConfig* config) override
    {
        CMutexGuard guard(&m_lock);
        if (!config)
            return -1;
        m_config = config;
        if (m_conn.Init(config) != 0)
            return -1;
        std::unique_ptr<T> envelope(new (std::nothrow) T);
        if (!envelope)
            return -1;
        // An envelope that cannot start (its secrets are not configured) is
        // not kept: every exchange of this link then fails.
        if (envelope->Init(config) != 0)
            return -1;
        envelope->SetConnection(&m_conn);
        m_envelope = std::move(envelope);
        return 0;
    }

    void Close() override
    {
        CMutexGuard guard(&m_lock);
        m_conn.Close();
        m_envelope.reset();
    }

    using CConnectPointSync::SendAndRecv;
    int SendAndRecv(CPacket& request, CTradePacket& answer, const CDeadline& deadline) override
    {
        CMutexGuard guard(&m_lock);
        if (m_conn.Connect(deadline) != 0)
            return -1;
        if (!m_envelope) {
            m_conn.Close();
            return -1;
        }
        int r = m_envelope->SendPacket(request, answer, deadline);
        if (r != 0 && m_conn.RequestSent())
            r = kFailedAfterSend;
        m_conn.Close();
        return r;
    }

    void SetProxy(PROXY_INFO proxy) override
    {
        CMutexGuard guard(&m_lock);
        m_conn.SetProxy(proxy);
    }

    void SetServer(const std::string& host, int port) override
    {
        CMutexGuard guard(&m_lock);
        m_conn.SetServer(host, port);
    }

    T* Envelope() { return m_envelope.get(); }
    CTcpShortComm& Connection() { return m_conn; }

private:
    std::unique_ptr<T> m_envelope;
    CConfig* m_config = nullptr;
    CTcpShortComm m_conn;
    CMutex m_lock;
};
