// The trigger dialog of stop pre-orders: its texts, the checks against zero
// and the current price, and the last question.

#include "OrdersTestSupport.h"

#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/PreOrderInfo.h"
#include "client/orders/PreModifyDlg.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/CusDoubleSpinBox.h"

#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// The dialog with its question boxes answered by the test.
class AnsweredModifyDlg : public PreModifyDlg
{
public:
    using PreModifyDlg::PreModifyDlg;
    std::vector<QString> asked;
    bool answer = true;

protected:
    // Refusals and the last question both arrive here, so asked shows which of them appeared and
    // in what order. The return value matters for the last question alone: a refused price stays
    // refused although answer is true.
    bool Ask(const QString& text) override
    {
        asked.push_back(text);
        return answer;
    }
};

// Builds an unsent stop on the last price. The comparison follows from the direction alone: 2
// gives "<=", anything else ">=".
PreOrderInfo Stop(int kind, int direction, double trigger)
{
    PreOrderInfo r;
    r.kind = kind;
    r.order.ins = InsInfo("Au(T+D)");
    r.order.tradeType.direction = direction;
    r.order.tradeType.kind = 4;
    r.order.amount = 1;
    r.triggerPriceType = PreOrderInfo::kLastPrice;
    r.compareType = direction == 2 ? PreOrderInfo::kAtOrBelow : PreOrderInfo::kAtOrAbove;
    r.triggerPrice = trigger;
    r.SetMatchNo("M1");
    return r;
}

class TriggerDialog : public GuiTest
{
protected:
    TriggerDialog()
    {
        // The comparison signs in the dialog's texts come from this table, so it must be loaded
        // before a dialog is built.
        CTextMgr::Instance().Load();  // the comparison captions
        AddTestInst("Au(T+D)", "02", 0.01);
    }
    ~TriggerDialog() override
    {
        CQuotationStore::GetInstance().ClearQuotes();
        CInstMgr::Instance().ClearInsts();
    }
    static void Last(double price) { StoreQuote("Au(T+D)", {{"last", std::to_string(price)}}); }
    // Commits `value`; true when the dialog was accepted.
    static bool Commit(AnsweredModifyDlg& dialog, double value)
    {
        // Clears the result of an earlier commit, so an accept seen afterwards belongs to this
        // click. That allows several commits on one dialog.
        dialog.setResult(QDialog::Rejected);
        dialog.dspbPrice->setValue(value);
        dialog.btnCommit->click();
        return dialog.result() == QDialog::Accepted;
    }
};

}  // namespace

TEST_F(TriggerDialog, TextsOfAStopLossOnASell)
{
    const PreOrderInfo record = Stop(PreOrderInfo::kStopLoss, 2, 99.2);
    AnsweredModifyDlg dialog(&record);
    EXPECT_EQ(dialog.windowTitle(), "止损单触发价格修改");
    EXPECT_EQ(dialog.lbTips->text(), "提示：修改止损价格需小于当前最新价");
    EXPECT_EQ(dialog.lbCondition->text(), "触发条件：");
    EXPECT_EQ(dialog.lbPricetype->text(), "最新价");
    EXPECT_EQ(dialog.lbCmpType->text(), "<=");
    EXPECT_DOUBLE_EQ(dialog.dspbPrice->value(), 99.2);
    EXPECT_EQ(dialog.dspbPrice->decimals(), 2);
    EXPECT_EQ(dialog.size(), QSize(412, 201));

    // A stop profit on a buy has to lie below the market, like a stop loss on a sell: the side
    // depends on kind and direction together.
    const PreOrderInfo profit = Stop(PreOrderInfo::kStopProfit, 1, 90);
    AnsweredModifyDlg buyProfit(&profit);
    EXPECT_EQ(buyProfit.windowTitle(), "止盈单触发价格修改");
    EXPECT_EQ(buyProfit.lbTips->text(), "提示：修改止盈价格需小于当前最新价");
}

TEST_F(TriggerDialog, ValuesMustLieOnTheSideOfTheCurrentPrice)
{
    Last(100.00);
    struct Case
    {
        int kind;
        int direction;
        double value;
        const char* refusal;  // null: accepted
    };
    // With the last price at 100.00, a sell stop loss and a buy stop profit must be lower, the
    // other two combinations higher. Equality is refused as well, as the rows with 100.00 show.
    const Case cases[] = {
        {PreOrderInfo::kStopLoss, 2, 99.50, nullptr},
        {PreOrderInfo::kStopLoss, 2, 100.00, "修改价格必须小于最新价"},
        {PreOrderInfo::kStopLoss, 2, 100.50, "修改价格必须小于最新价"},
        {PreOrderInfo::kStopLoss, 1, 100.50, nullptr},
        {PreOrderInfo::kStopLoss, 1, 99.50, "修改价格必须大于最新价"},
        {PreOrderInfo::kStopProfit, 1, 99.50, nullptr},
        {PreOrderInfo::kStopProfit, 1, 100.00, "修改价格必须小于最新价"},
        {PreOrderInfo::kStopProfit, 2, 100.50, nullptr},
        {PreOrderInfo::kStopProfit, 2, 99.99, "修改价格必须大于最新价"},
    };
    for (const Case& c : cases) {
        // The starting trigger of 98 equals none of the values tried, so the record reveals
        // whether a value was written: refused rows must still hold 98.
        const PreOrderInfo record = Stop(c.kind, c.direction, 98);
        AnsweredModifyDlg dialog(&record);
        const bool accepted = Commit(dialog, c.value);
        ASSERT_FALSE(dialog.asked.empty());
        if (c.refusal) {
            EXPECT_FALSE(accepted) << c.kind << " " << c.direction << " " << c.value;
            EXPECT_EQ(dialog.asked, std::vector<QString>{c.refusal});
            EXPECT_DOUBLE_EQ(dialog.EditedRecord().triggerPrice, 98);
        } else {
            EXPECT_TRUE(accepted) << c.kind << " " << c.direction << " " << c.value;
            EXPECT_DOUBLE_EQ(dialog.EditedRecord().triggerPrice, c.value);
            EXPECT_TRUE(dialog.asked.back().startsWith(
                QString("确认修改%1单，触发条件为：\n\n\t当最新价 ").arg(c.kind == 1 ? "止损" : "止盈")))
                << dialog.asked.back().toStdString();
        }
    }
}

TEST_F(TriggerDialog, ZeroIsRefusedFirstAndNoQuotationLeavesAnyPositiveValue)
{
    Last(100.00);
    const PreOrderInfo record = Stop(PreOrderInfo::kStopLoss, 2, 98);
    AnsweredModifyDlg dialog(&record);
    // Zero lies below 100 and would pass the side check of a sell stop loss, so this message can
    // only come from the check against zero.
    EXPECT_FALSE(Commit(dialog, 0));
    EXPECT_EQ(dialog.asked, std::vector<QString>{"修改价格必须大于0"});

    CQuotationStore::GetInstance().ClearQuotes();
    AnsweredModifyDlg free(&record);
    // 150 would be refused against the earlier price of 100. Without a quotation there is nothing
    // to compare with, and only the last question remains.
    EXPECT_TRUE(Commit(free, 150));
    EXPECT_EQ(free.asked, std::vector<QString>{"确认修改止损单，触发条件为：\n\n\t当最新价 <= 150.00 时发出\n"});
    EXPECT_DOUBLE_EQ(free.EditedRecord().triggerPrice, 150);
}

TEST_F(TriggerDialog, NoToTheLastQuestionKeepsTheDialogOpen)
{
    const PreOrderInfo record = Stop(PreOrderInfo::kStopLoss, 2, 98);
    AnsweredModifyDlg dialog(&record);
    dialog.answer = false;
    EXPECT_FALSE(Commit(dialog, 97));
    EXPECT_EQ(dialog.asked.size(), 1u);
    dialog.answer = true;
    EXPECT_TRUE(Commit(dialog, 96));
    EXPECT_DOUBLE_EQ(dialog.EditedRecord().triggerPrice, 96);

    AnsweredModifyDlg cancelled(&record);
    // Preset to accepted so that the rejected result must come from the cancel button.
    cancelled.setResult(QDialog::Accepted);
    cancelled.btnCancel->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST_F(TriggerDialog, AnotherKindShowsNoNameAndKeepsItsTrigger)
{
    // A condition order is neither stop loss nor stop profit: the title lacks the name, the price
    // box starts at 0 instead of 98, and a commit is accepted without writing the value back.
    PreOrderInfo record = Stop(PreOrderInfo::kCondition, 2, 98);
    AnsweredModifyDlg dialog(&record);
    EXPECT_EQ(dialog.windowTitle(), "单触发价格修改");
    EXPECT_DOUBLE_EQ(dialog.dspbPrice->value(), 0);
    EXPECT_TRUE(Commit(dialog, 5));
    EXPECT_DOUBLE_EQ(dialog.EditedRecord().triggerPrice, 98);
}
