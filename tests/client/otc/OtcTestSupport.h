#pragma once
// Shared by the OTC tests: every OTC operation with its record types, for
// the checks that run over all codes; a logged-in session with a known serial
// generator; answer packets; and the sections of the demo data and the
// stand-in's answers.

#include "tests/client/session/SessionTestSupport.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/TextCodec.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"

#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace otctest {

constexpr const char* kUserId = "1000000001";
// The generator's start as the session sets it up: the user id and "day,
// hour, minute, second", 18 characters; sent as its last 16.
constexpr const char* kSerialStart = "100000000117093000";

// The request and answer types of an operation.
template <class Op>
struct OpTraits;
template <class Rsp, class Req>
struct OpTraits<int (*)(Rsp&, Req&, const std::string&, int)>
{
    using Answer = Rsp;
    using Request = Req;
};

// Every OTC operation of the facade.
inline auto Operations()
{
    return std::make_tuple(&OtcRequestApi::MaintainPublicQuote, &OtcRequestApi::SendSfsInquiry,
                           &OtcRequestApi::ReplySfsInquiry, &OtcRequestApi::SendSwapInquiry,
                           &OtcRequestApi::ReplySwapInquiry, &OtcRequestApi::SendLendInquiry,
                           &OtcRequestApi::ReplyLendInquiry, &OtcRequestApi::SendOptionInquiry,
                           &OtcRequestApi::ReplyOptionInquiry, &OtcRequestApi::EndInquiry,
                           &OtcRequestApi::AcceptOrRefuseReply, &OtcRequestApi::CancelReply,
                           &OtcRequestApi::QueryReferenceInfo, &OtcRequestApi::CancelReg,
                           &OtcRequestApi::CustConfirmReg, &OtcRequestApi::QueryOrConfirmReg,
                           &OtcRequestApi::SubmitSfsReg, &OtcRequestApi::SubmitOptionReg,
                           &OtcRequestApi::SubmitLendReg, &OtcRequestApi::ApplyDealCancel,
                           &OtcRequestApi::ApplyBrokerSupplement, &OtcRequestApi::ApplyOptionExercise,
                           &OtcRequestApi::ApplyOptionClosePosition, &OtcRequestApi::ApplyLendParaModify,
                           &OtcRequestApi::ApplyLendActiveReturn, &OtcRequestApi::ApplyDefaultDeclaration,
                           &OtcRequestApi::QueryMatchFlow, &OtcRequestApi::ApplyRefPriceChange,
                           &OtcRequestApi::ApplyWarehouseAdjust, &OtcRequestApi::QueryPriceCurve);
}

// Calls f(op) for every operation.
template <class F>
void ForEachOperation(F&& f)
{
    std::apply([&](auto... ops) { (f(ops), ...); }, Operations());
}

// The codes that travel on the query link; the others take the trading link.
inline bool OnQueryLink(const std::string& code)
{
    return code == "I421" || code == "I427" || code == "I429";
}

// A session logged in as kUserId, its serial generator at kSerialStart;
// cleared afterwards.
struct Session
{
    Session()
    {
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kUserId);
        CTradeHandler::Instance().InitSerialNoFrom(kSerialStart);
    }
    ~Session() { CGlobalMgr::Instance().Clear(); }
};

// An answer packet as the core fills it from a success answer's text.
inline CRspPacket Packet(const std::string& text)
{
    CRspPacket packet;
    CallContext ctx;
    packet.SetAnswer(text, "00000000", ctx);
    return packet;
}

// How many of the fields hold an empty value.
inline size_t CountEmpty(const StrMap& fields)
{
    size_t n = 0;
    for (const auto& field : fields)
        n += field.second.empty();
    return n;
}

// The sections of an INI-like file: name -> key -> value (the first "=" splits).
inline std::map<std::string, std::map<std::string, std::string>> IniSections(const std::string& path)
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::string current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            sections[current];
        } else if (!line.empty() && line[0] != '#' && line.find('=') != std::string::npos) {
            sections[current][line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        }
    }
    return sections;
}

// The answer text of a section of the shipped data as the client reads it
// (UTF-8, "#" first): the stand-in's answers (GBK, key "body") or the demo
// data (key "rsp_body"); empty when the file lacks it.
inline std::string ShippedAnswer(bool standIn, const std::string& section)
{
    const auto sections = IniSections(std::string(KORVANE_SOURCE_DIR) +
                                      (standIn ? "/resources/bankserver_data/answers.ini" : "/resources/Simulate/Data.ini"));
    const auto found = sections.find(section);
    const char* key = standIn ? "body" : "rsp_body";
    if (found == sections.end() || !found->second.count(key))
        return std::string();
    std::string text = found->second.at(key);
    if (text.empty() || text[0] != '#')
        text = "#" + text;
    if (standIn)
        Util::GbkToUtf8(text);
    return text;
}

// A list of the shipped login answer with what its "+" sections add (UTF-8).
inline std::string ShippedLoginList(bool standIn, const std::string& field)
{
    const char* login = standIn ? "8001" : "8001_1";
    std::string list;
    Packet(ShippedAnswer(standIn, login)).GetString(field, list);
    const auto sections = IniSections(std::string(KORVANE_SOURCE_DIR) +
                                      (standIn ? "/resources/bankserver_data/answers.ini" : "/resources/Simulate/Data.ini"));
    for (const auto& [name, keys] : sections) {
        const auto added = keys.find(field);
        if (name.rfind(std::string(login) + " +", 0) != 0 || added == keys.end())
            continue;
        std::string text = added->second;
        if (standIn)
            Util::GbkToUtf8(text);
        list += text;
    }
    return list;
}

// Loads the code tables of the shipped login answer in place of any others.
inline bool LoadShippedCodeTables(bool standIn)
{
    CAlmList codes;
    Packet(ShippedAnswer(standIn, standIn ? "8001" : "8001_1")).GetListByName("alm_code_table_list", codes);
    CCodeTableMgr::Instance().Clear();
    return CCodeTableMgr::Instance().Init(&codes);
}

} // namespace otctest
