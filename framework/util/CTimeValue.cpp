/*
 * Holds a time of day as three fields, filled from the local clock or from text, and compares or
 * subtracts such times. It carries no date, so only ElapsedSeconds allows for midnight, by
 * assuming that the stored time lies in the past.
 */
#include "framework/util/CTimeValue.h"

#include <cstdio>
#include <vector>

#include "framework/util/CPlatform.h"
#include "framework/util/TextUtil.h"

namespace {

const int kSecondsPerDay = 86400;

// Two digits with a leading zero (an int and its sign fit the buffer).
std::string TwoDigits(int value)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%02d", value);
    return buf;
}

} // namespace

CTimeValue::CTimeValue()
{
    SetNow();
}

CTimeValue::CTimeValue(int hour, int minute, int second) : m_second(second), m_minute(minute), m_hour(hour)
{
}

void CTimeValue::SetNow()
{
    struct tm now = CPlatform::LocalNow();
    m_hour = now.tm_hour;
    m_minute = now.tm_min;
    m_second = now.tm_sec;
}

void CTimeValue::Parse(const std::string& text, const std::string& separator)
{
    // Cleared first, so that each early return below leaves 00:00:00.
    m_hour = m_minute = m_second = 0;
    std::string trimmed = Trim(text);
    std::vector<std::string> parts;
    // The first character of the separator selects the form, but the split uses the whole
    // separator.
    if (!separator.empty() && trimmed.find(separator[0]) != std::string::npos) {
        parts = SplitQuoted(separator, trimmed);
        if (parts.size() != 3)
            return;
    } else {
        if (trimmed.size() != 6)
            return;
        parts = {trimmed.substr(0, 2), trimmed.substr(2, 2), trimmed.substr(4, 2)};
    }
    int h, m, s;
    if (!ReadDigits(parts[0], 4, h) || !ReadDigits(parts[1], 4, m) || !ReadDigits(parts[2], 4, s))
        return;
    // ReadDigits accepts no sign, so only the upper limits need a test.
    if (h > 23 || m > 59 || s > 59)
        return;
    m_hour = h;
    m_minute = m;
    m_second = s;
}

int CTimeValue::Compare(const CTimeValue& other) const
{
    // Only the sign says which time is later; the size is in the unit of the first differing
    // field.
    if (m_hour != other.m_hour)
        return m_hour - other.m_hour;
    if (m_minute != other.m_minute)
        return m_minute - other.m_minute;
    return m_second - other.m_second;
}

int CTimeValue::DiffSeconds(const CTimeValue& other) const
{
    return SecondsOfDay() - other.SecondsOfDay();
}

int CTimeValue::ElapsedSeconds() const
{
    int diff = CTimeValue().DiffSeconds(*this);
    // A negative difference means midnight has passed: from 23:59:50 to 00:00:10 it is 10 - 86390
    // = -86380, and adding 86400 gives 20.
    return diff < 0 ? diff + kSecondsPerDay : diff;
}

std::string CTimeValue::TimeText(const std::string& separator)
{
    struct tm now = CPlatform::LocalNow();
    // A separator of any length is joined whole.
    const std::string sep = Trim(separator);
    return TwoDigits(now.tm_hour) + sep + TwoDigits(now.tm_min) + sep + TwoDigits(now.tm_sec);
}
