// Order modification: the dialog "改单" with its limits and checks, and the
// procedure cancel, wait for the cancellation, new order, with each outcome.

#include "EntryFlowTestSupport.h"

#include "client/comm/OrderCancelRtn.h"
#include "client/settings/CSysMsgList.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"

#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Keeps the refusal texts in infos instead of opening a box, so a refused OK returns at once and
// the test can read why it was refused.
class RecordingModifyDlg : public ModifyOrderDlg
{
public:
    std::vector<QString> infos;

protected:
    void ShowInfo(const QString& text) override { infos.push_back(text); }
};

class ModifyOrder : public EntryFlowFixture
{
protected:
    // Gives the dialogs a price band of 418.13 to 481.07. The quote has to be in the store before
    // an order is set on a dialog, because the limits come from there.
    ModifyOrder()
    {
        StoreQuote("Au(T+D)", {{"last", "451.80"}, {"highLimit", "481.07"}, {"lowLimit", "418.13"}});
    }
    // The quotation store is a singleton, so a quote left behind would set the limits in the next
    // test.
    ~ModifyOrder() override { CQuotationStore::GetInstance().ClearQuotes(); }

    // The dialog answered with a price and lots, by OK.
    static std::function<int(ModifyOrderDlg*)> Answer(double price, int lots)
    {
        // Price and lots are captured by value because the function runs long after Answer has
        // returned. It works through the widgets and a real click, so the dialog's own checks
        // decide result(): 1 when OK is accepted, unchanged when it is refused.
        return [price, lots](ModifyOrderDlg* d) {
            d->Ui().dsbPrice->setValue(price);
            d->Ui().sbAmount->setValue(lots);
            d->Ui().btnOK->click();
            return d->result();
        };
    }
    // The order requests ("40xx" other than the cancel) that reached the handler.
    std::vector<FakeCommHandler::Sent> NewOrders()
    {
        std::vector<FakeCommHandler::Sent> orders;
        // rfind with position 0 can match at the start alone, so this is a prefix test. 4061
        // shares the prefix but is the cancel, which Cancels() covers.
        for (const FakeCommHandler::Sent& s : fake.Requests())
            if (s.code.rfind("40", 0) == 0 && s.code != "4061")
                orders.push_back(s);
        return orders;
    }
    static std::vector<SysMsgInfo> MessagesSince(int count)
    {
        // Relies on new messages being appended at the end of the list. The min keeps the start
        // iterator inside the copy: with 5 messages a count of 3 gives the last two, and a count
        // of 7 gives none instead of running past the end.
        const std::vector<SysMsgInfo> all = CSysMsgList::Instance().GetAll();
        return std::vector<SysMsgInfo>(all.begin() + std::min<size_t>(count, all.size()), all.end());
    }
    // Reports the order cancelled ("d"), as the broadcast thread does, once its cancel was sent.
    std::thread CancelReturnAfterCancel(const std::string& local)
    {
        // The caller must join this thread before it leaves the test: it uses the fixture through
        // this, and destroying a joinable std::thread ends the process. The local number is
        // copied, so it doesn't depend on the caller's string.
        return std::thread([this, local] {
            // Bounds the polling, so that join() can't hang when the cancel is never sent.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (std::chrono::steady_clock::now() < deadline) {
                bool sent = false;
                for (const FakeCommHandler::Sent& s : fake.Requests())
                    sent = sent || s.code == "4061";
                if (sent)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The number is "N" plus the local one, the same form the tests expect in the cancel
            // request, so M0 is reported as NM0.
            OrderCancelRtn c;
            c.ins = Key("Au(T+D)");
            c.localOrderNo = local;
            c.orderNo = "N" + local;
            c.status = "d";
            COrderHandler::Instance().OnCancelReturn(c, OrderInfo());
        });
    }
};

TEST_F(ModifyOrder, DialogShowsTheLimitsAndChecksPriceAndLots)
{
    // Before SetOrder the limit labels hold plain captions; SetOrder replaces them with the bounds
    // from the quote.
    RecordingModifyDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "改单");
    EXPECT_EQ(dlg.Ui().lbDownLimit->text(), "涨停价");
    OrderInfo order = MakeOrder("A", "p", "09:30:00");
    // An unaltered MakeOrder order shows two lots in the dialog, so a remainder of 1 proves that
    // the amount box is filled from what is still open.
    order.remainAmount = 1;
    dlg.SetOrder(order);
    EXPECT_EQ(dlg.Ui().lbUpLimit->text(), "<= 481.07");
    EXPECT_EQ(dlg.Ui().lbDownLimit->text(), ">= 418.13");
    EXPECT_DOUBLE_EQ(dlg.Ui().dsbPrice->value(), 451.80);
    EXPECT_EQ(dlg.Ui().sbAmount->value(), 1) << "the remaining lots";

    struct Case
    {
        double price;
        int lots;
        const char* info;  // null: accepted
    };
    // The band includes its ends: 481.07 and 418.13 pass, while 481.09 and 418.11, two hundredths
    // outside, are refused. Lots must be above 0, but the remainder is no upper limit in the
    // dialog: 3 lots pass although 1 remains.
    const Case cases[] = {{481.09, 1, "报单价格不在涨跌范围之内！"},
                          {418.11, 1, "报单价格不在涨跌范围之内！"},
                          {450.00, 0, "平仓数量必须大于0！"},
                          {481.07, 3, nullptr},
                          {418.13, 2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // One dialog serves all cases, so both traces of the case before are wiped. Without
        // setResult(0) the last case would still read 1 from the accepted one before it, even if
        // its own click did nothing.
        dlg.infos.clear();
        dlg.setResult(0);
        dlg.Ui().dsbPrice->setValue(c.price);
        dlg.Ui().sbAmount->setValue(c.lots);
        dlg.Ui().btnOK->click();
        if (c.info) {
            // ASSERT rather than EXPECT, because the next check reads infos[0], which must not
            // happen on an empty vector.
            ASSERT_EQ(dlg.infos.size(), 1u);
            EXPECT_EQ(dlg.infos[0], c.info);
            EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
        } else {
            EXPECT_TRUE(dlg.infos.empty());
            EXPECT_EQ(dlg.result(), 1);
            double price = 0;
            int lots = 0;
            dlg.GetPriceAndLots(&price, &lots);
            EXPECT_DOUBLE_EQ(price, c.price);
            EXPECT_EQ(lots, c.lots);
        }
    }
}

TEST_F(ModifyOrder, ApplicationsAndMarketOrdersKeepPriceZeroAndUnusableLimitsRefuseEveryPrice)
{
    struct Case
    {
        int kind;
        const char* orderType;
    };
    // Kinds 8 and 9 are fixed at price 0 whatever the order type says, and kind 3 is so for the
    // order types 3, 4 and 5. For these the price box is disabled.
    for (const Case& c : {Case{8, "0"}, Case{9, "0"}, Case{3, "3"}, Case{3, "4"}, Case{3, "5"}}) {
        SCOPED_TRACE(c.kind);
        RecordingModifyDlg dlg;
        OrderInfo order = MakeOrder("A", "o", "09:30:00");
        order.req.tradeType.kind = c.kind;
        order.req.orderType = c.orderType;
        dlg.SetOrder(order);
        EXPECT_FALSE(dlg.Ui().dsbPrice->isEnabled());
        EXPECT_DOUBLE_EQ(dlg.Ui().dsbPrice->value(), 0);
        EXPECT_EQ(dlg.Ui().lbUpLimit->text(), "跌停价") << "the limits keep their captions";
        // Price 0 lies far below the low limit of 418.13, yet OK is accepted, so the range check
        // has to be skipped for these orders.
        dlg.Ui().btnOK->click();
        EXPECT_EQ(dlg.result(), 1);
        // The start values differ from the expected 0 and 2, so the checks fail if GetPriceAndLots
        // leaves either of them unwritten.
        double price = -1;
        int lots = 0;
        dlg.GetPriceAndLots(&price, &lots);
        EXPECT_DOUBLE_EQ(price, 0);
        EXPECT_EQ(lots, 2);
    }
    // A low limit of 1 counts as unusable. The dialog then refuses the price it was filled with
    // instead of dropping the check, and gives the same text as for a price outside the band.
    StoreQuote("Au(T+D)", {{"highLimit", "481.07"}, {"lowLimit", "1"}});
    RecordingModifyDlg dlg;
    dlg.SetOrder(MakeOrder("A", "o", "09:30:00"));
    dlg.Ui().btnOK->click();
    EXPECT_EQ(dlg.infos, std::vector<QString>{"报单价格不在涨跌范围之内！"});
}

TEST_F(ModifyOrder, OutcomesOfCancelWaitAndNewOrder)
{
    // The longest wait for the cancellation, in milliseconds. It is short because the withheld
    // case sits it out in full, but the return thread, which polls every millisecond, must still
    // get its report in before it ends.
    config.m_ModifyOrderDelay = 150;
    config.m_TipSendOrderSus = true;
    struct Case
    {
        const char* name;
        // The three flags steer one step each: the answer to the cancel, the broadcast that
        // confirms it, and the answer to the new order.
        bool cancelRefused;
        bool cancelReturns;
        bool orderRefused;
        int newOrders;
        const char* outcome;  // a system message's text part, or "message:" + the box's title
    };
    // The new order goes out when the cancellation has been reported, not when the cancel request
    // was merely accepted. That is why the withheld case sends 0 orders, while the refused order
    // still counts as 1 sent.
    const Case cases[] = {
        {"modified", false, true, false, 1, "改单成功"},
        {"withheld", false, false, false, 0, "撤单发出成功，因回报超时导致新报单未发出，请等待撤单状态成功后再次手动报单！"},
        {"cancel refused", true, false, false, 0, "撤单失败，不执行新报单下单！"},
        {"order refused", false, true, true, 1, "message:改单失败"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order handler and the fake outlive a case. Answers left in place would carry the
        // refused cancel of the third case into the fourth, which needs its cancel accepted.
        COrderHandler::Instance().Clear();
        fake.sent.clear();
        fake.answers.clear();
        if (c.cancelRefused)
            fake.answers["4061"] = {0, "HJ0001", ""};
        if (c.orderRefused)
            fake.answers["4041"] = {0, "HJ5001", ""};
        // A fresh local number for each case, M0 to M3, keeps a cancel return of one case from
        // matching the order of another.
        const std::string local = "M" + std::to_string(n++);
        COrderHandler::Instance().OnOrder(MakeOrder(local, "o", "09:30:00"));
        RecordingFlow flow;
        flow.modify = Answer(452.10, 5);
        Select(flow, {0});
        // Taken before the click, so that MessagesSince yields this case's messages and not those
        // of earlier ones.
        const int before = CSysMsgList::Instance().Size();
        // The thread has to start before the click, since Click comes back after the whole
        // procedure and nobody could report the cancellation during the wait.
        std::thread returns;
        if (c.cancelReturns)
            returns = CancelReturnAfterCancel(local);
        const auto started = std::chrono::steady_clock::now();
        flow.Click(flow.Ui().btnModify);
        const auto took = std::chrono::steady_clock::now() - started;
        // Joined ahead of the checks: a failing ASSERT leaves the function, and a thread still
        // joinable at that point would end the process.
        if (returns.joinable())
            returns.join();

        // One cancel goes out in each case, even where it is refused, and it names the order by
        // its "N" number rather than the local one.
        EXPECT_EQ(Cancels(), std::vector<std::string>{"N" + local});
        const std::vector<FakeCommHandler::Sent> orders = NewOrders();
        ASSERT_EQ(static_cast<int>(orders.size()), c.newOrders);
        if (!orders.empty()) {
            // Price and lots come from the dialog, while trade type, product and order type are
            // carried over from the old order. The 5 lots go out uncut although the old order had
            // 2, as nothing was matched while the dialog was open.
            EXPECT_EQ(orders[0].code, "4041") << "the old order's trade type";
            EXPECT_EQ(orders[0].fields.GetValue("entr_price"), "452.10");
            EXPECT_EQ(orders[0].fields.GetValue("entr_amount"), "5");
            EXPECT_EQ(orders[0].fields.GetValue("prod_code"), "Au(T+D)");
            EXPECT_EQ(orders[0].fields.GetValue("order_type"), "0");
        }
        std::string texts;
        for (const SysMsgInfo& m : MessagesSince(before))
            if (m.kind == 2) {
                texts += m.title + "|" + m.content + "\n";
                EXPECT_NE(m.popupMark, 1) << "listed, not popped up";
            }
        // The prefix decides where the outcome must appear. A refused new order is told in a box
        // and leaves no message of kind 2 in the list; the other outcomes are looked for in the
        // list.
        if (std::string(c.outcome).rfind("message:", 0) == 0) {
            ASSERT_EQ(flow.Count("message:"), 1);
            const QString box = flow.boxes.back();
            EXPECT_TRUE(box.startsWith(c.outcome)) << box.toStdString();
            EXPECT_TRUE(box.contains("撤单成功，新报单下单失败！")) << box.toStdString();
            EXPECT_TRUE(texts.empty());
        } else {
            EXPECT_NE(texts.find(c.outcome), std::string::npos) << texts;
        }
        // Holds for the withheld case alone. The message must carry both the old and the changed
        // order, because the customer has to enter the new one by hand. The time has a lower bound
        // only, as a busy machine may take longer.
        if (!c.cancelReturns && !c.cancelRefused) {
            EXPECT_NE(texts.find("原报单信息："), std::string::npos) << texts;
            EXPECT_NE(texts.find("改单后信息："), std::string::npos) << texts;
            EXPECT_GE(took, std::chrono::milliseconds(150)) << "waited the whole delay";
        }
    }
}

// Lots matched while "改单" is open are not ordered a second time: the new
// order takes at most what the cancelled order still had open.
TEST_F(ModifyOrder, LotsMatchedWhileTheDialogIsOpenAreNotOrderedAgain)
{
    // Costs no time here, because the cancel return arrives in each case and ends the wait early.
    // It has to be long enough that a slow thread doesn't turn a case into a timeout.
    config.m_ModifyOrderDelay = 2000;
    struct Case
    {
        const char* name;
        // The lots typed into the dialog, while remainingAtCancel is what the order still has open
        // once the match has been reported.
        int asked;
        int remainingAtCancel;
        const char* sent;     // the new order's lots; null: none sent
        const char* message;  // the cut's message in the list; null: none
    };
    // The new order takes the smaller of the two numbers. Of 10 lots 4 are matched, which leaves
    // 6: asking for 10 sends 6 with a message, asking for 5 sends 5 without one. With 0 left no
    // order is sent at all.
    const Case cases[] = {
        {"asked above the rest", 10, 6, "6", "改单期间已部分成交，新报单按剩余手数下单！"},
        {"asked within the rest", 5, 6, "5", nullptr},
        {"nothing left", 10, 0, nullptr, "原报单已无剩余手数，新报单未发出！"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrderHandler::Instance().Clear();
        fake.sent.clear();
        const std::string local = "F" + std::to_string(n++);
        COrderHandler::Instance().OnOrder(MakeOrder(local, "o", "09:30:00", std::string(), 10));
        RecordingFlow flow;
        // The match is reported inside the hook, after the dialog has opened and before OK, so
        // what the dialog was filled with is out of date when it is accepted. The references it
        // captures stay valid, as the click below ends within the same pass.
        flow.modify = [&](ModifyOrderDlg* d) {
            // The exchange matches part of the order while the customer types.
            OrderInfo partly = MakeOrder(local, "p", "09:30:00", std::string(), 10);
            partly.remainAmount = c.remainingAtCancel;
            COrderHandler::Instance().OnOrderReturn(partly);
            return Answer(452.10, c.asked)(d);
        };
        Select(flow, {0});
        const int before = CSysMsgList::Instance().Size();
        std::thread returns = CancelReturnAfterCancel(local);
        flow.Click(flow.Ui().btnModify);
        // Joined before any ASSERT can leave the function with the thread still running.
        returns.join();

        const std::vector<FakeCommHandler::Sent> orders = NewOrders();
        if (c.sent) {
            ASSERT_EQ(orders.size(), 1u);
            EXPECT_EQ(orders[0].fields.GetValue("entr_amount"), c.sent);
        } else {
            EXPECT_TRUE(orders.empty());
        }
        std::string texts;
        for (const SysMsgInfo& m : MessagesSince(before))
            texts += m.title + "|" + m.content + "\n";
        // Both cut messages contain "剩余", so its absence shows that neither of them was listed.
        if (c.message)
            EXPECT_NE(texts.find(c.message), std::string::npos) << texts;
        else
            EXPECT_EQ(texts.find("剩余"), std::string::npos) << texts;
    }
}

TEST_F(ModifyOrder, DecliningTheDialogOrTheConfirmationSendsNothing)
{
    COrderHandler::Instance().OnOrder(MakeOrder("A", "o", "09:30:00"));
    RecordingFlow flow;
    Select(flow, {0});
    // First round: the dialog itself is cancelled. The list of boxes then holds the dialog and
    // nothing else, so no confirmation was asked.
    flow.modify = [](ModifyOrderDlg* d) {
        d->Ui().btnCancel->click();
        return d->result();
    };
    flow.Click(flow.Ui().btnModify);
    EXPECT_EQ(flow.boxes, std::vector<QString>{"modify:改单"});
    // Second round: the dialog is accepted and the confirmation after it declined. The boxes of
    // the first round are still in the list, hence back(); the request check below covers both
    // rounds.
    config.m_ConfirmModifyOrder = true;
    flow.confirmAnswer = 0;
    flow.modify = Answer(452.00, 1);
    flow.Click(flow.Ui().btnModify);
    EXPECT_EQ(flow.boxes.back(), "confirm:改单确认");
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_TRUE(flow.findChildren<ModifyOrderDlg*>().isEmpty()) << "no dialog is left behind";
}

// The wait reads a millisecond tick that wraps around: differences are taken
// unsigned, so a start just before the wrap still times out after the delay.
TEST_F(ModifyOrder, TheWaitMeasuresAcrossTheTickWrap)
{
    COrderHandler::Instance().OnOrder(MakeOrder("A", "o", "09:30:00"));
    RecordingFlow flow;
    // Starts 16 ticks before the wrap and moves on by one with every read, so the number of reads
    // is the elapsed time and the test doesn't depend on the real clock.
    std::atomic<uint32_t> tick{0xFFFFFFF0u};
    flow.SetTickSource([&tick] { return tick.fetch_add(1); });
    EXPECT_FALSE(flow.WaitOrderCancelled(40, "A"));
    // The first read returns the start, so the 41st is the first to show a difference of 40. The
    // tick then stands at 25, and 25 - 0xFFFFFFF0 is 41 in unsigned arithmetic.
    EXPECT_GE(tick.load() - 0xFFFFFFF0u, 41u);
    EXPECT_LE(tick.load() - 0xFFFFFFF0u, 44u) << "one poll past the delay, not a wrap's worth";

    // With the order now reported cancelled the same wait succeeds. The local number is enough to
    // find the order, as orderNo is left empty.
    OrderCancelRtn c;
    c.ins = Key("Au(T+D)");
    c.localOrderNo = "A";
    c.status = "d";
    COrderHandler::Instance().OnCancelReturn(c, OrderInfo());
    EXPECT_TRUE(flow.WaitOrderCancelled(40, "A"));
}

} // namespace
