#include "api/links/CProcessInterfaceB3C.h"

#include "framework/config/CConfig.h"
#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

int CProcessInterfaceB3C::Init(CConfig* config)
{
    int r = CTcpShortDesProcess::Init(config);
    m_frameId.clear();
    if (config)
        config->GetProperty("SessionID", m_frameId);
    return r;
}

int CProcessInterfaceB3C::SufRecvHandle(const char* data, int len, CTradePacket& answer)
{
    std::string text;
    int r = DecodeAnswer(data, len, UnzipBufferSize(static_cast<size_t>(len)), text);
    if (r < 0)
        return -1;
    if (r == 0) {
        WriteLongLog("CProcessInterfaceB3C::WriteLongLog", data, static_cast<size_t>(len));
        return 0;
    }
    WriteLongLog("CProcessInterfaceB3C::WriteLongLog", text.data(), text.size());
    answer.SetText(text);
    return 1;
}
