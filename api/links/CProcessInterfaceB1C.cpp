/*
 * Puts the authentication link's exchanges into an RSA envelope. Init settles the certificate
 * paths and the password, which the later calls read. PreSendHandle encodes the request, has
 * BuildFrame encipher it and sends the frame itself, while SufRecvHandle deciphers the answer and
 * rebuilds its length prefix.
 */
#include "api/links/CProcessInterfaceB1C.h"

#include "api/links/CMyRSA.h"
#include "api/links/CTcpShortComm.h"
#include "api/net/NetLog.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfig.h"
#include "framework/packet/CPacket.h"
#include "framework/packet/CTradePacket.h"
#include "framework/packet/TradeTextUtil.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr size_t kAnswerLogLimit = 8000;
}

int CProcessInterfaceB1C::Init(CConfig* config)
{
    CTcpShortProcess::Init(config);
    std::string sysPath;
    if (config)
        config->GetProperty("SysPath", sysPath);
    // The file name is appended directly, so SysPath must end with its own separator.
    m_clientCert = sysPath + "client.pfx";
    m_serverCert = sysPath + "server.crt";
    m_password = CGlobal::Instance().CertPassword();
    if (m_password.empty())
        return NET_LOG("CProcessInterfaceB1C::Init", E_ERROR, -1, "certificate password not configured");
    return 0;
}

// The text's own length digits are dropped because the new prefix counts cipher bytes. A text of
// 258 bytes leaves 250 to encipher; with a 2048-bit key that makes 768 bytes and the prefix
// "00000768".
int CProcessInterfaceB1C::BuildFrame(const char* text, size_t len, std::string& frame)
{
    if (len < kLengthDigits)
        return -1;
    std::string cipher;
    if (CMyRSA::HandleRsaEncrypt(cipher, text + kLengthDigits, len - kLengthDigits, m_serverCert) != 0)
        return NET_LOG("CProcessInterfaceB1C::PreSendHandle", E_PROINFO, -1, "报文加密错误");
    char head[16];
    snprintf(head, sizeof head, "%08zu", cipher.size());
    frame = head + cipher;
    return 0;
}

int CProcessInterfaceB1C::PreSendHandle(CPacket& request)
{
    int len = 0;
    const char* text = request.Encode(len);
    if (!text)
        return -1;
    LogRequest("CProcessInterfaceB1C::PreSendHandle", text, len);
    std::string frame;
    if (BuildFrame(text, static_cast<size_t>(len), frame) != 0 || !m_conn)
        return -1;
    return m_conn->Send(frame.data(), frame.size()) == 0 ? 1 : -1;
}

int CProcessInterfaceB1C::SufRecvHandle(const char* data, int len, CTradePacket& answer)
{
    if (len < static_cast<int>(kLengthDigits))
        return -1;
    std::string plain;
    // An answer that cannot be deciphered is a failure of the exchange, not
    // an empty answer.
    if (CMyRSA::HandleRsaDecrypt(plain, data + kLengthDigits, static_cast<size_t>(len) - kLengthDigits, m_clientCert,
                                 m_password, "CProcessInterfaceB1C::SufRecvHandle") != 0)
        return -1;
    // The received prefix counted cipher bytes, so the plain text gets a new one with its own
    // length.
    char head[16];
    snprintf(head, sizeof head, "%08zu", plain.size());
    std::string text = head + plain;
    answer.SetText(text);
    // The cut at 8000 bytes affects the log alone; the answer already holds the full text.
    LogRequest("CProcessInterfaceB1C::SufRecvHandle", text.data(),
               static_cast<int>(std::min(text.size(), kAnswerLogLimit)));
    return 1;
}
