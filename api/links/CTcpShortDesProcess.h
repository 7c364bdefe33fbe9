#pragma once
// Internal to VantorApi: what the trading, query and risk envelopes share:
// the 3DES request frame and the decoding of answer frames.
//
// Request frame: "%08d" (1 + frame id + cipher), the byte 0x02, the frame id,
// the 3DES-EDE3-CBC cipher of the whole request text.
// Answer frame: eight digits, a mode byte (0x01 gzip, 0x02/0x03 3DES after a
// frame id of the link's frame id length, anything else plain), the rest.

#include "api/links/CTcpShortProcess.h"

#include <string>

class CTcpShortDesProcess : public CTcpShortProcess
{
public:
    enum AnswerMode : unsigned char { kGzip = 0x01, kDefaultKey = 0x02, kLinkKey = 0x03 };
    static constexpr unsigned char kRequestMode = 0x02;
    static constexpr size_t kFrameHead = 9;

    // Takes the secrets and the frame id (the node's "SessionID"; the risk
    // link replaces it). Refuses (-1) when the secrets are not configured.
    int Init(CConfig* config) override;

    // The enciphered request frame (for tests and the stand-in's checks).
    int BuildFrame(const char* text, size_t len, std::string& frame);

    const std::string& FrameId() const { return m_frameId; }

protected:
    // Enciphers, frames and sends the text; 1 sent, -1 failed.
    int SendEnciphered(const char* text, size_t len);
    // Sends the text as it is (up to its first zero byte); 1 or -1.
    int SendPlain(const char* text, size_t len);
    // Decodes an answer frame into text. 1 decoded, 0 plain (the frame is the
    // answer), -1 failed.
    int DecodeAnswer(const char* data, int len, size_t inflateLimit, std::string& text);
    // Packet log of an answer: at most 8000 bytes, up to the first zero byte.
    void WriteLongLog(const char* function, const char* data, size_t len);
    // The answer side of the trading and query links: decodes the frame into
    // the answer packet and logs it. As SufRecvHandle.
    int DecodeAndLog(const char* data, int len, size_t inflateLimit, CTradePacket& answer, const char* logFunction);

    std::string m_key;
    std::string m_iv;
    std::string m_frameId;
};
