#pragma once
// Fixed-seed corpus of the packet benchmarks: the same bytes on every run.

#include <string>

namespace bench {

// A quotation broadcast of about 1 KB as it comes off the broadcast link:
// eight-digit length, then the pairs.
std::string QuoteBroadcastText();
// A login answer of about 500 KB (trade answer header, then a body with the
// reference tables as nested values).
std::string LoginAnswerText();
// A nested table value of `rows` rows in its GBK text form.
std::string NestedTableText(int rows);
// A packed quotation ("sZipBuff") with every item number from 0 to 58.
std::string ZipBuffText();
// A typical answer to an order request (a few hundred bytes).
std::string TradeAnswerText();

} // namespace bench
