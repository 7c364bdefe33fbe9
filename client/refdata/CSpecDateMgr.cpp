/*
 * Keeps the special dates of one year and counts trading days backwards over them. Constructing
 * the singleton sends the query, so the first GetInstance call includes a request; OffsetTradeDate
 * afterwards works from the list alone. Load clears the list only once an answer with rows is in
 * hand, so a failed reload keeps the earlier dates.
 */
#include "client/refdata/CSpecDateMgr.h"

#include "client/comm/CommHandlerBase.h"
#include "client/comm/SessionServices.h"
#include "client/refdata/RefQueryRecords.h"
#include "client/refdata/RefDataSessionServices.h"

#include "framework/util/CDateValue.h"

#include <set>

namespace {

constexpr size_t kYearLength = 4;

} // namespace

CSpecDateMgr& CSpecDateMgr::GetInstance()
{
    static CSpecDateMgr instance;
    return instance;
}

CSpecDateMgr::CSpecDateMgr()
{
    Load();
}

bool CSpecDateMgr::Load()
{
    ReqSpecDate request;
    request.oper_flag = 1;
    request.year = SessionServices::Get().ExchDate().substr(0, kYearLength);
    RspSpecDate answer;
    if (RefDataSessionServices::Get().QueryHolidays(answer, request, CommHandlerBase::kNotifyFailure) != 0
        || answer.htm_spec_date.RowCount() == 0)
        return false;
    m_dates.clear();
    for (size_t row = 0; row < answer.htm_spec_date.RowCount(); ++row) {
        if (answer.htm_spec_date.GetString(row, "date_type") != "1")
            continue;
        m_dates.push_back(SpecDateItem{answer.htm_spec_date.GetString(row, "spec_date"), "1"});
    }
    return true;
}

std::string CSpecDateMgr::OffsetTradeDate(const std::string& date, int count) const
{
    if (m_dates.empty())
        return std::string();
    CDateValue day;
    if (!day.Parse(date, "-"))
        return std::string();
    if (count >= 0)
        return day.ToText("");
    // Compared as eight digits whatever form the caller wrote; a date before
    // every listed one simply meets no special day on its way back.
    std::set<std::string> special;
    for (const SpecDateItem& item : m_dates)
        special.insert(item.spec_date);
    // The day moves before it is tested, so the starting date itself is not counted. With 20240501
    // listed, 20240502 and a count of -1 pass over 20240501 and stop at 20240430.
    while (count < 0) {
        day.PrevDay();
        if (special.count(day.ToText("")) == 0)
            ++count;
    }
    return day.ToText("");
}
