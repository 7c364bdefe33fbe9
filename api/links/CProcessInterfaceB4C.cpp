/*
 * Sends risk requests enciphered under the configured frame id and marks each decoded answer
 * before handing it on.
 */
#include "api/links/CProcessInterfaceB4C.h"

#include "api/net/NetLog.h"
#include "api/settings/CGlobal.h"
#include "framework/packet/CPacket.h"
#include "framework/packet/CTradePacket.h"

int CProcessInterfaceB4C::Init(CConfig* config)
{
    int r = CTcpShortDesProcess::Init(config);
    m_frameId = CGlobal::Instance().RiskFrameId();
    // A missing id fails the call whatever the base class returned.
    if (m_frameId.empty())
        return NET_LOG("CProcessInterfaceB4C::Init", E_ERROR, -1, "risk frame id not configured");
    return r;
}

int CProcessInterfaceB4C::PreSendHandle(CPacket& request)
{
    m_frameId = CGlobal::Instance().RiskFrameId();
    int len = 0;
    const char* text = request.Encode(len);
    if (!text)
        return -1;
    return SendEnciphered(text, static_cast<size_t>(len));
}

int CProcessInterfaceB4C::SufRecvHandle(const char* data, int len, CTradePacket& answer)
{
    std::string text;
    int r = DecodeAnswer(data, len, kInflateLimit, text);
    // Zero and negative results go back unchanged, with the answer left unset.
    if (r <= 0)
        return r;
    // The offset is the 22nd character, so a text of 21 characters or fewer stays unmarked.
    if (text.size() > kMsgFlagOffset)
        text[kMsgFlagOffset] = '2';
    answer.SetText(text);
    return 1;
}
