// Internal header of the bank-server stand-in: reading the trade texts the
// short links received, for the feeds that follow them, and the time stamps
// of their pushes. A request text is an
// eight-digit length, a 64-character header and "#" pairs; an answer text an
// eight-digit length, 44 characters of the request's header, the
// eight-character answer code and "#" pairs.
#pragma once

#include <map>
#include <string>

namespace tradeframe {

using Fields = std::map<std::string, std::string>;

Fields RequestFields(const std::string& requestText);
Fields AnswerFields(const std::string& answerText);
// The answer code is "00000000".
bool Accepted(const std::string& answerText);
// The field's value, empty when absent.
std::string Value(const Fields& fields, const char* key);
// The local time now as "hhmmss", as pushes carry their times.
std::string NowHms();

} // namespace tradeframe
