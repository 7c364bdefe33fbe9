#pragma once
// Internal to VantorApi: the authentication link's envelope. The request text
// (without its eight-digit length) is RSA-enciphered with "server.crt"; the
// answer is deciphered with the key of "client.pfx".

#include "api/links/CTcpShortProcess.h"

#include <string>

class CProcessInterfaceB1C : public CTcpShortProcess
{
public:
    static constexpr size_t kLengthDigits = 8;

    int Init(CConfig* config) override;
    int PreSendHandle(CPacket& request) override;
    int SufRecvHandle(const char* data, int len, CTradePacket& answer) override;

    // The request frame: "%08d" of the cipher length, then the RSA blocks.
    int BuildFrame(const char* text, size_t len, std::string& frame);

private:
    std::string m_clientCert;
    std::string m_serverCert;
    std::string m_password;
};
