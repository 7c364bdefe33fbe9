#include "api/links/CProcessInterfaceB2C.h"

#include "api/net/NetLog.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfig.h"
#include "framework/packet/CPacket.h"
#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

int CProcessInterfaceB2C::Init(CConfig* config)
{
    int r = CTcpShortDesProcess::Init(config);
    m_frameId.clear();
    if (config)
        config->GetProperty("SessionID", m_frameId);
    return r;
}

size_t CProcessInterfaceB2C::InflateLimit(size_t len)
{
    return len <= kSmallFrame ? kSmallInflate : len * 10;
}

int CProcessInterfaceB2C::PreSendHandle(CPacket& request)
{
    int len = 0;
    const char* text = request.Encode(len);
    if (!text)
        return -1;
    if (CGlobal::Instance().WritePkt()) {
        std::string t(text, static_cast<size_t>(len));
        NET_LOG_PKT("CProcessInterfaceB2C::PreSendHandle", E_PROINFO, 0, GetRawTransCode(t), "%s", t.c_str());
    }
    if (!CGlobal::Instance().UseAuth())
        return SendPlain(text, static_cast<size_t>(len));
    return SendEnciphered(text, static_cast<size_t>(len));
}

int CProcessInterfaceB2C::SufRecvHandle(const char* data, int len, CTradePacket& answer)
{
    std::string text;
    int r = DecodeAnswer(data, len, InflateLimit(static_cast<size_t>(len)), text);
    if (r < 0)
        return -1;
    if (r == 0) {
        WriteLongLog("CProcessInterfaceB2C::WriteLongLog", data, static_cast<size_t>(len));
        return 0;
    }
    WriteLongLog("CProcessInterfaceB2C::WriteLongLog", text.data(), text.size());
    answer.SetText(text);
    return 1;
}
