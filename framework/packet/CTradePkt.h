#pragma once
// Internal to the library: a pair packet with a text: the built wire text of
// a request, or the body of a decoded answer.

#include "framework/packet/CKVBase.h"

class CTradePkt : public CKVBase
{
public:
    // Reads the text into the fields.
    int ParseBody() { return Parse(m_text); }
    // Replaces the text by the pair text of the fields.
    void BuildBody() { m_text = JoinFields(); }

    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }

protected:
    std::string m_text;
};
