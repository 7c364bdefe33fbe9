#include "api/links/CGzip.h"

#include <zlib.h>

namespace {
constexpr int kGzipWindowBits = 31;
}

int CGzip::Inflate(const char* data, size_t len, size_t limit, std::string& out)
{
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK)
        return -1;
    std::string buf(limit + 1, '\0'); // one byte more tells an overflow
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(len);
    zs.next_out = reinterpret_cast<Bytef*>(&buf[0]);
    zs.avail_out = static_cast<uInt>(buf.size());
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = buf.size() - zs.avail_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || produced > limit)
        return -1;
    buf.resize(produced);
    out.swap(buf);
    return 0;
}

int CGzip::Deflate(const char* data, size_t len, std::string& out)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return -1;
    std::string buf(deflateBound(&zs, static_cast<uLong>(len)) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(len);
    zs.next_out = reinterpret_cast<Bytef*>(&buf[0]);
    zs.avail_out = static_cast<uInt>(buf.size());
    int rc = deflate(&zs, Z_FINISH);
    size_t produced = buf.size() - zs.avail_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return -1;
    buf.resize(produced);
    out.swap(buf);
    return 0;
}
