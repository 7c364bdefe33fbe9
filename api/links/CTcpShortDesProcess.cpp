/*
 * Wraps request text in an enciphered frame and turns answer frames back into text. Init has to
 * load the key, the vector and the frame id first, because both directions read them. Requests go
 * from SendEnciphered through BuildFrame to the connection, while answers go from DecodeAndLog
 * through DecodeAnswer, whose result decides whether the answer packet is filled here. The frame
 * id is written into requests, but in answers only its length is used.
 */
#include "api/links/CTcpShortDesProcess.h"

#include "api/links/CGzip.h"
#include "api/links/CTcpShortComm.h"
#include "api/links/CTripleDes.h"
#include "api/net/NetLog.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfig.h"
#include "framework/packet/CTradePacket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kLongLogLimit = 8000;
}

int CTcpShortDesProcess::Init(CConfig* config)
{
    CTcpShortProcess::Init(config);
    const CGlobal& g = CGlobal::Instance();
    m_key = g.Des3Key();
    m_iv = g.Des3Iv();
    m_frameId.clear();
    if (config)
        config->GetProperty("SessionID", m_frameId);
    if (m_key.size() != CTripleDes::kKeyLength || m_iv.size() != CTripleDes::kIvLength)
        return NET_LOG("CTcpShortDesProcess::Init", E_ERROR, -1, "3DES key or vector not configured");
    return 0;
}

int CTcpShortDesProcess::BuildFrame(const char* text, size_t len, std::string& frame)
{
    std::string cipher;
    if (CTripleDes::Encrypt(m_key, m_iv, text, len, cipher) != 0)
        return -1;
    char head[16];
    // The count leaves out its own eight digits. With a 4-byte frame id and 10 text bytes, which
    // padding brings to 16, it is 1 + 4 + 16 and the frame starts with "00000021".
    snprintf(head, sizeof head, "%08zu", 1 + m_frameId.size() + cipher.size());
    frame.assign(head);
    frame += static_cast<char>(kRequestMode);
    frame += m_frameId;
    frame += cipher;
    return 0;
}

int CTcpShortDesProcess::SendEnciphered(const char* text, size_t len)
{
    std::string frame;
    if (BuildFrame(text, len, frame) != 0 || !m_conn)
        return -1;
    // Send's 0 becomes 1, the value by which PreSendHandle tells SendPacket that the envelope has
    // already sent the request.
    return m_conn->Send(frame.data(), frame.size()) == 0 ? 1 : -1;
}

int CTcpShortDesProcess::SendPlain(const char* text, size_t len)
{
    if (!m_conn)
        return -1;
    size_t n = strnlen(text, len);
    return m_conn->Send(text, n) == 0 ? 1 : -1;
}

int CTcpShortDesProcess::DecodeAnswer(const char* data, int len, size_t inflateLimit, std::string& text)
{
    // Eight digits and the mode byte must be present before data[8] may be read.
    if (len < static_cast<int>(kFrameHead))
        return -1;
    const unsigned char mode = static_cast<unsigned char>(data[8]);
    if (mode == kGzip) {
        // The link's own limit (a multiple of the frame) and the absolute cap
        // of the settings, whichever is smaller.
        const size_t limit = std::min(inflateLimit, CGlobal::Instance().MaxInflateBytes());
        if (CGzip::Inflate(data + kFrameHead, static_cast<size_t>(len) - kFrameHead, limit, text, m_deadline) != 0)
            return NET_LOG("CTcpShortDesProcess::SufRecvHandle", E_ERROR, -1,
                           "inflate failed, over %zu bytes or past the request's time-out", limit);
        return 1;
    }
    if (mode == kDefaultKey || mode == kLinkKey) {
        // Enciphered answers carry a frame id between head and cipher, gzip answers do not. With a
        // 4-byte id the cipher starts at offset 13; the id is skipped without being compared.
        size_t skip = kFrameHead + m_frameId.size();
        if (static_cast<size_t>(len) < skip)
            return -1;
        if (CTripleDes::Decrypt(m_key, m_iv, data + skip, static_cast<size_t>(len) - skip, text, m_deadline) != 0)
            return NET_LOG("CTcpShortDesProcess::SufRecvHandle", E_ERROR, -1,
                           "answer cannot be deciphered, or not within the request's time-out");
        return 1;
    }
    return 0;
}

void CTcpShortDesProcess::WriteLongLog(const char* function, const char* data, size_t len)
{
    if (!CGlobal::Instance().WritePkt())
        return;
    // The limit is applied before the search for a zero byte, so the scan stays inside the buffer
    // even when the data has no terminator.
    std::string text(data, strnlen(data, std::min(len, kLongLogLimit)));
    NET_LOG(function, E_PROINFO, 0, "%s", text.c_str());
}

int CTcpShortDesProcess::DecodeAndLog(const char* data, int len, size_t inflateLimit, CTradePacket& answer,
                                      const char* logFunction)
{
    std::string text;
    int r = DecodeAnswer(data, len, inflateLimit, text);
    if (r < 0)
        return -1;
    // For a plain frame the packet stays untouched: the 0 travels back to SendPacket, which
    // decodes the received block itself.
    if (r == 0) {
        WriteLongLog(logFunction, data, static_cast<size_t>(len));
        return 0;
    }
    WriteLongLog(logFunction, text.data(), text.size());
    answer.SetText(text);
    return 1;
}
