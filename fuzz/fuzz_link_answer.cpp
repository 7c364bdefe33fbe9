// Answers of the trading, query and risk links as a server sends them, through
// the links' envelopes (3DES, gzip, plain) into the answer decoder the session
// uses. Nothing may crash, inflate past the link's limit, or hand on more than
// the envelope decoded.
//
// Input: byte 0 picks the link (2, 3, 4); byte 1 picks how the rest reaches
// the envelope: as a whole frame, or as a text the target wraps itself in a
// gzip or 3DES frame (so that the fuzzer reaches the decoder behind them).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/links/CGzip.h"
#include "api/links/CProcessInterfaceB2C.h"
#include "api/links/CProcessInterfaceB3C.h"
#include "api/links/CProcessInterfaceB4C.h"
#include "api/links/CTripleDes.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CRspPacket.h"
#include "framework/packet/CTradePacket.h"

namespace {

const char kKey[] = "685913072846159037264815";
const char kIv[] = "90817263";
const char kSessionId[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

std::string Frame(char mode, const std::string& rest)
{
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", rest.size() + 1);
    return std::string(head) + mode + rest;
}

template <class T>
int Unwrap(const std::string& frame, CTradePacket& answer)
{
    static CConfigImpl cfg;
    static const bool configured = [] {
        cfg.SetProperty("SessionID", kSessionId);
        return true;
    }();
    (void)configured;
    T envelope;
    if (envelope.Init(&cfg) != 0)
        std::abort();
    return envelope.SufRecvHandle(frame.data(), static_cast<int>(frame.size()), answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool configured = [] {
        CConfigImpl cfg;
        cfg.SetProperty("des3_key", kKey);
        cfg.SetProperty("des3_iv", kIv);
        cfg.SetProperty("risk_frame_id", "7365218807");
        cfg.SetProperty("cert_password", "650829");
        cfg.SetProperty("max_inflate_mb", "4");
        CGlobal::Instance().Init(&cfg);
        return true;
    }();
    (void)configured;
    if (size < 2)
        return 0;
    const int link = 2 + data[0] % 3;
    const int wrap = data[1] % 3;
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);

    std::string frame;
    if (wrap == 0) {
        frame = rest;
    } else if (wrap == 1) {
        std::string gz;
        if (CGzip::Deflate(rest.data(), rest.size(), gz) != 0)
            std::abort();
        frame = Frame('\x01', gz);
    } else {
        std::string cipher;
        if (CTripleDes::Encrypt(kKey, kIv, rest.data(), rest.size(), cipher) != 0)
            std::abort();
        const std::string frameId = link == 4 ? "7365218807" : kSessionId;
        frame = Frame('\x02', frameId + cipher);
    }

    CTradePacket answer;
    int r = -1;
    switch (link) {
    case 2: r = Unwrap<CProcessInterfaceB2C>(frame, answer); break;
    case 3: r = Unwrap<CProcessInterfaceB3C>(frame, answer); break;
    default: r = Unwrap<CProcessInterfaceB4C>(frame, answer); break;
    }
    if (r < -1 || r > 1)
        std::abort();
    if (r == 1 && answer.GetText().size() > CGlobal::Instance().MaxInflateBytes() + frame.size())
        std::abort();
    // A wrapped text comes out as it went in (the risk link marks offset 21).
    if (r == 1 && wrap != 0 && link != 4 && answer.GetText() != rest)
        std::abort();
    const std::string text = r == 0 ? frame : answer.GetText();
    CRspPacket rsp;
    rsp.Decode(text, true);
    if (rsp.GetRspCode().size() > 8)
        std::abort();
    return 0;
}
