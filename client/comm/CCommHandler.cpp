/*
 * Carries requests to a library loaded at run time and turns its answers into response packets.
 * Init fills the tables, loads the library, resolves its two entry points and sends "0001"; only
 * an accepted answer leads to registering the broadcast callback and starting the receiver thread.
 * SendAndReceive then encodes a request, converts it to GBK, passes it through CallSendTrade and
 * converts the answer back to UTF-8. A null m_sendTrade means that nothing is bound, and
 * SendAndReceive then returns -1.
 */
#include "client/comm/CCommHandler.h"

#include "client/comm/ApiInnerCmd.h"
#include "client/comm/BroadcastLoginCmd.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CConfigMgrL.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"
#include "client/comm/CommUtil.h"
#include "client/comm/IniLineReader.h"
#include "client/comm/PktControlImpl.h"
#include "client/comm/SessionServices.h"
#include "framework/util/TextUtil.h"

#include "api/exports/VantorApi.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kTradingLink = 2;
constexpr int kAuthLink = 1;

// Links of the library: 1 authentication, 2 trading, 3 query, 4 risk trading.
// Codes not listed travel on the trading link.
struct Route { const char* code; int link; };
constexpr Route kRouteTable[] = {
    {"K001", 1}, {"K002", 1}, {"K010", 1}, {"K004", 1}, {"K006", 1}, {"8006", 1},
    {"3064", 4}, {"3099", 4},
    {"6001", 3}, {"6002", 3}, {"I421", 3}, {"I427", 3}, {"I428", 3}, {"I429", 3}, {"9016", 3},
    {"9010", 1}, {"2116", 1}, {"2119", 2},
};

// Accepts both lengths of the zero code for ordinary answers; IniApi compares with the eight-digit
// form alone.
bool IsSuccessCode(const std::string& code)
{
    return code == "00000000" || code == "000000";
}

} // namespace

CCommHandler::CCommHandler() = default;

CCommHandler::~CCommHandler()
{
    // Unloading a library whose threads still run would pull the code from
    // under them: only after "0003" has closed its sessions. Otherwise the
    // process end takes it.
    if (m_released)
        UnloadDll();
}

CCommHandler& CCommHandler::Instance()
{
    // Built on the first call and destroyed at process exit, which is when the destructor decides
    // whether to unload.
    static CCommHandler instance;
    return instance;
}

std::string CCommHandler::LibraryPath() const
{
    // The name is appended without a separator, so ProgramDir() has to end in "/".
    return m_libraryPath.empty() ? CommSettings::ProgramDir() + kLibraryName : m_libraryPath;
}

// A refused path leaves the earlier one in force. An accepted path counts from the next LoadDll; a
// library already loaded stays.
bool CCommHandler::SetLibraryPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    m_libraryPath = path;
    return true;
}

void CCommHandler::ResetForTest()
{
    // Unlike the destructor, this unloads whatever m_released says, so no thread may still be
    // running library code.
    UnloadDll();
    m_routes.clear();
    m_forceSim.clear();
    m_timeout = kDefaultTimeout;
    m_libraryPath.clear();
    m_released = false;
}

int CCommHandler::Init(StrRecord2& result, CallContext& params)
{
    // Both tables are filled before the library is tried and stay filled when binding fails.
    LoadSimulateTable();
    InitRouteTable();
    m_timeout = CommSettings::RequestTimeout();
    StrRecord2 inner;
    if (IniApi(inner, params) != 0) {
        result.rsp_msg = "初始化Api失败【" + inner.rsp_msg + "】";
        return -1;
    }
    return 0;
}

void CCommHandler::LoadSimulateTable()
{
    CConfigMgrL cfg;
    if (cfg.Load(CommSettings::StartupConfigPath(), "ForceSim") != 0)
        return;
    const IniSection* section = cfg.FindSection("ForceSim");
    if (!section)
        return;
    for (const std::string& line : section->lines) {
        std::string code;
        std::string condition;
        if (SplitKeyValue(code, condition, line, true) != 0 || code.empty())
            continue;
        ConditionMap conditions;
        for (const std::string& piece : ::Split("#", condition)) {
            const size_t eq = piece.find('=');
            // The first "=" separates name and value: "a=b=c" stores "b=c" under "a". A piece
            // without "=" is dropped, and a repeated name keeps its last value.
            if (eq != std::string::npos)
                conditions[piece.substr(0, eq)] = piece.substr(eq + 1);
        }
        // A code without conditions still gets an entry, with an empty map; a later line for the
        // same code replaces the earlier conditions.
        m_forceSim[code] = conditions;
    }
}

void CCommHandler::InitRouteTable()
{
    for (const Route& route : kRouteTable)
        m_routes[route.code] = route.link;
}

int CCommHandler::RouteOf(const std::string& code) const
{
    // find() adds no entry for an unknown code, so lookups from several threads leave the table
    // unchanged.
    auto it = m_routes.find(code);
    return it == m_routes.end() ? kTradingLink : it->second;
}

bool CCommHandler::LoadDll()
{
    const std::string path = LibraryPath();
    // Always an absolute path: the library is never looked up in the search path.
    m_module = (path[0] == '/') ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!m_module) {
        // dlerror() may return null, as when a relative path kept dlopen from being called, hence
        // the fallback to "" below.
        const char* reason = dlerror();
        CommLog::Log("CCommHandler::LoadDll", __LINE__, CommLog::kError, 0, "加载动态库 %s 失败 %s", path.c_str(),
                     reason ? reason : "");
        return false;
    }
    // A success is no error: it is logged with the start-up information.
    CommLog::Log("CCommHandler::LoadDll", __LINE__, CommLog::kSysInfo, 0, "加载动态库 %s 成功", path.c_str());
    return true;
}

// Both function pointers lead into the library's code, so they are cleared together with the
// handle. A second call finds a null handle and does nothing more.
void CCommHandler::UnloadDll()
{
    if (m_module)
        dlclose(m_module);
    m_module = nullptr;
    m_sendTrade = nullptr;
    m_iniBroadcastCallback = nullptr;
}

int CCommHandler::IniApi(StrRecord2& result, CallContext& params)
{
    if (!LoadDll())
        return -1;
    m_sendTrade = reinterpret_cast<SendTradeFn>(dlsym(m_module, "SendTrade"));
    if (!m_sendTrade) {
        UnloadDll();
        return CommLog::Log("CCommHandler::GetDllFunPtr", __LINE__, CommLog::kError, -1,
                            "获取SendTrade接口指针失败");
    }
    m_iniBroadcastCallback = reinterpret_cast<IniBroadcastCallbackFn>(dlsym(m_module, "IniBroadcastCallbackFun"));
    if (!m_iniBroadcastCallback) {
        UnloadDll();
        return CommLog::Log("CCommHandler::GetDllFunPtr", __LINE__, CommLog::kError, -1,
                            "获取IniBroadcastCallbackFun接口指针失败");
    }

    // Every pair is closed by "#" and the text also opens with one: a=1 and b=2 give "#a=1#b=2#".
    std::string text = "#";
    for (const auto& [key, value] : params.params)
        text += key + "=" + value + "#";

    std::string code;
    std::string answer;
    // Only the answer code decides: the library answers "0001" itself.
    CallSendTrade("0001", 0, m_timeout, text, kAnswerCapacity, code, answer);
    answer = CommSettings::GbkToUtf8(answer);
    // The code is still empty when CallSendTrade gave up before the call, so that case fails here
    // too.
    if (code != "00000000") {
        result.rsp_msg = ReadRspError(answer);
        result.rsp_code = code;
        return -1;
    }
    // A broadcast that arrives between these two calls waits in the receiver's queue until its
    // thread runs.
    m_iniBroadcastCallback(&OnApiBroadcast);
    CBroadcastReciver::Instance().Start();
    return 0;
}

// Returns what the library returned, or -1 with rspCode and rspText untouched when the body is too
// long or no buffer can be allocated.
int CCommHandler::CallSendTrade(const std::string& code, int route, int timeout, const std::string& body,
                                int capacity, std::string& rspCode, std::string& rspText)
{
    // Refusing a body that would fill the field exactly keeps at least one zero byte behind it.
    if (body.size() >= sizeof(PACKET_INFO_REQ_C::body))
        return -1;
    std::unique_ptr<PACKET_INFO_REQ_C> req(new PACKET_INFO_REQ_C);
    // The zero fill also ends trans_code: strncpy copies at most one byte less than the field
    // holds and writes no NUL when it cuts a code short.
    std::memset(req.get(), 0, sizeof(PACKET_INFO_REQ_C));
    std::strncpy(req->trans_code, code.c_str(), sizeof(req->trans_code) - 1);
    req->link_id = route;
    req->timeout_s = timeout;
    std::memcpy(req->body, body.data(), body.size());
    req->body_len = static_cast<int>(body.size());

    // The trailing "()" zeroes the buffer, and nothrow turns a failed allocation into -1 instead
    // of an exception.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(capacity)]());
    if (!buffer)
        return -1;
    PACKET_INFO_RSP_C rsp;
    std::memset(&rsp, 0, sizeof rsp);
    rsp.body = buffer.get();
    rsp.capacity = capacity;
    rsp.body_len = 0;

    const int result = m_sendTrade(&rsp, req.get());
    // Code and text end at their first NUL; strnlen keeps the read inside the array when there is
    // none.
    rspCode.assign(rsp.code, strnlen(rsp.code, sizeof(rsp.code)));
    rspText.assign(buffer.get(), strnlen(buffer.get(), static_cast<size_t>(capacity)));
    return result;
}

// The return value is the library's own, or -1 for a request not sent or an answer that does not
// decode. A refusal by the library shows in the code held by rsp and does not change the return
// value.
int CCommHandler::SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx)
{
    const std::string& code = ctx.code;
    const bool logPackets = PktControlImpl::Instance().NeedLogTrade(code);
    ctx.route = RouteOf(code);
    if (code == "8006") {
        req.SetString("term_type", "03");
    } else if (code == "8001") {
        req.SetString("rec_qt", "1");
        req.SetString("login_brc", "0");
    } else if ((code == "2022" || code == "9010" || code == "0004") && !SessionServices::Get().HasExchDate()) {
        // Overrides the table while no exchange date is known: "2022" and "0004" are not listed
        // there and would otherwise take link 2.
        ctx.route = kAuthLink;
    }
    if (!m_sendTrade)
        return -1;

    const std::string text = req.Encode();
    CommLog::Log("CCommHandler::SendAndReceive", __LINE__, CommLog::kDebug, 0, "发送请求报文 [%s]", code.c_str());
    if (logPackets)
        CommLog::LogPacket("CCommHandler::SendAndReceive", __LINE__, CommLog::kProInfo, "req", code, text);

    const std::string wire = CommSettings::Utf8ToGbk(text);
    // Measured after the conversion because the field holds GBK bytes: 100 common Chinese
    // characters take 300 bytes in UTF-8 but 200 in GBK. Checking here, before CallSendTrade
    // applies the same limit, lets the caller see kTooLong instead of kUnknownError.
    if (wire.size() >= sizeof(PACKET_INFO_REQ_C::body)) {
        rsp.SetError(kTooLong, "请求报文过长");
        return CommLog::Log("CCommHandler::SendAndReceive", __LINE__, CommLog::kError, -1,
                            "请求[%s]报文长度%zu超出上限", code.c_str(), wire.size());
    }
    // The capacity is in bytes of GBK text, as the library writes it; the conversion to UTF-8
    // comes later and may lengthen it.
    const int capacity = (code == "8001") ? kLoginAnswerCapacity : kAnswerCapacity;
    std::string rspCode;
    std::string rspText;
    int result = CallSendTrade(code, ctx.route, ctx.timeout, wire, capacity, rspCode, rspText);
    rspText = CommSettings::GbkToUtf8(rspText);
    if (logPackets)
        CommLog::LogPacket("CCommHandler::SendAndReceive", __LINE__, CommLog::kProInfo, "rsp", code, rspText);

    if (IsSuccessCode(rspCode)) {
        // "000000" is success as well and carries an answer to decode.
        if (rsp.SetAnswer(rspText, rspCode, ctx) != 0) {
            rsp.SetError(kParseError, "解析响应报文错误");
            result = -1;
        }
    } else if (!rspCode.empty()) {
        // Decoded into a packet of its own, so that a text that fails to decode leaves rsp
        // untouched for SetError below.
        CRspPacket whole;
        if (ctx.keepRefusedAnswer && whole.SetAnswer(rspText, rspCode, ctx) == 0)
            rsp = whole;
        else
            rsp.SetError(rspCode, ReadRspError(rspText));
    } else {
        // An empty code also covers a CallSendTrade that returned before reaching the library.
        rsp.SetError(kUnknownError, "未知的错误");
    }
    CommLog::Log("CCommHandler::SendAndReceive", __LINE__, CommLog::kDebug, 0, "处理响应报文[%s]，返回码：%s，返回信息：%s",
                 code.c_str(), rsp.GetRspCode().c_str(), rsp.GetRspMsg().c_str());
    return result;
}

std::string CCommHandler::ReadRspError(const std::string& text)
{
    // A fresh packet for each call, so no field of an earlier answer can show up in the message.
    CTradePacket packet;
    packet.Decode(text);
    return packet.GetRspMsg();
}

int CCommHandler::Release()
{
    BroadcastLoginCmd cmd;
    StrRecord2 answer;
    const int result = SendTypedRequest(answer, cmd, "0003", "释放Api", kNotifyNever, 0);
    // Set even when "0003" fails, and it only permits the unloading: the library stays loaded
    // until the destructor runs.
    m_released = true;
    return result;
}

int CCommHandler::BroadcastLogin()
{
    BroadcastLoginCmd cmd;
    cmd.is_login = "1";
    cmd.trade_id = SessionServices::Get().CustId();
    StrRecord2 answer;
    return SendTypedRequest(answer, cmd, "0002", "广播登录", kNotifyFailure, 0);
}

// Sends one key per request; the outcome is not passed on to the caller.
void CCommHandler::SetHead(const std::string& key, const std::string& value)
{
    ApiInnerCmd cmd;
    cmd.name = "set_head";
    cmd.SetParam(key, value);
    StrRecord2 answer;
    SendTypedRequest(answer, cmd, "0004", "设置报文头", kNotifyNever, 0);
}
