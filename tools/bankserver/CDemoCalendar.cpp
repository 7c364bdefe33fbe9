#include "tools/bankserver/CDemoCalendar.h"

namespace {

// Demo dates farther from the base day than this are kept as they are.
constexpr int kWindowDays = 5 * 366;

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

} // namespace

CDemoCalendar::CDemoCalendar(const std::string& tradeDate, const std::string& baseDay)
{
    if (!ReadDate(baseDay, m_base))
        ReadDate(kBaseDay, m_base);
    m_tradeDate = IsDate(tradeDate) ? tradeDate : Today();
    CDateValue trade;
    ReadDate(m_tradeDate, trade);
    m_shift = trade.DaysBetween(m_base);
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

std::string CDemoCalendar::Shift(const std::string& date) const
{
    const bool dashed = date.size() == 10 && date[4] == '-' && date[7] == '-';
    const std::string plain = dashed ? date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) : date;
    CDateValue day;
    if (m_shift == 0 || !ReadDate(plain, day) || day.DaysBetween(m_base) > kWindowDays ||
        m_base.DaysBetween(day) > kWindowDays)
        return date;
    return day.PlusDays(m_shift).ToText(dashed ? "-" : "");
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
