/*
 * Cuts trade request and answer texts at fixed offsets and parses the remainder into a field map,
 * with small helpers for the answer code, single values and the time.
 */
#include "tools/bankserver/CTradeFrame.h"

#include "framework/packet/CKVBase.h"

#include <cstdio>
#include <ctime>

namespace {

const std::size_t kBodyOffset = 73;
const std::size_t kAnswerCodeOffset = 52;
const std::size_t kAnswerCodeLength = 8;
// The code starts at 8 + 44 = 52 and fills 52 to 59; position 60 is skipped.
const std::size_t kAnswerBodyOffset = 61;

tradeframe::Fields PairsAt(const std::string& text, std::size_t offset)
{
    CKVBase fields;
    // A text that ends at or before the offset yields no fields; substr would throw on a shorter
    // one.
    if (text.size() > offset)
        fields.Parse(text.substr(offset));
    return fields.GetFieldMap();
}

} // namespace

namespace tradeframe {

Fields RequestFields(const std::string& requestText)
{
    return PairsAt(requestText, kBodyOffset);
}

Fields AnswerFields(const std::string& answerText)
{
    return PairsAt(answerText, kAnswerBodyOffset);
}

bool Accepted(const std::string& answerText)
{
    // The length is tested first because compare throws when its start lies past the end.
    return answerText.size() >= kAnswerCodeOffset + kAnswerCodeLength &&
           answerText.compare(kAnswerCodeOffset, kAnswerCodeLength, "00000000") == 0;
}

std::string Value(const Fields& fields, const char* key)
{
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

std::string NowHms()
{
    std::time_t now = std::time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", lt.tm_hour, lt.tm_min, lt.tm_sec);
    return buf;
}

} // namespace tradeframe
