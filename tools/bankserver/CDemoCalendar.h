// Internal header of the bank-server stand-in: the trade date it serves and
// the dating of its demo data.
#pragma once

#include "framework/util/CDateValue.h"

#include <string>
#include <vector>

// The demo data (answers file, the feeds' own rows) is written around one
// trade day of its own, kBaseDay. The stand-in serves another trade date (the
// machine's date, or a pinned one) and moves every demo date to it by
// business days of the demo calendar: a date k business days from kBaseDay
// lies k business days from the trade date, so that the last trade day's rows
// stay on the last trade day, a value date two business days ahead (SPOT)
// stays two business days ahead and is a business day, and a row dated
// before kBaseDay stays before the trade date. A date that is no business day
// (a weekend, a holiday) keeps its distance in days to the business day
// before it, short of the next one (after kBaseDay at least a day after the
// trade date).
//
// The demo calendar trades Monday to Friday except on its holidays: 1
// January, 1 to 3 May and 1 to 7 October of every year.
//
// Dates it moves, within five years of kBaseDay (others, a fund's founding
// day of long ago, are kept):
//   - "yyyyMMdd" and "yyyy-MM-dd" standing alone (not part of a longer run of
//     letters or digits);
//   - the date a number begins with: digits alone up to 14 long
//     ("20240105001", a bulletin's number; "20240105093000"), or after its
//     letters ("L202401050001", "ETF202401050001"), or a short one "yyMMdd"
//     within a year of kBaseDay after its letters with at least four digits
//     more ("L240105000001");
//     numbers that hold a date elsewhere, or none, stay as they are;
//   - a date written out, "2024年1月8日", in GBK, UTF-8 or UTF-8 escaped for
//     a URL ("2024%E5%B9%B41%E6%9C%888%E6%97%A5").
// Texts may be GBK: a two-byte character never counts as a letter or digit.
class CDemoCalendar
{
public:
    static constexpr const char* kBaseDay = "20240105";

    // tradeDate "yyyyMMdd"; empty (or not a valid date): the machine's local
    // date now. With baseDay, the dates of a text written around that day
    // (a statement of its own day, say) move to tradeDate instead.
    explicit CDemoCalendar(const std::string& tradeDate = kBaseDay, const std::string& baseDay = kBaseDay);

    // The served trade date, "yyyyMMdd".
    const std::string& TradeDate() const { return m_tradeDate; }
    // Days from kBaseDay to the trade date (0 when they are the same day).
    int ShiftDays() const { return m_shift; }
    // One demo date ("yyyyMMdd" or "yyyy-MM-dd") moved to the trade date;
    // any other text as it is.
    std::string Shift(const std::string& date) const;
    // Every demo date in the text moved (see above).
    std::string ShiftText(const std::string& text) const;

    // The machine's local date, "yyyyMMdd".
    static std::string Today();
    // "yyyyMMdd" of a real day.
    static bool IsDate(const std::string& text);
    // "yyyyMMdd" of a day the demo calendar trades on.
    static bool IsBusinessDay(const std::string& date);
    // The days of a year the demo calendar does not trade on (weekends and
    // holidays), "yyyyMMdd" in order.
    static std::vector<std::string> ClosedDays(int year);

private:
    std::string ShiftWords(const std::string& text) const;
    std::string ShiftWrittenDates(const std::string& text) const;
    // One run of letters and digits.
    std::string ShiftNumber(const std::string& run) const;

    CDateValue m_base;
    CDateValue m_trade;
    std::string m_tradeDate;
    int m_shift = 0;
};
