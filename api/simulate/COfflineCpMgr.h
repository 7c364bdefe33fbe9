// Internal: the node session of offline mode. It keeps the login states of a
// network session and answers every request from the offline answer file
// instead of a server; nothing is sent and no link is opened.
#pragma once

#include <atomic>
#include <string>

#include "api/busi/CApiCpMgrIf.h"
#include "framework/packet/CKVBase.h"
#include "framework/packet/TRADE_HEAD.h"
#include "framework/threads/CMutex.h"

class CReqPacket;
class CRspPacket;

class COfflineCpMgr : public CApiCpMgrIf
{
public:
    COfflineCpMgr();
    ~COfflineCpMgr() override = default;

    int Init(const PROXY_INFO& proxy, CBusiMgr* mgr, CConfig* busiCfg) override;
    int Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int HandleNewSessionReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int HandleBrcLogin(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) override;
    int ReLoginBrc() override { return 0; }
    int SetCallback(BroadcastCallbackFun cb) override;
    int GetLoginState() const override { return m_state.load(); }
    std::string GetNodeName() const override;
    int Clear() override { return 0; }

private:
    // Stamps the header, takes the answer text from the offline file and
    // decodes it; "API00014" for a link the session does not have,
    // "API00018" for an answer that cannot be read.
    int HandlePacketCommon(CRspPacket& answer, CReqPacket& request, const std::string& transCode, int linkId,
                           bool parseBody);
    // Checks the login fields and stores them with their password digests;
    // -2 with an "API00010" answer when one is missing or invalid.
    int PrepareLoginFields(PACKET_INFO_RSP* rsp, const CKVBase& req);
    int SendFields(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req, CKVBase& fields, const std::string& transCode);

    CBusiMgr* m_mgr = nullptr;
    std::atomic<int> m_state{kStateNew};
    TRADE_HEAD m_head;
    CMutex m_headLock;
    CKVBase m_loginStore;
    std::string m_node;
    mutable CMutex m_lock;  // held for a whole authentication, login or logout
    std::atomic<BroadcastCallbackFun> m_callback{nullptr};
};
