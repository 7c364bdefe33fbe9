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
    text = UpToZero(codec->fromUnicode(unicode).toStdString());
}

}  // namespace Util
