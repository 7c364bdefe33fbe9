// The broadcast link's byte stream as a server sends it, fed to the link's
// real process object in reads of random sizes: framing, the link messages
// and the broadcasts handed on. Nothing may crash, read past a packet, or
// hand on a packet longer than the stream.
//
// Input: the first byte seeds the read sizes; the rest is the stream.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api/links/CProcessInterfaceYC.h"
#include "api/net/CProtocolComm.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CBroadcastPacket.h"

namespace {

// Takes every send and counts what the link hands on.
class SinkComm : public CProtocolComm
{
public:
    int Init(CConfig*) override { return 0; }
    void Finish() override {}
    int Start() override { return 0; }
    void Stop() override {}
    int SendPacket(CPacket&) override { return 0; }
    int NotifyPacket(CPacket& packet) override
    {
        if (dynamic_cast<CBroadcastPacket*>(&packet) == nullptr)
            std::abort();
        ++delivered;
        return 0;
    }
    void RequestClose(CProtocolProcess*) override {}
    int OnSendReady(IO_KEY*) override { return 0; }
    int SendData(CProtocolProcess*, const char*, int len) override { return len; }
    int RecvData(IO_KEY*) override { return 0; }
    void Bind(CConnectPointAsyn*) override {}

    size_t delivered = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    uint32_t seed = data[0] * 2654435761u + 1;
    ++data;
    --size;

    static CConfigImpl cfg;
    static const bool configured = [] {
        cfg.SetProperty("local_session_id", "fuzz");
        cfg.SetProperty("is_discard", "onNoise");
        return true;
    }();
    (void)configured;
    SinkComm comm;
    CProcessInterfaceYC link;
    link.SetComm(&comm);
    link.Init(&cfg);

    size_t off = 0;
    while (off < size) {
        seed = seed * 1103515245u + 12345u;
        size_t chunk = 1 + (seed >> 16) % 700;
        PROCESS_BUFFER& buf = link.GetRecvBuffer();
        if (buf.used > buf.size)
            std::abort();
        size_t room = buf.size - buf.used;
        if (room == 0) {
            // A full buffer must be grown or emptied by the framing.
            link.OnRecv();
            PROCESS_BUFFER& after = link.GetRecvBuffer();
            if (after.size - after.used == 0)
                std::abort();
            continue;
        }
        chunk = std::min({chunk, room, size - off});
        std::memcpy(buf.data + buf.used, data + off, chunk);
        buf.used += static_cast<uint32_t>(chunk);
        off += chunk;
        link.OnRecv();
    }
    // Every packet handed on took at least one length field of the stream.
    if (comm.delivered > size / 8 + 1)
        std::abort();
    return 0;
}
