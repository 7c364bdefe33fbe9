#pragma once
// Internal to the library: a trade answer. Wire text: the request layout up
// to branch_id, the eight-character answer code at offset 52, a separator
// and the pair text body from offset 61.

#include "framework/packet/CTradePkt.h"
#include "framework/packet/TRADE_RSP_HEAD.h"

class CRspPacket : public CTradePkt
{
public:
    static constexpr int kMinLength = 60;
    static constexpr int kBodyOffset = 61;
    static constexpr const char* kSuccessCode = "00000000";

    CRspPacket();

    // Reads an answer text: -1 when it is shorter than 60 bytes (or null),
    // else the header and code are taken from their offsets, the body becomes
    // the packet's text and is read into the fields when `parseBody` is set; 0.
    int Decode(const char* data, int len, bool parseBody);
    int Decode(const std::string& text, bool parseBody)
    {
        return Decode(text.data(), static_cast<int>(text.size()), parseBody);
    }

    const TRADE_RSP_HEAD& GetRspHead() const { return m_head; }
    void SetRspCode(const std::string& code) { m_rspCode = code; }
    const std::string& GetRspCode() const { return m_rspCode; }
    bool IsSuccess() const { return m_rspCode == kSuccessCode; }

    // Sets the answer code and the field "rsp_msg". -1 when the message
    // cannot stand in a pair text (holds "#"); the code is set either way.
    int SetResult(const std::string& code, const std::string& message);
    // Removes every field but "rsp_msg" (an absent one becomes empty).
    void KeepOnlyMsg();
    // The answer body: the pair text of the fields, or the text as received.
    std::string BodyText(bool fromFields) const { return fromFields ? JoinFields() : m_text; }

    // Fills an answer record with `code` and `body` members.
    template <class RspInfo> void ToRspInfo(RspInfo& info, bool fromFields) const
    {
        info.code = m_rspCode;
        info.body = BodyText(fromFields);
    }

private:
    TRADE_RSP_HEAD m_head;
    std::string m_rspCode;
};
