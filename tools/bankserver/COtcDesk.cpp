#include "tools/bankserver/COtcDesk.h"

#include "tools/bankserver/CBankServer.h"

#include <cctype>
#include <unistd.h>

namespace {

const char kRule[] = "otc";
// "交易所拒绝" in GBK, as answers travel.
const char kRefusedText[] = "\xbd\xbb\xd2\xd7\xcb\xf9\xbe\xdc\xbe\xf8";
// The OTC codes travel on the trading link, and three of them on the query link.
const int kLinks[] = {2, 3};

} // namespace

COtcDesk::COtcDesk(CBankServer& bank, const std::string& refuseFile) : m_bank(bank)
{
    CBankServer* server = &bank;
    for (int link : kLinks)
        bank.Link(link).SetNamedAnswerRule(
            kRule, [server, refuseFile](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
                if (!IsOtcCode(request.code) || refuseFile.empty() || access(refuseFile.c_str(), F_OK) != 0)
                    return false;
                unlink(refuseFile.c_str());
                answer = server->Answers().Refusal(request.code, kRefusedText);
                return true;
            });
}

COtcDesk::~COtcDesk()
{
    for (int link : kLinks)
        m_bank.Link(link).SetNamedAnswerRule(kRule, nullptr);
}

bool COtcDesk::IsOtcCode(const std::string& code)
{
    return code.size() == 4 && code[0] == 'I' && std::isdigit(static_cast<unsigned char>(code[1])) &&
           std::isdigit(static_cast<unsigned char>(code[2])) && std::isdigit(static_cast<unsigned char>(code[3]));
}
