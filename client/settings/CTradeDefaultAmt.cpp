#include "client/settings/CTradeDefaultAmt.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/RefDataServices.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "trade";
constexpr const char* kKey = "default_amt";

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
        row.amt = records.GetInt(i, "amt");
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

bool CTradeDefaultAmt::FieldMatches(const std::string& rowField, const std::string& queryField)
{
    return rowField.empty() || queryField.empty() || rowField.find(queryField) != std::string::npos;
}

bool CTradeDefaultAmt::Matches(const TradeDefaultAmtRow& row, const TradeDefaultAmtRow& query)
{
    const auto rowFields = TextFields(row);
    const auto queryFields = TextFields(query);
    for (size_t i = 0; i < rowFields.size(); ++i)
        if (!FieldMatches(*rowFields[i], *queryFields[i]))
            return false;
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
