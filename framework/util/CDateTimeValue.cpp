/*
 * Counts every calendar day as 86400 seconds, so daylight-saving shifts are ignored.
 */
#include "framework/util/CDateTimeValue.h"

long long CDateTimeValue::DiffSeconds(const CDateTimeValue& other) const
{
    return static_cast<long long>(m_date.DaysBetween(other.m_date)) * 86400 + m_time.DiffSeconds(other.m_time);
}
