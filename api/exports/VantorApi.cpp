// The exported functions of VantorApi; everything else stays hidden.
#define VANTORAPI_BUILDING 1
#include "api/exports/VantorApi.h"

#include "api/busi/CApiEntry.h"
#include "api/busi/CBusiMgr.h"

// C linkage keeps the plain name that hosts look up at run time; the overload on string records
// below can be found only under its decorated name.
extern "C" VANTORAPI_EXPORT int SendTrade(PACKET_INFO_RSP_C* rsp, const PACKET_INFO_REQ_C* req)
{
    return CApiEntry::SendTrade(CBusiMgr::Instance(), rsp, req);
}

VANTORAPI_EXPORT int SendTrade(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    return CApiEntry::SendTrade(CBusiMgr::Instance(), rsp, req);
}

// No record is built here: the arguments go on one by one, so a change to this list also touches
// CApiEntry and the public header.
extern "C" VANTORAPI_EXPORT int SendTradeMP(char* code_out, char* body_out, int capacity, int* body_len_out,
                                            const char* trans_code, int link_id, int timeout_s, const char* body,
                                            int body_len, const char* node)
{
    return CApiEntry::SendTradeMP(CBusiMgr::Instance(), code_out, body_out, capacity, body_len_out, trans_code,
                                  link_id, timeout_s, body, body_len, node);
}

// Passes a null node where IniBroadcastCallbackFun2 passes the host's, so both registrations share
// one entry function.
extern "C" VANTORAPI_EXPORT int IniBroadcastCallbackFun(BroadcastCallbackFun cb)
{
    return CApiEntry::SetBroadcastCallback(CBusiMgr::Instance(), cb, nullptr);
}

extern "C" VANTORAPI_EXPORT int IniBroadcastCallbackFun2(BroadcastCallbackFun cb, const char* node)
{
    return CApiEntry::SetBroadcastCallback(CBusiMgr::Instance(), cb, node);
}
