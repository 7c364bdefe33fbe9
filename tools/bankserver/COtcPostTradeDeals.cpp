#include "tools/bankserver/COtcPostTradeDeals.h"

#include "framework/packet/CKVBase.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CTradeFrame.h"

#include <cstdlib>

using tradeframe::Value;

namespace {

const char kRule[] = "otcdeals";
// The deal query travels on the query link, "I424" on the trading link.
const int kLinks[] = {2, 3};
// The query kinds whose deals are kept: 2 spot/forward/swap deals open for a
// broker entry, 7 lending deals open to an active return, 9 spot/forward/swap
// deals with manual reference prices.
const int kKeptKinds[] = {2, 7, 9};
const char kDealQuery[] = "I427";
const char kActiveReturn[] = "I424";
const char kRefPriceChange[] = "I429";
const char kBrokerEntry[] = "I419";
const int kBrokerEntryKind = 2;
const int kActiveReturnKind = 7;
const int kRefPriceKind = 9;
// "000000" as a server sends it in the eight-character code field.
const std::string kShortSuccess("000000\0\0", 8);

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of a kind as a table value: names, then rows, in the client's form.
std::string TableText(const std::vector<std::string>& names, const std::vector<const CAlmTable::Row*>& rows)
{
    std::string text;
    for (const std::string& name : names)
        text.append(name).append(CAlmTable::kItemSep);
    text.append(CAlmTable::kPartSep);
    for (const CAlmTable::Row* row : rows) {
        for (const std::string& name : names) {
            const auto cell = row->find(name);
            if (cell != row->end())
                text.append(cell->second);
            text.append(CAlmTable::kCellSep);
        }
        text.append(CAlmTable::kItemSep);
    }
    return text.append(CAlmTable::kPartSep);
}

// The body with the value of `key` replaced (the pair added when missing).
std::string WithValue(const std::string& body, const std::string& key, const std::string& value)
{
    const std::string pair = key + "=";
    size_t start = std::string::npos;
    if (body.compare(0, pair.size(), pair) == 0)
        start = 0;
    else if ((start = body.find("#" + pair)) != std::string::npos)
        ++start;
    if (start == std::string::npos)
        return body + pair + value + "#";
    const size_t valueAt = start + pair.size();
    const size_t end = body.find('#', valueAt);
    return body.substr(0, valueAt) + value + (end == std::string::npos ? std::string("#") : body.substr(end));
}

} // namespace

COtcPostTradeDeals::COtcPostTradeDeals(CBankServer& bank) : m_bank(bank)
{
    Load();
    for (int link : kLinks)
        bank.Link(link).SetNamedAnswerRule(
            kRule, [this](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
                return Answer(request, answer);
            });
}

COtcPostTradeDeals::~COtcPostTradeDeals()
{
    for (int link : kLinks)
        m_bank.Link(link).SetNamedAnswerRule(kRule, nullptr);
}

void COtcPostTradeDeals::Load()
{
    std::lock_guard<std::mutex> g(m_lock);
    for (int kind : kKeptKinds) {
        Kind kept;
        if (!m_bank.Answers().Lookup(std::string(kDealQuery) + "_" + std::to_string(kind), kept.section))
            continue;
        CKVBase body;
        body.Parse(kept.section.body);
        CAlmTable table;
        table.Parse(Value(body.GetFieldMap(), "htm_match_flow"));
        kept.names = table.Names();
        for (size_t n = 0; n < table.RowCount(); ++n)
            kept.rows.push_back(table.GetRow(n));
        const auto named = kept.section.extra.find("answer_000000");
        if (named != kept.section.extra.end())
            kept.answer000000 = named->second;
        m_kinds[kind] = std::move(kept);
    }
}

std::vector<CAlmTable::Row> COtcPostTradeDeals::Deals(int kind) const
{
    std::lock_guard<std::mutex> g(m_lock);
    const auto found = m_kinds.find(kind);
    return found == m_kinds.end() ? std::vector<CAlmTable::Row>() : found->second.rows;
}

bool COtcPostTradeDeals::Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    if (request.code != kDealQuery && request.code != kActiveReturn && request.code != kRefPriceChange &&
        request.code != kBrokerEntry)
        return false;
    const Fields fields = tradeframe::RequestFields(request.text);
    std::lock_guard<std::mutex> g(m_lock);
    if (request.code == kDealQuery)
        return AnswerQuery(fields, answer);
    return AnswerApplication(request.code, fields, answer);
}

bool COtcPostTradeDeals::AnswerQuery(const Fields& request, CAnswerBook::Answer& answer) const
{
    const auto kind = m_kinds.find(std::atoi(Value(request, "oper_flag").c_str()));
    if (kind == m_kinds.end())
        return false; // by oper_flag from the answers file
    const std::string matchNo = Trim(Value(request, "match_no"));
    const std::string prodCode = Value(request, "prod_code");
    const std::string state = Value(request, "entr_state");
    const std::string cefMatchNo = Trim(Value(request, "cef_match_no"));
    std::vector<const CAlmTable::Row*> listed;
    for (const CAlmTable::Row& row : kind->second.rows) {
        const auto cell = [&row](const char* name) {
            const auto found = row.find(name);
            return found == row.end() ? std::string() : found->second;
        };
        const std::string rowState = cell("entr_stat").empty() ? "0" : cell("entr_stat");
        if ((!matchNo.empty() && cell("match_no") != matchNo) || (!prodCode.empty() && cell("prod_code") != prodCode) ||
            (!state.empty() && rowState != state) || (!cefMatchNo.empty() && cell("cfets_match_no") != cefMatchNo))
            continue;
        listed.push_back(&row);
    }
    answer = kind->second.section;
    answer.body = WithValue(answer.body, "htm_match_flow", TableText(kind->second.names, listed));
    return true;
}

CAlmTable::Row* COtcPostTradeDeals::FindDeal(int kind, const std::string& matchNo)
{
    const auto found = m_kinds.find(kind);
    if (found == m_kinds.end() || matchNo.empty())
        return nullptr;
    for (CAlmTable::Row& row : found->second.rows)
        if (row["match_no"] == matchNo)
            return &row;
    return nullptr;
}

bool COtcPostTradeDeals::AnswerApplication(const std::string& code, const Fields& request, CAnswerBook::Answer& answer)
{
    const std::string operFlag = Value(request, "oper_flag");
    const bool refPrice = code == kRefPriceChange;
    // Only the applications move a deal; the synchronisation of the
    // reference-price states and any other operation are answered by
    // oper_flag from the answers file.
    if (refPrice ? operFlag != "2" && operFlag != "3" : operFlag != "1")
        return false;
    const int kind = refPrice ? kRefPriceKind : code == kBrokerEntry ? kBrokerEntryKind : kActiveReturnKind;
    const std::string matchNo = Value(request, "match_no");
    CAlmTable::Row* deal = FindDeal(kind, matchNo);
    if (!deal || Value(request, "cust_id") != kDemoCustomer || (*deal)["cust_id"] != kDemoCustomer) {
        if (!m_bank.Answers().Lookup(code + " refused", answer)) {
            answer = CAnswerBook::Answer();
            answer.rspCode = "ERR" + code.substr(1) + "0";
            answer.body = "rsp_msg=deal refused#";
        }
        return true;
    }
    if (code == kBrokerEntry) {
        (*deal)["broker_id"] = Value(request, "broker_id");
    } else if (!refPrice) {
        (*deal)["return_ware_state"] = "1";
    } else if (operFlag == "2") {
        const bool apply = Value(request, "apply_flag") == "1";
        (*deal)["entr_stat"] = apply ? "1" : "0";
        (*deal)["new_refprice"] = apply ? Value(request, "new_ref_price") : std::string();
        (*deal)["new_re_refprice"] = apply ? Value(request, "new_remot_ref_price") : std::string();
    } else {
        if (Value(request, "cmnfirm_flag") == "0") {
            if (!(*deal)["new_refprice"].empty())
                (*deal)["ref_price"] = (*deal)["new_refprice"];
            if (!(*deal)["new_re_refprice"].empty())
                (*deal)["remot_ref_price"] = (*deal)["new_re_refprice"];
        }
        (*deal)["entr_stat"] = "0";
        (*deal)["new_refprice"].clear();
        (*deal)["new_re_refprice"].clear();
    }
    if (!m_bank.Answers().Lookup(code + "_" + operFlag, answer))
        answer = m_bank.Answers().Find(code, 2);
    if (matchNo == m_kinds[kind].answer000000)
        answer.rspCode = kShortSuccess;
    return true;
}
