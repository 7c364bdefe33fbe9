#include "tools/bankserver/CStorageAnswers.h"

#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <unistd.h>

namespace {

const char* const kRuleName = "storage";
constexpr int kTradingLink = 2;
const char* const kStorageCodes[] = {"5034", "5035", "5036", "5037", "5105", "5106", "5107", "5108", "5109",
                                     "5101", "5103"};

// The applications that name their declaring party, with the field of its side.
struct Declared
{
    const char* code;
    const char* sideField;
};
const Declared kDeclared[] = {{"5035", "impawn_flag"}, {"5037", "lend_flag"}, {"5106", "impawn_flag"}};

std::string Gbk(std::string text)
{
    Utf8ToAnsi(text);
    return text;
}

std::string Get(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// An add or a modify (oper_flag "2", "3") of a lend, pledge or pledge cancel
// declares for the logged-in customer: acct_no is his account number, and the
// declaring side's member id and customer code ("1" the out_ fields, "2" the
// in_ fields) are his member id and gold trading code, as the customer
// information ("2012") of the answers file gives them. Anything else is
// refused with the id named. Without those ids in the file nothing is checked.
bool RefuseForeignIds(CAnswerBook& book, const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const auto declared = std::find_if(std::begin(kDeclared), std::end(kDeclared),
                                       [&](const Declared& d) { return request.code == d.code; });
    if (declared == std::end(kDeclared))
        return false;
    const auto fields = CShortLinkServer::RequestFields(request);
    const std::string oper = Get(fields, "oper_flag");
    CAnswerBook::Answer customer;
    if ((oper != "2" && oper != "3") || !book.Lookup("2012", customer))
        return false;
    const std::string side = Get(fields, declared->sideField);
    const std::string prefix = side == "1" ? "out_" : side == "2" ? "in_" : std::string();
    const struct
    {
        std::string sent;
        std::string own;
        const char* what;
    } ids[] = {
        {Get(fields, "acct_no"), CAnswerBook::BodyField(customer.body, "acct_no"), "申报方客户号与登录客户不符"},
        {prefix.empty() ? std::string() : Get(fields, prefix + "member_id"),
         CAnswerBook::BodyField(customer.body, "member_id"), "申报方席位代码与登录客户不符"},
        {prefix.empty() ? std::string() : Get(fields, prefix + "cust_id"),
         CAnswerBook::BodyField(customer.body, "cust_id"), "申报方客户代码与登录客户不符"},
    };
    for (const auto& id : ids) {
        if (id.own.empty() || id.sent == id.own)
            continue;
        answer = CAnswerBook::Answer();
        answer.rspCode = "HJ" + request.code + "02";
        answer.body = "rsp_msg=" + Gbk(id.what) + "#";
        return true;
    }
    return false;
}

}  // namespace

CStorageAnswers::CStorageAnswers(CBankServer& bank, const std::string& refuseFile) : m_bank(bank)
{
    CBankServer* server = &bank;
    bank.Link(kTradingLink).SetNamedAnswerRule(
        kRuleName, [server, refuseFile](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            if (!IsStorageCode(request.code))
                return false;
            if (refuseFile.empty() || access(refuseFile.c_str(), F_OK) != 0)
                return RefuseForeignIds(server->Answers(), request, answer);  // else by oper_flag
            unlink(refuseFile.c_str());
            if (!server->Answers().Lookup(request.code + " refused", answer)) {
                answer = CAnswerBook::Answer();
                answer.rspCode = "HJ" + request.code + "99";
                answer.body = "rsp_msg=" + Gbk("仓储业务请求被拒绝") + "#";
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
