/*
 * Drives the pre-order creation dialog through its real widgets and checks what it leaves in the
 * pre-order manager. A test hands an order to SetOrder, picks a send mode, clicks OK, then reads
 * the stored entries back through All(). Quotes and instrument states are put into the shared
 * quotation store beforehand, because the dialog's refusals and questions depend on them. The
 * manager and stores are singletons, so the fixture empties them to keep tests independent. Where
 * a message box is expected, a BoxAnswer has to exist before the click that opens it.
 */
#include "OrdersTestSupport.h"

#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/CQuotationStore.h"
#include "client/ui/TemplateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Answers the next box that opens: remembers its texts and presses the button.
class BoxAnswer
{
public:
    explicit BoxAnswer(const QString& button) : m_button(button)
    {
        // The poll runs inside whatever event loop the open box is spinning, which is how the box
        // gets answered while the test is still held in its own click() call.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<TemplateDialog*>(w);
                if (!box || !box->isVisible())
                    continue;
                for (const QLabel* label : box->findChildren<QLabel*>())
                    texts += label->text() + "|";
                for (const QTextEdit* edit : box->findChildren<QTextEdit*>())
                    texts += edit->toPlainText() + "|";
                for (QPushButton* b : box->findChildren<QPushButton*>())
                    if (b->text() == m_button) {
                        // Stopped before the click so that no later tick can append the texts
                        // again or press a second box. If no button matches, the timer keeps
                        // running and the texts pile up with each tick.
                        m_timer.stop();
                        b->click();
                        // Leaves at once, since the click may close the box and the widget lists
                        // being looped over can then be stale.
                        return;
                    }
            }
        });
        m_timer.start();
    }
    QString texts;

private:
    QString m_button;
    QTimer m_timer;
};

// Kind 3 is used for orders that carry a price, 8 and 9 for applications. The price 452.3 and
// amount 2 reappear in the summary as 452.30 and 2手.
OrderRequest Order(int kind, int direction = 1)
{
    OrderRequest order;
    order.ins = InsInfo("Au(T+D)");
    order.tradeType.direction = direction;
    order.tradeType.kind = kind;
    order.price = 452.3;
    order.amount = 2;
    order.orderType = "0";
    return order;
}

class CreationDialog : public GuiTest
{
protected:
    CreationDialog()
    {
        AddTestInst("Au(T+D)", "02", 0.01);
        mgr.ClearAll();
        dlg = new PreOrderSettingDlg;
    }
    ~CreationDialog() override
    {
        // The QPointer is null if the dialog has already been destroyed, which makes this delete a
        // no-op instead of a double delete.
        delete dlg.data();
        mgr.ClearAll();
        // Quotes and states must not leak: WithoutQuotationEveryConditionIsAccepted relies on
        // finding no last price.
        CQuotationStore::GetInstance().ClearAll();
        CInstMgr::Instance().ClearInsts();
    }

    std::vector<PreOrderInfo> All() const
    {
        std::vector<PreOrderInfo> out;
        mgr.GetPreOrdersByState(out, CPreOrderMgr::kAllStates);
        return out;
    }
    // Call it after SetOrder, which sets the price field itself and would overwrite the value.
    // Index 0 of the comparison box is ">=", index 1 is "<=".
    void Condition(int compareIndex, double price)
    {
        dlg->rdbCondiSend->click();
        dlg->cbPriceType->setCurrentIndex(0);
        dlg->cbCmpMode->setCurrentIndex(compareIndex);
        dlg->dsbPriceEdit->setValue(price);
    }

    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    QPointer<PreOrderSettingDlg> dlg;
};

}  // namespace

TEST_F(CreationDialog, FormAndSummary)
{
    EXPECT_EQ(dlg->size(), QSize(602, 235));
    EXPECT_EQ(dlg->windowTitle(), "预埋单");
    EXPECT_EQ(dlg->rdbHandSend->text(), "预埋（本地），手动发出");
    // The dialog is never shown here, so isVisible() would be false for every child; isVisibleTo
    // tells whether the child would appear along with the dialog.
    EXPECT_FALSE(dlg->widgetCondi->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->checkIsServer->isVisibleTo(dlg));
    // The item data does not follow the row order: row 1 holds 3 and row 2 holds 2, so a row index
    // can't stand in for the price type.
    const std::vector<std::pair<QString, int>> priceTypes = {{"最新价", 1}, {"卖一价", 3}, {"买一价", 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dlg->cbPriceType->itemText(i), priceTypes[i].first);
        EXPECT_EQ(dlg->cbPriceType->itemData(i).toInt(), priceTypes[i].second);
    }
    EXPECT_EQ(dlg->cbCmpMode->itemText(1), "<=");
    EXPECT_EQ(dlg->cbCmpMode->itemData(1).toInt(), 2);

    dlg->SetOrder(Order(3));
    EXPECT_DOUBLE_EQ(dlg->dsbPriceEdit->value(), 0) << "no quotation: the price starts at 0";
    EXPECT_EQ(dlg->dsbPriceEdit->decimals(), 2);
    EXPECT_TRUE(dlg->rdbCondiSend->isEnabled());
    EXPECT_TRUE(dlg->lbTips->text().startsWith("Au(T+D)按价格452.30")) << dlg->lbTips->text().toStdString();
    EXPECT_TRUE(dlg->lbTips->text().endsWith("2手"));
    dlg->rdbCondiSend->click();
    EXPECT_TRUE(dlg->widgetCondi->isVisibleTo(dlg));
    dlg->rdbHandSend->click();
    EXPECT_FALSE(dlg->widgetCondi->isVisibleTo(dlg));

    StoreQuote("Au(T+D)", {{"last", "451.5"}});
    // The quote is picked up by this second SetOrder, moving the start price from 0 to 451.5.
    dlg->SetOrder(Order(8));
    EXPECT_DOUBLE_EQ(dlg->dsbPriceEdit->value(), 451.5);
    EXPECT_FALSE(dlg->rdbCondiSend->isEnabled()) << "applications carry no price";
    EXPECT_EQ(dlg->lbTips->text().indexOf("按价格"), -1);
    EXPECT_TRUE(dlg->lbTips->text().startsWith("Au(T+D)"));
}

TEST_F(CreationDialog, NothingChosenIsRefusedAndTheDialogStays)
{
    dlg->SetOrder(Order(3));
    BoxAnswer answer("确定");
    dlg->btnOk->click();
    EXPECT_TRUE(answer.texts.contains("请选择预埋单类型！")) << answer.texts.toStdString();
    EXPECT_TRUE(All().empty());
    EXPECT_TRUE(dlg);
}

TEST_F(CreationDialog, ConditionAlreadyMetIsRefusedOtherwiseAdded)
{
    StoreQuote("Au(T+D)", {{"last", "452"}});
    dlg->SetOrder(Order(3));
    {
        Condition(0, 451);  // ">=" below the current last: met now
        BoxAnswer answer("确定");
        dlg->btnOk->click();
        EXPECT_TRUE(answer.texts.contains("当前合约已满足当前设置条件，不能添加本地条件预埋单！"))
            << answer.texts.toStdString();
        EXPECT_TRUE(All().empty());
    }
    // With last at 452, 452 <= 451 is false, so the condition is still open and the order is
    // stored without a box.
    Condition(1, 451);  // "<=" the same price
    dlg->btnOk->click();
    const std::vector<PreOrderInfo> all = All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, PreOrderInfo::kCondition);
    EXPECT_EQ(all[0].triggerPriceType, PreOrderInfo::kLastPrice);
    EXPECT_EQ(all[0].compareType, PreOrderInfo::kAtOrBelow);
    EXPECT_DOUBLE_EQ(all[0].triggerPrice, 451);
    EXPECT_EQ(all[0].order.amount, 2);
    EXPECT_EQ(all[0].createTimeText.size(), 8u);
    EXPECT_FALSE(all[0].isServer);
}

TEST_F(CreationDialog, WithoutQuotationEveryConditionIsAccepted)
{
    dlg->SetOrder(Order(3));
    // Any ordinary price would meet ">= 1", but with no last price there is nothing to compare and
    // the order goes in.
    Condition(0, 1);
    dlg->btnOk->click();
    ASSERT_EQ(All().size(), 1u);
}

TEST_F(CreationDialog, ManualAndAutomaticForAnApplication)
{
    dlg->SetOrder(Order(9));
    dlg->rdbTradeStateSend->click();
    dlg->btnOk->click();  // no state known: nothing to ask
    PreOrderSettingDlg* second = new PreOrderSettingDlg;
    second->SetOrder(Order(9));
    second->rdbHandSend->click();
    second->btnOk->click();
    // The fixture deletes just its own dialog, so this one is released here; the stored orders are
    // read afterwards and outlive it.
    delete second;
    const std::vector<PreOrderInfo> all = All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, PreOrderInfo::kAutomatic);
    EXPECT_EQ(all[0].LastSeenState(), '\0');
    EXPECT_EQ(all[1].kind, PreOrderInfo::kManual);
}

TEST_F(CreationDialog, AutomaticInATradableStateAsksFirst)
{
    InstStateUpdate state;
    state.instID = "Au(T+D)";
    state.tradeState = "5";
    state.SequenceNo = "1";
    ASSERT_EQ(CQuotationStore::GetInstance().OnInstStateUpdate(state), 0);
    dlg->SetOrder(Order(3));
    dlg->rdbTradeStateSend->click();
    {
        BoxAnswer answer("取消");
        dlg->btnOk->click();
        EXPECT_TRUE(answer.texts.contains("当前合约处于可交易状态，下一次进入可交易状态才会发出！"))
            << answer.texts.toStdString();
        EXPECT_TRUE(answer.texts.contains("是否继续？"));
        EXPECT_TRUE(All().empty()) << "no creates nothing";
        EXPECT_TRUE(dlg);
    }
    // The refused attempt left the dialog and its choice intact, so the same click asks again and
    // this time is confirmed.
    BoxAnswer answer("确定");
    dlg->btnOk->click();
    const std::vector<PreOrderInfo> all = All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, PreOrderInfo::kAutomatic);
    // The entry keeps the state current at creation, so remaining in 5 can be told apart from
    // entering a tradable state anew.
    EXPECT_EQ(all[0].LastSeenState(), '5');
}
