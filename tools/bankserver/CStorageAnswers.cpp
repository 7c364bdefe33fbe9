#include "tools/bankserver/CStorageAnswers.h"

#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CDemoAccounts.h"

#include <algorithm>
#include <iterator>
#include <unistd.h>

namespace {

const char* const kRuleName = "storage";
constexpr int kTradingLink = 2;
const char* const kStorageCodes[] = {"5034", "5035", "5036", "5037", "5105", "5106", "5107", "5108", "5109",
                                     "5101", "5103"};

}  // namespace

CStorageAnswers::CStorageAnswers(CBankServer& bank, const std::string& refuseFile) : m_bank(bank)
{
    CBankServer* server = &bank;
    bank.Link(kTradingLink).SetNamedAnswerRule(
        kRuleName, [this, server, refuseFile](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            if (!IsStorageCode(request.code))
                return false;
            if (refuseFile.empty() || access(refuseFile.c_str(), F_OK) != 0) {
                CDemoAccounts* accounts = m_accounts.load();
                return accounts && accounts->StorageApplication(request, answer);  // else by oper_flag from the answers file
            }
            unlink(refuseFile.c_str());
            if (!server->Answers().Lookup(request.code + " refused", answer)) {
                answer = CAnswerBook::Answer();
                answer.rspCode = "HJ" + request.code + "99";
                answer.body = "rsp_msg=仓储业务请求被拒绝#";
            }
            return true;
        });
}

CStorageAnswers::~CStorageAnswers()
{
    m_bank.Link(kTradingLink).SetNamedAnswerRule(kRuleName, nullptr);
}

bool CStorageAnswers::IsStorageCode(const std::string& code)
{
    return std::find(std::begin(kStorageCodes), std::end(kStorageCodes), code) != std::end(kStorageCodes);
}
