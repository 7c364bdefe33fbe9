// Internal framework header: a date followed by a time of day (client form).
#pragma once

#include "framework/util/CDateValue.h"
#include "framework/util/CTimeValue.h"

class CDateTimeValue
{
public:
    CDateTimeValue() = default;
    CDateTimeValue(const CDateValue& date, const CTimeValue& time) : m_date(date), m_time(time) {}

    // (this - other) in seconds: whole days plus the time-of-day difference.
    long long DiffSeconds(const CDateTimeValue& other) const;

    CDateValue m_date;
    CTimeValue m_time;
};
