/*
 * Reads the transaction code out of a built request and sizes the buffer for inflating an answer.
 */
#include "framework/packet/TradeTextUtil.h"

namespace {
// The code follows 8 length digits, 8 characters of seq_no and 1 of msg_type.
constexpr size_t kTransCodeOffset = 17;
constexpr size_t kTransCodeWidth = 4;
constexpr size_t kSmallAnswerLimit = 5000;
constexpr size_t kSmallAnswerBuffer = 131072;
constexpr size_t kInflateFactor = 20;
} // namespace

std::string GetRawTransCode(std::string_view text)
{
    if (text.size() < kTransCodeOffset + kTransCodeWidth)
        return std::string();
    return std::string(text.substr(kTransCodeOffset, kTransCodeWidth));
}

size_t UnzipBufferSize(size_t compressedLen)
{
    // 4999 bytes give 131072, 5000 give 100000.
    return compressedLen >= kSmallAnswerLimit ? compressedLen * kInflateFactor
                                              : kSmallAnswerBuffer;
}
