/*
 * Carries a caller's request to the business manager and the answer back. The flat entries copy
 * the caller's raw buffers into a PACKET_INFO_REQ with bounded reads, refuse a body over the
 * limit, run the manager through Dispatch and then write code, body and length back within the
 * caller's capacity. The entry that takes C++ records goes straight to Dispatch. Nothing is kept
 * here between calls; the state lies in the CBusiMgr passed in.
 */
#include "api/busi/CApiEntry.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "api/busi/ApiAnswer.h"
#include "api/busi/CAnswerWriter.h"
#include "api/busi/CBusiMgr.h"
#include "framework/log/CLogger.h"

namespace {

constexpr int kMaxNode = kVantorNodeSize - 1;
constexpr int kMaxTransCode = kVantorTransCodeSize - 1;
constexpr int kCodeChars = kVantorCodeSize - 1;

// At most max bytes of text, up to its first NUL; null gives empty.
std::string Bounded(const char* text, int max)
{
    if (text == nullptr || max <= 0) {
        return std::string();
    }
    return std::string(text, strnlen(text, static_cast<size_t>(max)));
}

// A code longer than kCodeChars is cut. The whole buffer is zeroed first, so no bytes of an
// earlier answer stay behind a shorter code.
void CopyCode(const std::string& code, char* out)
{
    std::memset(out, 0, kVantorCodeSize);
    std::memcpy(out, code.data(), std::min<size_t>(code.size(), kCodeChars));
    out[kCodeChars] = '\0';
}

// A request body the library cannot take whole is refused before dispatch.
int RefuseLongBody(const std::string& transCode, int bodyLen, PACKET_INFO_RSP& answer)
{
    CAnswerWriter::SetMsg(answer, ApiAnswer::kBadField, ApiAnswer::kMsgBodyTooLong);
    return CLogger::Instance()->Log("CApiEntry::SendTrade", __LINE__, E_ERROR, -1,
                                    "请求[%s]的报文长度[%d]超出上限[%d]", transCode.c_str(), bodyLen,
                                    static_cast<int>(kVantorReqBodySize));
}

// Keeps exceptions from leaving the exported functions. CBusiMgr::HandleReq catches what its
// handlers throw, but its numbering and logging run outside that try block and can still throw.
int Dispatch(CBusiMgr& mgr, PACKET_INFO_RSP& answer, const PACKET_INFO_REQ& req)
{
    try {
        return mgr.HandleReq(&answer, &req);
    } catch (const std::exception& e) {
        CLogger::Instance()->Log("CApiEntry::Dispatch", __LINE__, E_ERROR, 0, "处理请求出现异常: %s", e.what());
    } catch (...) {
        CLogger::Instance()->Log("CApiEntry::Dispatch", __LINE__, E_ERROR, 0, "处理请求出现未知异常");
    }
    CAnswerWriter::SetRaw(answer, ApiAnswer::kTimeout, ApiAnswer::kTimeoutBody);
    return -1;
}

}  // namespace

int CApiEntry::ToRequest(const PACKET_INFO_REQ_C& flat, PACKET_INFO_REQ& req)
{
    // Node and transaction code are read before the length check, because the refusal of a long
    // body logs request.trans_code.
    req.node = Bounded(flat.node, kMaxNode);
    req.trans_code = Bounded(flat.trans_code, kMaxTransCode);
    req.link_id = flat.link_id;
    req.timeout_s = flat.timeout_s;
    req.body.clear();
    if (flat.body_len > kVantorReqBodySize) {
        return -1;
    }
    if (flat.body_len > 0) {
        req.body = Bounded(flat.body, flat.body_len);
    }
    return 0;
}

void CApiEntry::CopyAnswer(const PACKET_INFO_RSP& answer, PACKET_INFO_RSP_C& rsp)
{
    const size_t len = answer.body.size();
    // A null buffer holds nothing.
    const size_t capacity = rsp.body == nullptr || rsp.capacity < 0 ? 0 : static_cast<size_t>(rsp.capacity);
    if (len == 0) {
        CopyCode(answer.code, rsp.code);
        if (capacity > 0) {
            std::memset(rsp.body, 0, capacity);
        }
    } else if (len < capacity) {
        // The length is strictly below the capacity here, since the closing NUL needs a byte too:
        // a body of 100 bytes takes a capacity of 101, and with 100 it falls to the branch below.
        CopyCode(answer.code, rsp.code);
        std::memcpy(rsp.body, answer.body.data(), len);
        rsp.body[len] = '\0';
    } else {
        CopyCode(ApiAnswer::kBufferTooSmall, rsp.code);
        const std::string msg = CAnswerWriter::Gbk(ApiAnswer::kMsgBufferTooSmall);
        // When even this message does not fit, the body buffer is left as it was and the code
        // alone tells the failure.
        if (msg.size() < capacity) {
            std::memcpy(rsp.body, msg.c_str(), msg.size() + 1);
        }
    }
    rsp.code[kCodeChars] = '\0';
    // The full length of the answer, even when it was not copied, so the caller can learn what
    // buffer it needs: one byte more than this.
    rsp.body_len = static_cast<int>(len);
}

int CApiEntry::SendTrade(CBusiMgr& mgr, PACKET_INFO_RSP_C* rsp, const PACKET_INFO_REQ_C* req)
{
    if (rsp == nullptr || req == nullptr) {
        return -1;
    }
    PACKET_INFO_REQ request;
    PACKET_INFO_RSP answer;
    int result;
    if (ToRequest(*req, request) != 0) {
        result = RefuseLongBody(request.trans_code, req->body_len, answer);
    } else {
        result = Dispatch(mgr, answer, request);
    }
    CopyAnswer(answer, *rsp);
    return result;
}

int CApiEntry::SendTrade(CBusiMgr& mgr, PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req)
{
    if (rsp == nullptr || req == nullptr) {
        return -1;
    }
    return Dispatch(mgr, *rsp, *req);
}

int CApiEntry::SendTradeMP(CBusiMgr& mgr, char* codeOut, char* bodyOut, int capacity, int* bodyLenOut,
                           const char* transCode, int linkId, int timeoutS, const char* body, int bodyLen,
                           const char* node)
{
    if (codeOut == nullptr || bodyLenOut == nullptr) {
        return -1;
    }
    PACKET_INFO_REQ request;
    request.node = Bounded(node, kMaxNode);
    request.trans_code = Bounded(transCode, kMaxTransCode);
    request.link_id = linkId;
    request.timeout_s = timeoutS;
    PACKET_INFO_RSP answer;
    int result;
    // The same limit as the flat record, so both entries take the same requests.
    if (bodyLen > kVantorReqBodySize) {
        result = RefuseLongBody(request.trans_code, bodyLen, answer);
    } else {
        if (bodyLen > 0) {
            request.body = Bounded(body, bodyLen);
        }
        result = Dispatch(mgr, answer, request);
    }
    const size_t len = answer.body.size();
    // An empty answer still needs room for its NUL: with a null bodyOut or a capacity of 0 the
    // test 0 < 0 fails and the caller gets "API00001".
    const size_t room = bodyOut == nullptr || capacity < 0 ? 0 : static_cast<size_t>(capacity);
    if (len < room) {
        CopyCode(answer.code, codeOut);
        std::memcpy(bodyOut, answer.body.c_str(), len + 1);
    } else {
        CopyCode(ApiAnswer::kMpBufferTooSmall, codeOut);
    }
    codeOut[kCodeChars] = '\0';
    *bodyLenOut = static_cast<int>(len);
    return result;
}

int CApiEntry::SetBroadcastCallback(CBusiMgr& mgr, BroadcastCallbackFun cb, const char* node)
{
    // A null node becomes the empty name, which the manager takes as setting its own callback
    // rather than a session's.
    return mgr.SetBroadcastCallBack(cb, node == nullptr ? std::string() : std::string(node));
}
