/*
 * Copies a packet text piece by piece between '#' separators and replaces the values of fields
 * whose names IsSensitiveField recognises.
 */
#include "client/comm/PktLogMask.h"

namespace PktLogMask {

namespace {

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

bool IsSensitiveField(const std::string& name)
{
    // Must come first, since "qjbpassword_flag" would also match the "password" test below.
    if (EndsWith(name, "_flag"))
        return false; // switches such as "qjbpassword_flag" carry no secret
    return name.find("pwd") != std::string::npos || name.find("password") != std::string::npos
        || name.find("passwd") != std::string::npos || EndsWith(name, "_key") || name == "key"
        || name == "random_num";
}

std::string Mask(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // After a final '#' start equals the size, which gives one last empty piece; the next step
    // passes the size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('#', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        const size_t eq = piece.find('=');
        // Only the first '=' splits, so "user_pwd=a=b" becomes "user_pwd=******", while
        // "user_pwd=" and a length prefix without '=' are copied unchanged.
        if (eq != std::string::npos && eq + 1 < piece.size() && IsSensitiveField(piece.substr(0, eq)))
            out += piece.substr(0, eq + 1) + kReplaceWord;
        else
            out += piece;
        if (end < text.size())
            out += '#';
        start = end + 1;
    }
    return out;
}

} // namespace PktLogMask
