/*
 * Turns the frames received on the four short links into one text line each and appends them to a
 * file. PollOnce asks each link for the frames after its own position in m_seen, Line formats and
 * masks them, and the lines of one poll go out in a single append. Lines are therefore grouped by
 * link within a poll, not sorted by arrival across links.
 */
#include "tools/bankserver/CRequestRecorder.h"

#include <fstream>
#include <vector>

#include "tools/bankserver/CBankServer.h"

namespace {
// A request text: eight-digit length and 64-character header, "#", pairs.
const std::size_t kBodyOffset = 73;

void Escape(const std::string& in, std::string& out)
{
    for (char c : in) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
}

bool NamesPassword(const std::string& key)
{
    return key.find("pwd") != std::string::npos || key.find("password") != std::string::npos;
}

} // namespace

std::string CRequestRecorder::Line(int link, const std::string& code, const std::string& text)
{
    std::string line = std::to_string(link) + "\t";
    Escape(code, line);
    line += "\t";
    // A text of 73 characters or fewer has no pairs; the test also keeps substr from throwing on a
    // start past the end.
    const std::string pairs = text.size() > kBodyOffset ? text.substr(kBodyOffset) : std::string();
    // Pair by pair, so that a password value is masked wherever it stands.
    std::size_t start = 0;
    while (start < pairs.size()) {
        std::size_t end = pairs.find('#', start);
        if (end == std::string::npos)
            end = pairs.size();
        const std::string pair = pairs.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos && eq + 1 < pair.size() && NamesPassword(pair.substr(0, eq)))
            Escape(pair.substr(0, eq + 1) + "***", line);
        else
            Escape(pair, line);
        // The separator is written back just where the input had one, so "a=1#" keeps its closing
        // mark and "a=1" gains none.
        if (end < pairs.size())
            line += '#';
        start = end + 1;
    }
    return line + "\n";
}

int CRequestRecorder::PollOnce()
{
    std::string lines;
    for (int link = 1; link <= 4; ++link) {
        const std::vector<CShortLinkServer::Received> frames = m_bank.Link(link).ReceivedFramesAfter(m_seen[link - 1]);
        for (const CShortLinkServer::Received& frame : frames)
            lines += Line(link, frame.code, frame.text);
    }
    if (lines.empty())
        return 0;
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    out << lines;
    out.flush();
    return out ? 0 : -1;
}
