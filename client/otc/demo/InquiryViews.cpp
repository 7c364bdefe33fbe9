/*
 * Builds ready-filled lending, renewal and option windows for an offline demo. InquiryView checks
 * the view name, prepares lookups and a demo login, then calls one builder and titles the window
 * it returns. Composing views type fixed values straight into a new form, while the views of
 * existing inquiries first put data into the shared COtcTradeMgr and then publish a message naming
 * the order to open. Two lending views finish their work in a timer, so they reach their final
 * state only while the Qt event loop runs.
 */
#include "client/otc/demo/InquiryViews.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CConfigMgrL.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSimulateMgr.h"
#include "client/otc/inquiry/CLoanOrderDlg.h"
#include "client/otc/inquiry/CLendRenewOrderDlg.h"
#include "client/otc/inquiry/CLoanOrderDlgForm.h"
#include "client/otc/inquiry/COptionOrderDlgForm.h"
#include "client/otc/inquiry/COtcReLendDlg.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<const char*, std::string>>;

// The stored order, both replies and the later acceptance carry these same two numbers, which tie
// them together; change them only here.
const char* const kDemoOrder = "L2612170000901";
const char* const kDemoOrderNo = "OTC28000901";

// Builds a broadcast from key and value pairs and hands it directly to the given manager method,
// so a demo event takes the handler's path without a connection.
void Push(void (COtcTradeMgr::*handler)(const CBroadcastPacket&), const Fields& fields)
{
    CBroadcastPacket packet;
    for (const auto& [key, value] : fields)
        packet.SetString(key, value);
    (COtcTradeMgr::Instance().*handler)(packet);
}

void OpenLend(const std::string& localOrderNo, const char* mode)
{
    // Only the address of this local travels in the message, so a receiver has to read it before
    // Publish returns.
    const OtcOrderWPara payload("", localOrderNo, mode, "28");
    CMessageBus::Instance().Publish(InquiryBusMsg::kOpenLendOrder, reinterpret_cast<WPARAM>(&payload), 2, 1);
}

// Types a seat into a row of a new inquiry through the cell's editor.
void TypeSeat(OtcOrderForm* form, int row, const char* seat)
{
    GtTableWidget* table = form->Table();
    const QModelIndex index = table->model()->index(row, 0);
    // Going through the delegate's editor, rather than writing the cell, lets the delegate's own
    // setModelData store the seat as it would for typed input.
    QWidget* editor = form->Delegate()->createEditor(table->viewport(), QStyleOptionViewItem(), index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(QString::fromLatin1(seat));
        form->Delegate()->setModelData(editor, table->model(), index);
    }
    // The editor was created by hand and not by the view, so nothing else closes it; this also
    // runs when it is no QLineEdit and nothing was typed.
    delete editor;
}

QWidget* Composing(const char* mode)
{
    auto* form = new CLoanOrderDlg(mode);
    CLoanOrderDlg::Form& ui = form->Ui();
    ui.m_ProdCode->SetCurrentByData("AU9999.L");
    ui.m_LoanBs->SetCurrentByData("s");
    if (std::string(mode) == "1") {
        ui.m_Volume->setText("20");
    } else {
        ui.m_BasePrice->setText("452.30");
        ui.m_AnnualRate->setText("2.45");
    }
    ui.m_StorId->setCurrentIndex(1);
    ui.m_period->SetCurrentByData("1M");
    ui.m_InterestType->SetCurrentByData("1");
    ui.m_LiquType->SetCurrentByData("0");
    ui.m_ValidTime->setValue(30);
    ui.m_Remark->setText("按季付息");
    TypeSeat(form, 0, "001700");
    TypeSeat(form, 1, "002100");
    return form;
}

// The customer's inquiry to 001700 and 002100 with both replies; the reply
// of 002100 is accepted a moment after the form opened it.
QWidget* OwnOrder()
{
    OtcLendOrder order;
    order.localOrderNo = kDemoOrder;
    order.orderNo = kDemoOrderNo;
    order.MsgType = "D151";
    order.RspCode = "RSP000000";
    order.tradeInitMode = "1";
    order.otcTradeType = "28";
    order.seatID = "001600";
    order.clientID = "1001000001";
    order.instID = "AU9999.L";
    order.buyOrSell = "b";
    order.period = "1M";
    order.tradeVolume = "20";
    order.bidValidTime = "300";
    order.state = "1";
    order.lendType = "1";
    order.interestType = "1";
    order.dueDate = "20270118";
    order.payDate = "20270118";
    order.clearingType = "0";
    order.remark = "按月付息";
    order.seatID1 = "001700";
    order.localSeqNo1 = "1";
    order.seatID2 = "002100";
    order.localSeqNo2 = "2";
    CAlmRecordSet sides;
    // Repeats as a record set the seat and sequence pairs set just above, 001700 with 1 and 002100
    // with 2; the two forms have to agree.
    sides.Parse("seatID｜localSeqNo｜∧001700ˇ1ˇ｜002100ˇ2ˇ｜∧");
    order.tradeBothSideInfoData = sides;
    // The order goes into the manager before the replies, which refer to it by its numbers.
    COtcTradeMgr::Instance().StoreLendOrder(order, false);
    COtcTradeMgr::Instance().SetTrack(order, "D151");
    const std::pair<const char*, const char*> replies[] = {{"001700", "0.0245"}, {"002100", "0.0238"}};
    // Counts in the order of the array, so 001700 gets 1 and 002100 gets 2, matching localSeqNo1
    // and localSeqNo2 of the order.
    int seq = 1;
    for (const auto& [seat, rate] : replies) {
        const std::string s = seat;
        // The ids are derived from the seat: 001700 gives trader T0017001 and client 2001700001.
        Push(&COtcTradeMgr::OnReplyLend, {{"orderNo", kDemoOrderNo},
                                          {"localOrderNo", kDemoOrder},
                                          {"localSeqNo", std::to_string(seq++)},
                                          {"seatID", s},
                                          {"traderID", "T" + s + "1"},
                                          {"clientID", "2" + s + "001"},
                                          {"clientAbbr", s == "001700" ? "甲银行客户" : "乙银行客户"},
                                          {"tradeVolume", "20"},
                                          {"replyValidTime", "300"},
                                          {"bidState", "0"},
                                          {"annualrate", rate},
                                          {"interest", "4683.5"},
                                          {"basePrice", "452.30"},
                                          {"warehouseID", "S03"}});
    }
    // The form has to exist before the message goes out, because the order number reaches it that
    // way and not through the constructor.
    auto* form = new CLoanOrderDlg("1");
    OpenLend(kDemoOrder, "1");
    // Sequence 2 with seat 002100 picks the second reply. The lambda captures nothing and uses
    // only constants, so it does not depend on this function's locals.
    QTimer::singleShot(300, [] {
        Push(&COtcTradeMgr::OnReplyState, {{"seatID1", "001600"},
                                           {"seatID2", "002100"},
                                           {"orderNo", kDemoOrderNo},
                                           {"localSeqNo", "2"},
                                           {"bidState", "1"},
                                           {"remark", "已接受"},
                                           {"localOrderNo", kDemoOrder}});
    });
    return form;
}

// The inquiries of a section of the demo broadcasts, stored as the order
// book stores returns.
void PlayReceived(const char* section, void (COtcTradeMgr::*handler)(const CBroadcastPacket&))
{
    CConfigMgrL brc;
    // A failed load or a missing section stores nothing and reports nothing; the caller carries on
    // with no inquiries added.
    if (brc.Load(CSimulateMgr::Instance().GetBrcIniPath(), section) != 0)
        return;
    if (const IniSection* lines = brc.FindSection(section))
        for (const std::string& line : lines->lines) {
            // A new packet for each line keeps the fields of one broadcast from carrying over into
            // the next.
            CBroadcastPacket packet;
            packet.Decode(line);
            (COtcTradeMgr::Instance().*handler)(packet);
        }
}

// The demo broadcasts' lending inquiry of member 001700 for the inquiry page.
QWidget* Received()
{
    // Comes before OpenLend, whose order number is expected to be among the inquiries this section
    // supplies.
    PlayReceived("otclendrecv", &COtcTradeMgr::OnLendOrderRtn);
    auto* form = new CLoanOrderDlg("1");
    OpenLend("ROTC28Q00401", "1");
    GtTableWidget* table = form->Table();
    // The delay lets the caller show the returned window before the first row's annualrate cell
    // goes into editing.
    QTimer::singleShot(200, [table] {
        table->edit(table->model()->index(0, table->ColumnIndex("annualrate")));
    });
    return form;
}

// The demo customer's deals by the renewal query; with `form`, the first
// borrowing deal double-clicked into a renewal form beside it.
QWidget* Renewal(bool form)
{
    auto* query = new COtcReLendDlg;
    query->resize(1000, 337);
    query->Ui().m_MatchNo->setText("M28");
    // click() runs the connected slots before it returns, so the filter text has to be set first.
    query->Ui().m_BtnQuery->click();
    if (!form)
        return query;
    // Created before the double click, so that the form is already there when the query window's
    // slot picks a deal.
    auto* renewal = new CLendRenewOrderDlg;
    GtTableWidget* table = query->Ui().tableView;
    // Searches from row 0 for the first "b" in column bs; a negative result means there is none,
    // and the renewal form is returned without a deal.
    const int row = table->FindRow(0, "bs", "b");
    if (row >= 0)
        query->on_tableView_doubleClicked(table->model()->index(row, 0));
    // Only the renewal form is handed back. The query window goes last because the table used
    // above belongs to its Ui.
    delete query;
    return renewal;
}

// The two arguments are independent: mode chooses between volume and option money, while silver
// chooses the contract, price, settlement type and period.
QWidget* OptionComposing(const char* mode, bool silver)
{
    auto* form = new COptionOrderDlg(mode);
    COptionOrderDlg::Form& ui = form->Ui();
    ui.m_ProdCode->SetCurrentByData(silver ? "AG9999.O" : "AU9999.O");
    ui.m_OptionBs->SetCurrentByData("b");
    if (std::string(mode) == "1")
        ui.m_Volume->setText("20");
    else
        ui.m_OptionMoney->setText("3.50");
    ui.m_ExeType->SetCurrentByData("1");
    ui.m_Optiontype->SetCurrentByData("C");
    ui.m_OptionPrice->setText(silver ? "5.80" : "460.00");
    ui.m_SetttleAccountType->SetCurrentByData(silver ? "1" : "2");
    // Silver sets a storage entry and a two-week period; gold sets a reference price type with an
    // offset of -5 and three months.
    if (silver) {
        ui.m_StorId->setCurrentIndex(0);
        ui.m_period->SetCurrentByData("2W");
    } else {
        ui.m_RefPriceType->SetCurrentByData("1");
        ui.m_RefPriceUpDown->setText("-5");
        ui.m_period->SetCurrentByData("3M");
    }
    ui.m_ValidTime->setValue(30);
    ui.m_Remark->setText("到期现金结算");
    TypeSeat(form, 0, "001700");
    TypeSeat(form, 1, "002100");
    return form;
}

} // namespace

QWidget* InquiryView(const QString& view)
{
    static const QStringList views = {"lend-new1",    "lend-new2",   "lend-own",    "lend-received", "relend-query",
                                      "relend-form",  "option-new1", "option-new2", "option-silver"};
    // An unknown name returns null before the lookups are installed or the demo login is made, so
    // it has no side effects.
    if (!views.contains(view))
        return nullptr;
    InstallRefDataLookups();
    OfflineDemoLogIn();
    QWidget* window = nullptr;
    // The final branch takes the three option views: option-new2 uses mode "2", while option-new1
    // and option-silver both use mode "1".
    if (view == "lend-new1")
        window = Composing("1");
    else if (view == "lend-new2")
        window = Composing("2");
    else if (view == "lend-own")
        window = OwnOrder();
    else if (view == "lend-received")
        window = Received();
    else if (view.startsWith("relend"))
        window = Renewal(view == "relend-form");
    else
        window = OptionComposing(view == "option-new2" ? "2" : "1", view == "option-silver");
    // Names beginning with "relend" do not begin with "lend", so the order of these tests does not
    // matter. The title is set after building and replaces one the form gave itself.
    if (view.startsWith("lend"))
        window->setWindowTitle(QStringLiteral("拆借"));
    else if (view.startsWith("relend"))
        window->setWindowTitle(QStringLiteral("续借"));
    else
        window->setWindowTitle(QStringLiteral("期权"));
    return window;
}
