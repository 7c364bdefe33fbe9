#include "api/links/CGzip.h"

#include <zlib.h>

#include "api/net/CDeadline.h"

#include <algorithm>

namespace {
constexpr int kGzipWindowBits = 31;
constexpr size_t kFirstOutput = 16384;
constexpr size_t kMaxStep = 1u << 20;
}

int CGzip::Inflate(const char* data, size_t len, size_t limit, std::string& out, const CDeadline* deadline)
{
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK)
        return -1;
    // Grow the output as the stream needs it, up to one byte past the limit
    // (that byte tells an overflow), instead of zero-filling the whole limit
    // for every small answer.
    std::string buf;
    size_t size = std::min(limit + 1, std::max<size_t>(std::min(len, kMaxStep) * 4, kFirstOutput));
    buf.resize(size);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    size_t inLeft = len;
    size_t produced = 0;
    int rc = Z_OK;
    for (;;) {
        if (zs.avail_in == 0 && inLeft > 0) {
            // zlib counts in 32 bits: feed a long frame in pieces.
            zs.avail_in = static_cast<uInt>(std::min<size_t>(inLeft, kMaxStep));
            inLeft -= zs.avail_in;
        }
        // At most one step of output per call, so a bomb is stopped by the
        // limit or the deadline after one step, not after the whole buffer.
        const size_t room = std::min(buf.size() - produced, kMaxStep);
        zs.next_out = reinterpret_cast<Bytef*>(&buf[produced]);
        zs.avail_out = static_cast<uInt>(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced += room - zs.avail_out;
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || produced > limit)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && inLeft == 0)
            break; // the stream ended early
        if (deadline != nullptr && deadline->TimeoutSeconds() != 0 && deadline->Passed()) {
            rc = Z_DATA_ERROR;
            break;
        }
        if (produced == buf.size()) {
            if (buf.size() > limit)
                break;
            buf.resize(std::min(limit + 1, buf.size() * 2));
            continue;
        }
        if (zs.avail_in == 0 && inLeft == 0 && zs.avail_out != 0)
            break; // the stream ended early
    }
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
