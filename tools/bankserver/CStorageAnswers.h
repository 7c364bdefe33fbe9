// Internal header of the bank-server stand-in: the lend, lend-return,
// pledge and pledge-cancel requests ("5034" to "5037", "5105" to "5109") and
// the pickup requests ("5101", "5103") of the trading link. They are answered from the answers file by oper_flag
// like any other code; while the file `refuseFile` exists, the next of them
// gets the section "<code> refused" of the answers file (or a refusal of the
// stand-in's own when the file has none) and the file is removed.
// With the demo accounts set, an application the customer's storage does not
// hold is refused by them, and an accepted one freezes its weight there.
#pragma once

#include <atomic>
#include <string>

class CBankServer;
class CDemoAccounts;

class CStorageAnswers
{
public:
    CStorageAnswers(CBankServer& bank, const std::string& refuseFile);
    ~CStorageAnswers();
    CStorageAnswers(const CStorageAnswers&) = delete;
    CStorageAnswers& operator=(const CStorageAnswers&) = delete;

    static bool IsStorageCode(const std::string& code);
    // The accounts the applications move (null: none).
    void SetAccounts(CDemoAccounts* accounts) { m_accounts = accounts; }

private:
    CBankServer& m_bank;
    std::atomic<CDemoAccounts*> m_accounts{nullptr};
};
