// Internal framework header: masks the values of sensitive fields in packet
// texts ("#name=value#") before they are logged.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/threads/CSingleton.h"

class CConfig;

// The configured map ("sensitive_words": "code:field,field^code:field") is
// written by Init at start-up and read without a lock afterwards.
class CSensitiveFilter : public CSingleton<CSensitiveFilter>
{
public:
    CSensitiveFilter();

    void Init(CConfig* cfg);

    // Masks, for the transaction code, every "#field=value#" of the configured
    // fields (every occurrence; an empty value or one without a closing "#"
    // stays), then every secret field (see MaskSecrets).
    void Mask(std::string& text, const std::string& code) const;

    // Password, key and PIN fields are masked whatever the configuration says:
    // any "*_pwd", "*password", "*_pin", "session_key", "user_key" and
    // "random_num" key followed by "=" has its value, up to the next "#", "&",
    // line end or the end of the text, replaced. Applied to every logged text.
    void MaskSecrets(std::string& text) const;
    static bool IsSecretField(const char* name, std::size_t length);

    const std::string& ReplaceWord() const { return m_replaceWord; }

private:
    std::map<std::string, std::vector<std::string>> m_fields;
    std::string m_replaceWord;
};
