#pragma once
// Internal to the client: what the communication core and the settings ask of
// the trading session: the logged-in customer, account type and trade date,
// the order book, the
// customer-information refresh of the delayed-request thread and the single
// actions of the work thread. The session area installs its implementation at
// start-up; until then the answers are those of a process without a session
// (no customer, no trade date, no orders) and the requests do nothing.

#include "client/comm/ServiceSlot.h"

#include <string>

struct ActionPara;
struct OrderInfo;

class SessionServices
{
public:
    virtual ~SessionServices() = default;

    // The logged-in customer's id; empty before login.
    virtual std::string CustId() const { return std::string(); }
    // The account type of the login ("1" to "3"); empty before login.
    virtual std::string AcctType() const { return std::string(); }
    // The current trade date ("yyyyMMdd"); empty before login.
    virtual std::string ExchDate() const { return std::string(); }
    virtual bool HasExchDate() const { return false; }
    // The stored order with this exchange order number.
    virtual bool FindOrderByOrderNo(const std::string& orderNo, OrderInfo& order) const { return false; }
    // The stored order with this local order number.
    virtual bool FindOrderByLocalNo(const std::string& localOrderNo, OrderInfo& order) const { return false; }

    // One customer-information request ("1020") with the item's parameters
    // (qry_fund, qry_defer, qry_storage, qry_cust_info, qry_surplus,
    // qry_forward, bourse_id), failures notified.
    virtual void QueryCustInfo(const ActionPara& item) {}
    // Runs one action of the work thread by its name; false when the name is
    // not one the session knows.
    virtual bool RunWorkAction(const ActionPara& item) { return false; }

    // The installed services, or the empty default. Install before the threads start.
    static SessionServices& Get() { return ServiceSlot<SessionServices>::Get(); }
    static void Install(SessionServices* services) { ServiceSlot<SessionServices>::Install(services); }
};
