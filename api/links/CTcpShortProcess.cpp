/*
 * Runs one request and answer exchange over a connection that must be set and connected
 * beforehand. SendPacket lets the envelope's PreSendHandle send the request or sends the packet's
 * own text, then gathers pieces until the declared length is reached. Only a block of exactly that
 * length goes on to SufRecvHandle, which fills the answer or leaves the decoding to SendPacket.
 */
#include "api/links/CTcpShortProcess.h"

#include "api/links/CTcpShortComm.h"
#include "api/net/NetLog.h"
#include "api/settings/CGlobal.h"
#include "framework/packet/CPacket.h"
#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

#include <algorithm>

int CTcpShortProcess::Init(CConfig* config)
{
    m_config = config;
    return CTcpHandler::Init();
}

void CTcpShortProcess::GetLengthInfo(LENGTH_INFO& info)
{
    info = LENGTH_INFO{8, 0, LENGTH_INFO::kDecimal, 0, 8};
}

int CTcpShortProcess::SendPacket(CPacket& request, CTradePacket& answer, const CDeadline& deadline)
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

    NET_LOG("CTcpShortProcess::SendPacket", E_DEBUG, 0, "Begin Recv Data");
    std::string block;
    block.reserve(kPieceSize);
    int expected = 0;
    bool lengthKnown = false;
    for (;;) {
        // The time left is taken afresh on each pass, so an answer trickling in as many small
        // pieces cannot stretch the exchange beyond its deadline.
        const int left = deadline.LeftMs();
        if (left <= 0)
            break; // time-out 0 waits for nothing
        char piece[kPieceSize];
        int want = kPieceSize;
        // Once the length is known, a read asks for no more than the frame still lacks: with 1000
        // of 1100 bytes held, want is 100. The earlier reads have no such cap and can run past the
        // end of a short frame.
        if (lengthKnown)
            want = std::min<int>(kPieceSize, expected - static_cast<int>(block.size()));
        int got = m_conn->Recv(piece, want, left);
        if (got <= 0)
            break;
        NET_LOG("CTcpShortProcess::SendPacket", E_DEBUG, 0, "Recv Bytes:%d,Total:%d,Left time:%d ", got,
                static_cast<int>(block.size()), deadline.LeftMs() / 1000);
        block.append(piece, static_cast<size_t>(got));
        // The eight digits may arrive split over several pieces, so the length is read only when
        // all of them are in the block.
        if (!lengthKnown && block.size() >= 8) {
            // The digits count what follows them, while expected is compared with the whole block:
            // "00000021" stands for a frame of 29 bytes.
            expected = GetPacketLength(block.data());
            // Leaving with lengthKnown still false sends a zero length to the "unreadable" failure
            // below.
            if (expected == 0)
                break;
            lengthKnown = true;
            // Room for the frame at once instead of doubling up to it; only
            // up to a bound, so that a length alone takes no memory.
            block.reserve(std::min<size_t>(static_cast<size_t>(expected), kReserveAtOnce));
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
    // One frame per connection: bytes past the declared length (in this read
    // or already waiting on the socket) mean the frame is not what it says.
    char extra;
    if (static_cast<int>(block.size()) > expected || m_conn->Recv(&extra, 1, 0) > 0)
        return NET_LOG("CTcpShortProcess::SendPacket", E_ERROR, -1, "answer longer than its length %d: framing error",
                       expected);
    // Lent to the envelope for this call only. The pointer refers to the caller's object, which
    // may be a temporary, so it has to be null again before returning.
    m_deadline = &deadline;
    int suf = SufRecvHandle(block.data(), static_cast<int>(block.size()), answer);
    m_deadline = nullptr;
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
