/*
 * Replaces the values of sensitive fields in log texts with a fixed word. Init fills a map from
 * code to field names; Mask applies the list of the given code and then passes the text to
 * MaskSecrets, which needs no configured list. Both edit the string in place, so each replacement
 * moves the search position by the new length.
 */
#include "framework/log/CSensitiveFilter.h"

#include <cstring>

#include "framework/config/CConfig.h"
#include "framework/util/TextUtil.h"

namespace {

const char kDefaultReplaceWord[] = "******";

bool EndsWith(const char* s, std::size_t n, const char* suffix)
{
    std::size_t m = std::strlen(suffix);
    // The length test must come first: with a suffix longer than the key, s + n - m would point
    // before s.
    return n >= m && std::memcmp(s + n - m, suffix, m) == 0;
}

bool Equals(const char* s, std::size_t n, const char* word)
{
    return std::strlen(word) == n && std::memcmp(s, word, n) == 0;
}

bool IsKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

CSensitiveFilter::CSensitiveFilter() : m_replaceWord(kDefaultReplaceWord)
{
}

void CSensitiveFilter::Init(CConfig* cfg)
{
    if (cfg == nullptr)
        return;
    std::string words;
    cfg->GetProperty("sensitive_words", words, "");
    for (const std::string& record : Split("^", words)) {
        std::string code, list;
        std::size_t colon = record.find(':');
        if (colon == std::string::npos) {
            code = record;
        } else {
            code = record.substr(0, colon);
            list = record.substr(colon + 1);
        }
        // A record without a colon has no list and is skipped here; a code given twice keeps its
        // last list.
        if (code.empty() || list.empty())
            continue;
        m_fields[code] = Split(",", list);
    }
    std::string word;
    cfg->GetProperty("replace_word", word, "");
    m_replaceWord = word.empty() ? kDefaultReplaceWord : word;
}

void CSensitiveFilter::Mask(std::string& text, const std::string& code) const
{
    if (!code.empty()) {
        auto it = m_fields.find(code);
        if (it != m_fields.end()) {
            for (const std::string& field : it->second) {
                // The leading "#" keeps a field "id" from matching the tail of "#userid=1#".
                const std::string pattern = "#" + field + "=";
                std::size_t pos = text.find(pattern);
                while (pos != std::string::npos) {
                    std::size_t start = pos + pattern.size();
                    std::size_t end = text.find('#', start);
                    if (end == std::string::npos)
                        break;
                    if (end > start) {
                        text.replace(start, end - start, m_replaceWord);
                        end = start + m_replaceWord.size();
                    }
                    // The closing "#" may open the next field.
                    pos = text.find(pattern, end);
                }
            }
        }
    }
    MaskSecrets(text);
}

bool CSensitiveFilter::IsSecretField(const char* name, std::size_t n)
{
    return EndsWith(name, n, "_pwd") || EndsWith(name, n, "password") || EndsWith(name, n, "_pin") ||
           Equals(name, n, "session_key") || Equals(name, n, "user_key") || Equals(name, n, "random_num");
}

void CSensitiveFilter::MaskSecrets(std::string& text) const
{
    std::size_t eq = text.find('=');
    while (eq != std::string::npos) {
        // Walks back from "=" over key characters: in "#user_pwd=ab#" eq is 9 and keyStart stops
        // at 1, just after the "#".
        std::size_t keyStart = eq;
        while (keyStart > 0 && IsKeyChar(text[keyStart - 1]))
            --keyStart;
        std::size_t next = eq + 1;
        if (keyStart < eq && IsSecretField(text.data() + keyStart, eq - keyStart)) {
            std::size_t end = text.find_first_of("#&\r\n", eq + 1);
            if (end == std::string::npos)
                end = text.size();
            // A value that already equals the replace word, as Mask may leave it, is not
            // rewritten.
            if (end > eq + 1 && text.compare(eq + 1, end - eq - 1, m_replaceWord) != 0) {
                text.replace(eq + 1, end - eq - 1, m_replaceWord);
                end = eq + 1 + m_replaceWord.size();
            }
            // Resuming at the end of a secret value passes over any "=" inside it; after other
            // keys the search goes on inside the value, so "msg=user_pwd=x" still has x masked.
            next = end;
        }
        eq = text.find('=', next);
    }
}
