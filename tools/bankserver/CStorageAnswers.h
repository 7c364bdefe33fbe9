// Internal header of the bank-server stand-in: the lend, lend-return,
// pledge and pledge-cancel requests ("5034" to "5037", "5105" to "5109") and
// the pickup requests ("5101", "5103") of the trading link. They are answered
// from the answers file by oper_flag like any other code; while the file
// `refuseFile` exists, the next of them gets the section "<code> refused" of
// the answers file (or a refusal of the stand-in's own when the file has
// none) and the file is removed. A new or modified lend, pledge or pledge
// cancel ("5037", "5035", "5106" with oper_flag 2 or 3) whose acct_no, or
// whose declaring side's member id or customer code, is not the customer's
// of the "2012" section is refused ("HJ<code>02"), as a server refuses an
// application declared for someone else.
#pragma once

#include <string>

class CBankServer;

class CStorageAnswers
{
public:
    CStorageAnswers(CBankServer& bank, const std::string& refuseFile);
    ~CStorageAnswers();
    CStorageAnswers(const CStorageAnswers&) = delete;
    CStorageAnswers& operator=(const CStorageAnswers&) = delete;

    static bool IsStorageCode(const std::string& code);

private:
    CBankServer& m_bank;
};
