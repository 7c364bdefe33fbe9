// The close, lock and reverse confirmation: which side an order concerns,
// the texts the customer confirms, the orders that reach the server and the
// boxes after each outcome, and the retry after a refused reverse.

#include "TradeDlgTestSupport.h"

#include "client/refdata/BusinessTexts.h"
#include "client/trading/PosiConfirmDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommHandlerBase.h"

namespace {

// The dialog with its boxes recorded as "title|text".
class RecordingConfirm : public PosiConfirmDlg
{
public:
    // Points to a list outside the dialog, because the dialog deletes itself when accepted and the
    // boxes are checked after that. It must be set before the first "确定".
    std::vector<QString>* boxes = nullptr;

protected:
    void ShowInfo(const QString& text, const QString& title) override { boxes->push_back("info:" + title + "|" + text); }
    void ShowMessage(const QString& text, const QString& title) override
    {
        boxes->push_back("message:" + title + "|" + text);
    }
};

class PosiConfirm : public PanelSendTest
{
protected:
    PosiConfirm() { dialog->boxes = &boxes; }
    // The QPointer turns null when the dialog has deleted itself, and deleting null does nothing,
    // so closed and open dialogs are both covered.
    ~PosiConfirm() override { delete dialog.data(); }

    static OrderRequest Order(int direction, int kind, double price = 451.78, int amount = 3)
    {
        OrderRequest order;
        order.ins = Key("Au(T+D)");
        order.tradeType.direction = direction;
        order.tradeType.kind = kind;
        order.price = price;
        order.amount = amount;
        return order;
    }
    // Presses "确定" and lets a closed dialog go.
    void Ok()
    {
        dialog->findChild<QPushButton*>("btnOK")->click();
        // A closed dialog is deleted through a posted event, which would wait for an event loop
        // that the test doesn't run. Delivering it here makes dialog null straight away when the
        // dialog has closed, and leaves an open one alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> Prices()
    {
        std::vector<std::string> prices;
        for (const FakeCommHandler::Sent& s : fake.Requests())
            if (s.code.rfind("40", 0) == 0)
                prices.push_back(s.fields.GetValue("entr_price"));
        return prices;
    }

    std::vector<QString> boxes;
    QPointer<RecordingConfirm> dialog = new RecordingConfirm;
};

using Codes = std::vector<std::string>;
using Boxes = std::vector<QString>;

}  // namespace

TEST(CheckSideByKind, LongSideByDirectionAndKind)
{
    struct Case
    {
        int direction;
        int kind;
        bool longSide;
    };
    // Kinds 2 and 3 concern the long side with direction 1, kinds 4, 8 and 9 with direction 2.
    // Kinds 0 and 1 give false for every direction listed.
    const Case cases[] = {{2, 4, true},  {1, 4, false}, {1, 3, true},  {2, 3, false}, {1, 2, true},
                          {2, 2, false}, {2, 8, true},  {1, 8, false}, {2, 9, true},  {1, 0, false},
                          {2, 0, false}, {1, 1, false}, {2, 1, false}, {0, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckSideByKind(c.direction, c.kind), c.longSide) << c.direction << "/" << c.kind;
}

TEST_F(PosiConfirm, CloseOfALongPositionSendsTheSellAndCloses)
{
    // Direction 2 with kind 4 sells a long position, so the text reads 多仓 although the order is a
    // sell.
    dialog->SetCloseInfo(Order(2, 4));
    EXPECT_EQ(dialog->windowTitle(), "平仓");
    EXPECT_EQ(dialog->Text(), "交易合约：Au(T+D)\r\n多空方向：多仓\r\n平仓数量：3\r\n平仓价格：451.78");
    Ok();
    // Sent() gives the request code and the lots: 4043 for 3 lots.
    EXPECT_EQ(Sent(), (Codes{"4043 x3"}));
    EXPECT_EQ(Prices(), (Codes{"451.78"}));
    EXPECT_EQ(boxes, (Boxes{"info:提示|操作成功"}));
    EXPECT_TRUE(dialog.isNull()) << "accepted and deleted";
}

TEST_F(PosiConfirm, CloseOfAShortPositionReadsShort)
{
    // Direction 1 buys back a short position, which goes out under its own code, 4044.
    dialog->SetCloseInfo(Order(1, 4, 451.82));
    EXPECT_TRUE(dialog->Text().contains("多空方向：空仓"));
    Ok();
    EXPECT_EQ(Sent(), (Codes{"4044 x3"}));
}

TEST_F(PosiConfirm, RefusedCloseOrLockStaysOpenAndMayBeRetried)
{
    fake.answers["4043"] = {0, "HJ5001", ""};
    dialog->SetCloseInfo(Order(2, 4));
    Ok();
    // The test must stop here if the dialog is gone, since the next Ok() would go through a null
    // pointer.
    ASSERT_FALSE(dialog.isNull());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith("info:平仓失败|")) << boxes[0].toStdString();
    // The refusal is still in place, so the same request goes out a second time: a refused close
    // is not remembered as done.
    Ok();
    EXPECT_EQ(Sent(), (Codes{"4043 x3", "4043 x3"}));

    boxes.clear();
    fake.answers["4042"] = {0, "HJ5001", ""};
    // Filling the same dialog again replaces the close by a lock. Both the request code and the
    // title of the box must follow the new mode.
    dialog->SetLockInfo(Order(2, 3));
    Ok();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith("info:锁仓失败|"));
    EXPECT_FALSE(dialog.isNull());
}

TEST_F(PosiConfirm, LockOfALongPositionOpensTheShortSideAtTheInstrumentsDecimals)
{
    // Long enough to need two separators, and with one decimal given, so that both the grouping
    // and the padding to two decimals show.
    OrderRequest lock = Order(2, 3, 1234567.5, 2);
    lock.orderType = "0";
    dialog->SetLockInfo(lock);
    EXPECT_EQ(dialog->windowTitle(), "锁仓");
    EXPECT_EQ(dialog->Text(), "交易合约：Au(T+D)\r\n交易方向：卖出开仓\r\n报单价格：1,234,567.50\r\n报单手数：2\r\n"
                              "指令类型：普通限价指令");
    lock.price = 12345.67;
    lock.tradeType.direction = 1;
    dialog->SetLockInfo(lock);
    EXPECT_TRUE(dialog->Text().contains("交易方向：买入开仓"));
    EXPECT_TRUE(dialog->Text().contains("报单价格：12,345.67"));
    // Back to direction 2, because the request is built from the last SetLockInfo: it must be
    // 4042, with the 2 lots still set in lock.
    lock.tradeType.direction = 2;
    lock.price = 451.78;
    dialog->SetLockInfo(lock);
    Ok();
    EXPECT_EQ(Sent(), (Codes{"4042 x2"}));
    EXPECT_EQ(boxes, (Boxes{"info:提示|操作成功"}));
}

TEST_F(PosiConfirm, ReverseSendsTheCloseThenTheOpen)
{
    // Both orders have direction 2: one sells the long position, the other opens a short one.
    dialog->SetReverseInfo(Order(2, 4), Order(2, 3));
    EXPECT_EQ(dialog->windowTitle(), "反手平仓");
    // The expected text comes from the same function the dialog's wording is compared with, so
    // this checks how the two parts are put together, not their wording.
    EXPECT_TRUE(dialog->Text().startsWith("平仓：" + QString::fromStdString(Business::OrderConfirmText(Order(2, 4)))));
    EXPECT_TRUE(dialog->Text().contains("\r\n开仓：" + QString::fromStdString(Business::OrderConfirmText(Order(2, 3)))));
    Ok();
    // The close has to come first; the open depends on its success.
    EXPECT_EQ(Sent(), (Codes{"4043 x3", "4042 x3"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].startsWith("info:反手平仓成功|平仓成功："));
    EXPECT_TRUE(boxes[0].contains("\r\n开仓成功："));
    EXPECT_EQ(boxes[1], "info:提示|操作成功");
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(PosiConfirm, ReverseWhoseCloseIsRefusedSendsNoOpen)
{
    fake.answers["4043"] = {0, "HJ5001", ""};
    dialog->SetReverseInfo(Order(2, 4), Order(2, 3));
    Ok();
    // With the close refused the long position is still there, and an open sent all the same would
    // put a short one beside it.
    EXPECT_EQ(Sent(), (Codes{"4043 x3"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith("message:发送平仓单失败|"));
    EXPECT_TRUE(boxes[0].endsWith("\r\n发送平仓单失败，反手平仓终止！"));
    EXPECT_FALSE(dialog.isNull());
    // Stays false, so the dialog doesn't offer to send the open alone.
    EXPECT_FALSE(dialog->CloseSent());
}

TEST_F(PosiConfirm, ReverseWhoseOpenIsRefusedRetriesTheOpenOnly)
{
    fake.answers["4042"] = {0, "HJ5001", ""};
    dialog->SetReverseInfo(Order(2, 4), Order(2, 3));
    Ok();
    EXPECT_EQ(Sent(), (Codes{"4043 x3", "4042 x3"}));
    ASSERT_EQ(boxes.size(), 1u);
    const QString& box = boxes[0];
    EXPECT_TRUE(box.startsWith("message:发送反手开仓单失败|平仓成功：")) << box.toStdString();
    EXPECT_TRUE(box.contains("\r\n开仓失败："));
    // The error must be the last line, with the code and then the message in brackets. The message
    // may be any text without a closing bracket, even an empty one.
    EXPECT_TRUE(box.contains(QRegularExpression("\r\n错误信息：\\[HJ5001\\] \\[[^\\]]*\\]$"))) << box.toStdString();
    ASSERT_FALSE(dialog.isNull());
    // Remembers that the first half is done. The text changes with it, so the customer sees that
    // the next "确定" sends the open alone.
    EXPECT_TRUE(dialog->CloseSent());
    EXPECT_TRUE(dialog->Text().contains("确定只发送开仓单")) << dialog->Text().toStdString();

    // The position is closed already: the next "确定" sends the open only.
    fake.answers.erase("4042");
    boxes.clear();
    Ok();
    // Sent() keeps counting from the first attempt, so the retry added one 4042 and no second
    // 4043, which would close a position that is already gone.
    EXPECT_EQ(Sent(), (Codes{"4043 x3", "4042 x3", "4042 x3"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].startsWith("info:反手平仓成功|"));
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(PosiConfirm, CancelSendsNothingAndDeletesTheDialog)
{
    dialog->SetCloseInfo(Order(2, 4));
    dialog->findChild<QPushButton*>("btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PosiConfirm, UnfilledDialogSendsNothing)
{
    // No order was set, so "确定" has nothing to send and must leave the dialog open.
    EXPECT_EQ(dialog->GetMode(), PosiConfirmDlg::kModeNone);
    Ok();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(dialog.isNull());
}

namespace {

// Refuses every request with a message that reads as markup.
class MarkupRefusal : public CommHandlerBase
{
public:
    int Init(StrRecord2&, CallContext&) override { return 0; }
    // Returns 0 like a completed exchange and puts the refusal into the packet, so the dialog has
    // to look at the error there and not just at the return value.
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext&) override
    {
        rsp.SetError("HJ5001", "<b>可用资金不足</b>");
        return 0;
    }
};

}  // namespace

TEST_F(PosiConfirm, RefusalMessageIsShownAsPlainText)
{
    MarkupRefusal server;
    // server is a local object, so the fixture's handler must be set again before the test ends.
    CommHandlerBase::SetCurrent(&server);
    // The plain dialog, not the recording one, because the box it really opens is under test.
    auto* real = new PosiConfirmDlg;
    real->SetCloseInfo(Order(2, 4));
    QString shown;
    QString title;
    // The box holds up click() until it is closed, so the timer must be set before the click. It
    // finds the box as a visible window with a text field; the dialog itself was never shown and
    // is passed over. Closing the box lets click() return.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* text = w->isVisible() ? w->findChild<QTextEdit*>() : nullptr;
            if (!text)
                continue;
            shown = text->toPlainText();
            title = w->windowTitle();
            w->close();
        }
    });
    real->findChild<QPushButton*>("btnOK")->click();
    CommHandlerBase::SetCurrent(&fake);
    EXPECT_EQ(title, "平仓失败");
    // Read as rich text, the tags would be missing from the plain text.
    EXPECT_EQ(shown, "<b>可用资金不足</b>") << "not read as rich text";
    // After the refusal the dialog is still open and doesn't delete itself, so the test has to.
    delete real;
}
