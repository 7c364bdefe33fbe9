/*
 * Drives the batch order dialog through its own widgets against scripted server answers, then
 * checks labels, message boxes and the requests that went out. The fixture fills the instrument,
 * code and login stores and scripts the answers before it builds the dialog, because the dialog
 * asks for the customer's funds as it opens. A test then stores quotations, chooses an instrument
 * and a trade type for a row, and clicks the commit button. BoxHand holds the texts of the boxes
 * shown and ScriptedComm the requests sent, so the two can be compared.
 */
#include "SpecialOrdersTestSupport.h"

#include "tests/client/settings/HelpersGuiApp.h"

#include "client/orders/BatchTradeDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace {

const char* const kFunds =
    "#rsp_msg=查询成功#oper_flag=1#c_acct_stat=1#f_curr_bal=5000000.005#f_can_use_bal=4200000#"
    "f_can_get_bal=1234.5#f_base_margin=72288.125#";

// The captions expected in the labels and in the confirmation text come from these entries, for
// example 延期开多仓 for code 4041 and 机构客户 for account type 1.
void LoadTradeCodes()
{
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const char* const exchCodes[][2] = {
        {"4011", "现货实盘买入"}, {"4012", "现货实盘卖出"}, {"4021", "现货即期买入"}, {"4022", "现货即期卖出"},
        {"4041", "延期开多仓"},   {"4042", "延期开空仓"},   {"4043", "延期平多仓"},   {"4044", "延期平空仓"},
        {"4045", "收货申报"},     {"4046", "交货申报"},     {"4047", "中立仓买"},     {"4048", "中立仓卖"}};
    for (const auto& c : exchCodes)
        codes.AddCode("exch_code", CodeItem{c[0], c[1]});
    codes.AddCode("acct_type", CodeItem{"1", "机构客户"});
    codes.AddCode("acct_stat", CodeItem{"1", "正常"});
}

class BatchWindow : public GuiTest
{
protected:
    // The dialog is built last: it reads the stores and sends its first requests while it is being
    // constructed, so anything set up later would not show in it.
    BatchWindow()
    {
        InstallRefDataLookups();
        AddTestInst("Au99.99", "00", 0.01);
        // Of the four instruments, the two added with "02" are the ones the box of order 2 offers.
        // The box of order 1 offers all four.
        AddTestInst("Au(T+5)", "01", 0.01);
        AddTestInst("Au(T+D)", "02", 0.01);
        AddTestInst("Ag(T+D)", "02", 1);
        LoadTradeCodes();
        LoginAnswer login;
        login.user_id = "1000000001";
        login.branch_name = "上海分行营业部";
        login.acct_type = "1";
        CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
        comm.Always("1020", {0, "00000000", kFunds});
        // The customer name carries markup on purpose of the label check: it must appear with its
        // tags as plain characters.
        comm.Always("2012", {0, "00000000", "#rsp_msg=ok#oper_flag=7#cust_id=1000000001#cust_abbr=金穗<b>贵金属</b>#"});
        dlg = new BatchTradeDlg;
    }
    ~BatchWindow() override
    {
        // The dialog goes first, while the stores and the scripted connection still exist. If a
        // test has already deleted it, the QPointer is null and the delete does nothing.
        delete dlg.data();
        CQuotationStore::GetInstance().ClearAll();
        CInstMgr::Instance().ClearInsts();
        CCodeTableMgr::Instance().Clear();
    }

    // Rows count from 1. The instrument is selected before the trade type because the choice of
    // instrument fills the trade type box. With an empty code the trade type stays as that choice
    // left it. A failed ASSERT leaves this helper but not the calling test.
    void Choose(int row, const std::string& inst, const std::string& code)
    {
        BatchTradeDlg::RowWidgets w = dlg->GetRowWidgets(row);
        ASSERT_EQ(w.inst->SelectInst(InsInfo(inst)), 0) << inst;
        if (!code.empty()) {
            ASSERT_EQ(w.tradeType->SetCurrentByData(code), 0) << code;
        }
    }
    // Keeps the four-character codes that begin with "40", in sending order. The queries 1020 and
    // 2012 drop out, while 4041 and 4046 stay.
    std::vector<std::string> OrderCodes() const
    {
        std::vector<std::string> out;
        for (const std::string& c : comm.Codes())
            if (c.size() == 4 && c.rfind("40", 0) == 0)
                out.push_back(c);
        return out;
    }

    ScriptedComm comm;
    // A QPointer turns null when the dialog is destroyed, so a test may delete the dialog and put
    // a new one here.
    QPointer<BatchTradeDlg> dlg;
};

}  // namespace

TEST_F(BatchWindow, OpensWithCustomerFiguresAndNothingChosen)
{
    EXPECT_EQ(dlg->windowTitle(), "批量报单");
    EXPECT_EQ(dlg->size(), QSize(951, 425));
    EXPECT_EQ(dlg->lbAcctNo->text(), "1000000001");
    EXPECT_EQ(dlg->lbAcctType->text(), "机构客户");
    EXPECT_EQ(dlg->lbAgent->text(), "上海分行营业部");
    EXPECT_EQ(dlg->lbCusName->text(), "金穗<b>贵金属</b>");
    EXPECT_EQ(dlg->lbCusName->textFormat(), Qt::PlainText) << "server texts are never rich text";
    EXPECT_EQ(dlg->lbAcctState->text(), "正常");
    EXPECT_EQ(dlg->lbCurBal->text(), "5,000,000.01");
    EXPECT_EQ(dlg->lbCanUse->text(), "4,200,000.00");
    EXPECT_EQ(dlg->lbCanTake->text(), "1,234.50");
    EXPECT_EQ(dlg->lbMargin->text(), "72,288.13");
    const std::vector<ScriptedComm::Sent> funds = comm.SentWith("1020");
    // Exactly one funds query has gone out at this point, the one sent by opening the dialog.
    ASSERT_EQ(funds.size(), 1u);
    EXPECT_EQ(funds[0].fields.GetValue("qry_cust_info"), "1");
    EXPECT_EQ(funds[0].fields.GetValue("qry_fund"), "1");

    // Nothing is preselected: the instrument box stands at -1, and the trade type box has no
    // entries until an instrument is chosen.
    for (int row : {1, 2}) {
        BatchTradeDlg::RowWidgets w = dlg->GetRowWidgets(row);
        EXPECT_EQ(w.inst->currentIndex(), -1);
        EXPECT_EQ(w.tradeType->count(), 0);
    }
    QStringList second;
    for (int i = 0; i < dlg->cmbInst2->count(); ++i)
        second << QString::fromStdString(CCmbInst::ItemInst(dlg->cmbInst2, i).prodCode);
    EXPECT_EQ(second, QStringList({"Ag(T+D)", "Au(T+D)"})) << "order 2 offers deferred contracts only";
    EXPECT_EQ(dlg->cmbInst->count(), 4);
}

TEST_F(BatchWindow, FailedFundsQueryKeepsTheLabels)
{
    // The dialog from the fixture already shows the figures of a good answer. It has to be
    // replaced after the new script is in place, so that the new one sees nothing but the failure.
    delete dlg.data();
    comm.Always("1020", {0, "ERR01020", "#rsp_msg=查询失败#"});
    dlg = new BatchTradeDlg;
    EXPECT_EQ(dlg->lbCurBal->text(), "0.00");
    EXPECT_EQ(dlg->lbAcctState->text(), "TextLabel");
}

TEST_F(BatchWindow, InputErrorsAreReportedOneAtATimeAndSendNothing)
{
    {
        // Each click gets a BoxHand in a scope of its own, so the count of one box covers that
        // click alone. The checks run in the order instrument, trade type, lots, and order 2 is
        // looked at once order 1 passes.
        BoxHand boxes;
        dlg->btnCommit->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "报单1录入错误！错误信息：请选择合约！");
    }
    // An instrument alone leaves the trade type empty and the price as it was.
    dlg->spinPrice->setValue(12.5);
    Choose(1, "Au(T+D)", "");
    // The type box now holds entries, the first of them empty, and stands on that one. This
    // differs from the freshly opened dialog, where the box has no entries at all.
    EXPECT_EQ(dlg->cmbTradeType->currentIndex(), 0);
    EXPECT_EQ(ComboCurrentData(dlg->cmbTradeType), "");
    EXPECT_DOUBLE_EQ(dlg->spinPrice->value(), 12.5);
    {
        BoxHand boxes;
        dlg->btnCommit->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "报单1录入错误！错误信息：请交易方向！");
    }
    dlg->cmbTradeType->SetCurrentByData("4041");
    {
        BoxHand boxes;
        dlg->btnCommit->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "报单1录入错误！错误信息：手数必须大于0！") << "order 2 is not checked";
    }
    dlg->spinHand->setValue(1);
    {
        BoxHand boxes;
        dlg->btnCommit->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "报单2录入错误！错误信息：请选择合约！");
    }
    EXPECT_TRUE(OrderCodes().empty());
}

TEST_F(BatchWindow, TradeTypesAndReferencePrices)
{
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}, {"lastSettle", "450.00"}});
    // A last price of "0" counts as no price, which is why this instrument falls through to its
    // last close of 449.90.
    StoreQuote("Au99.99", {{"last", "0"}, {"lastClose", "449.90"}});
    StoreQuote("Ag(T+D)", {{"last", "5720"}, {"ask1", "5721"}});

    Choose(2, "Au(T+D)", "");
    QStringList codes;
    for (int i = 0; i < dlg->cmbTradeType2->count(); ++i)
        codes << QString::fromStdString(dlg->cmbTradeType2->ItemDataText(i));
    // The empty entry comes first, followed by the deferred codes. The spot codes 4011 to 4022 are
    // not offered for this instrument.
    EXPECT_EQ(codes, QStringList({"", "4041", "4042", "4043", "4044", "4045", "4046", "4047", "4048"}));

    struct Case
    {
        const char* inst;
        const char* code;
        double price;
        bool enabled;
    };
    // The side decides between bid and ask, not whether a position is opened or closed. Closing a
    // long position (4043) sells at the bid of 451.18, and closing a short one (4044) buys at the
    // ask of 451.25.
    const Case cases[] = {
        {"Au(T+D)", "4041", 451.25, true}, // buy: best ask
        {"Au(T+D)", "4042", 451.18, true}, // sell: best bid
        {"Au(T+D)", "4043", 451.18, true},
        {"Au(T+D)", "4044", 451.25, true},
        {"Au99.99", "4011", 449.90, true}, // no ask, no last: the last close
        {"Au(T+5)", "4021", 0, true},      // no quotation at all
        {"Ag(T+D)", "4042", 5720, true},   // no bid: the last price
        {"Au(T+D)", "4045", 0, false},     // applications carry no price
        {"Au(T+D)", "4048", 0, false},
    };
    for (const Case& c : cases) {
        // 77 matches no expected price, so a choice that failed to write the price would be
        // noticed, even where 0 is expected.
        dlg->spinPrice->setValue(77);
        Choose(1, c.inst, c.code);
        EXPECT_DOUBLE_EQ(dlg->spinPrice->value(), c.price) << c.inst << " " << c.code;
        EXPECT_EQ(dlg->spinPrice->isEnabled(), c.enabled) << c.code;
    }
    // An instrument change keeps the preset price until a trade type is chosen.
    Choose(1, "Au(T+D)", "4041");
    // Silver has an ask of 5721 in the store, yet the gold price of 451.25 must remain because no
    // trade type follows.
    Choose(1, "Ag(T+D)", "");
    EXPECT_DOUBLE_EQ(dlg->spinPrice->value(), 451.25);
}

TEST_F(BatchWindow, ConfirmsSendsBothAndReportsEach)
{
    // The preset price of 451.25 lies between 420 and 480, so no question about the limits comes
    // up and the first box is the confirmation.
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}, {"highLimit", "480"},
                           {"lowLimit", "420"}});
    Choose(1, "Au(T+D)", "4041");
    dlg->spinHand->setValue(2);
    Choose(2, "Au(T+D)", "4046");
    dlg->spinHand2->setValue(3);
    comm.Always("4041", {0, "ERR04041", "#rsp_msg=资金不足#"});
    comm.Always("4046", {0, "000000", "#rsp_msg=申报成功#local_order_no=L2#"});
    // Taken before the click, since opening the dialog has already sent one such query.
    const size_t fundQueries = comm.SentWith("1020").size();

    // The first answer accepts the confirmation, the second closes the report on both orders.
    BoxHand boxes({"确定", "确定"});
    dlg->btnCommit->click();
    ASSERT_EQ(boxes.texts.size(), 2u) << boxes.All().toStdString();
    const QString question = boxes.texts[0];
    EXPECT_TRUE(question.startsWith("-------------第1笔------------------ \n客户号：1000000001 \n合约代码：Au(T+D) \n"
                                    "交易方向：延期开多仓 \n委托价格：451.25 \n委托数量：2 \n"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("交易方向：交货申报 \n委托数量：3 \n确定要进行交易吗？")) << question.toStdString();
    EXPECT_FALSE(question.mid(question.indexOf("第2笔")).contains("委托价格")) << "applications show lots only";
    EXPECT_EQ(boxes.texts[1], "第1笔 报单发送失败，资金不足！\n第2笔 报单已发送！\n");

    EXPECT_EQ(OrderCodes(), std::vector<std::string>({"4041", "4046"})) << "order 2 goes out after order 1 failed";
    const std::vector<ScriptedComm::Sent> delivery = comm.SentWith("4046");
    // The application has no price line in the confirmation, but its request still carries the
    // price field, as 0.00.
    EXPECT_EQ(delivery[0].fields.GetValue("entr_price"), "0.00");
    EXPECT_EQ(delivery[0].fields.GetValue("entr_amount"), "3");
    EXPECT_EQ(comm.SentWith("4041")[0].fields.GetValue("entr_price"), "451.25");
    EXPECT_EQ(comm.SentWith("1020").size(), fundQueries + 1) << "the funds are fetched again";
    EXPECT_TRUE(dlg->btnCommit->isEnabled());
}

TEST_F(BatchWindow, PricesOutsideTheLimitsAskOnce)
{
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"highLimit", "480"}, {"lowLimit", "420"}});
    Choose(1, "Au(T+D)", "4041");
    Choose(2, "Au(T+D)", "4042");
    dlg->spinHand->setValue(1);
    dlg->spinHand2->setValue(1);
    struct Case
    {
        double price1;
        double price2;
        const char* question;
    };
    // With limits of 420 and 480, 500 is too high and 400 and 410 are too low, while 450 passes.
    // Two prices outside share one question, and a single one is named by its order number.
    const Case cases[] = {
        {500, 400, "2笔报单的报单价格都不在涨跌停板内，是否继续报单？"},
        {500, 450, "报单1的报单价格都不在涨跌停板内，是否继续报单？"},
        {450, 410, "报单2的报单价格都不在涨跌停板内，是否继续报单？"},
    };
    for (const Case& c : cases) {
        dlg->spinPrice->setValue(c.price1);
        dlg->spinPrice2->setValue(c.price2);
        // The refusal answers the limit question. One box in total proves that the confirmation
        // was not reached.
        BoxHand boxes({"取消"});
        dlg->btnCommit->click();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], c.question);
    }
    EXPECT_TRUE(OrderCodes().empty()) << "a refused question sends nothing";

    // Accepted, both orders go on to the one confirmation.
    dlg->spinPrice->setValue(500);
    dlg->spinPrice2->setValue(400);
    // The limit question is accepted and the confirmation then cancelled, so again no order goes
    // out.
    BoxHand boxes({"确定", "取消"});
    dlg->btnCommit->click();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_TRUE(boxes.texts[1].endsWith("确定要进行交易吗？"));
    EXPECT_TRUE(OrderCodes().empty());
}
