/*
 * Turns each three input bytes into four characters of six bits and pads a shorter last group with
 * '='.
 */
#include "api/net/CBase64Coding.h"

bool CBase64Coding::Encode(const std::string& input, std::string& output)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((input.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(input.data());
    for (; i + 3 <= input.size(); i += 3) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = input.size() - i;
    // One byte left: 'M' (77) gives the six-bit values 19 and 16, hence "TQ==".
    if (rest == 1) {
        unsigned v = in[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    // Assigned only here, so input and output may be the same string.
    output = out;
    return true;
}
