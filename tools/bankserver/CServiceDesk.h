#pragma once
// Internal to the bank-server stand-in: the customer-service answers that
// depend on the run, on every short link.
//
//   8006   an accepted authentication hands back the user's password digest
//          as "user_pwd" (the form a following password change sends as its
//          old password).
//   8001   while the file "first_login_next" lies in the settings' folder,
//          the next real login (oper_flag 1) says first_login "1" and the
//          file is removed: the client forces a password change.
//   2022   a login-password change is checked as a login is (the old form
//          must be the user's password) and keeps the new digest as
//          received, so that the next login of the run takes the new
//          password; operation 4 only right after a "2116" of the account.
//   2116   a known account passes; the answer carries its password digest.
//   3101   transfers (operation 3) move the customer's balance in his demo
//          account (an out-transfer above what he may withdraw is refused)
//          and are listed by his day's flow (5) after the answers file's
//          rows.
//
// The answers themselves come from the answers file ("2022_1", "2022_4",
// "2116_1", "3101_3", "3101_5", "<code> refused"); a refusal without its
// section gets a built-in one.

#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CShortLinkServer.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

class CBankServer;
class CDemoAccounts;

class CServiceDesk
{
public:
    static constexpr const char* kFirstLoginFile = "first_login_next";

    // `settingsDir`: the folder of the switch file (empty: the working one);
    // `accounts`: the demo accounts transfers move (none: transfers are only
    // listed).
    CServiceDesk(CBankServer& bank, const std::string& settingsDir, CDemoAccounts* accounts = nullptr);
    ~CServiceDesk();
    CServiceDesk(const CServiceDesk&) = delete;
    CServiceDesk& operator=(const CServiceDesk&) = delete;

private:
    bool Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool Authenticated(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool FirstLogin(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool ChangePassword(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool CheckIdentity(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool Transfer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool TransferFlow(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    // The customer of a request (empty without accounts).
    std::string CustomerOf(const CShortLinkServer::Received& request) const;

    CBankServer& m_bank;
    CDemoAccounts* m_accounts;
    std::string m_firstLoginFile;
    mutable std::mutex m_lock;
    std::set<std::string> m_resetAccounts;  // accounts of a "2116" not yet followed by "2022" 4
    std::vector<std::vector<std::string>> m_transfers;  // o_date, serial_no, access_way, exch_bal, customer
};
