/*
 * Reads a zip file from its end: the end record leads to the central directory, whose entries lead
 * to each member's data. Members are returned unpacked by name.
 */
#include "ZipEntries.h"

#include <QFile>

#include <zlib.h>

namespace {

quint32 Le32(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    // Unsigned bytes avoid sign extension, and the top byte is widened before the shift because it
    // could overflow an int. The bytes 50 4b 05 06 give 0x06054b50.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

quint16 Le16(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return quint16(p[0] | (p[1] << 8));
}

QByteArray Inflate(const QByteArray& raw, quint32 size)
{
    QByteArray out(static_cast<int>(size), '\0');
    z_stream zs{};
    // Negative window bits select raw deflate, since zip members carry no zlib header.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = size;
    const int rc = inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : QByteArray();
}

}  // namespace

QMap<QString, QByteArray> ReadZipEntries(const QString& path)
{
    QMap<QString, QByteArray> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    const QByteArray zip = file.readAll();
    // The end record has at least 22 bytes and may be followed by a comment, hence the backward
    // search.
    int end = zip.size() - 22;
    while (end >= 0 && Le32(zip, end) != 0x06054b50)
        --end;
    if (end < 0)
        return entries;
    const int count = Le16(zip, end + 10);
    int at = static_cast<int>(Le32(zip, end + 16));
    for (int i = 0; i < count && at + 46 <= zip.size() && Le32(zip, at) == 0x02014b50; ++i) {
        const quint16 method = Le16(zip, at + 10);
        const quint32 packed = Le32(zip, at + 20);
        const quint32 size = Le32(zip, at + 24);
        const int nameLen = Le16(zip, at + 28);
        const int extraLen = Le16(zip, at + 30);
        const int commentLen = Le16(zip, at + 32);
        const int local = static_cast<int>(Le32(zip, at + 42));
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        // The local header has its own name and extra lengths, and the extra length can differ
        // from the directory's.
        const int data = local + 30 + Le16(zip, local + 26) + Le16(zip, local + 28);
        const QByteArray raw = zip.mid(data, static_cast<int>(packed));
        // Method 0 is stored data; a member that fails to inflate keeps its name with empty bytes.
        entries.insert(name, method == 0 ? raw : Inflate(raw, size));
        at += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}
