/*
 * Counts upwards in text form, adding one symbol by symbol so that no integer type limits the
 * length. Init settles length and radix before the start value is made, because the random symbols
 * depend on both; Next then advances the stored value and returns it. The random engine belongs to
 * the thread, the value to the object.
 */
#include "framework/util/CSeqNumHander.h"

#include <chrono>
#include <random>

namespace {

const char kSymbols[] = "0123456789abcdefghijklmnopqrstuvwxyz";
const int kMaxRadix = 36;

// One engine per thread, because drawing changes the engine's state and RandomText may run on
// several objects at once.
std::mt19937& Generator()
{
    thread_local std::mt19937 gen(static_cast<unsigned>(
        std::random_device{}() ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())));
    return gen;
}

} // namespace

bool CSeqNumHander::Init(int length, int radix, bool pad, const std::string& start, int mode)
{
    if (length > 0)
        m_length = length;
    if (radix > 1 && radix <= kMaxRadix)
        m_radix = radix;
    m_pad = pad;
    SetStart(start, mode);
    // Padding only lengthens: a start text longer than m_length stays whole.
    if (m_pad && static_cast<int>(m_value.size()) < m_length)
        m_value.insert(0, static_cast<std::size_t>(m_length) - m_value.size(), '0');
    return true;
}

bool CSeqNumHander::Init(int length, int radix, bool pad, const std::string& start)
{
    if (length > 0)
        m_length = length;
    if (radix > 1 && radix <= kMaxRadix)
        m_radix = radix;
    m_pad = pad;
    m_value = start.empty() ? RandomText(m_length) : start;
    return true;
}

void CSeqNumHander::SetStart(const std::string& text, int mode)
{
    switch (mode) {
    case kStartRandom:
        m_value = RandomText(m_length);
        break;
    case kStartText:
        m_value = text;
        break;
    case kStartTextRandom:
        // A text already m_length or longer makes the count zero or negative, for which RandomText
        // returns nothing.
        m_value = text + RandomText(m_length - static_cast<int>(text.size()));
        break;
    default:
        break;
    }
}

std::string CSeqNumHander::RandomText(int n) const
{
    std::string out;
    if (n <= 0)
        return out;
    std::uniform_int_distribution<int> pick(0, m_radix - 1);
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += kSymbols[pick(Generator())];
    return out;
}

std::string CSeqNumHander::Next()
{
    if (m_value.empty())
        return std::string();
    const char last = kSymbols[m_radix - 1];
    // Adds one from the right and carries: in radix 16 "09f" first turns "f" into "0", then "9"
    // into "a", giving "0a0".
    for (std::size_t i = m_value.size(); i-- > 0;) {
        char c = static_cast<char>(m_value[i] + 1);
        if (c == ':' && m_radix > 10)
            c = 'a';
        bool beyond = (m_radix <= 10) ? (c > last || c < '0') : (c > last || (c > '9' && c < 'a'));
        if (!beyond) {
            m_value[i] = c;
            break;
        }
        if (i == 0) {
            m_value.assign(static_cast<std::size_t>(m_length), '0');
            break;
        }
        m_value[i] = '0';
    }
    return m_value;
}
