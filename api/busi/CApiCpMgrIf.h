// Internal: what the business manager needs of a node session. The network
// session and the offline session implement it; the business manager makes
// its sessions in one place (CBusiMgr::MakeSession).
#pragma once

#include <string>

#include "api/exports/VantorApi.h"

class CBusiMgr;
class CConfig;
struct PROXY_INFO;

class CApiCpMgrIf
{
public:
    // Login states; 3 is never used.
    enum {
        kStateNew = 0,       // new or logged out
        kStateInit = 1,      // Init done
        kStateAuthed = 2,    // authenticated: server lists known
        kStateLoggedIn = 4,  // logged in
    };

    virtual ~CApiCpMgrIf() = default;

    // Called once right after construction. Non-zero: the session is not
    // usable and the business manager drops it.
    virtual int Init(const PROXY_INFO& proxy, CBusiMgr* mgr, CConfig* busiCfg) = 0;

    virtual int Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) = 0;  // "8006"
    virtual int Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) = 0;         // "8001"
    virtual int Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) = 0;        // "8002"
    // Every other request of an existing session, except "0002".
    virtual int HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) = 0;
    // A request for a node that had no session (created for it).
    virtual int HandleNewSessionReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) = 0;
    // "0002": broadcast login and logout.
    virtual int HandleBrcLogin(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req) = 0;
    virtual int ReLoginBrc() = 0;

    virtual int SetCallback(BroadcastCallbackFun cb) = 0;
    virtual int GetLoginState() const = 0;
    virtual std::string GetNodeName() const = 0;
    // Closes the session's links and stops its threads; the state stays.
    virtual int Clear() = 0;
};
