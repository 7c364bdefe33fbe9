// Internal framework header: serial numbers as fixed-length texts in a radix
// from 2 to 36 (symbols 0-9 then a-z). Not locked: a shared generator is
// guarded by its owner.
#pragma once

#include <string>

class CSeqNumHander
{
public:
    enum StartMode
    {
        kStartRandom = 0,     // the value becomes RandomText(length)
        kStartText = 1,       // the value becomes the start text
        kStartTextRandom = 2, // the start text followed by random symbols up to length
    };

    CSeqNumHander() = default;
    virtual ~CSeqNumHander() = default;

    // Length is taken when above 0, radix when above 1 (at most 36); then
    // SetStart; then, with pad on, the value is padded on the left with "0".
    bool Init(int length, int radix, bool pad, const std::string& start, int mode);
    // The client's form: an empty start text gives RandomText(length), any
    // other text is taken as it is; no padding.
    bool Init(int length, int radix, bool pad, const std::string& start);

    void SetStart(const std::string& text, int mode);
    std::string RandomText(int n) const;
    // The value after the current one; wraps to length times "0" past the last.
    std::string Next();

    const std::string& Current() const { return m_value; }

private:
    int m_length = 0;
    int m_radix = 10;
    std::string m_value = "0";
    bool m_pad = true;
};
