#pragma once
// Internal to the client: the special (non-trading) dates of the exchange
// date's year ("9016"), loaded once on first use, and the trade-day counting
// built on them. Only the listed days are skipped: weekends count as trading
// days unless the server lists them.

#include "client/refdata/SpecDateItem.h"

#include <string>
#include <vector>

class CSpecDateMgr
{
public:
    static CSpecDateMgr& GetInstance();

    // True when the list was replaced from a successful answer with rows.
    bool Load();
    // The date k trading days before `date` for a count of -k, the date itself
    // for a count of 0 or more, as eight digits. The date may be written
    // "YYYYMMDD" or "YYYY-MM-DD". Empty while no special date is known (the
    // days to skip are then unknown) or when the date cannot be read.
    std::string OffsetTradeDate(const std::string& date, int count) const;
    std::vector<SpecDateItem> GetList() const { return m_dates; }

private:
    CSpecDateMgr();

    std::vector<SpecDateItem> m_dates;
};
