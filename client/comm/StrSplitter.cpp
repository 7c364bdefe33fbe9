/*
 * Searches double-byte text without matching inside a character: Prepare marks where characters
 * start, and the finders skip hits elsewhere. Prepare has to run before any search.
 */
#include "client/comm/StrSplitter.h"

#include <new>

int StrSplitter::Prepare(const std::string& text)
{
    m_text = text;
    m_start.clear();
    if (text.empty())
        return 1;
    try {
        m_start.assign(text.size(), false);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    size_t i = 0;
    while (i < text.size()) {
        // For the bytes 81 7C 7C the marks are true, false, true, so a search for 7C finds index
        // 2, not 1.
        m_start[i] = true;
        // A lead byte of 0x80 or more takes the next byte as its second half.
        i += (static_cast<unsigned char>(text[i]) >= 0x80) ? 2 : 1;
    }
    return 0;
}

bool StrSplitter::IsStart(size_t pos) const
{
    // Without marks every position counts, which makes the search a plain byte search.
    return m_start.empty() || (pos < m_start.size() && m_start[pos]);
}

size_t StrSplitter::NextToken(const std::string& token, size_t from) const
{
    if (token.empty())
        return npos;
    size_t pos = m_text.find(token, from);
    while (pos != npos && !IsStart(pos))
        pos = m_text.find(token, pos + 1);
    return pos;
}

size_t StrSplitter::FindChar(char ch, size_t from) const
{
    size_t pos = m_text.find(ch, from);
    while (pos != npos && !IsStart(pos))
        pos = m_text.find(ch, pos + 1);
    return pos;
}
