#pragma once
// Internal to the client: the communication handler. Loads VantorApi from the
// program directory, initialises it with "0001" and hands it every request as
// pair text through SendTrade, blocking the calling thread until the answer.
//
// Tables and the default time-out are written only by Init, before any other
// client thread sends; afterwards they are only read, so no lock is taken.

#include "client/comm/CommHandlerBase.h"

#include <map>
#include <string>

struct PACKET_INFO_REQ_C;
struct PACKET_INFO_RSP_C;

class CCommHandler : public CommHandlerBase
{
public:
    using SendTradeFn = int (*)(PACKET_INFO_RSP_C*, const PACKET_INFO_REQ_C*);
    using BroadcastFn = int (*)(const char*, int, const char*);
    using IniBroadcastCallbackFn = int (*)(BroadcastFn);

    static constexpr const char* kLibraryName = "libVantorApi.so";
    static constexpr int kLoginAnswerCapacity = 500000;
    static constexpr int kAnswerCapacity = 200000;

    static CCommHandler& Instance();

    // Binds and initialises the library. On failure `result.rsp_msg` reads
    // "初始化Api失败【<message>】" and -1 is returned.
    int Init(StrRecord2& result, CallContext& params) override;
    // Inner command "0003": the library closes its sessions.
    int Release() override;
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override;

    int BroadcastLogin();
    void SetHead(const std::string& key, const std::string& value);
    void SetHeadUserId(const std::string& value) { SetHead("user_id", value); }

    static std::string ReadRspError(const std::string& text);
    // Link of a request code: the route table's, or 2 (trading link).
    int RouteOf(const std::string& code) const;
    bool IsBound() const { return m_sendTrade != nullptr; }

    // The absolute path the library is loaded from: the program directory unless
    // another absolute path was set (tests). A relative path is refused.
    std::string LibraryPath() const;
    bool SetLibraryPath(const std::string& path);

    CCommHandler();
    ~CCommHandler();
    CCommHandler(const CCommHandler&) = delete;
    CCommHandler& operator=(const CCommHandler&) = delete;

    // Unbinds and forgets the tables: a fresh handler as after construction (tests).
    void ResetForTest();

private:
    int IniApi(StrRecord2& result, CallContext& params);
    bool LoadDll();
    void UnloadDll();
    void InitRouteTable();
    void LoadSimulateTable();
    // One exchange through SendTrade: fills both records, copies code and text.
    int CallSendTrade(const std::string& code, int route, int timeout, const std::string& body, int capacity,
                      std::string& rspCode, std::string& rspText);

    SendTradeFn m_sendTrade = nullptr;
    IniBroadcastCallbackFn m_iniBroadcastCallback = nullptr;
    void* m_module = nullptr;
    std::map<std::string, int> m_routes;
    std::string m_libraryPath;
    bool m_released = false;
};
