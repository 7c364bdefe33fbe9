/*
 * Answers the login, password and transfer requests whose result depends on what happened earlier
 * in the run. One rule on all four links leads to Answer, which picks a handler by request code;
 * true means the handler filled the answer, false leaves the request to the normal answers. Two
 * kinds of state link the requests: CheckIdentity admits an account to one password reset in
 * ChangePassword, and Transfer records the rows that TransferFlow lists later. Both are guarded by
 * m_lock, while passwords live in the bank's user book and balances in the optional accounts
 * object.
 */
#include "tools/bankserver/CServiceDesk.h"

#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/CUserBook.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <unistd.h>

namespace {

const char* const kRuleName = "service";
// "3101" and "2022" operations.
const char* const kTransferOp = "3";
const char* const kFlowOp = "5";
const char* const kChangeOp = "1";
const char* const kAfterResetOp = "4";
const char* const kAccessIn = "1";
constexpr size_t kFirstRunSerial = 101;

// An absent key and an empty value look the same to the callers.
std::string Get(const std::map<std::string, std::string>& fields, const char* key)
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

std::string Gbk(std::string text)
{
    Utf8ToAnsi(text);
    return text;
}

// "20240105 10:23:45.123": the trade date at the time of now.
std::string FlowTime(const std::string& tradeDate)
{
    // The clock is read once, so that the seconds and the milliseconds belong to the same moment.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long millis =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d.%03ld", tradeDate.c_str(), local.tm_hour, local.tm_min, local.tm_sec,
                  millis);
    return text;
}

}  // namespace

// With an empty settingsDir the first-login switch is looked for in the working directory. The
// rules capture this, so the destructor has to take them off the links before the object goes.
CServiceDesk::CServiceDesk(CBankServer& bank, const std::string& settingsDir, CDemoAccounts* accounts)
    : m_bank(bank),
      m_accounts(accounts),
      m_firstLoginFile(settingsDir.empty() ? kFirstLoginFile : settingsDir + "/" + kFirstLoginFile)
{
    for (int link = 1; link <= 4; ++link)
        m_bank.Link(link).SetNamedAnswerRule(
            kRuleName, [this](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
                return Answer(request, answer);
            });
}

CServiceDesk::~CServiceDesk()
{
    for (int link = 1; link <= 4; ++link)
        m_bank.Link(link).SetNamedAnswerRule(kRuleName, nullptr);
}

std::string CServiceDesk::CustomerOf(const CShortLinkServer::Received& request) const
{
    // Without accounts the customer is empty for each request, so the transfers recorded then are
    // listed to everyone.
    return m_accounts ? m_accounts->CustomerOf(request) : std::string();
}

bool CServiceDesk::Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    if (request.code == "8006")
        return Authenticated(request, answer);
    if (request.code == "8001")
        return FirstLogin(request, answer);
    if (request.code == "2022")
        return ChangePassword(request, answer);
    if (request.code == "2116")
        return CheckIdentity(request, answer);
    // The two share a code and differ by oper_flag: Transfer returns false unless the flag is "3",
    // and then TransferFlow tries "5".
    if (request.code == "3101")
        return Transfer(request, answer) || TransferFlow(request, answer);
    return false;
}

bool CServiceDesk::Authenticated(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    // Refusals were decided before the rules were asked.
    const CUserBook* users = m_bank.Users();
    // No user book or no digest for the user gives an empty text, and the request goes on to the
    // normal answers. Otherwise the usual answer is kept and just its "user_pwd" is replaced by
    // the current digest, so it follows a password change.
    const std::string digest = users ? users->Digest(Get(CShortLinkServer::RequestFields(request), "user_id")) : "";
    if (digest.empty())
        return false;
    answer = m_bank.Answers().Find(request.code, request.link, request.customer);
    answer.body = CAnswerBook::SetBodyField(answer.body, "user_pwd", digest);
    return true;
}

bool CServiceDesk::FirstLogin(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    // The flag is tested before the file, so an 8001 of another kind does not use up the switch.
    // The unlink below limits it to one login.
    if (Get(CShortLinkServer::RequestFields(request), "oper_flag") != "1" || access(m_firstLoginFile.c_str(), F_OK) != 0)
        return false;
    unlink(m_firstLoginFile.c_str());
    answer = m_bank.Answers().Find(request.code, request.link, request.customer);
    answer.body = CAnswerBook::SetBodyField(answer.body, "first_login", "1");
    return true;
}

bool CServiceDesk::ChangePassword(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const auto fields = CShortLinkServer::RequestFields(request);
    const std::string op = Get(fields, "oper_flag");
    const std::string account = Get(fields, "acct_no");
    const std::string newDigest = Get(fields, "exch_pwd");
    if (op == kAfterResetOp) {
        std::lock_guard<std::mutex> g(m_lock);
        // The erase both tests and uses up the admission under one lock, so two resets cannot
        // share one identity check. It is spent even if the old password is then refused, and a
        // new 2116 is needed.
        if (m_resetAccounts.erase(account) == 0) {
            answer = m_bank.Answers().Refusal("2022_4", Gbk("请先完成身份验证"));
            return true;
        }
    } else if (op != kChangeOp) {
        return false;
    }
    CUserBook* users = m_bank.Users();
    // Either login password field being filled marks a change of that password; with both empty
    // the user book is left alone and just the file's answer is given.
    const bool loginPassword = !newDigest.empty() || !Get(fields, "old_exch_pwd").empty();
    if (users && loginPassword) {
        if (!users->Accepts(account, Get(fields, "old_exch_pwd"))) {
            answer = m_bank.Answers().Refusal(request.code, Gbk("原密码错误"));
            return true;
        }
        users->Set(account, newDigest);
    }
    return m_bank.Answers().Lookup(request.code + "_" + op, answer);
}

bool CServiceDesk::CheckIdentity(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const auto fields = CShortLinkServer::RequestFields(request);
    const std::string account = Get(fields, "acct_no");
    const CUserBook* users = m_bank.Users();
    const std::string digest = users ? users->Digest(account) : std::string();
    // An account without a digest is refused when a user book exists; without a book the check
    // passes with an empty "exch_pwd".
    if (users && digest.empty()) {
        answer = m_bank.Answers().Refusal(request.code, Gbk("客户信息与银行记录不符"));
        return true;
    }
    if (!m_bank.Answers().Lookup("2116_1", answer))
        answer = CAnswerBook::Answer();
    answer.body = CAnswerBook::SetBodyField(answer.body, "acct_no", account);
    answer.body = CAnswerBook::SetBodyField(answer.body, "exch_pwd", digest);
    std::lock_guard<std::mutex> g(m_lock);
    // The admission is a set entry, so repeated checks still allow one reset.
    m_resetAccounts.insert(account);
    return true;
}

bool CServiceDesk::Transfer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const auto fields = CShortLinkServer::RequestFields(request);
    if (Get(fields, "oper_flag") != kTransferOp)
        return false;
    const std::string way = Get(fields, "access_way");
    const std::string amount = Get(fields, "exch_bal");
    const double value = std::atof(amount.c_str());
    const std::string customer = CustomerOf(request);
    std::string refusal;
    // Way "1" with "500" books +500, any other way -500; a text that is no number counts as 0. A
    // refused transfer returns here and never reaches the flow.
    if (m_accounts && !m_accounts->Transfer(customer, way == kAccessIn ? value : -value, refusal)) {
        answer = m_bank.Answers().Refusal(request.code, refusal);
        return true;
    }
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Numbered after the answers file's rows of the day, whose numbers
        // carry the trade date.
        char serial[32];
        // Formatted under the lock, since the number comes from the size of the list: on trade
        // date 20240105 the first transfer is T202401050101, the third T202401050103.
        std::snprintf(serial, sizeof serial, "T%s%04zu", m_bank.Calendar().TradeDate().c_str(),
                      kFirstRunSerial + m_transfers.size());
        m_transfers.push_back({FlowTime(m_bank.Calendar().TradeDate()), serial, way, amount, customer});
    }
    if (!m_bank.Answers().Lookup("3101_3", answer))
        answer = CAnswerBook::Answer();
    return true;
}

// Column names stand before the first "∧", separated by "｜"; each value of a row is followed by
// "ˇ" and each row by "｜". The header decides which values are written and in what order, and a
// column not known here gets an empty value. A table without "∧" is returned as the file has it.
bool CServiceDesk::TransferFlow(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    if (Get(CShortLinkServer::RequestFields(request), "oper_flag") != kFlowOp ||
        !m_bank.Answers().Lookup("3101_5", answer))
        return false;
    // The run's transfers follow the file's rows, in its columns.
    const std::string gbkEnd = Gbk("∧");
    const std::string gbkField = Gbk("ˇ");
    const std::string gbkRow = Gbk("｜");
    std::string table = CAnswerBook::BodyField(answer.body, "htm_result");
    const size_t headerEnd = table.find(gbkEnd);
    if (headerEnd == std::string::npos)
        return true;
    std::vector<std::string> columns;
    for (size_t pos = 0; pos < headerEnd;) {
        const size_t next = table.find(gbkRow, pos);
        // A separator beyond the header belongs to the rows, so the last column name stops at the
        // header's end.
        const size_t stop = next == std::string::npos || next > headerEnd ? headerEnd : next;
        columns.push_back(table.substr(pos, stop - pos));
        pos = stop + gbkRow.size();
    }
    std::string rows;
    const std::string customer = CustomerOf(request);
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& transfer : m_transfers) {
            if (transfer[4] != customer)
                continue;  // another customer's
            const std::map<std::string, std::string> row = {
                {"o_date", transfer[0]},       {"serial_no", transfer[1]}, {"access_way", transfer[2]},
                {"exch_bal", transfer[3]},     {"in_account_flag", "1"},   {"bk_seq_no", "B" + transfer[1].substr(1)},
                {"o_term_type", "03"},         {"remark", ""},             {"bk_rsp_msg", Gbk("交易成功")}};
            for (const std::string& column : columns)
                rows += Get(row, column.c_str()) + gbkField;
            rows += gbkRow;
        }
    }
    // Rows end before the table's closing "∧".
    const size_t close = table.size() >= gbkEnd.size() && table.compare(table.size() - gbkEnd.size(), gbkEnd.size(), gbkEnd) == 0
                             ? table.size() - gbkEnd.size()
                             : table.size();
    // If the table ends with the header's own "∧", the rows must go after it and get a closing
    // mark of their own. Otherwise they go in front of the closing "∧", or at the very end when
    // there is none.
    if (close <= headerEnd)
        table += rows + gbkEnd;
    else
        table.insert(close, rows);
    answer.body = CAnswerBook::SetBodyField(answer.body, "htm_result", table);
    return true;
}
