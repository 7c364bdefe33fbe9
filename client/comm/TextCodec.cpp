#include "client/comm/TextCodec.h"

#include "framework/log/CLogger.h"

#include <QString>
#include <QTextCodec>

#include <cstring>
#include <mutex>

namespace Util {

namespace {

// Looked up once; QTextCodec objects live until the process ends and their
// stateless conversions may run on several threads at once.
QTextCodec* GbkCodec()
{
    static QTextCodec* const codec = QTextCodec::codecForName("GBK");
    return codec;
}

std::string UpToZero(const std::string& text)
{
    size_t zero = text.find('\0');
    return zero == std::string::npos ? text : text.substr(0, zero);
}

// GBK lead bytes are 0x81..0xFE, each followed by one trail byte.
bool EndsInLoneLeadByte(const std::string& bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x81 && c <= 0xFE) {
            if (i + 1 == bytes.size())
                return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

// The code points Unicode marks "default ignorable" (soft hyphen, zero-width
// and direction marks, invisible operators, variation selectors, tags ...).
// GBK holds none of them, and the codec drops such a character without a
// trace instead of writing "?" as it does for every other one GBK lacks.
struct CodeRange
{
    uint first;
    uint last;
};
const CodeRange kIgnorables[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool IsIgnorable(uint codePoint)
{
    for (const CodeRange& range : kIgnorables)
        if (codePoint >= range.first && codePoint <= range.last)
            return true;
    return false;
}

// The text with every ignorable character replaced by "?"; returned as it is
// (not copied) when it holds none, the common case, whose scan stops at a
// comparison per ASCII character.
QString MarkIgnorables(const QString& text)
{
    const int size = text.size();
    QString marked;
    bool copying = false;
    for (int i = 0; i < size; ++i) {
        const ushort unit = text.at(i).unicode();
        uint codePoint = unit;
        int units = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            units = 2;
        }
        const bool ignorable = codePoint >= kIgnorables[0].first && IsIgnorable(codePoint);
        if (ignorable && !copying) {
            marked = text.left(i);
            marked.reserve(size);
            copying = true;
        }
        if (ignorable)
            marked.append(QLatin1Char('?'));
        else if (copying)
            marked.append(text.midRef(i, units));
        i += units - 1;
    }
    return copying ? marked : text;
}

}  // namespace

bool CheckGbkCodec()
{
    if (GbkCodec())
        return true;
    static std::once_flag logged;
    std::call_once(logged, [] {
        FWLOG(E_ERROR, "the GBK text codec is not available");
    });
    return false;
}

namespace {
// The GBK codec, or null (logged once) when Qt lacks it; the caller then
// keeps the text as it is.
QTextCodec* UsableGbkCodec()
{
    return CheckGbkCodec() ? GbkCodec() : nullptr;
}
}  // namespace

// The codec reads GBK as the Windows code page does: byte 0x80 alone gives
// "€" and byte 0xFF a private-use character, both kept as they come.
void GbkToUtf8(std::string& text)
{
    const std::string bytes = UpToZero(text);
    text = bytes;
    QTextCodec* codec = UsableGbkCodec();
    if (!codec)
        return;
    QString unicode = codec->toUnicode(bytes.data(), static_cast<int>(bytes.size()));
    // A text cut inside a double-byte character must show that it was cut;
    // the codec silently drops the lone lead byte.
    if (EndsInLoneLeadByte(bytes) && !unicode.endsWith(QChar(QChar::ReplacementCharacter)))
        unicode.append(QChar(QChar::ReplacementCharacter));
    text = unicode.toUtf8().toStdString();
}

void Utf8ToGbk(std::string& text)
{
    static std::once_flag localeSet;
    std::call_once(localeSet, [] { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); });
    const std::string bytes = UpToZero(text);
    text = bytes;
    QTextCodec* codec = UsableGbkCodec();
    if (!codec)
        return;
    const QString unicode = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
    text = UpToZero(codec->fromUnicode(MarkIgnorables(unicode)).toStdString());
}

}  // namespace Util
