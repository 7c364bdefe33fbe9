#pragma once
// Internal to the client: date, time and text shapes exchanged with the server
// (compact "yyyyMMdd" dates, "hhmmss" times, URL-encoded bulletin texts), the
// character rules of the password change dialog, random codes and the
// program's own directory. Byte strings (UTF-8) unless a Qt type is named.

#include <string>

class QDateTime;

namespace Util {

// How dates are shown to the customer, in tables (FormatDateText) and date
// inputs alike, so that a page never mixes two forms.
constexpr char kShownDateFormat[] = "yyyy-MM-dd";

// "yyyyMMdd" -> "yyyy-MM-dd"; any text not 8 characters long comes back unchanged.
std::string FormatDateText(const std::string& text);
// "yyyy-MM-dd" -> "yyyyMMdd"; any other text comes back unchanged.
std::string DashDateToCompact(const std::string& text);
// "hhmmss" -> "hh:mm:ss", "hmmss" -> "h:mm:ss"; texts holding ":" of 21 or
// 15 characters give their "hh:mm:ss" part; anything else unchanged.
std::string FormatTimeText(const std::string& text);
// "%02:%02:%02" of hours (wrapping at 24), minutes and seconds.
std::string SecondsToHms(unsigned seconds);
// The current local time as "hh:mm:ss".
std::string CurrentTimeText();
// "yyyyMMdd hh:mm:ss[.zzz]" into `dateTime`; the time is midnight for texts of
// up to 16 characters.
void ToQDateTime(const std::string& text, QDateTime& dateTime);

// URL decoding: "+" is a blank, "%XX" a byte, "%0A" a CR LF pair.
std::string UrlDecodeText(const std::string& text);
// `length` characters drawn with a secure random source from the first
// `alphabetSize` (1..36) characters of "0".."9" "A".."Z".
std::string RandomText(int length, int alphabetSize, bool upperCase);
// The program's directory with a trailing "/" (Qt's applicationDirPath when an
// application object exists, else the directory of /proc/self/exe).
std::string GetExeDir();

bool HasLower(const std::string& text);
bool HasUpper(const std::string& text);
bool HasDigit(const std::string& text);
// A blank or one of the 32 printable ASCII punctuation characters.
bool HasSpecialChar(const std::string& text);
bool IsAllLetters(const std::string& text);  // false for ""
bool IsAllDigits(const std::string& text);   // true for ""
bool IsDigitChar(char c);
// Some character repeated at least `count` times in a row.
bool HasRepeatedRun(const std::string& text, int count);
// A run of `count` digits that climbs by `step` (any step when |step| > 10).
bool HasSteppedRun(const std::string& text, int count, int step);

}  // namespace Util
