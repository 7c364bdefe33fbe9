#include "tools/bankserver/CDemoCalendar.h"

#include <cstdio>
#include <ctime>

namespace {

// Demo dates farther from the base day than this are kept as they are.
constexpr long kWindowDays = 5 * 366;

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

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(long y, long m, long d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, long& y, long& m, long& d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

} // namespace

CDemoCalendar::CDemoCalendar(const std::string& tradeDate, const std::string& baseDay)
{
    if (!DayNumber(baseDay, m_base))
        DayNumber(kBaseDay, m_base);
    long trade = 0;
    m_tradeDate = DayNumber(tradeDate, trade) ? tradeDate : Today();
    DayNumber(m_tradeDate, trade);
    m_shift = trade - m_base;
}

std::string CDemoCalendar::Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

bool CDemoCalendar::DayNumber(const std::string& date, long& days)
{
    if (date.size() != 8 || !AllDigits(date, 0, 8))
        return false;
    const long y = std::stol(date.substr(0, 4));
    const long m = std::stol(date.substr(4, 2));
    const long d = std::stol(date.substr(6, 2));
    if (y < 1900 || m < 1 || m > 12 || d < 1)
        return false;
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    days = DaysFromCivil(y, m, d);
    return true;
}

std::string CDemoCalendar::DateOf(long days)
{
    long y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    char text[64];
    std::snprintf(text, sizeof text, "%04ld%02ld%02ld", y, m, d);
    return text;
}

std::string CDemoCalendar::Shift(const std::string& date) const
{
    const bool dashed = date.size() == 10 && date[4] == '-' && date[7] == '-';
    const std::string plain = dashed ? date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) : date;
    long days = 0;
    if (m_shift == 0 || !DayNumber(plain, days) || days - m_base > kWindowDays || m_base - days > kWindowDays)
        return date;
    const std::string moved = DateOf(days + m_shift);
    return dashed ? moved.substr(0, 4) + "-" + moved.substr(4, 2) + "-" + moved.substr(6, 2) : moved;
}

std::string CDemoCalendar::ShiftText(const std::string& text) const
{
    if (m_shift == 0)
        return text;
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
            out.append(text, i, length);
        }
        i = end;
    }
    return out;
}
