/*
 * Turns answer text into fields plus a separately held code, and checks fields before they are
 * joined into pair text.
 */
#include "client/comm/CTradePacket.h"

#include "client/comm/CallContext.h"
#include "framework/util/TextUtil.h"

int CTradePacket::SetAnswer(const std::string& text, const std::string& code, const CallContext& ctx)
{
    const int result = Decode(text);
    SetRspCode(code);
    // Keeps at most four characters: "40611" would become "4061", a shorter code stays whole.
    m_headTransCode = ctx.code.substr(0, 4);
    return result;
}

void CTradePacket::SetRspCode(const std::string& code)
{
    m_rspCode = ::Trim(code);
}

void CTradePacket::SetError(const std::string& code, const std::string& message)
{
    SetRspCode(code);
    SetString("rsp_msg", message);
}

bool CTradePacket::CheckFields(std::string& badKey) const
{
    for (const auto& [key, value] : m_fields) {
        // The explicit length 3 keeps the zero byte in the searched set; a plain literal would end
        // before it.
        const bool badName = key.empty() || key.find_first_of(std::string("=#\0", 3)) != std::string::npos;
        const bool badValue = value.find_first_of(std::string("#\0", 2)) != std::string::npos;
        if (badName || badValue) {
            badKey = key;
            return false;
        }
    }
    return true;
}
