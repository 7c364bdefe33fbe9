/*
 * Stands in for the server with local files: requests are answered from Data.ini, and made-up
 * broadcasts go through the ordinary broadcast receiver. GetPacket derives a section name from the
 * request, reads the answer code and body there, fills the response and, for a successful order or
 * cancel, posts the broadcasts that follow from it. Quotation lines come from brc.ini and are
 * either replayed once or sent repeatedly with moving prices by a stream thread. The order number
 * counters share m_seqMutex, while m_streamMutex guards the stop flag of that thread.
 */
#include "client/comm/CSimulateMgr.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CConfigMgrL.h"
#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"
#include "client/comm/IniLineReader.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PktControlImpl.h"
#include "client/comm/SessionServices.h"

#include "framework/threads/CMutexGuard.h"
#include "framework/util/CTimeValue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kSimulateDir = "Simulate/";
constexpr const char* kDataIni = "Data.ini";
constexpr const char* kBrcIni = "brc.ini";
constexpr const char* kDeferMarket = "02";
constexpr const char* kSpotMarket = "00";
// "deli_flag" of an order request: a delivery or a middle-position application.
constexpr const char* kDeliveryFlag = "1";
constexpr const char* kMiddleFlag = "2";
constexpr int kLocalNoLength = 3;
constexpr int kOrderNoLength = 20;
constexpr int kRadix = 10;

constexpr const char* kDefaultStreamSection = "quotations";
constexpr int kPriceLevels = 10;
// The offset, in ticks, of each step of the quotation walk: at most three
// ticks either way, back to the file's prices every twelve steps.
constexpr int kWalkTicks[] = {0, 1, 2, 3, 2, 1, 0, -1, -2, -3, -2, -1};
constexpr unsigned kWalkLength = sizeof kWalkTicks / sizeof kWalkTicks[0];

// Decimal places of a price text ("452.35" 2, "5721" 0); -1 when it is no price.
int PriceDecimals(const std::string& text)
{
    if (text.empty())
        return -1;
    char* end = nullptr;
    // The number has to reach the last character, so "452.35x" is no price.
    std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return -1;
    // In "452.35" the dot is at index 3 of 6 characters: 6 - 3 - 1 gives 2.
    const std::string::size_type dot = text.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

// The reverse of ToTicks. The fixed number of decimals keeps trailing zeros, so a moved price has
// as many places as the reference price.
std::string FormatTicks(long long ticks, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(ticks) / std::pow(10.0, decimals));
    return text;
}

// The price in whole ticks of 10^-decimals, rounded half away from zero.
long long ToTicks(const std::string& text, int decimals)
{
    // Rounding matters because 452.35 times 100 may land just beside 45235 in binary floating
    // point, and cutting it off could lose a tick.
    return std::llround(std::strtod(text.c_str(), nullptr) * std::pow(10.0, decimals));
}

// The codes that GetPacket passes to SimulateOrder. An order code missing here would still be
// answered, but no order broadcasts would follow.
const char* const kOrderCodes[] = {"4041", "4042", "4043", "4044", "4045", "4046",
                                   "4047", "4048", "4011", "4012", "4021", "4022"};

} // namespace

CSimulateMgr& CSimulateMgr::Instance()
{
    static CSimulateMgr instance;
    return instance;
}

std::string CSimulateMgr::SimulateFile(const std::string& name) const
{
    return CommSettings::ProgramDir() + kSimulateDir + name;
}

std::string CSimulateMgr::GetBrcIniPath() const
{
    return SimulateFile(kBrcIni);
}

std::string CSimulateMgr::GetDataIniPath() const
{
    return SimulateFile(kDataIni);
}

void CSimulateMgr::ReadDataIni(std::string& value, const std::string& key, const std::string& section) const
{
    // Leaves `value` as the caller set it. This happens for request 6002 without a "query_id",
    // whose answer key is empty.
    if (section.empty())
        return;
    ReadIniString(value, section, key, GetDataIniPath());
}

void CSimulateMgr::GetRspCode(std::string& value, const std::string& section) const
{
    ReadDataIni(value, "rsp_code", section);
}

void CSimulateMgr::GetRspBody(std::string& value, const std::string& section) const
{
    ReadDataIni(value, "rsp_body", section);
}

void CSimulateMgr::MakeKey(std::string& key, const std::string& field, const CReqPacket& req)
{
    // An empty field adds nothing, not even the underscore: request 1020 with "bourse_id" 1 and no
    // "acct_no" gives "1020_1".
    const std::string value = req.Value(field);
    if (!value.empty())
        key += "_" + value;
}

// Names the Data.ini section that answers a request. The general form at the end keeps its
// underscore when "oper_flag" is empty, so 4041 then gives "4041_", and ReadAnswerValue falls back
// to the section "4041".
std::string CSimulateMgr::AnswerKey(const std::string& code, const CReqPacket& req)
{
    if (code == "6002")
        return req.Value("query_id");
    if (code == "9030")
        return code + "_" + req.Value("para_id");
    std::string key = code;
    if (code == "8031") {
        MakeKey(key, "bulletin_id", req);
        return key;
    }
    if (code == "1020") {
        MakeKey(key, "bourse_id", req);
        MakeKey(key, "acct_no", req);
        return key;
    }
    // The forward and the volatility curves are one request of two curve
    // types, each with rows of its own shape: each type has its section.
    if (code == "I501") {
        key += "_" + req.Value("oper_flag");
        MakeKey(key, "curve_type", req);
        return key;
    }
    return code + "_" + req.Value("oper_flag");
}

// Tries the specific section first and the bare code second. The fallback is decided per key, so
// "rsp_code" may come from "4041_1" and "rsp_body" from "4041". `section`, when given, receives
// the section tried last, which lets GetPacket look for additions to the one that supplied the
// body.
std::string CSimulateMgr::ReadAnswerValue(const std::string& key, const std::string& answerKey,
                                          const std::string& code, std::string* section) const
{
    std::string value;
    ReadDataIni(value, key, answerKey);
    if (section)
        *section = answerKey;
    if (value.empty()) {
        ReadDataIni(value, key, code);
        if (section)
            *section = code;
    }
    return value;
}

// Adds text to the end of a field's value, or adds the field when the body lacks it. With the body
// "#a=1#b=2#" and text "3", field b gives "#a=1#b=23#" and field c gives "#a=1#b=2#c=3#". No
// separator is put before the text, so it must bring its own if the value needs one.
std::string CSimulateMgr::AppendToField(const std::string& body, const std::string& field, const std::string& text)
{
    const std::string head = field + "=";
    // Goes from piece to piece so that a name matches only at the start of one and not inside
    // another field's name or value.
    for (size_t pos = 0; pos < body.size();) {
        const size_t hash = body.find('#', pos);
        const size_t stop = hash == std::string::npos ? body.size() : hash;
        if (body.compare(pos, head.size(), head) == 0)
            return body.substr(0, stop) + text + body.substr(stop);
        pos = stop + 1;
    }
    std::string added = body.empty() ? std::string("#") : body;
    if (added.back() != '#')
        added += '#';
    return added + head + text + "#";
}

std::string CSimulateMgr::WithAdditions(const std::string& body, const std::string& section) const
{
    if (section.empty())
        return body;
    // A section such as "1020_1 +more" extends the body of "1020_1". The blank and plus in the
    // prefix keep the section "1020" from taking those lines as well.
    const std::string prefix = section + " +";
    // Every addition works on the result of the one before, so several lines for the same field
    // accumulate.
    std::string result = body;
    IniLineReader::WalkSections(GetDataIniPath(), std::string(),
                                [&](const std::string& name, const std::string* line) {
                                    std::string field;
                                    std::string text;
                                    if (line && name.compare(0, prefix.size(), prefix) == 0
                                        && SplitKeyValue(field, text, *line, true) == 0 && !field.empty())
                                        result = AppendToField(result, field, text);
                                });
    return result;
}

bool CSimulateMgr::IsOrderCode(const std::string& code)
{
    return std::find(std::begin(kOrderCodes), std::end(kOrderCodes), code) != std::end(kOrderCodes);
}

// Returns 0 in every case; a simulated failure shows only in the answer code.
int CSimulateMgr::GetPacket(CRspPacket& rsp, CReqPacket& req, CallContext& ctx)
{
    const std::string& code = ctx.code;
    const std::string answerKey = AnswerKey(code, req);
    std::string rspCode = ReadAnswerValue("rsp_code", answerKey, code);
    // A section without "rsp_code" counts as success, so Data.ini needs the key just for failures.
    if (rspCode.empty())
        rspCode = kSuccessCode;
    std::string section;
    const std::string body = WithAdditions(ReadAnswerValue("rsp_body", answerKey, code, &section), section);
    if (PktControlImpl::Instance().NeedLogTrade(code))
        CommLog::LogPacket("CSimulateMgr::GetPacket", __LINE__, CommLog::kProInfo, "rsp", code, body);
    // Must come before the order simulation, which looks for "local_order_no" in the answer and
    // adds it when absent.
    rsp.SetAnswer(body, rspCode, ctx);

    if (code == kCancelCode)
        SimulateOrderCancel(req, rsp.GetRspCode());
    else if (IsOrderCode(code))
        SimulateOrder(rsp, req, code, rsp.GetRspCode());
    return 0;
}

int CSimulateMgr::InitSeqNum()
{
    CMutexGuard guard(&m_seqMutex);
    // Each counter gets a start text of zeros in its full width, "000" for the local number.
    m_localNo.Init(kLocalNoLength, kRadix, true, std::string(kLocalNoLength, '0'));
    m_orderNo.Init(kOrderNoLength, kRadix, true, std::string(kOrderNoLength, '0'));
    return 0;
}

std::string CSimulateMgr::NextLocalNo()
{
    CMutexGuard guard(&m_seqMutex);
    return m_localNo.Next();
}

std::string CSimulateMgr::NextOrderNo()
{
    CMutexGuard guard(&m_seqMutex);
    return m_orderNo.Next();
}

void CSimulateMgr::PostBroadcast(const std::string& text)
{
    CBroadcastReciver& receiver = CBroadcastReciver::Instance();
    // Offline there is no library to start the receiver: the simulation does.
    receiver.StartIfIdle();
    receiver.Post(text);
}

void CSimulateMgr::SimulateOrder(CRspPacket& rsp, const CReqPacket& req, const std::string& code,
                                 const std::string& rspCode)
{
    // A refused order still gets a local number in its answer, but no broadcast follows.
    if (rspCode != kSuccessCode) {
        if (rsp.Value("local_order_no").empty())
            rsp.SetString("local_order_no", NextLocalNo());
        return;
    }
    const std::string market = req.Value("b_market_id");
    const bool deferred = market == kDeferMarket;
    // For any other market the answer stays as Data.ini gave it, without a local number or
    // broadcasts.
    if (!deferred && market != kSpotMarket)
        return;
    // The answer names the order's local number, as the server's does (the
    // order success message shows it), and the broadcasts carry the same
    // number, under which the order book keeps the order.
    if (rsp.Value("local_order_no").empty())
        rsp.SetString("local_order_no", NextLocalNo());
    // A delivery ("deli_flag" 1) or middle-position ("deli_flag" 2)
    // application of the deferred market has broadcasts of its own, which
    // tell the client its trade type; they carry no open or close flag.
    const std::string deliFlag = req.Value("deli_flag");
    // Both flags require the deferred market, so a spot order with a "deli_flag" is still treated
    // as an ordinary spot order.
    const bool delivery = deferred && deliFlag == kDeliveryFlag;
    const bool middle = deferred && deliFlag == kMiddleFlag;
    const char* echoName = deferred ? "ReqDeferOrder" : "ReqSpotOrder";
    const char* returnName = deferred ? "onRecvRtnDeferOrder" : "onRecvRtnSpotOrder";
    if (delivery) {
        echoName = "ReqDeferDeliveryAppOrder";
        returnName = "onRecvRtnDeferDeliveryAppOrder";
    } else if (middle) {
        echoName = "ReqMiddleAppOrder";
        returnName = "onRecvRtnMiddleAppOrder";
    }

    CBroadcastPacket packet;
    packet.SetString("ApiName", echoName);
    packet.SetString("amount", req.Value("entr_amount"));
    packet.SetString("buyOrSell", req.Value("bs"));
    packet.SetString("instID", req.Value("prod_code"));
    if (!delivery && !middle) {
        packet.SetString("offSetFlag", req.Value("offset_flag"));
        // The name of this field differs between the two markets.
        packet.SetString(deferred ? "order_type" : "orderType", req.Value("order_type"));
    }
    packet.SetString("price", req.Value("entr_price"));
    // Nothing is matched yet, so the whole amount remains.
    packet.SetString("remainAmount", req.Value("entr_amount"));
    packet.SetString("matchType", req.Value("match_type"));
    packet.SetString("localOrderNo", rsp.Value("local_order_no"));
    const SessionServices& session = SessionServices::Get();
    packet.SetString("acctNo", session.CustId());
    packet.SetString("applyDate", session.ExchDate());
    packet.SetString("applyTime", CTimeValue::TimeText(""));
    packet.SetString("status", "1");
    PostBroadcast(packet.Encode());

    // The packet is reused: the second broadcast repeats the order's fields, replaces the name and
    // status, and adds the answer code and the order number that the first one lacked.
    packet.SetString("RspCode", "RSP000000");
    packet.SetString("ApiName", returnName);
    packet.SetString("status", "o");
    packet.SetString("orderNo", NextOrderNo());
    PostBroadcast(packet.Encode());
}

void CSimulateMgr::SimulateOrderCancel(const CReqPacket& req, const std::string& rspCode)
{
    if (rspCode != kSuccessCode)
        return;
    const std::string orderNo = req.Value("cancel_order_no");
    OrderInfo order;
    // The request is read for its order number alone and the rest of the broadcast comes from the
    // stored order, so an empty or unknown number posts nothing.
    if (orderNo.empty() || !SessionServices::Get().FindOrderByOrderNo(orderNo, order))
        return;
    CBroadcastPacket packet;
    packet.SetString("orderNo", orderNo);
    packet.SetString("localOrderNo", order.localOrderNo);
    packet.SetString("status", "d");
    packet.SetString("instID", order.req.ins.prodCode);
    packet.SetString("buyOrSell", order.req.tradeType.DirectionCode());
    packet.SetString("offSetFlag", order.req.tradeType.OffsetCode());
    packet.SetDouble("price", order.req.price);
    packet.SetInt("amount", order.req.amount);
    packet.SetInt("remainAmount", order.remainAmount);
    packet.SetString("ApiName", "onRecvRtnDeferOrderCancel");
    packet.SetString("RspCode", "RSP000000");
    PostBroadcast(packet.Encode());
}

CSimulateMgr::~CSimulateMgr()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    StopQuoteStream();
}

// Returns the line with its prices shifted by the walk's offset for this step. At step 3 a last
// price of 452.35 becomes 452.38, and bids and asks shift by the same 3 ticks, so the spread
// stays. StreamLoop passes the file's line each time, not the previous result, so prices cannot
// drift away. Lines whose API name lacks "Quotation" come back unchanged.
std::string CSimulateMgr::MoveQuotation(const std::string& line, unsigned step)
{
    CBroadcastPacket packet;
    packet.Decode(line);
    if (packet.GetApiName().find("Quotation") == std::string::npos)
        return line;
    // The reference price sets the tick for all levels: "452.35" means steps of 0.01 and "5721"
    // steps of 1. If neither the last price nor the first bid is a price, the line is returned as
    // it is.
    std::string reference = packet.Value("last");
    if (PriceDecimals(reference) < 0)
        reference = packet.Value("bid1");
    const int decimals = PriceDecimals(reference);
    if (decimals < 0)
        return line;
    const int offset = kWalkTicks[step % kWalkLength];

    std::vector<std::string> moved{"last"};
    for (int level = 1; level <= kPriceLevels; ++level) {
        moved.push_back("bid" + std::to_string(level));
        moved.push_back("ask" + std::to_string(level));
    }
    for (const std::string& key : moved) {
        const std::string value = packet.Value(key);
        // A level the exchange left empty (or 0: no order there) stays so.
        if (PriceDecimals(value) < 0 || std::strtod(value.c_str(), nullptr) == 0.0)
            continue;
        const long long ticks = ToTicks(value, decimals) + offset;
        // A price that would drop to zero or below keeps the file's value, for example 2 ticks
        // with an offset of -3.
        if (ticks > 0)
            packet.SetString(key, FormatTicks(ticks, decimals));
    }
    const std::string last = packet.Value("last");
    // Widens the day's range to include the moved price: with a high of 452.36 and a last price of
    // 452.38, the high becomes 452.38.
    if (PriceDecimals(last) >= 0) {
        const long long lastTicks = ToTicks(last, decimals);
        if (PriceDecimals(packet.Value("high")) >= 0 && ToTicks(packet.Value("high"), decimals) < lastTicks)
            packet.SetString("high", last);
        if (PriceDecimals(packet.Value("low")) >= 0 && ToTicks(packet.Value("low"), decimals) > lastTicks)
            packet.SetString("low", last);
    }
    packet.SetString("quoteTime", CTimeValue::TimeText(""));
    const std::string sequence = packet.Value("sequenceNo");
    // Adding the step makes the number grow from round to round: 100 becomes 103 at step 3.
    if (!sequence.empty())
        packet.SetString("sequenceNo", std::to_string(std::strtoull(sequence.c_str(), nullptr, 10) + step));
    return packet.Encode();
}

bool CSimulateMgr::StartQuoteStream()
{
    int rate = kDefaultStreamRate;
    std::string value;
    ReadDataIni(value, "rate", kStreamSection);
    if (!value.empty()) {
        char* end = nullptr;
        const long read = std::strtol(value.c_str(), &end, 10);
        // "50x" and 2000 both lead to the warning and the default rate. Zero and negative numbers
        // pass, and the overload below then starts no stream.
        if (end == value.c_str() || *end != '\0' || read > 1000) {
            CommLog::Log("CSimulateMgr::StartQuoteStream", __LINE__, CommLog::kWarning, -1,
                         "[%s] rate=%s is no rate (rounds a second, 0 to 1000); using %d", kStreamSection,
                         value.c_str(), kDefaultStreamRate);
        } else {
            rate = static_cast<int>(read);
        }
    }
    std::string section = kDefaultStreamSection;
    ReadDataIni(section, "section", kStreamSection);
    return StartQuoteStream(rate, section);
}

bool CSimulateMgr::StartQuoteStream(int rate, const std::string& section, unsigned rounds)
{
    // Comes first because assigning to a std::thread that is still joinable would terminate the
    // program. As a result, a call with rate 0 also ends a running stream.
    StopQuoteStream();
    if (rate <= 0)
        return false;
    CConfigMgrL brc;
    const IniSection* found = brc.Load(GetBrcIniPath(), section) == 0 ? brc.FindSection(section) : nullptr;
    // An unreadable file, an unknown section and a section without lines all end here.
    if (!found || found->lines.empty()) {
        CommLog::Log("CSimulateMgr::StartQuoteStream", __LINE__, CommLog::kWarning, -1,
                     "no section [%s] in %s: no quotation stream", section.c_str(), GetBrcIniPath().c_str());
        return false;
    }
    {
        // Clears the flag that StopQuoteStream has just set; otherwise the new loop would end at
        // its first wait.
        std::lock_guard<std::mutex> lock(m_streamMutex);
        m_streamStop = false;
    }
    m_streamRounds = 0;
    // Set before the thread exists, since a short stream could finish and clear it before a later
    // assignment here.
    m_streamRunning = true;
    // The thread gets its own copy of the lines, because `brc` is gone once this function returns.
    m_stream = std::thread(&CSimulateMgr::StreamLoop, this, rate, found->lines, rounds);
    return true;
}

void CSimulateMgr::StopQuoteStream()
{
    {
        // Setting the flag under the mutex keeps the loop from missing the notification between
        // its check of the flag and its wait.
        std::lock_guard<std::mutex> lock(m_streamMutex);
        m_streamStop = true;
    }
    m_streamCond.notify_all();
    // Waits until the current round has been posted. It must not be called on the stream thread,
    // which cannot join itself.
    if (m_stream.joinable())
        m_stream.join();
    m_streamRunning = false;
}

void CSimulateMgr::StreamLoop(int rate, std::vector<std::string> lines, unsigned rounds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // With `rounds` 0 the loop runs until it is stopped. At rate 4 the rounds are due 0, 250000
    // and 500000 microseconds after the start, and overdue rounds follow without a wait.
    for (unsigned round = 0; rounds == 0 || round < rounds; ++round) {
        // Paced by the schedule, so a slow round does not slow the rate.
        const Clock::time_point due = start + std::chrono::microseconds(1000000LL * round / rate);
        {
            std::unique_lock<std::mutex> lock(m_streamMutex);
            // True means that a stop was requested; reaching the due time without one gives false
            // and the round runs.
            if (m_streamCond.wait_until(lock, due, [this] { return m_streamStop; }))
                break;
        }
        // The line index puts neighbouring lines at different points of the walk: in round 0 the
        // first three quotations move by 0, 1 and 2 ticks.
        for (size_t i = 0; i < lines.size(); ++i)
            PostBroadcast(MoveQuotation(lines[i], round + static_cast<unsigned>(i)));
        ++m_streamRounds;
    }
    m_streamRunning = false;
}

// Posts the section's lines once, unchanged and without pacing. An unreadable file or unknown
// section posts nothing.
void CSimulateMgr::ReplayBrcSection(const std::string& section)
{
    CConfigMgrL brc;
    if (brc.Load(GetBrcIniPath(), section) != 0)
        return;
    const IniSection* lines = brc.FindSection(section);
    if (!lines)
        return;
    for (const std::string& line : lines->lines)
        PostBroadcast(line);
}
