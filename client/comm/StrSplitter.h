#pragma once
// Internal to the client: a finder that only matches at character starts of a
// double-byte text (GBK lead bytes are 0x80 or above), so a separator byte that
// is the second half of a double-byte character never counts.

#include <cstddef>
#include <string>
#include <vector>

class StrSplitter
{
public:
    static constexpr size_t npos = std::string::npos;

    // Marks every byte as character start or second byte.
    // 1 for an empty text (nothing marked), -2 when the marks cannot be allocated, 0 otherwise.
    int Prepare(const std::string& text);

    // First occurrence of `token` at or after `from` that begins at a character start.
    size_t NextToken(const std::string& token, size_t from) const;
    // First occurrence of the byte `ch` at or after `from` that is a character start.
    size_t FindChar(char ch, size_t from) const;

private:
    bool IsStart(size_t pos) const;

    std::string m_text;
    std::vector<bool> m_start;
};
