#include "client/settings/CTradeDefaultAmt.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/RefDataServices.h"
#include "client/settings/StringHelpers.h"
#include "framework/log/CLogger.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr const char* kSection = "trade";
constexpr const char* kKey = "default_amt";
// Between the codes of a field that lists several (the preferences page shows
// them split there).
constexpr const char* kCodeSeparator = ",";

// A whole decimal number of 32 bits, as Save writes it.
bool ReadAmount(const std::string& text, int32_t& amount)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Digits to the end: "12x" or "" is no amount, and neither is a number beyond 32 bits.
    const bool whole = end != text.c_str() && *end == '\0' && std::isdigit(static_cast<unsigned char>(text.back()));
    if (!whole || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    amount = static_cast<int32_t>(value);
    return true;
}

// Whether one listed code names the query code: equal, or, for fields whose
// codes all have one length, a run of codes one after the other (as lines
// written by hand may hold them) one of which is the query: "40414042" lists
// 4041 and 4042.
bool CodeMatches(const std::string& code, const std::string& query, bool runs)
{
    if (code == query)
        return true;
    if (!runs || code.size() <= query.size() || code.size() % query.size() != 0)
        return false;
    for (size_t at = 0; at < code.size(); at += query.size())
        if (code.compare(at, query.size(), query) == 0)
            return true;
    return false;
}

// Record-set field names, in stored order.
const char* const kFields[] = {"bourse_id", "market_id", "inst_code", "exch_code", "bs", "kp", "long_short", "amt"};

// The seven text fields of a row, in stored order.
std::vector<const std::string*> TextFields(const TradeDefaultAmtRow& row)
{
    return {&row.bourse_id, &row.market_id, &row.inst_code, &row.exch_code, &row.bs, &row.kp, &row.long_short};
}

} // namespace

CTradeDefaultAmt& CTradeDefaultAmt::Instance()
{
    static CTradeDefaultAmt instance;
    return instance;
}

void CTradeDefaultAmt::Init()
{
    Load();
}

void CTradeDefaultAmt::Load()
{
    FromText(CSysConfig::Instance().ReadUserValue(kSection, kKey, std::string()));
}

void CTradeDefaultAmt::FromText(const std::string& text)
{
    m_rows.clear();
    if (text.empty())
        return;
    CAlmRecordSet records;
    records.Parse(text);
    for (size_t i = 0; i < records.RowCount(); ++i) {
        TradeDefaultAmtRow row;
        row.bourse_id = records.GetString(i, "bourse_id");
        row.market_id = records.GetString(i, "market_id");
        row.inst_code = records.GetString(i, "inst_code");
        row.exch_code = records.GetString(i, "exch_code");
        row.bs = records.GetString(i, "bs");
        row.kp = records.GetString(i, "kp");
        row.long_short = records.GetString(i, "long_short");
        const std::string amount = records.GetString(i, "amt");
        if (!ReadAmount(amount, row.amt)) {
            // Reported here, once per load, rather than silently taken as 0.
            row.amt = records.GetInt(i, "amt");
            FWLOG(E_WARNING, "default trade amount of rule %s is no whole number (\"%s\"); %d lots are used",
                  row.Key().c_str(), amount.c_str(), static_cast<int>(row.amt));
        }
        m_rows.push_back(row);
    }
}

std::string CTradeDefaultAmt::ToText() const
{
    std::string text;
    for (const char* name : kFields)
        text.append(name).append(AlmSep::kLevel1);
    text.append(AlmSep::kLevel0);
    for (const TradeDefaultAmtRow& row : m_rows) {
        for (const std::string* field : TextFields(row))
            text.append(*field).append(AlmSep::kLevel2);
        text.append(std::to_string(row.amt)).append(AlmSep::kLevel2);
        text.append(AlmSep::kLevel1);
    }
    text.append(AlmSep::kLevel0);
    return text;
}

int CTradeDefaultAmt::Save() const
{
    return CSysConfig::Instance().WriteUserValue(kKey, ToText(), kSection);
}

bool CTradeDefaultAmt::IsStorable(const TradeDefaultAmtRow& row)
{
    for (const std::string* field : TextFields(row))
        for (const char* sep : {AlmSep::kLevel0, AlmSep::kLevel1, AlmSep::kLevel2, "\r", "\n"})
            if (field->find(sep) != std::string::npos)
                return false;
    return true;
}

bool CTradeDefaultAmt::Add(const TradeDefaultAmtRow& row)
{
    if (!IsStorable(row) || Find(row.Key()))
        return false;
    m_rows.push_back(row);
    return true;
}

bool CTradeDefaultAmt::Remove(const std::string& key)
{
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const TradeDefaultAmtRow& r) { return r.Key() == key; });
    if (it == m_rows.end())
        return false;
    m_rows.erase(it);
    return true;
}

bool CTradeDefaultAmt::Update(const TradeDefaultAmtRow& row, const std::string& key)
{
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const TradeDefaultAmtRow& r) { return r.Key() == key; });
    if (it == m_rows.end() || !IsStorable(row))
        return false;
    // Two rows with one key would be one setting twice, the second never found.
    const std::string newKey = row.Key();
    if (newKey != key && Find(newKey))
        return false;
    *it = row;
    return true;
}

const TradeDefaultAmtRow* CTradeDefaultAmt::Find(const std::string& key) const
{
    for (const TradeDefaultAmtRow& row : m_rows)
        if (row.Key() == key)
            return &row;
    return nullptr;
}

bool CTradeDefaultAmt::FieldMatches(const std::string& rowField, const std::string& queryField, bool runs)
{
    if (rowField.empty() || queryField.empty())
        return true;
    // Each listed code is compared whole: a rule for "mAu(T+D)" is not one for "Au(T+D)".
    bool listsAny = false;
    for (const std::string& code : Util::Split(rowField, kCodeSeparator, false)) {
        if (code.empty())
            continue;
        listsAny = true;
        if (CodeMatches(code, queryField, runs))
            return true;
    }
    // A field of separators and blanks only lists nothing: it is "any" like an empty one.
    return !listsAny;
}

bool CTradeDefaultAmt::Matches(const TradeDefaultAmtRow& row, const TradeDefaultAmtRow& query)
{
    const auto rowFields = TextFields(row);
    const auto queryFields = TextFields(query);
    for (size_t i = 0; i < rowFields.size(); ++i) {
        // Instrument codes differ in length: a run of them cannot be cut apart.
        const bool runs = rowFields[i] != &row.inst_code;
        if (!FieldMatches(*rowFields[i], *queryFields[i], runs))
            return false;
    }
    return true;
}

bool CTradeDefaultAmt::MoreSpecific(const TradeDefaultAmtRow& candidate, const TradeDefaultAmtRow& best,
                                    const TradeDefaultAmtRow& query)
{
    // market_id takes part in matching only.
    using Field = std::string TradeDefaultAmtRow::*;
    for (Field field : {&TradeDefaultAmtRow::inst_code, &TradeDefaultAmtRow::exch_code, &TradeDefaultAmtRow::bs,
                        &TradeDefaultAmtRow::kp, &TradeDefaultAmtRow::long_short, &TradeDefaultAmtRow::bourse_id}) {
        if ((query.*field).empty())
            continue;
        const bool candidateSet = !(candidate.*field).empty();
        const bool bestSet = !(best.*field).empty();
        if (candidateSet != bestSet)
            return candidateSet;
    }
    return false;
}

bool CTradeDefaultAmt::FindAmount(int& amount, const InsInfo* inst, const std::string& tradeType) const
{
    TradeDefaultAmtRow query;
    if (inst && !inst->prodCode.empty()) {
        query.bourse_id = inst->bourseId;
        query.inst_code = inst->prodCode;
        query.market_id = RefDataServices::Get().MarketId(*inst);
    }
    query.exch_code = tradeType;
    RefDataServices::Get().SplitTradeType(query.bs, query.kp, query.long_short, tradeType);
    const TradeDefaultAmtRow* best = nullptr;
    for (const TradeDefaultAmtRow& row : m_rows)
        if (Matches(row, query) && (!best || MoreSpecific(row, *best, query)))
            best = &row;
    if (!best)
        return false;
    amount = best->amt;
    return true;
}
