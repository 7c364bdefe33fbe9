#include "api/links/CTcpShortProcess.h"

#include "api/links/CTcpShortComm.h"
#include "api/net/NetLog.h"
#include "api/settings/CGlobal.h"
#include "framework/packet/CPacket.h"
#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

#include <chrono>

int CTcpShortProcess::Init(CConfig* config)
{
    m_config = config;
    return CTcpHandler::Init();
}

void CTcpShortProcess::GetLengthInfo(LENGTH_INFO& info)
{
    info = LENGTH_INFO{8, 0, LENGTH_INFO::kDecimal, 0, 8};
}

int CTcpShortProcess::SendPacket(CPacket& request, CTradePacket& answer, int timeoutSeconds)
{
    if (!m_conn)
        return -1;
    int pre = PreSendHandle(request);
    if (pre < 0)
        return -1;
    if (pre == 0) {
        int len = 0;
        const char* text = request.Encode(len);
        if (!text || m_conn->Send(text, static_cast<size_t>(len)) != 0)
            return NET_LOG("CTcpShortProcess::SendPacket", E_ERROR, -1, "%s", "SendData err");
    }

    const auto start = std::chrono::steady_clock::now();
    NET_LOG("CTcpShortProcess::SendPacket", E_DEBUG, 0, "Begin Recv Data");
    std::string block;
    block.reserve(kPieceSize);
    int expected = 0;
    bool lengthKnown = false;
    const auto limit = std::chrono::seconds(timeoutSeconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - (std::chrono::steady_clock::now() - start));
        if (left.count() <= 0)
            break; // time-out 0 waits for nothing
        char piece[kPieceSize];
        int want = kPieceSize;
        if (lengthKnown)
            want = std::min<int>(kPieceSize, expected - static_cast<int>(block.size()));
        int got = m_conn->Recv(piece, want, static_cast<int>(left.count()));
        if (got <= 0)
            break;
        auto leftAfter = timeoutSeconds - std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        NET_LOG("CTcpShortProcess::SendPacket", E_DEBUG, 0, "Recv Bytes:%d,Total:%d,Left time:%d ", got,
                static_cast<int>(block.size()), static_cast<int>(leftAfter));
        block.append(piece, static_cast<size_t>(got));
        if (!lengthKnown && block.size() >= 8) {
            expected = GetPacketLength(block.data());
            if (expected == 0)
                break;
            lengthKnown = true;
        }
        if (lengthKnown && static_cast<int>(block.size()) >= expected)
            break;
    }
    NET_LOG("CTcpShortProcess::SendPacket", E_DEBUG, 0, "Recv Bytes Total:%d", static_cast<int>(block.size()));
    if (block.empty())
        return -1;
    if (!lengthKnown)
        return NET_LOG("CTcpShortProcess::SendPacket", E_ERROR, -1, "answer length unreadable, %d bytes dropped",
                       static_cast<int>(block.size()));
    if (static_cast<int>(block.size()) < expected)
        return NET_LOG("CTcpShortProcess::SendPacket", E_ERROR, -1, "answer cut short: %d of %d bytes",
                       static_cast<int>(block.size()), expected);
    int suf = SufRecvHandle(block.data(), static_cast<int>(block.size()), answer);
    if (suf < 0)
        return -1;
    if (suf == 0)
        answer.Decode(block.data(), static_cast<int>(block.size()));
    return 0;
}

void CTcpShortProcess::LogRequest(const char* function, const char* text, int len)
{
    if (!CGlobal::Instance().WritePkt())
        return;
    std::string t(text, static_cast<size_t>(len));
    NET_LOG_PKT(function, E_PROINFO, 0, GetRawTransCode(t), "%s", t.c_str());
}
