/*
 * Turns the inquiries sent by the own member into table rows in which the replies to an inquiry
 * stand side by side. Order fills write plain keys such as "tradeVolume"; reply fills write keys
 * that end in the reply's localSeqNo in brackets, so neither overwrites the other and replies are
 * written without SetReplyCells. The order fill must have run on a row before a reply fill does,
 * because the reply takes the mode from the row data and the instrument from the "instID" cell.
 */
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"

#include "client/otc/flows/OtcFlowCells.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/OtcTradeRecords.h"
#include "client/ui/GtTableWidget.h"

using namespace OtcFlowCells;

namespace {

// The key of a reply's cell: the group prefix, the localSeqNo and "]".
std::string Group(const char* prefix, const OtcReplyInfo& reply)
{
    // The prefix must bring the opening bracket: "bidState[" with localSeqNo "3" gives
    // "bidState[3]". A later record with the same localSeqNo gets the same keys and so updates
    // that reply's cells.
    return prefix + reply.localSeqNo + "]";
}

} // namespace

CQpTradeInfoSendFlowDlg::CQpTradeInfoSendFlowDlg(QWidget* parent) : CQpTradeInfoBaseFlowDlg(parent)
{
    Init("CQpTradeInfoSendFlowDlg", 705, 302, "OtcAllSendFlowlist");
}

CQpTradeInfoSendFlowDlg::~CQpTradeInfoSendFlowDlg()
{
    // Messages come from another thread and end in fills that only this class implements, so the
    // subscriptions must be gone before its part of the object is.
    UnsubscribeAll();
}

bool CQpTradeInfoSendFlowDlg::AcceptOrder(const OtcOrderBase& order) const
{
    // An unknown own member accepts nothing, not even orders without a seat.
    const std::string own = OwnMemberId();
    // Only the sender's seat counts here, while the table of received inquiries tests seatID1 to
    // seatID5. The two tests are independent: an inquiry that names the own member on both sides
    // passes both.
    return !own.empty() && order.seatID == own;
}

void CQpTradeInfoSendFlowDlg::FillSfsOrderRow(int row, const OtcSfsOrder& o)
{
    const bool swap = o.otcTradeType == "27";
    SetOrderNo(row, o.orderNo);
    FillOwnSide(row, o);
    // The first leg uses "period" and "dueDate" here, but "Period1" and "dueDate1" in the received
    // table, so keys can't be copied from one table to the other. Unlike there, the second leg's
    // lots and direction are written too.
    SetCells(row, {{"tradeInitMode", o.tradeInitMode},
                   {"otcTradeType", o.otcTradeType},
                   {"instID", o.instID},
                   {"quoteTime", o.quoteTime},
                   {"SpotPrice", o.price},
                   {"settleAccoutsType", o.settleAccoutsType},
                   {"clearingType", o.clearingType},
                   {"tradeVolume", o.tradeVolume1},
                   {"weight", WeightText(o.tradeVolume1, o.instID)},
                   {"buyOrSell", o.buyOrSell1},
                   {"period", o.period1},
                   {swap ? "swapPoint1" : "forwardPoint1", o.forwardPoint1},
                   {swap ? "swapPoint2" : "forwardPoint2", o.forwardPoint2},
                   {"dueDate", o.dueDate1},
                   {"tradeVolume2", o.tradeVolume2},
                   {"buyOrSell2", o.buyOrSell2},
                   {"Period2", o.period2},
                   {"dueDate2", o.dueDate2},
                   {"remark", o.remark},
                   {"orignalOrderNo", o.orignalOrderNo},
                   {"bidValidTime", o.bidValidTime},
                   {"state", o.state},
                   {"RspMsg", o.RspMsg}});
    SetSfsRefPriceCells(row, o);
    SetRowPara(row, o, "25");
}

void CQpTradeInfoSendFlowDlg::FillLendOrderRow(int row, const OtcLendOrder& o)
{
    SetOrderNo(row, o.orderNo);
    FillOwnSide(row, o);
    // The period code is shown as its "b_period" description, as for options, whereas a spot,
    // forward or swap inquiry shows its period1 as it came.
    SetCells(row, {{"buyOrSell", CodeDesc("b_lend_flag", o.buyOrSell)},
                   {"tradeInitMode", o.tradeInitMode},
                   {"otcTradeType", o.otcTradeType},
                   {"instID", o.instID},
                   {"tradeVolume", o.tradeVolume},
                   {"weight", WeightText(o.tradeVolume, o.instID)},
                   {"period", CodeDesc("b_period", o.period)},
                   {"quoteTime", o.quoteTime},
                   {"remark", o.remark},
                   {"orignalOrderNo", o.orignalOrderNo},
                   {"bidValidTime", o.bidValidTime},
                   {"basePrice", o.basePrice},
                   {"clearingType", o.clearingType},
                   {"lendType", o.lendType},
                   {"dueDate", o.dueDate},
                   {"interestType", o.interestType},
                   {"payDate", o.payDate},
                   {"annualrate", PercentText(o.annualrate)},
                   {"interest", o.interest},
                   {"warehouseID", WarehouseName(o.warehouseID)},
                   {"state", o.state},
                   {"RspMsg", o.RspMsg}});
    SetRowPara(row, o, "28");
}

void CQpTradeInfoSendFlowDlg::FillOptionOrderRow(int row, const OtcOptionOrder& o)
{
    SetOrderNo(row, o.orderNo);
    FillOwnSide(row, o);
    // The option's "dueDate" comes from settleAccountsDate, and exeDate has a column of its own.
    // The premium and the price are separate columns as well.
    SetCells(row, {{"state", o.state},
                   {"buyOrSell", o.buyOrSell},
                   {"tradeInitMode", o.tradeInitMode},
                   {"otcTradeType", o.otcTradeType},
                   {"optionType", o.optionType},
                   {"instID", o.instID},
                   {"exeType", o.exeType},
                   {"tradeVolume", o.tradeVolume},
                   {"weight", WeightText(o.tradeVolume, o.instID)},
                   {"price", o.price},
                   {"quoteTime", o.quoteTime},
                   {"period", CodeDesc("b_period", o.period)},
                   {"dueDate", o.settleAccountsDate},
                   {"exeDate", o.exeDate},
                   {"optionMoney", o.optionMoney},
                   {"settleAccoutsType", o.settleAccoutsType},
                   {"refPriceType1", CodeDesc("b_opt_price_type", o.refPriceType)},
                   {"refPriceUpDown1", o.refPriceUpDown},
                   {"silverWarehouseID1", WarehouseName(o.warehouseID)},
                   {"orignalOrderNo", o.orignalOrderNo},
                   {"remark", o.remark},
                   {"bidValidTime", o.bidValidTime},
                   {"RspMsg", o.RspMsg}});
    SetRowPara(row, o, "29");
}

void CQpTradeInfoSendFlowDlg::FillOwnSide(int row, const OtcOrderBase& o)
{
    // "clientID" is the customer's own code from OwnCode, not the order's clientID; the other
    // cells come from the order.
    SetCells(row, {{"traderID", o.traderID},
                   {"seatID", o.seatID},
                   {"clientID", OwnCode()},
                   {"clientAbbr", o.clientAbbr},
                   {"clientEabbr", o.clientEabbr},
                   {"memberID", o.memberID}});
}

void CQpTradeInfoSendFlowDlg::FillReplyParty(int row, const OtcReplyInfo& r)
{
    // SetCells skips keys the column file lacks, so a localSeqNo without columns of its own writes
    // nothing here.
    SetCells(row, {{Group("seatID[", r), r.seatID},
                   {Group("clientID[", r), r.clientID},
                   {Group("clientAbbr[", r), r.clientAbbr},
                   {Group("traderID[", r), r.traderID}});
}

void CQpTradeInfoSendFlowDlg::FillReplyTail(int row, const OtcReplyInfo& r, const std::string& volume)
{
    GtTableWidget* table = Table();
    table->SetCellText(row, Group("replyValidTime[", r), r.replyValidTime);
    table->SetCellText(row, Group("bidState[", r), r.bidState);
    // For localSeqNo "3" and volume "4" this fills "tradeVolume[3]" and "weight[3]"; the inquiry's
    // own lots stay beside them. A volume that is not positive leaves both cells as they were.
    if (IsPositiveVolume(volume)) {
        table->SetCellText(row, Group("tradeVolume[", r), volume);
        table->SetCellText(row, Group("weight[", r), WeightText(volume, table->GetCellText(row, "instID")));
    }
}

void CQpTradeInfoSendFlowDlg::FillSfsReply(int row, const OtcSfsReply& r)
{
    GtTableWidget* table = Table();
    // A row without row data gives an empty mode, and the pair of swap points is then not written.
    const std::string mode = RowPara(row).tradeInitMode;
    FillReplyParty(row, r);
    if (!r.price.empty())
        table->SetCellText(row, Group("SpotPrice/annualrate/optionMoney[", r), r.price);
    // The same precedence as in the received table: forwardPoint alone fills the first swap cell,
    // and the pair is looked at only when it is empty.
    if (!r.forwardPoint.empty()) {
        table->SetCellText(row, Group("swapPoint1[", r), r.forwardPoint);
    } else if (mode == "1") {
        table->SetCellText(row, Group("swapPoint1[", r), r.forwardPoint1);
        table->SetCellText(row, Group("swapPoint2[", r), r.forwardPoint2);
    }
    FillReplyTail(row, r, r.tradeVolume1);
}

void CQpTradeInfoSendFlowDlg::FillLendReply(int row, const OtcLendReply& r)
{
    GtTableWidget* table = Table();
    FillReplyParty(row, r);
    // Empty fields are skipped, so when a reply is sent again with fewer figures, the ones it gave
    // before remain in its group.
    if (!r.annualrate.empty())
        table->SetCellText(row, Group("SpotPrice/annualrate/optionMoney[", r), PercentText(r.annualrate));
    if (!r.interest.empty())
        table->SetCellText(row, Group("interest[", r), HundredthsText(r.interest));
    if (!r.basePrice.empty())
        table->SetCellText(row, Group("basePrice[", r), r.basePrice);
    if (!r.warehouseID.empty())
        table->SetCellText(row, Group("warehouseID[", r), WarehouseName(r.warehouseID));
    FillReplyTail(row, r, r.tradeVolume);
}

void CQpTradeInfoSendFlowDlg::FillOptionReply(int row, const OtcOptionReply& r)
{
    FillReplyParty(row, r);
    if (!r.optionMoney.empty())
        Table()->SetCellText(row, Group("SpotPrice/annualrate/optionMoney[", r), r.optionMoney);
    FillReplyTail(row, r, r.tradeVolume);
}

void CQpTradeInfoSendFlowDlg::SetReplyState(int row, const OtcReplyStateNotice& notice)
{
    // The notice is not an OtcReplyInfo, so the key is built by hand. It must stay equal to what
    // Group makes for "bidState[", or the new state would miss the cell that FillReplyTail wrote.
    Table()->SetCellText(row, "bidState[" + notice.localSeqNo + "]",
                         CodeDesc("b_order_answer_state", notice.bidState));
}
