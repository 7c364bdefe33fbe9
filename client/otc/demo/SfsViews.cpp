/*
 * Builds the demo windows of the spot/forward/swap order form and of the inquiry-price page from a
 * view name. SfsView logs in offline and adds the contract rows, then hands over to a builder.
 * Composing fills the inputs of a new form directly, while OwnOrder and Received first push an
 * order into the shared COtcTradeMgr, then create the form, and last publish a bus message that
 * names the order by its local number. Those steps have to keep that sequence. OwnOrder also
 * leaves a timer behind that changes one reply from a second thread once the event loop runs.
 */
#include "client/otc/demo/SfsViews.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/otc/inquiry/CSFSOrderDlg.h"
#include "client/otc/inquiry/CSFSOrderDlgForm.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<const char*, std::string>>;

// Both ids recur in the stored order, in its two replies and in the later state change, and
// kDemoOrder also in the open message. Change them here, not at one of the uses, or the pieces no
// longer refer to one order.
const char* const kDemoOrder = "L2612170000951";
const char* const kDemoOrderNo = "OTC27000951";
const char* const kReceived = "R2612170000952";

// The code serves as key, instrument code and product name alike. CInstMgr is a singleton, so the
// row outlasts the view that added it.
void AddExchangeRow(const char* code, int varietyType)
{
    InstRecord r;
    r.key = InsInfo(code);
    r.key.instCode = code;
    r.inst_code = code;
    r.prod_name = code;
    r.varietyType = varietyType;
    r.active = true;
    CInstMgr::Instance().AddInst(r);
}

CBroadcastPacket Packet(const Fields& fields)
{
    CBroadcastPacket packet;
    for (const auto& [key, value] : fields)
        packet.SetString(key, value);
    return packet;
}

// The bus carries the payload as a bare address inside WPARAM, and the payload lives on this stack
// frame. The pointer is good only until Publish returns, so a receiver has to copy what it wants
// to keep.
void Open(const char* localOrderNo, const char* mode)
{
    const OtcOrderWPara payload("", localOrderNo, mode, "25");
    CMessageBus::Instance().Publish(InquiryBusMsg::kOpenSfsOrder, reinterpret_cast<WPARAM>(&payload), 2, 1);
}

// Enters a seat through the table's delegate, as a typed edit would go, instead of writing the
// cell: the delegate makes the editor, the text is set, and setModelData carries it into the
// model. If the editor is not a line edit, the cell stays as it was.
void TypeSeat(CSFSOrderDlg* form, int row, const char* seat)
{
    GtTableWidget* table = form->Table();
    const QModelIndex index = table->model()->index(row, table->ColumnIndex("seatID"));
    QWidget* editor = form->Delegate()->createEditor(table->viewport(), QStyleOptionViewItem(), index);
    // The cast also covers a null editor, and deleting null below does nothing.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(QString::fromLatin1(seat));
        form->Delegate()->setModelData(editor, table->model(), index);
    }
    delete editor;
}

// Fills a new swap form for either page. Mode "1" gets a volume of 5 lots, the other mode a spot
// price with near and far points. Silver and gold part a second time on the settlement type:
// silver picks warehouses, gold picks reference prices.
QWidget* Composing(const char* mode, bool silver)
{
    auto* form = new CSFSOrderDlg(mode);
    CSFSOrderDlg::Form& ui = form->Ui();
    ui.m_TradeType->SetCurrentByData("27");
    ui.m_TradeProd->SetCurrentByData(silver ? "AG9999.W" : "AU9999.W");
    ui.m_BS->SetCurrentByData("b");
    if (std::string(mode) == "1") {
        ui.m_Volume->setText("5");
    } else {
        ui.m_SpotPrice->setText("452.30");
        ui.m_datepoint->setText("12");
        ui.m_RomotePoint->setText("24.5");
    }
    ui.m_LiquType->SetCurrentByData("0");
    ui.m_period->SetCurrentByData("T+2");
    ui.m_RemotePeriod->SetCurrentByData("1M");
    if (silver) {
        ui.m_AccoutsType->SetCurrentByData("1");
        ui.m_StorId->setCurrentIndex(0);
        ui.m_RemoteStorId->setCurrentIndex(0);
    } else {
        // The gold branch shows two kinds of reference price side by side: the near leg takes type
        // "1" with an offset of -1.5, the far leg type "X" with an entered price of 455.10.
        ui.m_AccoutsType->SetCurrentByData("2");
        ui.cmb_ref_price_type->SetCurrentByData("1");
        ui.m_ref_price_updown->setText("-1.5");
        ui.cmb_ref_price_type_far->SetCurrentByData("X");
        ui.m_RemoteRefPrice->setText("455.10");
    }
    ui.m_ValidTime->setValue(30);
    ui.m_Remark->setText("近端T+2，远端1个月");
    // QLineEdit emits editingFinished for user input but not for setText, so the slot is called by
    // hand after the price and points are in place.
    form->on_m_SpotPrice_editingFinished();
    TypeSeat(form, 0, "001700");
    TypeSeat(form, 2, "002100");
    return form;
}

// The customer's swap to 001700 and 002100 with both replies; the reply of
// 002100 is accepted a moment after the form opened it, on another thread.
QWidget* OwnOrder()
{
    // The order names its two seats with sequence numbers 1 and 2; the replies below repeat these
    // pairs, so both places have to change together.
    OtcSfsOrder o;
    o.localOrderNo = kDemoOrder;
    o.orderNo = kDemoOrderNo;
    o.MsgType = "D111";
    o.RspCode = "RSP000000";
    o.tradeInitMode = "1";
    o.otcTradeType = "27";
    o.seatID = "001600";
    o.clientID = "1001000001";
    o.instID = "AU9999.W";
    o.buyOrSell1 = "b";
    o.tradeVolume1 = "5";
    o.period1 = "T+2";
    o.period2 = "1M";
    o.dueDate1 = "20240109";
    o.settleAccoutsType = "2";
    o.clearingType = "0";
    o.refPriceType1 = "1";
    o.refPriceUpDown1 = "-1.5";
    o.refPriceType2 = "X";
    o.refPrice2 = "455.10";
    o.bidValidTime = "30";
    o.state = "1";
    o.remark = "近端T+2，远端1个月";
    o.seatID1 = "001700";
    o.localSeqNo1 = "1";
    o.seatID2 = "002100";
    o.localSeqNo2 = "2";
    // The same two seats once more, as a record set with the columns seatID and localSeqNo: 001700
    // with 1 and 002100 with 2.
    o.tradeBothSideInfoData.Parse("seatID｜localSeqNo｜∧001700ˇ1ˇ｜002100ˇ2ˇ｜∧");
    COtcTradeMgr::Instance().StoreSfsOrder(o, false);
    COtcTradeMgr::Instance().SetTrack(o, "D111");
    const std::pair<const char*, const char*> replies[] = {{"001700", "452.35"}, {"002100", "452.40"}};
    // Counts along with the replies array, so the array's order must follow the seats of the
    // order. It also picks the points: reply 1 carries 12 and 24.5, reply 2 carries 11.5 and 25.
    int seq = 1;
    for (const auto& [seat, price] : replies) {
        const std::string s = seat;
        COtcTradeMgr::Instance().OnReplySfs(Packet({{"ApiName", "onOtcBroadcastReplySFS"},
                                                    {"orderNo", kDemoOrderNo},
                                                    {"localOrderNo", kDemoOrder},
                                                    {"localSeqNo", std::to_string(seq)},
                                                    {"seatID", s},
                                                    {"traderID", "T" + s + "1"},
                                                    {"clientID", "2" + s + "001"},
                                                    {"clientAbbr", s == "001700" ? "甲银行客户" : "乙银行客户"},
                                                    {"replyValidTime", "300"},
                                                    {"bidState", "0"},
                                                    {"price", price},
                                                    {"tradeVolume1", "5"},
                                                    {"forwardPoint1", seq == 1 ? "12" : "11.5"},
                                                    {"forwardPoint2", seq == 1 ? "24.5" : "25"}}));
        ++seq;
    }
    // The order and its replies are already in COtcTradeMgr here. The form has to exist before
    // Open, since the message is published once and nothing repeats it.
    auto* form = new CSFSOrderDlg("1");
    Open(kDemoOrder, "1");
    // The timer can fire only when main has entered the event loop. Its 300 ms lie well below
    // main's picture delay of 1500 ms, which leaves the form time to show the new state.
    QTimer::singleShot(300, [] {
        // Stands in for the broadcast thread, so the store is called off the GUI thread. The join
        // below blocks the GUI thread until the call returns; a handler that waited for the GUI
        // thread would therefore hang the program.
        std::thread receiver([] {
            // Addresses the second reply by seat 002100 and localSeqNo 2, and moves its bidState
            // from the "0" it arrived with to "1".
            COtcTradeMgr::Instance().OnReplyState(Packet({{"seatID1", "001600"},
                                                          {"seatID2", "002100"},
                                                          {"orderNo", kDemoOrderNo},
                                                          {"localSeqNo", "2"},
                                                          {"bidState", "1"},
                                                          {"remark", "已接受"},
                                                          {"localOrderNo", kDemoOrder}}));
        });
        receiver.join();
    });
    return form;
}

// A swap quote of member 001700; the customer types his lots into the row.
QWidget* Received()
{
    // The quote is directed at seat 001600 and account 1001000001, the seat and customer that
    // OwnOrder uses as its own side.
    COtcTradeMgr::Instance().OnSfsOrderRtn(Packet({{"ApiName", "onOtcBroadcastSwapRtn"},
                                                   {"MsgType", "D122"},
                                                   {"RspCode", "RSP000000"},
                                                   {"orderNo", "OTC27R00952"},
                                                   {"localOrderNo", kReceived},
                                                   {"otcTradeType", "27"},
                                                   {"tradeInitMode", "2"},
                                                   {"instID", "AU9999.W"},
                                                   {"buyOrSell1", "s"},
                                                   {"period1", "T+2"},
                                                   {"period2", "1M"},
                                                   {"price", "452.30"},
                                                   {"forwardPoint1", "0.50"},
                                                   {"forwardPoint2", "2.40"},
                                                   {"settleAccoutsType", "1"},
                                                   {"clearingType", "0"},
                                                   {"bidValidTime", "300"},
                                                   {"seatID", "001700"},
                                                   {"traderID", "T0017001"},
                                                   {"clientID", "2000000017"},
                                                   {"clientAbbr", "甲银行客户"},
                                                   {"seatID1", "001600"},
                                                   {"localSeqNo1", "1"},
                                                   {"AcctNos", "1001000001"},
                                                   {"state", "1"}}));
    auto* form = new CSFSOrderDlg("2");
    Open(kReceived, "2");
    form->Table()->SetCellText(0, "number", "3");
    // The cell was written by code, so the form's handler for an entered volume is called
    // explicitly, after the 3 lots are in row 0.
    form->HandleInputVolume(0);
    form->Table()->SetCellText(0, "validity_min", "30");
    return form;
}

} // namespace

// The name is checked before anything else happens. main tries one view function after another and
// takes null as "not mine", so a foreign name must not cause a login or add contract rows.
QWidget* SfsView(const QString& view)
{
    static const QStringList views = {"sfs-new1", "sfs-new2", "sfs-own", "sfs-received", "sfs-silver", "otc-page"};
    if (!views.contains(view))
        return nullptr;
    InstallRefDataLookups();
    OfflineDemoLogIn();
    // The rows go in before any form or page is built. The three gold codes share variety type 1,
    // silver has type 2.
    AddExchangeRow("AU9999.S", 1);
    AddExchangeRow("AU9999.F", 1);
    AddExchangeRow("AU9999.W", 1);
    AddExchangeRow("AG9999.W", 2);
    QWidget* window = nullptr;
    if (view == "otc-page") {
        window = new EnquiryPrice;
        window->resize(1600, 900);
        window->setWindowTitle(QStringLiteral("询价"));
        return window;
    }
    // Composing runs in mode "2" for sfs-new2 alone; the silver view uses mode "1". The last
    // branch takes whatever is left of the list, so a name added to the list without a branch of
    // its own would open the received swap.
    if (view == "sfs-new1" || view == "sfs-new2" || view == "sfs-silver")
        window = Composing(view == "sfs-new2" ? "2" : "1", view == "sfs-silver");
    else if (view == "sfs-own")
        window = OwnOrder();
    else
        window = Received();
    window->setWindowTitle(QStringLiteral("即远掉"));
    return window;
}
