// Internal framework header: a local time of day with parsing and differences.
#pragma once

#include <string>

class CTimeValue
{
public:
    // The current local time of day.
    CTimeValue();
    CTimeValue(int hour, int minute, int second);

    void SetNow();
    // "HH<sep>MM<sep>SS" (when sep's first character occurs) or "HHMMSS"; any
    // invalid text gives 00:00:00.
    void Parse(const std::string& text, const std::string& separator);

    // Hour difference, else minute difference, else second difference.
    int Compare(const CTimeValue& other) const;
    bool operator==(const CTimeValue& other) const { return Compare(other) == 0; }
    bool operator>(const CTimeValue& other) const { return Compare(other) > 0; }
    // (this - other) in seconds.
    int DiffSeconds(const CTimeValue& other) const;
    // Seconds from this time of day (taken to be at most a day ago) until now.
    int ElapsedSeconds() const;
    int SecondsOfDay() const { return m_hour * 3600 + m_minute * 60 + m_second; }

    int Hour() const { return m_hour; }
    int Minute() const { return m_minute; }
    int Second() const { return m_second; }

    // The current local time as HH<sep>MM<sep>SS; the separator is trimmed.
    static std::string TimeText(const std::string& separator);

private:
    int m_second = 0;
    int m_minute = 0;
    int m_hour = 0;
};
