// Internal VantorApi header: the node session, one per node name.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "api/busi/CApiCpMgrIf.h"
#include "api/session/CPacketReceiver.h"
#include "api/session/PACKET_ROUTE_INFO.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CTradePkt.h"
#include "framework/packet/TRADE_HEAD.h"
#include "framework/threads/CMutex.h"
#include "framework/threads/CWorkThreadB.h"

class CBusiMgr;
class CCommHandler;
class CConfigImpl;
class CReqPacket;
class CRspPacket;

// The session of one node: its links (through its link manager), the trade
// header stamped on every request, the stored login values, its own settings
// tree, its broadcast callback and its broadcast queue thread.
//
// Login states: 0 new or logged out, 1 initialised, 2 authenticated (server
// lists known), 4 logged in. Only state 4 delivers broadcasts.
//
// Locks, in the order they may be taken:
//   business manager's session table -> session lock -> use lock (exclusive
//   only in Clear) -> header lock.
// Requests take the use lock shared, so Clear (exclusive) waits for the
// requests that still run on the session and later requests find it cleared
// ("API00002"). Delivery takes no lock of the session: Clear stops and joins
// the queue thread and closes the links (which joins their threads) first.
class CApiCpMgr : public CApiCpMgrIf, public CPacketReceiver
{
public:
    // The broadcast queue thread of a session: delivers one packet at a time,
    // in arrival order, on its own thread.
    class CPktReciver : public CWorkThreadB<CBroadcastPacket>
    {
    public:
        void SetOwner(CApiCpMgr* owner) { m_owner.store(owner); }
        // Queues a copy; wakes the thread only when it waits on the empty
        // queue, so a busy stream costs no wake-up per packet.
        int Post(const CBroadcastPacket& packet) override;
        // Queues the packet itself, without a copy.
        int Post(CBroadcastPacket&& packet);
        // Stops the thread and waits for it; queued packets are dropped.
        void StopAndJoin();

    protected:
        void ProcessItem(CBroadcastPacket& packet) override;
        // Takes everything queued in one step and delivers it in order, so
        // the network thread and this thread meet on the lock once per batch
        // instead of once per packet. A stop still ends after the packet in
        // hand; the rest is dropped.
        int ThreadEntry() override;

    private:
        std::atomic<CApiCpMgr*> m_owner{nullptr};
        // Packets waiting for the thread, in arrival order (under m_queue).
        std::vector<CBroadcastPacket> m_pending;
        // Delivered packets, handed back to the posting thread, which reads
        // the next packets into their storage.
        std::vector<CBroadcastPacket> m_done;
        // The thread waits for a signal on the empty queue.
        bool m_waiting = false;
    };

    CApiCpMgr();
    ~CApiCpMgr() override;

    int Init(const PROXY_INFO& proxy, CBusiMgr* mgr, CConfig* busiCfg) override;
    int Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int HandleNewSessionReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int HandleBrcLogin(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int ReLoginBrc() override;
    int SetCallback(BroadcastCallbackFun cb) override;
    int GetLoginState() const override { return m_loginState.load(); }
    std::string GetNodeName() const override;
    int Clear() override;

    // The one road of every trade packet of the session: 0, -1 with an answer
    // code, or the link manager's failure code without one.
    int HandlePacketCommon(CRspPacket& answer, CReqPacket& request, PACKET_ROUTE_INFO& route);

    // Broadcast delivery (receiver of the node's broadcast link).
    int OnReceive(const CBroadcastPacket& packet) override;
    int OnReceive(CBroadcastPacket&& packet) override;
    void HandleReceivePkt(CBroadcastPacket& packet);
    // The delivery rule: only a logged-in session delivers, and public-stream
    // packets only to a session that asked for quotations.
    static bool MayDeliver(int loginState, bool wantQuote, bool publicStream);
    // Marks a received broadcast by its name: quotation (and public stream)
    // for names on "qt_brc", public stream for names on "public_brc".
    static void MarkPacket(CBroadcastPacket& packet);

    bool WantsQuotation() const { return m_wantQuote.load(); }
    TRADE_HEAD GetHead();
    // The session's own settings tree (Api.cfg, completed at login).
    CConfig* GetConfig();
    CCommHandler* GetLinkMgr() { return m_linkMgr.get(); }
    std::string GetStored(const std::string& key);

private:
    int PrepareLoginFields(CRspPacket& answer, CTradePkt& request);
    // The stored SM3 password form and its random number (mode "C" only).
    void AddSm3Forms(CTradePkt& request);
    void SetNodeName(const std::string& node);
    bool IsHashPassword() const;
    static bool IsSm3Mode();
    void WriteAnswer(PACKET_INFO_RSP* rsp, const CRspPacket& answer, bool fromFields = true);
    static PACKET_ROUTE_INFO RouteOf(const PACKET_INFO_REQ* req);
    int SendOnAuthServers(CRspPacket& answer, CReqPacket& request, PACKET_ROUTE_INFO& route);
    int SendFields(PACKET_INFO_RSP* rsp, CReqPacket& request, PACKET_ROUTE_INFO& route);

    int HandlePwdChange(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int HandleFundPwdReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int HandleExchReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int QueryCurServer(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int HandleCommonReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int DispatchReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int HandleSetHead(CRspPacket& answer, CReqPacket& request);
    // An answer the session gives itself: code and "rsp_msg" (UTF-8 in, GBK out).
    static void SetLocalResult(CRspPacket& answer, const char* code, const char* message);
    // Opens the trading link unless it is open; 0 or the opening's failure.
    int EnsureTradingLink();
    void OpenBroadcastLink();
    void CloseBroadcastLink();

    std::unique_ptr<CCommHandler> m_linkMgr;
    std::atomic<int> m_loginState{kStateNew};
    TRADE_HEAD m_head;
    CMutex m_headLock;
    CTradePkt m_loginStore;
    CBusiMgr* m_pMain = nullptr;
    std::string m_nodeName;
    mutable CMutex m_nameLock;
    std::atomic<bool> m_wantQuote{false};
    std::unique_ptr<CConfigImpl> m_config;
    CMutex m_sessionLock;
    CMutex m_linkOpenLock; // opening the trading link on first use
    CMutex m_brcLock;      // opening and closing the broadcast link
    std::shared_timed_mutex m_useLock;
    std::atomic<BroadcastCallbackFun> m_callback{nullptr};
    CPktReciver m_pktReciver;
};
