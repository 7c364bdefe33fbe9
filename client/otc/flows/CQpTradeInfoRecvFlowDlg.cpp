/*
 * Turns OTC inquiries addressed to the own member into table rows. The base class asks AcceptOrder
 * whether an order belongs here, then has the fill for its trade kind write the cells and the row
 * data. Reply fills have to come after that, since they read the row's mode and its "instID" cell.
 * Order values go through SetCells and reply values through SetReplyCells, which lets the base
 * write the replied figures again after an update of the inquiry. A reply of another account takes
 * the row away.
 */
#include "client/otc/flows/CQpTradeInfoRecvFlowDlg.h"

#include "client/otc/flows/OtcFlowCells.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/OtcTradeRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/GtTableWidget.h"

#include <map>

using namespace OtcFlowCells;

CQpTradeInfoRecvFlowDlg::CQpTradeInfoRecvFlowDlg(QWidget* parent) : CQpTradeInfoBaseFlowDlg(parent)
{
    // Has to run here and not in the base constructor: it loads the order book's rows and so needs
    // AcceptOrder and the fills, which are still pure virtual while the base is being built.
    Init("CQpTradeInfoRecvFlowDlg", 589, 389, "OtcAllRecvFlowlist");
}

CQpTradeInfoRecvFlowDlg::~CQpTradeInfoRecvFlowDlg()
{
    UnsubscribeAll();
}

bool CQpTradeInfoRecvFlowDlg::AcceptOrder(const OtcOrderBase& o) const
{
    // An unknown own member matches no seat, not even an empty one.
    const std::string own = OwnMemberId();
    return !own.empty() &&
           (o.seatID1 == own || o.seatID2 == own || o.seatID3 == own || o.seatID4 == own || o.seatID5 == own);
}

void CQpTradeInfoRecvFlowDlg::FillCommonCells(int row, const OtcOrderBase& o)
{
    SetOrderNo(row, o.orderNo);
    SetCells(row, {{"quoteTime", o.quoteTime},
                   {"otcTradeType", o.otcTradeType},
                   {"tradeInitMode", o.tradeInitMode},
                   {"state", o.state},
                   {"instID", o.instID}});
}

void CQpTradeInfoRecvFlowDlg::FillSenderCells(int row, const OtcOrderBase& o)
{
    // The sender takes the "counter_" keys because the plain "seatID", "clientAbbr" and "traderID"
    // belong to the own side in this table. "clientID" starts with the order's AcctNos;
    // FillReplyTail later puts the replying account there.
    SetCells(row, {{"counter_seatID", o.seatID},
                   {"counter_clientID", o.clientID},
                   {"counter_clientAbbr", o.clientAbbr},
                   {"counter_traderID", o.traderID},
                   {"clientID", o.AcctNos}});
    FillOwnSeatCells(row);
}

void CQpTradeInfoRecvFlowDlg::FillOwnSeatCells(int row)
{
    // The seats of the own member code ("0016"), keyed by their seat codes;
    // the own seat among them by its code ("001600"): a seat code is never a
    // member code.
    CGlobalMgr& session = CGlobalMgr::Instance();
    const std::string seatId = session.GetSeatId();
    std::map<std::string, OtcSeatInfo> seats;
    COtcDataMgr::Instance().GetSeatsOfMember(seats, session.GetMemberNo());
    if (seats.empty())
        return;
    OtcSeatInfo seat;
    const auto it = seats.find(seatId);
    if (it != seats.end())
        seat = it->second;
    // The "seatID" cell shows the member_id of the seat record, not the seat code used for the
    // lookup.
    SetCells(row, {{"seatID", seat.member_id},
                   {"clientAbbr", seat.seatabbr},
                   {"traderID", COtcDataMgr::Instance().GetOwnTraderId()}});
}

void CQpTradeInfoRecvFlowDlg::FillSfsOrderRow(int row, const OtcSfsOrder& o)
{
    // Type "27" only changes the target columns: a forwardPoint1 of "0.05" lands in "swapPoint1",
    // for other types in "forwardPoint1". The pair not chosen is not written.
    const bool swap = o.otcTradeType == "27";
    FillCommonCells(row, o);
    FillSenderCells(row, o);
    SetCells(row, {{"buyOrSell", o.buyOrSell1},
                   {"SpotPrice/annualrate/optionMoney", o.price},
                   {"tradeVolume", o.tradeVolume1},
                   {"weight", WeightText(o.tradeVolume1, o.instID)},
                   {"Period1", o.period1},
                   {"dueDate1", o.dueDate1},
                   {"Period2", o.period2},
                   {"remark", o.remark},
                   {"dueDate2", o.dueDate2},
                   {"settleAccoutsType", o.settleAccoutsType},
                   {"clearingType", o.clearingType},
                   {swap ? "swapPoint1" : "forwardPoint1", o.forwardPoint1},
                   {swap ? "swapPoint2" : "forwardPoint2", o.forwardPoint2}});
    SetSfsRefPriceCells(row, o);
    SetRowPara(row, o, "25");
}

void CQpTradeInfoRecvFlowDlg::FillLendOrderRow(int row, const OtcLendOrder& o)
{
    FillCommonCells(row, o);
    SetCells(row, {{"tradeVolume", o.tradeVolume},
                   {"weight", WeightText(o.tradeVolume, o.instID)},
                   {"Period1", o.period},
                   {"dueDate1", o.dueDate}});
    FillSenderCells(row, o);
    // The three kinds share the column "SpotPrice/annualrate/optionMoney". A loan puts its rate
    // there through PercentText, as FillLendReply does, so a replied rate replaces a text of the
    // same form.
    SetCells(row, {{"remark", o.remark},
                   {"clearingType", o.clearingType},
                   {"buyOrSell", CodeDesc("b_lend_flag", o.buyOrSell)},
                   {"SpotPrice/annualrate/optionMoney", PercentText(o.annualrate)},
                   {"lendType", CodeDesc("b_lendtype", o.lendType)},
                   {"basePrice", o.basePrice},
                   {"payDate", o.payDate},
                   {"interestType", o.interestType},
                   {"interest", o.interest},
                   {"warehouseID", WarehouseName(o.warehouseID)}});
    SetRowPara(row, o, "28");
}

void CQpTradeInfoRecvFlowDlg::FillOptionOrderRow(int row, const OtcOptionOrder& o)
{
    FillCommonCells(row, o);
    SetCells(row, {{"tradeVolume", o.tradeVolume},
                   {"weight", WeightText(o.tradeVolume, o.instID)},
                   {"Period1", o.period},
                   {"dueDate1", o.settleAccountsDate}});
    FillSenderCells(row, o);
    SetCells(row, {{"buyOrSell", o.buyOrSell},
                   {"SpotPrice/annualrate/optionMoney", o.optionMoney},
                   {"settleAccoutsType", o.settleAccoutsType},
                   {"refPriceType1", CodeDesc("b_opt_price_type", o.refPriceType)},
                   {"refPriceUpDown1", o.refPriceUpDown},
                   {"silverWarehouseID1", WarehouseName(o.warehouseID)},
                   {"optionType", o.optionType},
                   {"exeType", o.exeType},
                   {"price", o.price},
                   {"exeDate", o.exeDate},
                   {"remark", o.remark}});
    SetRowPara(row, o, "29");
}

void CQpTradeInfoRecvFlowDlg::FillReplyTail(int row, const OtcReplyInfo& r, const std::string& volume)
{
    SetReplyCells(row, {{"clientID", r.acctNo},
                        {"responseTime", r.quoteTime},
                        {"replyValidTime", r.replyValidTime},
                        {"bidState", r.bidState}});
    // Without a positive volume the lots and weight stay as they are: an inquiry for 10 lots first
    // answered with "4" shows 4 and the weight for 4, answered with "0" it keeps 10. The weight
    // relies on the "instID" cell from the order fill.
    if (IsPositiveVolume(volume))
        SetReplyCells(row,
                      {{"tradeVolume", volume}, {"weight", WeightText(volume, Table()->GetCellText(row, "instID"))}});
}

void CQpTradeInfoRecvFlowDlg::FillSfsReply(int row, const OtcSfsReply& r)
{
    if (!r.price.empty())
        SetReplyCells(row, {{"SpotPrice/annualrate/optionMoney", r.price}});
    // A single forwardPoint wins over the pair: "1.2" goes to "swapPoint1" and "swapPoint2" is
    // left alone. The pair counts only when forwardPoint is empty and the row's mode is "1", and
    // is then written even if its texts are empty.
    if (!r.forwardPoint.empty()) {
        SetReplyCells(row, {{"swapPoint1", r.forwardPoint}});
    } else if (RowPara(row).tradeInitMode == "1") {
        SetReplyCells(row, {{"swapPoint1", r.forwardPoint1}, {"swapPoint2", r.forwardPoint2}});
    }
    FillReplyTail(row, r, r.tradeVolume1);
}

void CQpTradeInfoRecvFlowDlg::FillLendReply(int row, const OtcLendReply& r)
{
    // An empty field means the reply says nothing about that figure, so the inquiry's own value
    // stays visible instead of being blanked.
    if (!r.annualrate.empty())
        SetReplyCells(row, {{"SpotPrice/annualrate/optionMoney", PercentText(r.annualrate)}});
    if (!r.interest.empty())
        SetReplyCells(row, {{"interest", HundredthsText(r.interest)}});
    if (!r.basePrice.empty())
        SetReplyCells(row, {{"basePrice", r.basePrice}});
    if (!r.warehouseID.empty())
        SetReplyCells(row, {{"warehouseID", WarehouseName(r.warehouseID)}});
    FillReplyTail(row, r, r.tradeVolume);
}

void CQpTradeInfoRecvFlowDlg::FillOptionReply(int row, const OtcOptionReply& r)
{
    if (!r.optionMoney.empty())
        SetReplyCells(row, {{"SpotPrice/annualrate/optionMoney", r.optionMoney}});
    FillReplyTail(row, r, r.tradeVolume);
}

void CQpTradeInfoRecvFlowDlg::OnForeignReply(const OtcReplyInfo& reply)
{
    // A row without row data, or whose order has no number, also yields an empty orderNo, so an
    // empty number would match and remove an unrelated row.
    if (reply.orderNo.empty())
        return;
    for (int row = 0; row < Table()->rowCount(); ++row) {
        if (RowPara(row).orderNo == reply.orderNo) {
            // Removal shifts the rows below, so the loop must not go on with the old index; at
            // most one row goes per reply.
            RemoveRowAt(row);
            return;
        }
    }
}

void CQpTradeInfoRecvFlowDlg::SetReplyState(int row, const OtcReplyStateNotice& notice)
{
    // Goes through SetReplyCells like the rest of the reply, so that the new state outlasts a
    // later update of the inquiry.
    SetReplyCells(row, {{"bidState", CodeDesc("b_order_answer_state", notice.bidState)}});
}
