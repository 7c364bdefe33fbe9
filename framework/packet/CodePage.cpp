#include "framework/packet/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One converter per thread and direction: iconv descriptors carry shift
// state and must not be shared between threads.
class CIconv
{
public:
    CIconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~CIconv()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at `p`, or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char* p, size_t avail)
{
    const unsigned char c = p[0];
    size_t len;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        len = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        len = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        len = 4;
    else
        return 0;
    if (avail < len)
        return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    // Overlong forms, surrogates and values beyond U+10FFFF.
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0) ||
        (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
        return 0;
    return len;
}

// Length of the GBK character at `p` to skip when iconv refuses it.
size_t GbkSequenceLength(const unsigned char* p, size_t avail)
{
    if (p[0] >= 0x81 && p[0] <= 0xFE && avail >= 2 && p[1] >= 0x40 && p[1] <= 0xFE &&
        p[1] != 0x7F)
        return 2;
    return 1;
}

// Runs the whole text through `cd`; a sequence iconv cannot take is replaced
// by "?" and skipped (`skip` says how many bytes it spans).
void Convert(iconv_t cd, std::string& text, size_t (*skip)(const unsigned char*, size_t))
{
    std::string out;
    out.resize(text.size() * 2 + 16);
    char* in = text.data();
    size_t inLeft = text.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            const size_t used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = out.size() - used;
            continue;
        }
        // EILSEQ (a character the target lacks, or bad input) or EINVAL
        // (a sequence cut at the end): write the default character.
        if (dstLeft < 1) {
            const size_t used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = out.size() - used;
        }
        size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
        if (n == 0)
            n = 1;
        in += n;
        inLeft -= n;
        *dst++ = '?';
        --dstLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(dst - out.data());
    text.swap(out);
}

void ReplaceNonAscii(std::string& text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    }
}

} // namespace

int Utf8ToAnsi(std::string& text)
{
    if (IsAscii(text))
        return 0;
    thread_local CIconv cd("GBK", "UTF-8");
    if (!cd.Valid()) {
        ReplaceNonAscii(text);
        return 0;
    }
    Convert(cd.Get(), text, [](const unsigned char* p, size_t avail) -> size_t {
        return Utf8SequenceLength(p, avail);
    });
    return 0;
}

int AnsiToUtf8(std::string& text)
{
    if (IsAscii(text))
        return 0;
    thread_local CIconv cd("UTF-8", "GBK");
    if (!cd.Valid()) {
        ReplaceNonAscii(text);
        return 0;
    }
    Convert(cd.Get(), text, GbkSequenceLength);
    return 0;
}
