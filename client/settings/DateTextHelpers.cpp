/*
 * Converts date, time and URL-encoded texts, draws random codes, finds the program's directory and
 * tests the characters of a text. The functions keep no state between calls and can be called in
 * any order. The shape converters go mostly by text length and fixed character positions, not by
 * checking for digits, and hand back what they do not recognise. The character tests share the
 * template Any, which scans for the first character that meets a predicate.
 */
#include "client/settings/DateTextHelpers.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QTime>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace Util {

std::string FormatDateText(const std::string& text)
{
    // Length is the only test: "20240105" becomes "2024-01-05", but eight letters would be split
    // as well.
    if (text.size() != 8)
        return text;
    return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

std::string DashDateToCompact(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return text;
    return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
}

std::string FormatTimeText(const std::string& text)
{
    if (text.find(':') != std::string::npos) {
        // These positions fit a dashed date before the time: "2024-01-05 09:30:15.0" gives
        // "09:30:15".
        if (text.size() == 21)
            return text.substr(11, 2) + ":" + text.substr(14, 2) + ":" + text.substr(17, 2);
        // A time with a six-digit fraction, such as "09:30:15.123456", keeps its first eight
        // characters.
        if (text.size() == 15)
            return text.substr(0, 8);
        return text;
    }
    if (text.size() == 6)
        return text.substr(0, 2) + ":" + text.substr(2, 2) + ":" + text.substr(4, 2);
    if (text.size() == 5)
        return text.substr(0, 1) + ":" + text.substr(1, 2) + ":" + text.substr(3, 2);
    return text;
}

std::string SecondsToHms(unsigned seconds)
{
    char buffer[32];
    // 90061 seconds are 25 h 1 min 1 s and come out as "01:01:01".
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", seconds / 3600 % 24,
                  seconds / 60 % 60, seconds % 60);
    return buffer;
}

std::string CurrentTimeText()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString();
}

void ToQDateTime(const std::string& text, QDateTime& dateTime)
{
    // A text under eight characters leaves the caller's date as it was, while the time below is
    // set in any case.
    if (text.size() > 7)
        dateTime.setDate(QDate::fromString(QString::fromStdString(text.substr(0, 8)),
                                           QStringLiteral("yyyyMMdd")));
    int hours = 0, minutes = 0, seconds = 0, millis = 0;
    // The positions count from a compact date and one separator: in "20240105 09:30:15.123" the
    // hours start at 9, the minutes at 12, the seconds at 15 and the milliseconds at 18.
    if (text.size() > 16) {
        hours = std::atoi(text.substr(9, 2).c_str());
        minutes = std::atoi(text.substr(12, 2).c_str());
        seconds = std::atoi(text.substr(15, 2).c_str());
    }
    if (text.size() == 21)
        millis = std::atoi(text.substr(18, 3).c_str());
    dateTime.setTime(QTime(hours, minutes, seconds, millis));
}

std::string UrlDecodeText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // At the end of the text the pair may be shorter than two characters; advancing by its
            // real size keeps `i` within the text.
            std::string pair = text.substr(i + 1, 2);
            i += pair.size();
            if (pair == "0A") {
                result += "\r\n";
                continue;
            }
            // strtol gives 0 for "00" and for a pair that is not hexadecimal, and then nothing is
            // added. Other values become one byte, so a UTF-8 character is rebuilt from its
            // successive escapes.
            long value = std::strtol(pair.c_str(), nullptr, 16);
            if (value != 0)
                result.push_back(static_cast<char>(value));
        } else if (c == '+') {
            result.push_back(' ');
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::string RandomText(int length, int alphabetSize, bool upperCase)
{
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (length <= 0)
        return std::string();
    // Keeps the index below inside the 36 characters of kAlphabet; a size of 10 draws digits only.
    if (alphabetSize < 1)
        alphabetSize = 1;
    if (alphabetSize > 36)
        alphabetSize = 36;
    std::string result;
    result.reserve(length);
    // The generator is Qt's shared one and must not be deleted here.
    QRandomGenerator* source = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) {
        char c = kAlphabet[source->bounded(alphabetSize)];
        // Lowering the case after the draw leaves the number of possible characters unchanged.
        if (!upperCase && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        result.push_back(c);
    }
    return result;
}

std::string GetExeDir()
{
    std::string dir;
    if (QCoreApplication::instance()) {
        dir = QCoreApplication::applicationDirPath().toStdString();
    } else {
        char path[PATH_MAX];
        // readlink writes no terminator, so one byte of the buffer is held back for it.
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            dir = path;
            size_t slash = dir.rfind('/');
            dir = slash == std::string::npos ? std::string() : dir.substr(0, slash);
        }
    }
    // Callers can append a file name directly; a root directory does not get a second slash.
    if (dir.empty() || dir.back() != '/')
        dir.push_back('/');
    return dir;
}

namespace {
bool IsLowerChar(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSpecial(char c)
{
    // Bytes of non-ASCII UTF-8 characters lie outside this range and do not count as special.
    return c == ' ' || (c >= '!' && c <= '~' && !IsLowerChar(c) && !IsUpperChar(c) && !IsDigitChar(c));
}
template <typename Pred>
bool Any(const std::string& text, Pred pred)
{
    for (char c : text) {
        if (pred(c))
            return true;
    }
    return false;
}
}  // namespace

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool HasLower(const std::string& text) { return Any(text, IsLowerChar); }
bool HasUpper(const std::string& text) { return Any(text, IsUpperChar); }
bool HasDigit(const std::string& text) { return Any(text, IsDigitChar); }
bool HasSpecialChar(const std::string& text) { return Any(text, IsSpecial); }

bool IsAllLetters(const std::string& text)
{
    // Any finds nothing in an empty text, so that case needs its own test here.
    return !text.empty() && !Any(text, [](char c) { return !IsLowerChar(c) && !IsUpperChar(c); });
}

bool IsAllDigits(const std::string& text)
{
    return !Any(text, [](char c) { return !IsDigitChar(c); });
}

bool HasRepeatedRun(const std::string& text, int count)
{
    if (count <= 1 || text.size() < static_cast<size_t>(count))
        return false;
    int run = 1;
    for (size_t i = 1; i < text.size(); ++i) {
        // `run` counts equal characters up to this one: "abbb" gives 1, 2, 3 after the first,
        // which meets a count of 3.
        run = text[i] == text[i - 1] ? run + 1 : 1;
        if (run >= count)
            return true;
    }
    return false;
}

bool HasSteppedRun(const std::string& text, int count, int step)
{
    // 10 stands for any step, since two digits differ by 9 at most.
    const int f = (step >= -10 && step <= 10) ? step : 10;
    if (count <= 1 || text.size() < static_cast<size_t>(count))
        return false;
    bool inRun = false;
    int d = 0;
    int k = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char left = text[i - 1], right = text[i];
        if (!IsDigitChar(left) || !IsDigitChar(right)) {
            // `k` may keep its old value here, because the next pair of digits sets it anew before
            // it is tested.
            inRun = false;
            continue;
        }
        int diff = right - left;
        if (!inRun) {
            inRun = true;
            d = diff;
            // A run starts at the first pair; its length counts only when the
            // pair already moves by the step (or any step is wanted).
            k = (f == 10 || std::abs(d) == std::abs(f)) ? 2 : 0;
        } else if (diff == d) {
            if (f == 10 || diff == f)
                ++k;
        } else {
            // The run ends here; like the first pair of the text, this pair
            // starts the next one.
            d = diff;
            k = (f == 10 || std::abs(d) == std::abs(f)) ? 2 : 0;
        }
        // `k` counts digits, not pairs: in "1234" with step 1 the pair 1-2 gives 2 and 2-3 gives
        // 3, so a count of 3 is met there.
        if (k >= count)
            return true;
    }
    return false;
}

}  // namespace Util
