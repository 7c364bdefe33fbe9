#include "tools/bankserver/COtcDesk.h"

#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CTradeFrame.h"

#include "framework/packet/CAlmTable.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace {

const char kRule[] = "otc";
const char kCurveRule[] = "otccurve";
const char kPartyRule[] = "otcparty";
// "交易所拒绝" in GBK, as answers travel.
const char kRefusedText[] = "\xbd\xbb\xd2\xd7\xcb\xf9\xbe\xdc\xbe\xf8";
// The OTC codes travel on the trading link, and three of them on the query link.
const int kLinks[] = {2, 3};

// "{request:<field>}" in a refusal becomes the request's value of that
// field, so that a refused public quote names the quote it refused.
void PutRequestValues(std::string& body, const std::string& requestText)
{
    const std::string tag = "{request:";
    if (body.find(tag) == std::string::npos)
        return;
    const tradeframe::Fields fields = tradeframe::RequestFields(requestText);
    for (size_t at; (at = body.find(tag)) != std::string::npos;) {
        const size_t end = body.find('}', at);
        if (end == std::string::npos)
            return;
        const std::string key = body.substr(at + tag.size(), end - at - tag.size());
        body.replace(at, end + 1 - at, tradeframe::Value(fields, key.c_str()));
    }
}

std::vector<std::string> SplitOn(const std::string& text, std::string_view sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The curve rows of the dates and the instrument asked: "ann_date" within
// beginDate..endDate (each bound only when given) and "inst_id" the
// request's instID when it names one.
void KeepAskedCurves(const tradeframe::Fields& request, CAnswerBook::Answer& answer)
{
    const char* const kTable = "htm_priceCurveDateAuQry";
    const std::vector<std::string> parts = SplitOn(CAnswerBook::BodyField(answer.body, kTable), CAlmTable::kPartSep);
    if (parts.size() < 2)
        return;
    const std::vector<std::string> names = SplitOn(parts[0], CAlmTable::kItemSep);
    const auto column = [&names](const char* name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const size_t date = column("ann_date");
    const size_t inst = column("inst_id");
    const std::string from = tradeframe::Value(request, "beginDate");
    const std::string to = tradeframe::Value(request, "endDate");
    const std::string instId = tradeframe::Value(request, "instID");
    std::string rows;
    for (const std::string& row : SplitOn(parts[1], CAlmTable::kItemSep)) {
        if (row.empty())
            continue;
        const std::vector<std::string> cells = SplitOn(row, CAlmTable::kCellSep);
        const auto cell = [&cells](size_t at) { return at < cells.size() ? cells[at] : std::string(); };
        if ((!from.empty() && cell(date) < from) || (!to.empty() && cell(date) > to) ||
            (!instId.empty() && inst < names.size() && cell(inst) != instId))
            continue;
        rows.append(row).append(CAlmTable::kItemSep);
    }
    answer.body = CAnswerBook::SetBodyField(answer.body, kTable,
                                            parts[0] + std::string(CAlmTable::kPartSep) + rows +
                                                std::string(CAlmTable::kPartSep));
}

} // namespace

COtcDesk::COtcDesk(CBankServer& bank, const std::string& refuseFile) : m_bank(bank)
{
    CBankServer* server = &bank;
    for (int link : kLinks)
        bank.Link(link).SetNamedAnswerRule(
            kRule, [server, refuseFile](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
                if (!IsOtcCode(request.code) || refuseFile.empty() || access(refuseFile.c_str(), F_OK) != 0)
                    return false;
                unlink(refuseFile.c_str());
                answer = server->Answers().Refusal(request.code, kRefusedText);
                PutRequestValues(answer.body, request.text);
                return true;
            });
    // A price curve by its type: "I501 curve1" forward prices, "I501 curve3"
    // implied volatilities, the rows of the dates and instrument asked; other
    // types go to the answers file by oper_flag.
    bank.Link(2).SetNamedAnswerRule(
        kCurveRule, [server](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            if (request.code != "I501")
                return false;
            const tradeframe::Fields fields = tradeframe::RequestFields(request.text);
            const std::string type = tradeframe::Value(fields, "curve_type");
            if (type.empty() || !server->Answers().Lookup("I501 curve" + type, answer))
                return false;
            KeepAskedCurves(fields, answer);
            return true;
        });
    // A reference query naming a customer or a seat ("I111" with clientID or
    // seatID): "I111_<oper_flag> <clientID>" first, then "I111_<oper_flag>
    // <seatID>", so that a counterparty's brokers and the traders of its seat
    // differ from the own ones; without such a section, by oper_flag.
    bank.Link(2).SetNamedAnswerRule(
        kPartyRule, [server](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            if (request.code != "I111")
                return false;
            const tradeframe::Fields fields = tradeframe::RequestFields(request.text);
            const std::string section = "I111_" + tradeframe::Value(fields, "oper_flag") + " ";
            for (const char* key : {"clientID", "seatID"}) {
                const std::string value = tradeframe::Value(fields, key);
                if (!value.empty() && server->Answers().Lookup(section + value, answer))
                    return true;
            }
            return false;
        });
}

COtcDesk::~COtcDesk()
{
    for (int link : kLinks)
        m_bank.Link(link).SetNamedAnswerRule(kRule, nullptr);
    m_bank.Link(2).SetNamedAnswerRule(kCurveRule, nullptr);
    m_bank.Link(2).SetNamedAnswerRule(kPartyRule, nullptr);
}

bool COtcDesk::IsOtcCode(const std::string& code)
{
    return code.size() == 4 && code[0] == 'I' && std::isdigit(static_cast<unsigned char>(code[1])) &&
           std::isdigit(static_cast<unsigned char>(code[2])) && std::isdigit(static_cast<unsigned char>(code[3]));
}
