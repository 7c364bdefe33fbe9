#pragma once
// Deliberately plain versions of the parsers, written straight from the
// format rules without any care for speed. Each benchmark compares the fast
// result with these before it starts timing.

#include <map>
#include <string>
#include <vector>

namespace bench {

using PlainFields = std::map<std::string, std::string>;
using PlainRow = std::map<std::string, std::string>;

PlainFields PlainParsePairs(const std::string& text);
std::string PlainJoinPairs(const PlainFields& fields);
std::vector<PlainRow> PlainParseTable(const std::string& text);
// Fields written by expanding a packed quotation.
PlainFields PlainExpandZip(const std::string& base64);

} // namespace bench
