#pragma once
// Internal to the client: request and answer packets. The wire form of a
// request is "#" followed by key=value# for every field in key order.

#include "client/comm/CPairPacket.h"

struct CallContext;

class CTradePacket : public CPairPacket
{
public:
    virtual ~CTradePacket() = default;

    std::string Encode() const { return ToText("#", "="); }
    int Decode(const std::string& text) { return FromText(text, "#", "="); }

    // Decodes the answer text, sets the answer code and records the request code
    // in the header. -1 when the text held no field.
    int SetAnswer(const std::string& text, const std::string& code, const CallContext& ctx);
    void SetRspCode(const std::string& code);
    const std::string& GetRspCode() const { return m_rspCode; }
    void GetRspCode(std::string& code) const { code = m_rspCode; }
    std::string GetRspMsg() const { return Value("rsp_msg"); }
    void SetError(const std::string& code, const std::string& message);

    // A field that would change the meaning of the pair text: a key that is empty
    // or holds "=", "#" or a zero byte, or a value that holds "#" or a zero byte.
    // Returns false and the offending key when there is one.
    bool CheckFields(std::string& badKey) const;

    const std::string& HeadTransCode() const { return m_headTransCode; }

private:
    std::string m_rspCode;
    // The trans_code of the trade header: the only header field the client uses.
    std::string m_headTransCode;
};
