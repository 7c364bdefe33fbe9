/*
 * Holds a calendar date with its weekday and moves, parses, prints and compares it. The weekday is
 * stored, not worked out on request: it is computed when a date is set and then moved along by
 * NextDay and PrevDay, on which the in-place day arithmetic rests. Differences between dates go
 * through a linear day number instead. Parse lets month or day 0 in, so a stored date can fail
 * IsValid.
 */
#include "framework/util/CDateValue.h"

#include <cstdio>
#include <vector>

#include "framework/util/CPlatform.h"
#include "framework/util/TextUtil.h"

namespace {

const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int kMinYear = 1900;

// The number with zeros on its left up to `width` characters; an int and its
// sign take at most 11 of the buffer.
std::string Padded(int value, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%0*d", width, value);
    return buf;
}

} // namespace

CDateValue::CDateValue()
{
    SetToday();
}

CDateValue::CDateValue(int year, int month, int day)
{
    if (year >= kMinYear && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month))
        Set(year, month, day);
    else
        SetToday();
}

// Checks nothing itself: the constructor and Parse test the numbers first, each by its own rule.
void CDateValue::Set(int year, int month, int day)
{
    m_year = year;
    m_month = month;
    m_day = day;
    m_weekday = WeekdayOf(year, month, day);
}

void CDateValue::SetToday()
{
    struct tm now = CPlatform::LocalNow();
    // struct tm counts years from 1900 and months from 0; its weekday already has 0 for Sunday.
    m_year = now.tm_year + 1900;
    m_month = now.tm_mon + 1;
    m_day = now.tm_mday;
    m_weekday = now.tm_wday;
}

bool CDateValue::IsToday() const
{
    CDateValue today;
    return today.m_year == m_year && today.m_month == m_month && today.m_day == m_day;
}

// With "-" as separator, 5 March 2024 gives 2024-03-05.
std::string CDateValue::ToText(const std::string& separator) const
{
    // Only the numbers go through a buffer, one at a time: a separator of any
    // length is joined whole.
    const std::string sep = Trim(separator);
    return Padded(m_year, 4) + sep + Padded(m_month, 2) + sep + Padded(m_day, 2);
}

std::string CDateValue::DateText(const std::string& separator)
{
    return CDateValue().ToText(separator);
}

bool CDateValue::IsLeapYear(int year)
{
    // So 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CDateValue::DaysInMonth(int year, int month)
{
    // Keeps the table index in range, and gives Parse a limit for month 0.
    if (month < 1 || month > 12)
        return 31;
    return (month == 2 && IsLeapYear(year)) ? 29 : kMonthDays[month - 1];
}

int CDateValue::WeekdayOf(int year, int month, int day)
{
    // The formula counts January and February as months 13 and 14 of the year before.
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    int k = year % 100;
    int j = year / 100;
    // Adding 5 * j instead of subtracting 2 * j keeps the sum from going negative. For 1 January
    // 2000, k is 99 and j 19: 1 + 36 + 99 + 24 + 4 + 95 = 259, remainder 0, which the next line
    // turns into 6, Saturday.
    int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7; // 0 = Saturday
    return (h + 6) % 7;
}

void CDateValue::NextDay()
{
    if (++m_day > DaysInMonth(m_year, m_month)) {
        m_day = 1;
        if (++m_month > 12) {
            m_month = 1;
            ++m_year;
        }
    }
    m_weekday = (m_weekday + 1) % 7;
}

void CDateValue::PrevDay()
{
    if (--m_day < 1) {
        if (--m_month < 1) {
            m_month = 12;
            --m_year;
        }
        // The month is stepped back first, since the day comes from the new month's length: 1
        // March 2024 becomes 29 February.
        m_day = DaysInMonth(m_year, m_month);
    }
    // Adding 6 steps back one weekday without a negative remainder.
    m_weekday = (m_weekday + 6) % 7;
}

void CDateValue::AddDays(int n)
{
    if (n < 0) {
        SubtractDays(-n);
        return;
    }
    // Goes day by day, so the time taken grows with n.
    for (int i = 0; i < n; ++i)
        NextDay();
}

void CDateValue::SubtractDays(int n)
{
    if (n < 0) {
        AddDays(-n);
        return;
    }
    for (int i = 0; i < n; ++i)
        PrevDay();
}

bool CDateValue::Parse(const std::string& text, const std::string& separator)
{
    int year = 0, month = 0, day = 0;
    bool read = false;
    // Only the separator's first character is looked for here. Without it, or with its first
    // occurrence at the very end, the text can pass only as eight characters, as in 20240305.
    std::size_t hit = separator.empty() ? std::string::npos : text.find(separator[0]);
    if (hit != std::string::npos && hit + 1 != text.size()) {
        std::vector<std::string> parts = Split(separator, text);
        read = parts.size() == 3 && ReadDigits(parts[0], 9, year) && ReadDigits(parts[1], 9, month) &&
               ReadDigits(parts[2], 9, day);
    } else if (text.size() == 8) {
        read = ReadDigits(text.substr(0, 4), 9, year) && ReadDigits(text.substr(4, 2), 9, month) &&
               ReadDigits(text.substr(6, 2), 9, day);
    }
    // Month or day 0 passes this check, as the stored files expect; a day
    // beyond its month's length (31 April, 29 February of a common year) does
    // not. Month 0 allows 31 days.
    bool accepted = read && year >= kMinYear && month <= 12 && day <= DaysInMonth(year, month);
    if (!accepted) {
        m_year = kMinYear;
        m_month = 1;
        m_day = 1;
        // 1 January 1900 was a Monday.
        m_weekday = 1;
        return false;
    }
    Set(year, month, day);
    return true;
}

// Only the sign gives the order; the size is not a number of days: 1 March against 31 January of
// one year gives 2.
int CDateValue::Compare(const CDateValue& other) const
{
    if (m_year != other.m_year)
        return m_year - other.m_year;
    if (m_month != other.m_month)
        return m_month - other.m_month;
    return m_day - other.m_day;
}

long long CDateValue::DayNumber() const
{
    // Days since 1970-01-01 of the proleptic Gregorian calendar.
    long long y = m_year - (m_month <= 2 ? 1 : 0);
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long mp = (m_month + 9) % 12;
    // Days before the month, counted from March: mp 1 (April) gives 31, mp 2 (May) gives 61.
    long long doy = (153 * mp + 2) / 5 + m_day - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01 the sum is 584388 + 135080 = 719468, so the
    // result is 0.
    return era * 146097 + doe - 719468;
}

int CDateValue::DaysBetween(const CDateValue& other) const
{
    return static_cast<int>(DayNumber() - other.DayNumber());
}

bool CDateValue::IsValid() const
{
    return m_year >= kMinYear && m_month >= 1 && m_month <= 12 && m_day >= 1 &&
           m_day <= DaysInMonth(m_year, m_month);
}

CDateValue CDateValue::PlusDays(int n) const
{
    // Stepping needs a real month and day, which a date parsed with a 0 does not have.
    CDateValue out = IsValid() ? *this : CDateValue();
    out.AddDays(n);
    return out;
}
