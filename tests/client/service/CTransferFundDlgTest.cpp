// "出入金": the fund panel and its refreshes (from any thread), the amount's
// check, text and words, the confirmation, the "3101" transfer and flow, the
// settlement bank, and the delayed refresh after a transfer.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <thread>

#include "ServiceTestSupport.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/service/CTransferFundDlg.h"
#include "client/service/SMSVerificationBtn.h"
#include "client/session/CTradeHandler.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/NumberInputs.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

std::string Funds(const char* current, const char* usable, const char* withdrawable)
{
    return std::string("oper_flag=1#c_acct_no=1000000001#f_curr_bal=") + current + "#f_can_use_bal=" + usable +
           "#f_can_get_bal=" + withdrawable + "#";
}

// Stores the funds of a "1020" answer as the account state does.
void StoreFunds(ServiceHandler& handler, const std::string& body)
{
    handler.replies["1020"] = Ok(body);
    UserInfoReq request;
    request.qry_fund = "1";
    UserInfoRsp answer;
    CTradeHandler::Instance().QueryCustInfo(answer, request, 2);
}

class CTransferFundDlgTest : public ServiceTest
{
protected:
    CTransferFundDlgTest()
    {
        StoreFunds(handler, Funds("1234567.891", "1000", "0.005"));
        dialog = new CTransferFundDlg();
        dialog->show();
    }
    ~CTransferFundDlgTest() override { delete dialog.data(); }

    QPointer<CTransferFundDlg> dialog;
};

TEST_F(CTransferFundDlgTest, PanelShowsTheStoredFundsAndFollowsTheirUpdatesFromAnyThread)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("出入金"));
    EXPECT_EQ(dialog->size(), QSize(796, 517));
    EXPECT_EQ(dialog->BalanceLabel()->text(), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(dialog->CanUseLabel()->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(dialog->CanTakeLabel()->text(), QStringLiteral("0.01"));
    EXPECT_FALSE(dialog->SmsButton()->isVisible());
    // The account state stores new funds on another thread and says so there.
    std::thread worker([this] { StoreFunds(handler, Funds("2000", "1500", "1500")); });
    worker.join();
    EXPECT_TRUE(WaitUntil([&] { return dialog->BalanceLabel()->text() == QStringLiteral("2,000.00"); }, 2000));
    EXPECT_EQ(dialog->CanTakeLabel()->text(), QStringLiteral("1,500.00"));
    // "刷新资金" asks "1020" for the funds itself.
    handler.replies["1020"] = Ok(Funds("3000", "2500", "2500"));
    dialog->findChild<QPushButton*>("btnRefreshFund")->click();
    EXPECT_EQ(handler.Fields("1020", 2).at("qry_fund"), "1");
    EXPECT_EQ(dialog->BalanceLabel()->text(), QStringLiteral("3,000.00"));
}

TEST_F(CTransferFundDlgTest, ClosingWhileAnotherThreadPublishesTheFundsDoesNotCrash)
{
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        while (!stop)
            CMessageBus::Instance().Publish(BusMsgId::kFunds, 0, 0, 1);
    });
    WaitMs(30);
    dialog->close();  // deletes itself
    EXPECT_TRUE(WaitDeleted(dialog));
    WaitMs(30);
    stop = true;
    publisher.join();
    WaitMs(10);
}

TEST_F(CTransferFundDlgTest, AmountsTravelAsTheirTwoDecimalTextWithTheirWords)
{
    const struct
    {
        double typed;
        const char* text;
        const char* words;
    } cases[] = {
        {1234.5, "1234.50", "壹仟贰佰叁拾肆元伍角"},
        {0.01, "0.01", ""},  // words start at 0.10
        {100000000, "100000000.00", "壹亿元整"},
        {9999999999.99, "9999999999.99", "玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {1e15, "9999999999.99", "玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},  // nothing larger
    };
    BoxAnswerer boxes;
    for (const auto& c : cases) {
        handler.sent.clear();
        boxes.boxes.clear();
        dialog->AmountBox()->setValue(c.typed);
        EXPECT_EQ(dialog->AmountText(), c.text);
        EXPECT_EQ(dialog->WordsLabel()->text().toStdString(), c.words) << c.text;
        dialog->InButton()->click();
        ASSERT_GE(boxes.boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes.boxes[0].title, "确认");
        EXPECT_EQ(boxes.boxes[0].text,
                  std::string("转账金额为：") + c.text + "元，" + c.words + "，确定要转账？");
        EXPECT_EQ(handler.Fields("3101").at("exch_bal"), c.text);
    }
    CusDoubleSpinBox* box = dialog->AmountBox();
    QString typed = QStringLiteral("99999999999");
    int pos = typed.size();
    EXPECT_NE(box->validate(typed, pos), QValidator::Acceptable);
}

// The amount is the text the customer typed, taken as the order forms take
// theirs: grouping commas are dropped, and while any other comma stands the
// box says why and nothing is asked or sent (the box's last value, 12 for
// "12,5", never travels).
TEST_F(CTransferFundDlgTest, TypedAmountIsTakenFirstAndARefusedOneSendsNothing)
{
    QLineEdit* text = dialog->AmountBox()->findChild<QLineEdit*>();
    const struct
    {
        const char* typed;
        const char* sent;  // null: refused
        const char* words;
    } cases[] = {
        {"12,5", nullptr, nullptr},
        {"1000,5", nullptr, nullptr},
        {"1,2345", nullptr, nullptr},
        {"1,234.5", "1234.50", "壹仟贰佰叁拾肆元伍角"},
    };
    BoxAnswerer boxes;
    for (const auto& c : cases) {
        handler.sent.clear();
        boxes.boxes.clear();
        dialog->AmountBox()->setValue(0);
        text->selectAll();
        TypeText(dialog->AmountBox(), QString::fromUtf8(c.typed));
        dialog->InButton()->click();
        if (!c.sent) {
            EXPECT_TRUE(boxes.boxes.empty()) << c.typed << ": " << (boxes.boxes.empty() ? "" : boxes.Texts()[0]);
            EXPECT_EQ(handler.Count("3101"), 0u) << c.typed;
            EXPECT_TRUE(IsNumberRefused(dialog->AmountBox())) << c.typed;
            EXPECT_EQ(text->text().toStdString(), c.typed) << "the text stays to be mended";
            continue;
        }
        EXPECT_FALSE(IsNumberRefused(dialog->AmountBox())) << c.typed;
        ASSERT_FALSE(boxes.boxes.empty()) << c.typed;
        EXPECT_EQ(boxes.boxes[0].text, std::string("转账金额为：") + c.sent + "元，" + c.words + "，确定要转账？");
        EXPECT_EQ(handler.Fields("3101").at("exch_bal"), c.sent);
    }
}

TEST_F(CTransferFundDlgTest, NoAmountAndADeclinedQuestionSendNothing)
{
    BoxAnswerer boxes(false);
    for (double amount : {0.0, 0.001, 0.004}) {
        dialog->AmountBox()->setValue(amount);
        dialog->OutButton()->click();
        EXPECT_EQ(boxes.Texts().back(), "转账金额为0或者不合法！") << amount;
    }
    dialog->AmountBox()->setValue(1234.5);
    dialog->InButton()->click();
    EXPECT_EQ(boxes.boxes.back().title, "确认");
    EXPECT_EQ(handler.Count("3101"), 0u);
    EXPECT_EQ(dialog->AmountText(), "1234.50");  // the input stays
}

TEST_F(CTransferFundDlgTest, TransferSendsTheApplicationThenReloadsTheFlowAndClearsTheAmount)
{
    handler.replies["3101_5"] = Ok("htm_result=" +
                                   SetText({"o_date", "serial_no", "access_way", "exch_bal", "bk_rsp_msg"},
                                           {{"20240105 10:23:45.123", "S1", "1", "100.00", "a"},
                                            {"20240105 09:00:00.500", "S2", "2", "20.00", "b"},
                                            {"20240105 10:23:45.999", "S3", "1", "3.00", "c"},
                                            {"", "S4", "1", "4.00", "d"},
                                            {"20240105 11:00:00", "S5", "2", "5.00", "e"}}) +
                                   "#");
    BoxAnswerer boxes;
    const struct
    {
        QPushButton* button;
        const char* way;
    } ways[] = {{dialog->InButton(), "1"}, {dialog->OutButton(), "2"}};
    for (const auto& w : ways) {
        handler.sent.clear();
        dialog->AmountBox()->setValue(1234.5);
        w.button->click();
        EXPECT_EQ(handler.Codes(), std::vector<std::string>({"3101", "3101"}));
        const FieldMap sent = handler.Fields("3101");
        FieldMap expected;
        for (const char* key : {"serial_no", "remark", "fund_pwd", "branch_id", "grade_id", "o_term_type", "send_stat",
                                "settle_bank_no", "ch_fund_pwd", "random_num"})
            expected[key] = "";
        expected["oper_flag"] = "3";
        expected["acct_no"] = kCustomer;
        expected["access_way"] = w.way;
        expected["exch_bal"] = "1234.50";
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(handler.Fields("3101", 1).at("oper_flag"), "5");
        EXPECT_EQ(handler.Fields("3101", 1).at("acct_no"), "");
        EXPECT_EQ(boxes.Texts().back(), "资金划转申请已发送，请稍后点击刷新查看资金是否到账...");
        EXPECT_EQ(dialog->AmountText(), "0.00");
        EXPECT_EQ(dialog->WordsLabel()->text(), QString());
    }
    // Greatest date on top, of equal dates the later row; no "." shows whole,
    // an empty date ends last.
    GtTableWidget* table = dialog->FlowTable();
    ASSERT_EQ(table->rowCount(), 5);
    const char* const serials[] = {"S5", "S3", "S1", "S2", "S4"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(table->CellText(row, "serial_no").toStdString(), serials[row]) << row;
    EXPECT_EQ(table->CellText(0, "exch_date"), QStringLiteral("20240105 11:00:00"));
    EXPECT_EQ(table->CellText(1, "exch_date"), QStringLiteral("20240105 10:23:45"));
    EXPECT_EQ(table->CellText(1, "bk_rsp_msg"), QStringLiteral("c"));
}

TEST_F(CTransferFundDlgTest, RefusedTransferKeepsTheInputsAndFlowWithoutRowsStaysEmpty)
{
    handler.replies["3101_3"] = Refused("银行通讯失败");
    BoxAnswerer boxes;
    dialog->AmountBox()->setValue(88);
    dialog->InButton()->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"转账金额为：88.00元，捌拾捌元整，确定要转账？"}));
    EXPECT_EQ(handler.Count("3101"), 1u);
    EXPECT_EQ(dialog->AmountText(), "88.00");
    ASSERT_EQ(NewMessages(), 1);
    const SysMsgInfo message = CSysMsgList::Instance().GetAll().back();
    const std::string both = message.title + "/" + message.content;
    EXPECT_NE(both.find("出入金失败"), std::string::npos) << both;
    EXPECT_NE(both.find("银行通讯失败"), std::string::npos) << both;
    handler.replies["3101_5"] = Ok("htm_result=#");
    dialog->findChild<QPushButton*>("btnRefreshFlow")->click();
    EXPECT_EQ(dialog->FlowTable()->rowCount(), 0);
}

TEST_F(CTransferFundDlgTest, ASingleSettlementBankIsPreselectedAndClearedAfterATransfer)
{
    delete dialog.data();
    CSysConfig::Instance().m_ShowSettleBank = true;
    CCodeTableMgr::Instance().AddCode("b_settle_bank_id", CodeItem{"0102", "工商银行上海分行"});
    dialog = new CTransferFundDlg();
    dialog->show();
    CSysConfig::Instance().m_ShowSettleBank = false;
    CCodeTableMgr::Instance().Clear();
    ASSERT_TRUE(dialog->SettleBankShown());
    EXPECT_TRUE(dialog->BankCombo()->isVisible());
    EXPECT_EQ(dialog->BankCombo()->currentText(), QStringLiteral("工商银行上海分行"));
    BoxAnswerer boxes;
    dialog->AmountBox()->setValue(10);
    dialog->InButton()->click();
    EXPECT_EQ(handler.Fields("3101").at("settle_bank_no"), "0102");
    EXPECT_EQ(dialog->BankCombo()->currentIndex(), -1);
    dialog->AmountBox()->setValue(10);
    dialog->InButton()->click();
    EXPECT_EQ(boxes.Texts().back(), "请选择结算行");
    EXPECT_EQ(handler.Count("3101"), 2u);  // the transfer and its flow only
}

TEST_F(CTransferFundDlgTest, TransferQueuesTheDelayedRefreshThatMovesThePanel)
{
    CDelayReqHandler& delayed = CDelayReqHandler::Instance();
    ASSERT_EQ(delayed.Start(), 0);
    handler.replies["1020"] = Ok(Funds("1235801.39", "1001234.50", "1234.51"));
    BoxAnswerer boxes;
    dialog->AmountBox()->setValue(1234.5);
    dialog->InButton()->click();
    EXPECT_TRUE(WaitUntil([&] { return dialog->BalanceLabel()->text() == QStringLiteral("1,235,801.39"); }, 3000));
    delayed.StopAndJoin();
    EXPECT_EQ(dialog->CanUseLabel()->text(), QStringLiteral("1,001,234.50"));
}

}  // namespace
