// Internal framework header: a calendar date with text forms and day arithmetic.
#pragma once

#include <string>

class CDateValue
{
public:
    // Today's local date.
    CDateValue();
    // The given date when it is valid (year from 1900, month 1-12, day within
    // the month), otherwise today.
    CDateValue(int year, int month, int day);

    void SetToday();
    bool IsToday() const;

    // YYYY<sep>MM<sep>DD; the separator is trimmed first.
    std::string ToText(const std::string& separator) const;
    static std::string DateText(const std::string& separator);

    void NextDay();
    void PrevDay();
    // n times NextDay (PrevDay for a negative n); this date changes.
    void AddDays(int n);
    void SubtractDays(int n);

    // Client forms ---------------------------------------------------------
    // "Y<sep>M<sep>D" or "YYYYMMDD". Anything the check refuses gives
    // 1 January 1900 (weekday 1). Returns whether the text was accepted.
    bool Parse(const std::string& text, const std::string& separator);
    // Year difference, else month difference, else day difference.
    int Compare(const CDateValue& other) const;
    // Signed days from other to this date (positive when this one is later).
    int DaysBetween(const CDateValue& other) const;
    // A new date n days away; this date is unchanged. An invalid date counts
    // from today instead.
    CDateValue PlusDays(int n) const;

    bool IsValid() const;
    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    int Weekday() const { return m_weekday; } // 0 = Sunday

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    // Zeller's congruence, 0 = Sunday.
    static int WeekdayOf(int year, int month, int day);

private:
    void Set(int year, int month, int day);
    long long DayNumber() const;

    int m_month = 1;
    int m_day = 1;
    int m_year = 1900;
    int m_weekday = 1;
};
