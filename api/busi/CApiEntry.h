// Internal: the work of the exported functions on a given business manager:
// flat records in, the dispatcher, the answer copied back within the
// caller's buffer. The exports call these with the library's one manager.
#pragma once

#include "api/exports/VantorApi.h"

class CBusiMgr;

class CApiEntry
{
public:
    static int SendTrade(CBusiMgr& mgr, PACKET_INFO_RSP_C* rsp, const PACKET_INFO_REQ_C* req);
    static int SendTrade(CBusiMgr& mgr, PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    static int SendTradeMP(CBusiMgr& mgr, char* codeOut, char* bodyOut, int capacity, int* bodyLenOut,
                           const char* transCode, int linkId, int timeoutS, const char* body, int bodyLen,
                           const char* node);
    static int SetBroadcastCallback(CBusiMgr& mgr, BroadcastCallbackFun cb, const char* node);

    // The request as the library handles it. -1 (and nothing read past the
    // record) when body_len exceeds the body field.
    static int ToRequest(const PACKET_INFO_REQ_C& flat, PACKET_INFO_REQ& req);
    // Copies the answer into the flat record within its capacity.
    static void CopyAnswer(const PACKET_INFO_RSP& answer, PACKET_INFO_RSP_C& rsp);
};
