#pragma once
// Shared by the lending and renewal form tests: lending orders and replies in
// the order book, and typing into the counterparty table through its editor.

#include "tests/client/otc/inquiry/InquiryTestSupport.h"

#include "client/otc/inquiry/CLoanOrderDlg.h"
#include "client/otc/inquiry/CLoanOrderDlgForm.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/ui/EditTableDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>

namespace inquirytest {

// Types a text into a cell as the user would, through the cell's editor (a
// drop-down takes the item of that text); false when the cell cannot be edited.
inline bool TypeCell(OtcOrderForm& form, int row, const char* id, const QString& text)
{
    GtTableWidget* table = form.Table();
    const QModelIndex index = table->model()->index(row, table->ColumnIndex(id));
    QWidget* editor = form.Delegate()->createEditor(table->viewport(), QStyleOptionViewItem(), index);
    if (!editor)
        return false;
    form.Delegate()->setEditorData(editor, index);
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findText(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
    form.Delegate()->setModelData(editor, table->model(), index);
    delete editor;
    return true;
}

class LoanFixture : public FormFixture
{
protected:
    // A lending order in the book: contract AU.L, 5 lots to borrow ("b"), a
    // rate of 0.0425, sent by `initiator` to 001700 and 002100.
    static OtcLendOrder StoreLend(const std::string& mode, const std::string& initiator,
                                  const std::string& state = "1")
    {
        OtcLendOrder o;
        o.localOrderNo = NextKey("LL");
        o.orderNo = NextKey("OTC28");
        o.MsgType = "D151";
        o.tradeInitMode = mode;
        o.otcTradeType = "28";
        o.seatID = initiator;
        o.clientID = initiator == kOwnSeat ? "1000000001" : "2000000017";
        o.clientAbbr = initiator == kOwnSeat ? "金穗贵金属" : "甲银行客户";
        o.instID = "AU.L";
        o.buyOrSell = "b";
        o.period = "1M";
        o.tradeVolume = "5";
        o.bidValidTime = "30";
        o.state = state;
        o.basePrice = "452.30";
        o.annualrate = "0.0425";
        o.lendType = "1";
        o.interestType = "2";
        o.dueDate = "20240205";
        o.payDate = "20240110";
        o.clearingType = "0";
        o.warehouseID = "S01";
        o.remark = "按月付息";
        o.seatID1 = initiator == "001700" ? kOwnSeat : "001700";
        o.localSeqNo1 = "1";
        o.seatID2 = "002100";
        o.localSeqNo2 = "2";
        o.tradeBothSideInfoData = Table({"seatID", "localSeqNo"}, {{o.seatID1, "1"}, {"002100", "2"}});
        COtcTradeMgr::Instance().StoreLendOrder(o, false);
        COtcTradeMgr::Instance().SetTrack(o, "D151");
        return o;
    }

    static void PushLendReply(const OtcLendOrder& o, const std::string& seat, const std::string& seqNo,
                              const std::vector<std::pair<std::string, std::string>>& more = {})
    {
        std::vector<std::pair<std::string, std::string>> fields = {
            {"orderNo", o.orderNo}, {"localOrderNo", o.localOrderNo}, {"localSeqNo", seqNo},
            {"seatID", seat},       {"traderID", "T" + seat},         {"clientID", "C" + seat},
            {"clientAbbr", "客户" + seat}, {"tradeVolume", "5"},       {"replyValidTime", "300"},
            {"bidState", "0"},       {"annualrate", "0.0245"},         {"basePrice", "452.30"},
            {"warehouseID", "B01"}};
        fields.insert(fields.end(), more.begin(), more.end());
        PushReply("onOtcBroadcastReplyLend", fields);
    }

    static void OpenLend(const OtcLendOrder& o, LPARAM lparam = 2)
    {
        Open(InquiryBusMsg::kOpenLendOrder, o.localOrderNo, o.tradeInitMode, "28", lparam);
    }
};

} // namespace inquirytest
