/*
 * Checks the confirmation dialog: its texts for each kind of question, and how its "do not remind
 * again" box switches the matching setting off. ExecAndDelete blocks in a modal loop, so a test
 * first arms WhenShown, whose timer then operates the dialog from inside that loop. Settings live
 * both in the CSysConfig singleton and in a user file; the fixture moves the file to a temporary
 * folder and turns all confirmations on around each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <functional>

#include "client/comm/OrderRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/TemplateDialog.h"
#include "tests/client/ui/UiTestSupport.h"

namespace {

// Acts on the first visible top-level widget of type T once a modal loop shows it.
template <class T>
void WhenShown(const std::function<void(T*)>& act)
{
    // Polls every 5 ms and must be started before the call that opens the dialog, since that call
    // does not return until the dialog closes. The callback is captured by value because this
    // function has long returned when the timer fires.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* found = qobject_cast<T*>(w);
            if (found && found->isVisible()) {
                // Stop before acting: the action may open another modal loop, where a running
                // timer would fire again and act twice. Deletion is deferred because this lambda
                // belongs to the timer's own connection.
                timer->stop();
                timer->deleteLater();
                act(found);
                // The action may have closed or deleted widgets, so the list must not be walked
                // any further.
                return;
            }
        }
    });
    timer->start();
}

QPushButton* Button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Finds a button by its caption, for boxes whose buttons are not looked up by object name. Returns
// null if no caption is exactly equal.
QPushButton* ButtonText(QWidget* box, const QString& text)
{
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

OrderRequest Order(double price, int lots)
{
    OrderRequest order;
    order.ins = InsInfo("Au(T+D)");
    order.ins.bourseId = "02";
    order.price = price;
    order.amount = lots;
    return order;
}

// The settings write goes to a config_user.ini of a temporary folder.
class ConfirmDlgTest : public GuiTest
{
protected:
    // The real path is saved before the body redirects it, so nothing a test confirms reaches the
    // user's own settings file.
    ConfirmDlgTest() : m_savedPath(CSysConfig::Instance().m_configUserIniPath)
    {
        CSysConfig::Instance().m_configUserIniPath = m_dir.path().toStdString() + "/config_user.ini";
        ResetConfirmations(true);
    }
    ~ConfirmDlgTest() override
    {
        CSysConfig::Instance().m_configUserIniPath = m_savedPath;
        ResetConfirmations(true);
    }

    // Changes the flags in memory only. The untouched-box test relies on this: it still reads
    // "unset" from the file after the constructor has called this function.
    static void ResetConfirmations(bool on)
    {
        CSysConfig& c = CSysConfig::Instance();
        c.SetConfirmSendOrder(on);
        c.SetConfirmModifyOrder(on);
        c.SetConfirmCancelOrder(on);
        c.SetConfirmOverClose(on);
        c.SetConfirmCovPosi(on);
        c.SetConfirmSendPreOrder(on);
    }

    // Reads the file, not the memory flag. The default "unset" tells a key that was never written
    // from one stored as "0".
    std::string Stored(const std::string& key)
    {
        return CSysConfig::Instance().ReadUserValue("System", key, "unset");
    }

    QTemporaryDir m_dir;
    std::string m_savedPath;
};

TEST_F(ConfirmDlgTest, FormAndKinds)
{
    struct Case {
        const char* name;
        std::function<void(ConfirmDlg*)> set;
        QString title;
        QString label;
        std::string key;
    };
    // Prices are shown with two decimals, so 300.5 for 10 lots reads [300.50:10]. An empty cancel
    // list gives an empty label but keeps its title and key.
    const Case cases[] = {
        {"modify", [](ConfirmDlg* d) { d->SetModifyOrder(Order(300.5, 10), Order(301, 12)); },
         QStringLiteral("改单确认"), QStringLiteral("改单信息\r\n原报单[300.50:10]\r\n新报单[301.00:12]"),
         "ConfirmModifyOrder"},
        {"sell stock", [](ConfirmDlg* d) { d->SetSellStock(Order(400, 3)); }, QStringLiteral("卖出库存确认"),
         QStringLiteral("交易合约：Au(T+D)\r\n卖出数量：3\r\n卖出价格：400.00"), "ConfirmCovPosi"},
        {"overflow", [](ConfirmDlg* d) { d->SetOverflow(); }, QStringLiteral("库存/持仓报单溢出提示"),
         QStringLiteral("平仓/卖出库存超过当前可用量，继续报单？"), "ConfirmOverClose"},
        {"cancel", [](ConfirmDlg* d) { d->SetCancelOrders({"A1", "B2"}); }, QStringLiteral("撤单确认"),
         QStringLiteral("撤单: 报单号A1\r\n撤单: 报单号B2\r\n"), "ConfirmCancelOrder"},
        {"cancel none", [](ConfirmDlg* d) { d->SetCancelOrders({}); }, QStringLiteral("撤单确认"), QString(),
         "ConfirmCancelOrder"},
        {"prompt",
         [](ConfirmDlg* d) { d->SetPrompt("手动发送预埋单确认", "下单: Au 买 2手", "ConfirmSendPreOrder"); },
         QStringLiteral("手动发送预埋单确认"), QStringLiteral("下单: Au 买 2手"), "ConfirmSendPreOrder"},
    };
    for (const Case& c : cases) {
        auto* dialog = new ConfirmDlg;
        EXPECT_EQ(dialog->objectName(), QStringLiteral("BaseDialog"));
        EXPECT_EQ(dialog->Label()->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog->RemindBox()->text(), QStringLiteral("下次不再提醒"));
        EXPECT_EQ(Button(dialog, "btnOK")->property("type").toString(), QStringLiteral("ok"));
        EXPECT_EQ(Button(dialog, "btnCancel")->property("type").toString(), QStringLiteral("cancel"));
        c.set(dialog);
        EXPECT_EQ(dialog->windowTitle(), c.title) << c.name;
        EXPECT_EQ(dialog->Label()->text(), c.label) << c.name;
        EXPECT_EQ(dialog->SettingsKey(), c.key) << c.name;
        // Deleted by hand, because these dialogs are never run and ExecAndDelete does not get the
        // chance.
        delete dialog;
    }
}

TEST_F(ConfirmDlgTest, NewOrderAsksBeforeSwitchingTheConfirmationOff)
{
    auto* dialog = new ConfirmDlg;
    dialog->SetNewOrder(Order(300.5, 10));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("下单确认"));
    // Turns null once the dialog is destroyed, which lets the end of the test check the deletion.
    QPointer<ConfirmDlg> alive(dialog);
    bool stayedOpen = false;
    WhenShown<ConfirmDlg>([&](ConfirmDlg* d) {
        d->RemindBox()->setChecked(true);
        // The second question: "no" keeps the dialog and writes nothing.
        WhenShown<TemplateDialog>([&, d](TemplateDialog* box) {
            EXPECT_EQ(box->TextEdit()->toPlainText(), QStringLiteral("关闭此提示可能造成意外报单，确认下次不提示？"));
            ButtonText(box, QStringLiteral("取消"))->click();
            // The second question has to close and the OK handler has to return before the state
            // of the first dialog means anything, hence the short delay.
            QTimer::singleShot(20, [&, d] {
                stayedOpen = d->isVisible() && d->RemindBox()->isChecked();
                // Now "yes".
                WhenShown<TemplateDialog>([](TemplateDialog* again) { ButtonText(again, QStringLiteral("确定"))->click(); });
                Button(d, "btnOK")->click();
            });
        });
        Button(d, "btnOK")->click();
    });
    EXPECT_EQ(dialog->ExecAndDelete(), 1);
    EXPECT_TRUE(stayedOpen);
    // Both copies must change: the stored value for the next start and the flag in use now.
    EXPECT_EQ(Stored("ConfirmSendOrder"), "0");
    EXPECT_FALSE(CSysConfig::Instance().GetConfirmSendOrder());
    EXPECT_TRUE(WaitDeleted(alive));
}

TEST_F(ConfirmDlgTest, CancelWithTheBoxTickedAlsoSwitchesOffButSendsNothing)
{
    auto* dialog = new ConfirmDlg;
    dialog->SetModifyOrder(Order(1, 1), Order(2, 2));
    QString focused;
    // The callback runs with the dialog open, so it can record which button has the focus by
    // default.
    WhenShown<ConfirmDlg>([&focused](ConfirmDlg* d) {
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        d->RemindBox()->setChecked(true);
        Button(d, "btnCancel")->click();  // no second question for modifications
    });
    // The result is 0, so the modification is refused, yet the reminder is switched off all the
    // same.
    EXPECT_EQ(dialog->ExecAndDelete(), 0);
    EXPECT_EQ(focused, QStringLiteral("btnOK"));
    EXPECT_EQ(Stored("ConfirmModifyOrder"), "0");
    EXPECT_FALSE(CSysConfig::Instance().GetConfirmModifyOrder());
    // The other confirmations must stay on.
    EXPECT_TRUE(CSysConfig::Instance().GetConfirmSendOrder());
}

TEST_F(ConfirmDlgTest, UntickedOrHiddenBoxChangesNothing)
{
    // The first pass leaves the box visible and unticked, the second hides it and ticks it. Both
    // must accept without writing the setting.
    for (bool hidden : {false, true}) {
        auto* dialog = new ConfirmDlg;
        dialog->SetCancelOrders({"1"});
        if (hidden)
            dialog->SetRemindVisible(false);
        WhenShown<ConfirmDlg>([hidden](ConfirmDlg* d) {
            if (hidden)
                d->RemindBox()->setChecked(true);  // ticked but hidden: counts as unticked
            Button(d, "btnOK")->click();
        });
        EXPECT_EQ(dialog->ExecAndDelete(), 1);
        EXPECT_EQ(Stored("ConfirmCancelOrder"), "unset") << hidden;
        EXPECT_TRUE(CSysConfig::Instance().GetConfirmCancelOrder());
    }
}

TEST_F(ConfirmDlgTest, PreOrderPromptClearsItsOwnSetting)
{
    auto* dialog = new ConfirmDlg;
    // The third argument names the setting to clear. No second question is expected here; if one
    // opened, nothing would answer it and the test would hang.
    dialog->SetPrompt("手动发送预埋单确认", "x", "ConfirmSendPreOrder");
    WhenShown<ConfirmDlg>([](ConfirmDlg* d) {
        d->RemindBox()->setChecked(true);
        Button(d, "btnOK")->click();
    });
    EXPECT_EQ(dialog->ExecAndDelete(), 1);
    EXPECT_EQ(Stored("ConfirmSendPreOrder"), "0");
    EXPECT_FALSE(CSysConfig::Instance().GetConfirmSendPreOrder());
}

}  // namespace
