#include "tools/bankserver/CDemoCalendar.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <vector>

namespace {

// Demo dates farther from the base day than this are kept as they are.
constexpr int kWindowDays = 5 * 366;
// A number of digits alone that begins with a date is at most this long (a
// date and a time, "yyyyMMddHHmmss").
constexpr std::size_t kLongestDatedNumber = 14;
// Letters, then a short date "yyMMdd" and at least four digits more.
constexpr std::size_t kShortDatedDigits = 10;
// Six digits read as "yyMMdd" count as the number's date only this near the
// base day: the data's numbers are dated around it, and a deal number such
// as "M2806240102001" (kind "2806", then the day) would otherwise read as a
// day years ahead and change with every trade date.
constexpr int kShortDateWindowDays = 366;
const char* const kCentury = "20";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordByte(unsigned char c)
{
    return IsDigit(static_cast<char>(c)) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool AllDigits(const std::string& text, std::size_t from, std::size_t count)
{
    if (from + count > text.size())
        return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

// The day of "yyyyMMdd"; false when it is none.
bool ReadDate(const std::string& text, CDateValue& date)
{
    return text.size() == 8 && AllDigits(text, 0, 8) && date.Parse(text, "") && date.IsValid();
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "年", "月", "日" as the demo data writes them: GBK (the answers file), UTF-8
// and UTF-8 escaped for a URL (a bulletin's content).
struct DateWords
{
    const char* year;
    const char* month;
    const char* day;
};
const DateWords kDateWords[] = {
    {"\xC4\xEA", "\xD4\xC2", "\xC8\xD5"},
    {"\xE5\xB9\xB4", "\xE6\x9C\x88", "\xE6\x97\xA5"},
    {"%E5%B9%B4", "%E6%9C%88", "%E6%97%A5"},
};

// The demo calendar's holidays, the same every year.
bool IsHoliday(int month, int day)
{
    return (month == 1 && day == 1) || (month == 5 && day <= 3) || (month == 10 && day <= 7);
}

bool IsBusiness(const CDateValue& date)
{
    return date.Weekday() != 0 && date.Weekday() != 6 && !IsHoliday(date.Month(), date.Day());
}

// Business days from `from` to `to`: those after `from` up to `to`, or less
// those from `to` up to before `from`.
int BusinessDaysBetween(const CDateValue& from, const CDateValue& to)
{
    int count = 0;
    for (CDateValue d = from.PlusDays(1); d.Compare(to) <= 0; d.AddDays(1))
        count += IsBusiness(d);
    for (CDateValue d = to; d.Compare(from) < 0; d.AddDays(1))
        count -= IsBusiness(d);
    return count;
}

// The day `count` business days after `from` (before it for a negative count).
CDateValue MoveBusinessDays(const CDateValue& from, int count)
{
    CDateValue d = from;
    for (; count > 0; --count)
        do
            d.AddDays(1);
        while (!IsBusiness(d));
    for (; count < 0; ++count)
        do
            d.AddDays(-1);
        while (!IsBusiness(d));
    return d;
}

} // namespace

CDemoCalendar::CDemoCalendar(const std::string& tradeDate, const std::string& baseDay)
{
    if (!ReadDate(baseDay, m_base))
        ReadDate(kBaseDay, m_base);
    m_tradeDate = IsDate(tradeDate) ? tradeDate : Today();
    CDateValue trade;
    ReadDate(m_tradeDate, trade);
    m_shift = trade.DaysBetween(m_base);
    m_trade = trade;
}

std::string CDemoCalendar::Today()
{
    return CDateValue::DateText("");
}

bool CDemoCalendar::IsDate(const std::string& text)
{
    CDateValue date;
    return ReadDate(text, date);
}

bool CDemoCalendar::IsBusinessDay(const std::string& date)
{
    CDateValue day;
    return ReadDate(date, day) && IsBusiness(day);
}

std::vector<std::string> CDemoCalendar::ClosedDays(int year)
{
    std::vector<std::string> closed;
    for (CDateValue d(year, 1, 1); d.Year() == year; d.AddDays(1))
        if (!IsBusiness(d))
            closed.push_back(d.ToText(""));
    return closed;
}

std::string CDemoCalendar::Shift(const std::string& date) const
{
    const bool dashed = date.size() == 10 && date[4] == '-' && date[7] == '-';
    const std::string plain = dashed ? date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) : date;
    CDateValue day;
    if (m_shift == 0 || !ReadDate(plain, day) || day.DaysBetween(m_base) > kWindowDays ||
        m_base.DaysBetween(day) > kWindowDays)
        return date;
    // The business day the date is or follows (the base day itself at the
    // latest for a date after it), and the days after that one.
    CDateValue business = day;
    while (business.Compare(m_base) != 0 && !IsBusiness(business))
        business.AddDays(-1);
    const int count = BusinessDaysBetween(m_base, business);
    const CDateValue from = MoveBusinessDays(m_trade, count);
    // Short of the next business day, so that the dates keep their order; a
    // date after the base day without room before the next business day
    // takes that one, so that it stays after the trade date.
    CDateValue moved = from.PlusDays(day.DaysBetween(business));
    const CDateValue limit = MoveBusinessDays(m_trade, count + 1).PlusDays(-1);
    if (moved.Compare(limit) > 0)
        moved = limit;
    if (day.Compare(m_base) > 0 && day.Compare(business) > 0 && moved.Compare(from) <= 0)
        moved = from.PlusDays(1);
    return moved.ToText(dashed ? "-" : "");
}

std::string CDemoCalendar::ShiftWrittenDates(const std::string& text) const
{
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> all;
        for (const DateWords& words : kDateWords)
            all.emplace_back(std::string("([0-9]{4})") + words.year + "([0-9]{1,2})" + words.month + "([0-9]{1,2})" +
                             words.day);
        return all;
    }();
    std::string current = text;
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        // The search is slow; most texts hold no such word at all.
        if (current.find(kDateWords[k].month) == std::string::npos)
            continue;
        const std::regex& pattern = patterns[k];
        std::string out;
        std::size_t done = 0;
        for (auto it = std::sregex_iterator(current.begin(), current.end(), pattern); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            const std::size_t at = static_cast<std::size_t>(m.position(0));
            char plain[16];
            std::snprintf(plain, sizeof plain, "%s%02d%02d", m.str(1).c_str(), std::atoi(m.str(2).c_str()),
                          std::atoi(m.str(3).c_str()));
            const std::string moved = Shift(plain);
            // A year glued to a longer number is none.
            if ((at > 0 && IsDigit(current[at - 1])) || moved == plain)
                continue;
            // The words between the numbers as they were; month and day
            // without leading zeros, as written.
            const std::string whole = m.str(0);
            const auto offset = [&](int group) { return static_cast<std::size_t>(m.position(group)) - at; };
            const auto number = [&](std::size_t from) { return std::to_string(std::atoi(moved.substr(from, 2).c_str())); };
            const std::string written = moved.substr(0, 4) + whole.substr(4, offset(2) - 4) + number(4) +
                                        whole.substr(offset(2) + m.length(2), offset(3) - offset(2) - m.length(2)) +
                                        number(6) + whole.substr(offset(3) + m.length(3));
            out.append(current, done, at - done).append(written);
            done = at + whole.size();
        }
        out.append(current, done, std::string::npos);
        current.swap(out);
    }
    return current;
}

std::string CDemoCalendar::ShiftNumber(const std::string& run) const
{
    std::size_t letters = 0;
    while (letters < run.size() && IsLetter(run[letters]))
        ++letters;
    const std::size_t digits = run.size() - letters;
    if (!AllDigits(run, letters, digits))
        return run;
    // A number that begins with a date: "20240105001", "L202401050001".
    if ((letters > 0 && digits >= 8) || (letters == 0 && digits > 8 && digits <= kLongestDatedNumber)) {
        const std::string date = run.substr(letters, 8);
        const std::string moved = Shift(date);
        if (moved != date)
            return run.substr(0, letters) + moved + run.substr(letters + 8);
    }
    // A number whose letters are followed by a short date: "L240105000001".
    if (letters > 0 && digits >= kShortDatedDigits) {
        const std::string date = kCentury + run.substr(letters, 6);
        CDateValue day;
        if (!ReadDate(date, day) || day.DaysBetween(m_base) > kShortDateWindowDays ||
            m_base.DaysBetween(day) > kShortDateWindowDays)
            return run;
        const std::string moved = Shift(date);
        if (moved != date)
            return run.substr(0, letters) + moved.substr(2) + run.substr(letters + 6);
    }
    return run;
}

std::string CDemoCalendar::ShiftText(const std::string& text) const
{
    if (m_shift == 0)
        return text;
    return ShiftWords(ShiftWrittenDates(text));
}

std::string CDemoCalendar::ShiftWords(const std::string& text) const
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xfe && i + 1 < n) {
            // A GBK character: its second byte may look like a letter.
            const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
            const bool pair = trail >= 0x40 && trail <= 0xfe && trail != 0x7f;
            out.append(text, i, pair ? 2 : 1);
            i += pair ? 2 : 1;
            continue;
        }
        if (!IsWordByte(c)) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < n && IsWordByte(static_cast<unsigned char>(text[end])))
            ++end;
        const std::size_t length = end - i;
        if (length == 8 && AllDigits(text, i, 8)) {
            out += Shift(text.substr(i, 8));
        } else if (length == 4 && AllDigits(text, i, 4) && end + 6 <= n && text[end] == '-' && AllDigits(text, end + 1, 2)
                   && text[end + 3] == '-' && AllDigits(text, end + 4, 2)
                   && (end + 6 == n || !IsWordByte(static_cast<unsigned char>(text[end + 6])))) {
            out += Shift(text.substr(i, 10));
            end += 6;
        } else {
            out += ShiftNumber(text.substr(i, length));
        }
        i = end;
    }
    return out;
}
