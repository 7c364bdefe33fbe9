#pragma once
// otcdemo's registration views, after an offline login (code tables,
// instruments): the registration list queried for every trade type from the
// offline demo data, and the detail dialogs opened from its rows by a double
// click, window-modal over the list:
//
//   reg-list                  the list, scrolled sideways past the frozen
//                             deal and order numbers
//   reg-list-counter          the list at a forward registration in which the
//                             customer is the counterparty (sides swapped,
//                             "卖方", its weight in kilograms shown in grams)
//   reg-forward               that forward registration's detail
//   reg-lend                  a lending registration the customer lent out
//   reg-option                an option registration, its price unit from
//                             the instrument
//   reg-sfs                   a swap registration of two other customers
//   reg-disabled              a cancelled lending registration: both pairs
//                             disabled
//   reg-cust-pass             the lending dialog after an accepted "客户通过"
//   reg-member-refuse         the option dialog after "会员不通过", beside the
//                             system message
//   reg-member-refuse-failed  the same refused by the exchange
//
// The picture takes the whole screen (list, dialog and system messages).

#include "client/comm/CommHandlerBase.h"

#include <QString>

#include <string>

class QApplication;
struct DemoArgs;

// From its construction on, refuses every request of one code as the
// exchange would (answer code and message), passing all others on.
class RefuseDemoRequests : public CommHandlerBase
{
public:
    RefuseDemoRequests(std::string code, std::string rspCode, std::string message);

    int Init(StrRecord2& result, CallContext& params) override;
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override;
    int HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx) override;

private:
    CommHandlerBase& m_inner;
    std::string m_code;
    std::string m_rspCode;
    std::string m_message;
};

// The system messages of the run, at the lower right of the screen as the
// main window pops them up.
void ShowSystemMessages();

bool IsRegView(const QString& view);
// Shows the view and runs the program; with a picture file it ends after it.
int RunRegView(QApplication& app, const DemoArgs& args);
