#pragma once
// Internal to the client: the order panel's default lots per exchange,
// market, instrument, trade type and direction, kept in config_user.ini
// (section "trade", key "default_amt") as one record-set line. The most
// specific matching rule wins.
//
// GUI thread only (order panel, preferences page, post-login initialisation).

#include "client/comm/InsInfo.h"
#include "client/settings/TradeDefaultAmtRow.h"

#include <string>
#include <vector>

class CTradeDefaultAmt
{
public:
    static CTradeDefaultAmt& Instance();

    // Post-login initialisation: Load.
    void Init();
    // Empties the list and reads the stored line; an unreadable line gives no
    // rows. An amount that is no whole number is logged once here.
    void Load();
    // Writes the whole list (1 success, 0 failure).
    int Save() const;
    // The stored line of the list.
    std::string ToText() const;
    // Replaces the list by the rows of a stored line.
    void FromText(const std::string& text);

    // False for a key already present, or a row with a field that holds a
    // separator of the stored form ("｜", "ˇ", "∧") and would break the line.
    bool Add(const TradeDefaultAmtRow& row);
    bool Remove(const std::string& key);
    // Copies the row over the row with that key (the key may change); false
    // for an unknown key, a new key another row holds, or a row the stored
    // form cannot hold.
    bool Update(const TradeDefaultAmtRow& row, const std::string& key);
    const TradeDefaultAmtRow* Find(const std::string& key) const;
    const std::vector<TradeDefaultAmtRow>& Rows() const { return m_rows; }
    void Clear() { m_rows.clear(); }

    // The lots of the most specific rule that matches the instrument (may be
    // null: only the trade type filters) and the trade type; false and
    // `amount` unchanged when no rule matches.
    bool FindAmount(int& amount, const InsInfo* inst, const std::string& tradeType) const;

    // Whether a row field matches the query field: either is empty, or one of
    // the codes the row's field lists (separated by ",", blanks around them
    // ignored) is the query code, compared whole. With `runs`, for fields
    // whose codes have one length, a listed code may also be several codes
    // written one after the other ("40414042").
    static bool FieldMatches(const std::string& rowField, const std::string& queryField, bool runs = true);

private:
    static bool IsStorable(const TradeDefaultAmtRow& row);
    static bool Matches(const TradeDefaultAmtRow& row, const TradeDefaultAmtRow& query);
    // Whether `candidate` is more specific than `best` for the query.
    static bool MoreSpecific(const TradeDefaultAmtRow& candidate, const TradeDefaultAmtRow& best,
                             const TradeDefaultAmtRow& query);

    std::vector<TradeDefaultAmtRow> m_rows;
};
