/*
 * Drives the order ticket through its widgets and through the message bus, and checks the tenors
 * it offers, its input checks, the depth it shows and the orders it sends. A test ticket records
 * the boxes and the click-to-trade orders that would otherwise open windows, and a fake
 * communication handler keeps the requests. Quotations enter through the quotation store, line
 * selections and day changes through the bus, some of them from a worker thread, in which case the
 * test waits for the GUI thread to catch up. Instruments, tenors, trade day and settings sit in
 * singletons, so the fixture sets them before it creates the ticket.
 */
#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/MultiQuotation.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqCombos.h"
#include "client/ui/QueryBase.h"
#include "client/rfq/RfqMgr.h"
#include "client/rfq/TradeRfq.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CmbData.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"

#include <functional>
#include <memory>
#include <thread>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// A ticket whose boxes are recorded instead of shown.
class TestTicket : public TradeRfq
{
public:
    // Texts of the failed input checks, oldest first. Nothing is added when a check passes, so an
    // empty list means the form was accepted.
    std::vector<std::string> checks;
    std::vector<std::string> answers;
    std::vector<std::string> confirmTexts;
    // The reply to the next order questions. With false the ticket must neither send nor reset.
    bool acceptConfirm = true;
    // The orders a double click in the depth would open a second ticket with. A test can pass one
    // on to FillFromOrder itself.
    std::vector<RfqOrderFields> clickTickets;

protected:
    void ShowCheckFailure(const QString& text) override { checks.push_back(text.toStdString()); }
    bool ConfirmOrder(const QString& text) override
    {
        confirmTexts.push_back(text.toStdString());
        return acceptConfirm;
    }
    void ShowAnswer(const QString& text) override { answers.push_back(text.toStdString()); }
    void OpenClickToTrade(const RfqOrderFields& order) override { clickTickets.push_back(order); }
};

CAlmRecordSet Set(const std::string& text)
{
    CAlmRecordSet set;
    set.Parse(text);
    return set;
}

// Collects the data behind the items, not the texts shown, since the data is what selections and
// requests work with.
std::vector<std::string> Items(CmbData* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->ItemDataText(i));
    return items;
}

class TradeRfqTest : public GuiTest
{
public:  // the check table's steps reach the form through the fixture
    TradeRfqTest()
    {
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId("1001000001");
        CGlobalMgr::Instance().SetExchDate("20261217");
        CSysConfig::Instance().SetConfirmSendOrder(false);
        // The last column is the unit per hand in grams, and it feeds the weight label: 3 hands of
        // 1000 give 3 kg.
        InstMgrRfq::Instance().Fill(Set(rfqtest::InstTable(
            {{"Au99.99_RFQ", "1001", "黄金询价", "1000"}, {"Ag99.99_RFQ", "1003", "白银询价", "1000"}})));
        FiveTenors();
        CCodeTableMgr::Instance().AddCode("b_rfqtradetype", CodeItem{"s", "即期"});
        comm.answers["R401"] = {0, "00000000", "#rsp_msg=询价下单成功#local_order_no=L1#"};
        // Created last, so that the ticket finds the instruments, the tenors and the trade day
        // already in place.
        ticket = std::make_unique<TestTicket>();
    }
    ~TradeRfqTest() override
    {
        // The ticket goes first, so that it no longer exists when the session it works with is
        // cleared.
        ticket.reset();
        CGlobalMgr::Instance().Clear();
    }
    static void FiveTenors()
    {
        // The first three tenors are those a spot order offers and the rest belong to forwards.
        // The dates come with dashes, while the ticket and its requests use "20261221".
        RfqMgr::Instance().SetTenors(Set(rfqtest::TenorTable({{"s", "2026-12-17", "TODAY"},
                                                               {"s", "2026-12-18", "TOM"},
                                                               {"s", "2026-12-21", "SPOT"},
                                                               {"s", "2027-01-18", "1M"},
                                                               {"s", "2027-03-17", "3M"}})));
    }

    template <typename T>
    T* W(const char* name)
    {
        // The name is the widget's object name in the form. A name that is not found fails the
        // test and is printed with the failure.
        T* w = ticket->findChild<T*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    CmbData* Near() { return W<CmbData>("m_cmbDuedate"); }
    CmbData* Far() { return W<CmbData>("m_cmbFarDate"); }
    CmbData* Inst() { return W<CmbData>("m_cmbProCode"); }
    CusDateEdit* NearDate() { return W<CusDateEdit>("dateEdit_Duedate"); }
    CusDateEdit* FarDate() { return W<CusDateEdit>("dateEdit_FarDate"); }

    // A spot order that passes every check.
    void FillSpot()
    {
        // The trade type has to be clicked before the tenor is chosen, because a click on it
        // refills the tenor boxes and leaves them without a selection.
        Inst()->SetCurrentByData("Au99.99_RFQ");
        W<QRadioButton>("rdbTradeFlagSpot")->click();
        Near()->SetCurrentByData("SPOT");
        W<QDoubleSpinBox>("dspbPrice")->setValue(452.35);
        W<QSpinBox>("spbAmount")->setValue(3);
    }
    // Empty when no check has failed, which lets the check table below use an empty message for
    // "passes".
    std::string LastCheck() { return ticket->checks.empty() ? std::string() : ticket->checks.back(); }
    // Picks the orders out of all requests, so other queries the ticket sends do not disturb the
    // counts. The result is a new vector on each call.
    std::vector<FakeCommHandler::Sent> Orders()
    {
        std::vector<FakeCommHandler::Sent> orders;
        for (const auto& s : comm.Requests())
            if (s.code == "R401")
                orders.push_back(s);
        return orders;
    }
    // In the depth table row 9 holds the best ask and row 10 the best bid, column 1 the price and
    // column 2 the lots.
    std::string Cell(int row, int col) { return ticket->Depth()->Table()->item(row, col)->text().toStdString(); }

    FakeCommHandler comm;
    std::unique_ptr<TestTicket> ticket;
};

TEST_F(TradeRfqTest, TenorsOfEachTradeType)
{
    using V = std::vector<std::string>;
    const struct
    {
        const char* radio;
        V nearItems, farItems;
        bool farEnabled;
    } cases[] = {
        {"rdbTradeFlagSpot", {"TODAY", "TOM", "SPOT"}, {}, false},
        {"rdbTradeFlagFar", {"1M", "3M", "Broken"}, {}, false},
        {"rdbTradeFlagSwap", {"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"},
         {"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"}, true},
    };
    Inst()->SetCurrentByData("Au99.99_RFQ");
    // Price and hands are filled so that the check gets as far as the tenor, the one thing missing
    // in each case.
    W<QDoubleSpinBox>("dspbPrice")->setValue(1);
    W<QSpinBox>("spbAmount")->setValue(1);
    for (const auto& c : cases) {
        // Something is selected before the click, so the -1 expected below shows that the change
        // of trade type dropped it.
        Near()->setCurrentIndex(0);
        W<QRadioButton>(c.radio)->click();
        EXPECT_EQ(Items(Near()), c.nearItems) << c.radio;
        EXPECT_EQ(Items(Far()), c.farItems) << c.radio;
        EXPECT_EQ(Near()->currentIndex(), -1) << c.radio;
        EXPECT_EQ(Far()->currentIndex(), -1) << c.radio;
        EXPECT_EQ(Far()->isEnabled(), c.farEnabled) << c.radio;
        ReqR401 request;
        EXPECT_FALSE(ticket->CheckAndFill(request));
        EXPECT_EQ(LastCheck(), "请选择近端期限") << c.radio;
    }

    // Two server tenors: spot offers all three entries, forward none.
    RfqMgr::Instance().SetTenors(
        Set(rfqtest::TenorTable({{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}})));
    // The entries are the server's tenors followed by "Broken"; spot takes the first three and
    // forward what is left. With five tenors that splits into 3 and 3. With two the whole list is
    // TODAY, TOM, Broken, so spot takes it all and forward has nothing.
    W<QRadioButton>("rdbTradeFlagSpot")->click();
    EXPECT_EQ(Items(Near()), (V{"TODAY", "TOM", "Broken"}));
    W<QRadioButton>("rdbTradeFlagFar")->click();
    EXPECT_TRUE(Items(Near()).empty());
    W<QRadioButton>("rdbTradeFlagSwap")->click();
    EXPECT_EQ(Items(Far()), (V{"TODAY", "TOM", "Broken"}));
    FiveTenors();
}

TEST_F(TradeRfqTest, ChecksInTheirOrder)
{
    // Each case starts from a passing form and breaks one thing.
    const struct
    {
        const char* what;
        std::function<void(TradeRfqTest&)> change;
        const char* message;  // empty: passes
    } cases[] = {
        {"no instrument", [](TradeRfqTest& t) { t.Inst()->setCurrentIndex(-1); }, "请选择合约！"},
        {"no trade type", [](TradeRfqTest& t) { t.ticket->SetTradeType(""); }, "请选择交易类型"},
        {"spot at price 0", [](TradeRfqTest& t) { t.W<QDoubleSpinBox>("dspbPrice")->setValue(0); }, "请输入价格"},
        {"no hands", [](TradeRfqTest& t) { t.W<QSpinBox>("spbAmount")->setValue(0); }, "请输入手数"},
        {"no tenor", [](TradeRfqTest& t) { t.Near()->setCurrentIndex(-1); }, "请选择近端期限"},
        {"broken before the trade day",
         [](TradeRfqTest& t) {
             t.W<QRadioButton>("rdbTradeFlagFar")->click();
             t.Near()->SetCurrentByData("Broken");
             // One day before the trade day 20261217, which is refused. The same day, in a later
             // case, is accepted.
             t.NearDate()->SetDateText("20261216");
         },
         "近端到期日不能小于当前交易日"},
        {"tenor date before the trade day",
         [](TradeRfqTest& t) {
             // The trade day moves past the date of TODAY. Only dates typed for "Broken" are
             // compared with the trade day, so the tenor's 20261217 still goes out.
             CGlobalMgr::Instance().SetExchDate("20261218");
             t.Near()->SetCurrentByData("TODAY");  // the table's 20261217 is sent as it is
         },
         ""},
        {"broken on the trade day",
         [](TradeRfqTest& t) {
             t.W<QRadioButton>("rdbTradeFlagFar")->click();
             t.Near()->SetCurrentByData("Broken");
             t.NearDate()->SetDateText("20261217");
         },
         ""},
        {"swap at price 0 without far tenor",
         [](TradeRfqTest& t) {
             t.W<QRadioButton>("rdbTradeFlagSwap")->click();
             t.Near()->SetCurrentByData("SPOT");
             // Zero is a valid price for a swap. The check passes over it and stops at the far
             // tenor, where a spot order would have stopped at the price.
             t.W<QDoubleSpinBox>("dspbPrice")->setValue(0);
         },
         "请选择远端期限"},
        {"swap far broken before the trade day",
         [](TradeRfqTest& t) {
             t.W<QRadioButton>("rdbTradeFlagSwap")->click();
             t.Near()->SetCurrentByData("TODAY");
             t.Far()->SetCurrentByData("Broken");
             t.FarDate()->SetDateText("20261216");
         },
         "远端到期日不能小于当前交易日"},
        {"swap with equal dates",
         [](TradeRfqTest& t) {
             t.W<QRadioButton>("rdbTradeFlagSwap")->click();
             t.Near()->SetCurrentByData("SPOT");
             t.Far()->SetCurrentByData("Broken");
             // The typed date equals that of SPOT, 20261221. The far leg has to be later, so equal
             // dates are refused.
             t.FarDate()->SetDateText("20261221");
         },
         "远端到期日必须大于近端到期日"},
        {"swap",
         [](TradeRfqTest& t) {
             t.W<QRadioButton>("rdbTradeFlagSwap")->click();
             t.Near()->SetCurrentByData("SPOT");
             t.Far()->SetCurrentByData("1M");
         },
         ""},
    };
    for (const auto& c : cases) {
        // One case moves the trade day, so the day and the ticket are set up afresh for each.
        CGlobalMgr::Instance().SetExchDate("20261217");
        ticket = std::make_unique<TestTicket>();
        FillSpot();
        c.change(*this);
        ReqR401 request;
        const bool passed = ticket->CheckAndFill(request);
        // An empty message means the case must pass: *c.message is then the terminating zero and
        // the negation gives true.
        EXPECT_EQ(passed, !*c.message) << c.what;
        EXPECT_EQ(ticket->checks.size(), *c.message ? 1u : 0u) << c.what;
        EXPECT_EQ(LastCheck(), c.message) << c.what;
        // The passing swap also shows what gets filled: the dates of both tenors without dashes,
        // the number that belongs to the instrument, and the price as text with three decimals.
        if (std::string(c.what) == "swap") {
            EXPECT_EQ(request.duedate, "20261221");
            EXPECT_EQ(request.farduedate, "20270118");
            EXPECT_EQ(request.farternorname, "1M");
            EXPECT_EQ(request.instno, "1001");
            EXPECT_EQ(request.entr_price, "452.350");
        }
        if (std::string(c.what) == "tenor date before the trade day")
            EXPECT_EQ(request.duedate, "20261217");
    }
    CGlobalMgr::Instance().SetExchDate("20261217");
}

TEST_F(TradeRfqTest, ConfirmationSendAndReset)
{
    CSysConfig::Instance().SetConfirmSendOrder(true);
    FillSpot();
    // 3 hands of 1000 grams each.
    EXPECT_EQ(W<QLabel>("label_weight")->text(), "3.000kg");
    ticket->acceptConfirm = false;
    ticket->on_btnAsk_clicked();
    ASSERT_EQ(ticket->confirmTexts.size(), 1u);
    // A spot order has no far leg, and its tenor and date appear as "--".
    EXPECT_EQ(ticket->confirmTexts[0],
              "下单: Au99.99_RFQ 询价即期买入 3手 价格: 452.350\r\n期限：SPOT\r\n到期日：20261221\r\n远端期限：--\r\n"
              "远端到期日：--");
    // Declining sends nothing and, as the instrument shows, keeps the form for another try.
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(ComboCurrentData(Inst()), "Au99.99_RFQ");

    // A refused order keeps the form and shows the answer's message.
    comm.answers["R401"] = {0, "ERR00401", ""};
    ticket->acceptConfirm = true;
    MessageWatch watch;
    ticket->on_btnAsk_clicked();
    EXPECT_EQ(Orders().size(), 1u);
    EXPECT_EQ(ticket->answers.size(), 1u);
    EXPECT_EQ(ComboCurrentData(Inst()), "Au99.99_RFQ");
    EXPECT_TRUE(watch.Added().empty());  // mode 3

    // The form is still filled from the refused attempt, so the next click sends the same order
    // again without any new input.
    comm.answers["R401"] = {0, "00000000", "#rsp_msg=询价下单成功#local_order_no=L1#"};
    CSysConfig::Instance().SetConfirmSendOrder(false);
    ticket->on_btnAsk_clicked();
    ASSERT_EQ(Orders().size(), 2u);
    EXPECT_EQ(ticket->confirmTexts.size(), 2u);  // off: no question
    // Orders() returns a temporary vector, so the fields are copied; a reference into it would
    // dangle after this line.
    const StrMap f = Orders()[1].fields;
    EXPECT_EQ(f.at("oper_flag"), "1");
    // "0" marks an order typed on the ticket. One opened from the depth sends "1".
    EXPECT_EQ(f.at("isClickMatch"), "0");
    EXPECT_EQ(f.at("bourse_id"), "01");
    EXPECT_EQ(f.at("instno"), "1001");
    EXPECT_EQ(f.at("bs"), "b");
    EXPECT_EQ(f.at("rfqtradetype"), "s");
    EXPECT_EQ(f.at("entr_amount"), "3");
    EXPECT_EQ(ticket->answers.back(), "询价下单成功");
    // Reset: spot, buy, nothing selected, zeros, depth "0".
    EXPECT_EQ(ticket->TradeType(), "s");
    EXPECT_EQ(ticket->Side(), "b");
    EXPECT_EQ(Inst()->currentIndex(), -1);
    EXPECT_EQ(Near()->currentIndex(), -1);
    EXPECT_EQ(W<QDoubleSpinBox>("dspbPrice")->value(), 0);
    EXPECT_EQ(W<QSpinBox>("spbAmount")->value(), 0);
    EXPECT_TRUE(W<QRadioButton>("rdbTradeFlagSpot")->isChecked());
    EXPECT_EQ(Cell(9, 1), "0");
}

TEST_F(TradeRfqTest, BoardClicksAndPushedDepth)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    // The quotation is stored before the line is selected, so the ticket finds its depth at the
    // moment of the selection.
    store.OnRecvStdQuotation(MakeBrc({{"instID", "Ag99.99_RFQ"}, {"dueDate", "20261221"}, {"farDueDate", "20270118"},
                                      {"ternorName", "SPOT"}, {"farTernorName", "1M"}, {"tradeType", "w"},
                                      {"askPrice1", "1.255"}, {"askLot1", "3"}, {"bidPrice1", "1.25"},
                                      {"bidLot1", "5"}}));
    RfqQuoteKey swap;
    swap.instID = "Ag99.99_RFQ";
    swap.ternorName = "SPOT";
    swap.farTernorName = "1M";
    // The message carries a pointer to a local key. The checks follow without waiting, so the
    // ticket has to handle it before Publish returns.
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(&swap), 0, 0);
    // The key names no trade type. The far tenor makes it a swap, and the key further down, which
    // has none, becomes a spot line.
    EXPECT_EQ(ticket->TradeType(), "w");
    EXPECT_EQ(ComboCurrentData(Near()), "SPOT");
    EXPECT_EQ(ComboCurrentData(Far()), "1M");
    // The key carries no dates either; they come from the tenor table, SPOT being 20261221 and 1M
    // 20270118.
    EXPECT_EQ(NearDate()->DateText("yyyyMMdd"), "20261221");
    EXPECT_EQ(FarDate()->DateText("yyyyMMdd"), "20270118");
    EXPECT_EQ(ticket->DisplayedLine().farDueDate, "20270118");
    EXPECT_EQ(Cell(9, 1), "1.255");
    EXPECT_EQ(Cell(10, 2), "5");

    // A push for the displayed line rewrites the depth on the GUI thread (3
    // decimals); one for another line changes nothing.
    std::thread([&store] {
        // Pushed from a worker thread, while widgets may be changed on the GUI thread alone.
        // Joining the thread does not mean the table has been rewritten, so the test waits for the
        // cell.
        store.OnRecvStdQuotation(MakeBrc({{"instID", "Ag99.99_RFQ"}, {"dueDate", "20261221"},
                                          {"farDueDate", "20270118"}, {"askPrice1", "1.26"}, {"askLot1", "4"}}));
        store.OnRecvStdQuotation(
            MakeBrc({{"instID", "Au99.99_RFQ"}, {"dueDate", "20261221"}, {"askPrice1", "9"}, {"askLot1", "9"}}));
    }).join();
    EXPECT_TRUE(WaitUntil([this] { return Cell(9, 1) == "1.260"; }, 2000));
    // Gives the push for the other instrument time to arrive, so that the lots would show 9 if it
    // reached this line.
    WaitMs(20);
    EXPECT_EQ(Cell(9, 2), "4");

    // "TOM" alone: spot, far combo empty and disabled; no quotation: "0".
    RfqQuoteKey tom;
    tom.instID = "Au99.99_RFQ";
    tom.ternorName = "TOM";
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(&tom), 0, 0);
    EXPECT_EQ(ticket->TradeType(), "s");
    EXPECT_EQ(ComboCurrentData(Near()), "TOM");
    EXPECT_EQ(Far()->count(), 0);
    EXPECT_FALSE(Far()->isEnabled());
    EXPECT_EQ(Cell(9, 1), "0");
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, 0, 0, 0);  // ignored
    EXPECT_EQ(ticket->TradeType(), "s");
}

// A swap is priced as a difference: a negative level shown in the depth is
// the price a double click trades at, confirmed and sent as it is.
TEST_F(TradeRfqTest, SwapLinesTradeAtNegativePrices)
{
    CSysConfig::Instance().SetConfirmSendOrder(true);
    QuoteMgrRfq::GetInstance().OnRecvStdQuotation(
        MakeBrc({{"instID", "Au99.99_RFQ"}, {"dueDate", "20261221"}, {"farDueDate", "20270118"},
                 {"ternorName", "SPOT"}, {"farTernorName", "1M"}, {"tradeType", "w"}, {"askPrice1", "-1.5"},
                 {"askLot1", "3"}, {"bidPrice1", "-1.75"}, {"bidLot1", "2"}}));
    RfqQuoteKey swap;
    swap.instID = "Au99.99_RFQ";
    swap.ternorName = "SPOT";
    swap.farTernorName = "1M";
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(&swap), 0, 0);
    EXPECT_EQ(Cell(9, 1), "-1.500");
    QTableWidget* table = ticket->Depth()->Table();
    // Sending the signal stands for a double click on the best ask.
    emit table->itemDoubleClicked(table->item(9, 1));
    ASSERT_EQ(ticket->clickTickets.size(), 1u);
    EXPECT_DOUBLE_EQ(ticket->clickTickets[0].price, -1.5);

    // A second ticket plays the one a double click opens. It shares the fake handler, so its order
    // is found through Orders().
    TestTicket click;
    click.FillFromOrder(ticket->clickTickets[0]);
    EXPECT_DOUBLE_EQ(click.findChild<QDoubleSpinBox*>("dspbPrice")->value(), -1.5);
    // The hands are not taken from the level; the user enters them.
    click.findChild<QSpinBox*>("spbAmount")->setValue(1);
    click.on_btnAsk_clicked();
    ASSERT_EQ(click.confirmTexts.size(), 1u);
    EXPECT_NE(click.confirmTexts[0].find("价格: -1.500"), std::string::npos) << click.confirmTexts[0];
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0].fields.at("entr_price"), "-1.500");
    EXPECT_EQ(Orders()[0].fields.at("rfqtradetype"), "w");

    // Typed on the docked ticket: a swap takes it, an outright line does not.
    QDoubleSpinBox* price = W<QDoubleSpinBox>("dspbPrice");
    W<QSpinBox>("spbAmount")->setValue(1);
    price->setValue(-1.5);
    EXPECT_DOUBLE_EQ(price->value(), -1.5);
    ReqR401 request;
    ASSERT_TRUE(ticket->CheckAndFill(request)) << LastCheck();
    EXPECT_EQ(request.entr_price, "-1.500");
    EXPECT_EQ(TradeRfq::ConfirmText(request).toStdString().find("价格: -1.500") != std::string::npos, true);
    // Going back to spot narrows the range of the box. The spin box then clamps -1.5 to its
    // minimum, 0, instead of refusing it with a message.
    W<QRadioButton>("rdbTradeFlagSpot")->click();
    price->setValue(-1.5);
    EXPECT_DOUBLE_EQ(price->value(), 0);
}

// The ticket shows one book: a "Broken" line the non-standard one, any other
// line the standard one, also when the other book quotes the same dates.
TEST_F(TradeRfqTest, DepthKeepsToTheBookOfItsLine)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    store.OnRecvStdQuotation(MakeBrc({{"instID", "Au99.99_RFQ"}, {"dueDate", "20261221"}, {"ternorName", "SPOT"},
                                      {"tradeType", "s"}, {"askPrice1", "452.5"}, {"askLot1", "3"}}));
    FillSpot();
    // Two decimals here and three further down: the first fill of a spot line writes "452.50", a
    // rewrite after a push "452.500". The format therefore tells which path wrote the cell last.
    EXPECT_EQ(Cell(9, 1), "452.50");
    auto unStd = [&store](const std::string& seq, const std::string& side, const std::string& price,
                          const std::string& lots) {
        // One order per call for the non-standard book. Side "s" appears among the asks and "b"
        // among the bids.
        store.OnRecvUnStdQuotation(MakeBrc({{"instID", "Au99.99_RFQ"}, {"dueDate", "20261221"},
                                            {"sequenceNo", seq}, {"tradeType", "f"}, {"buyOrSell", side},
                                            {"price", price}, {"quantity", lots}}));
    };
    // Same instrument and same date as the displayed line, so the book is the only difference. The
    // extra decimal below shows the cell was rewritten, but with the standard price.
    std::thread([&] { unStd("1", "s", "460", "9"); }).join();
    WaitMs(30);
    EXPECT_EQ(Cell(9, 1), "452.500") << "the non-standard book does not reach a standard line";
    EXPECT_EQ(Cell(9, 2), "3");

    // A "Broken" line on the same date: the non-standard book, asks above bids.
    unStd("2", "b", "455", "4");
    W<QRadioButton>("rdbTradeFlagFar")->click();
    Near()->SetCurrentByData("Broken");
    // The date is typed last, because a "Broken" line has no date from the tenor table and its
    // depth is looked up by the typed one.
    NearDate()->SetDateText("20261221");
    EXPECT_EQ(Cell(9, 1), "460.00");
    EXPECT_EQ(Cell(9, 2), "9");
    EXPECT_EQ(Cell(10, 1), "455.00");
    EXPECT_EQ(Cell(10, 2), "4");
    // The reverse direction: a standard push for the date that the "Broken" line displays. Price
    // 460 has to stay.
    std::thread([&store] {
        store.OnRecvStdQuotation(MakeBrc({{"instID", "Au99.99_RFQ"}, {"dueDate", "20261221"},
                                          {"ternorName", "SPOT"}, {"askPrice1", "452.6"}, {"askLot1", "1"}}));
    }).join();
    WaitMs(30);
    EXPECT_EQ(Cell(9, 1), "460.000") << "the standard quotation does not reach a Broken line";
    // The new ask of 459 is below the 460 already in the book and takes its place in row 9, since
    // that row shows the lowest ask.
    std::thread([&] { unStd("3", "s", "459", "2"); }).join();
    EXPECT_TRUE(WaitUntil([this] { return Cell(9, 1) == "459.000"; }, 2000));
    EXPECT_EQ(Cell(9, 2), "2");
    EXPECT_EQ(Cell(10, 1), "455.000") << "asks above, bids below";
    EXPECT_EQ(Cell(10, 2), "4");
}

// A new trading day brings a new tenor table: the chosen tenor takes its new
// date and depth before the order goes out; a passed "Broken" date is refused.
TEST_F(TradeRfqTest, TicketFollowsTheNewTenorTable)
{
    FillSpot();
    EXPECT_EQ(NearDate()->DateText("yyyyMMdd"), "20261221");
    // The quotation is stored under SPOT's coming date, 20261222. It is not the depth of the
    // ticket until the new tenor table moves SPOT there.
    QuoteMgrRfq::GetInstance().OnRecvStdQuotation(
        MakeBrc({{"instID", "Au99.99_RFQ"}, {"dueDate", "20261222"}, {"ternorName", "SPOT"}, {"tradeType", "s"},
                 {"askPrice1", "453"}, {"askLot1", "6"}}));
    // The dates shift by one trading day: SPOT goes from 20261221 to 20261222, and the old date
    // now belongs to TOM. A ticket that kept its date would order a different tenor.
    RfqMgr::Instance().SetTenors(Set(rfqtest::TenorTable({{"s", "2026-12-18", "TODAY"},
                                                           {"s", "2026-12-21", "TOM"},
                                                           {"s", "2026-12-22", "SPOT"},
                                                           {"s", "2027-01-18", "1M"}})));
    CGlobalMgr::Instance().SetExchDate("20261218");
    // Declared outside the thread, so the pointer in the message stays valid even if the ticket
    // reads it after the thread has ended.
    SysInitInfo init;
    init.bourse_id = "01";
    std::thread([&init] {
        CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&init), 0, 1);
    }).join();
    // The handling reaches the GUI thread later, hence the wait. It is an ASSERT because the order
    // below makes sense only with the new date.
    ASSERT_TRUE(WaitUntil([this] { return NearDate()->DateText("yyyyMMdd") == "20261222"; }, 2000));
    EXPECT_EQ(ComboCurrentData(Near()), "SPOT");
    EXPECT_EQ(Cell(9, 1), "453.00");
    ticket->on_btnAsk_clicked();
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0].fields.at("ternorname"), "SPOT");
    EXPECT_EQ(Orders()[0].fields.at("duedate"), "20261222");

    // A typed "Broken" date stays as typed and is refused once passed.
    W<QRadioButton>("rdbTradeFlagFar")->click();
    Inst()->SetCurrentByData("Au99.99_RFQ");
    Near()->SetCurrentByData("Broken");
    NearDate()->SetDateText("20261218");
    W<QDoubleSpinBox>("dspbPrice")->setValue(452);
    W<QSpinBox>("spbAmount")->setValue(1);
    // The trade day passes the typed 20261218 while the ticket stays open. Reloading the reference
    // data must not replace that date, since no tenor supplies a new one.
    CGlobalMgr::Instance().SetExchDate("20261221");
    CMessageBus::Instance().Publish(RfqBusMsg::kRefDataReloaded, 0, 0, 0);
    WaitMs(30);
    EXPECT_EQ(ComboCurrentData(Near()), "Broken");
    EXPECT_EQ(NearDate()->DateText("yyyyMMdd"), "20261218");
    ticket->on_btnAsk_clicked();
    EXPECT_EQ(LastCheck(), "近端到期日不能小于当前交易日");
    // Still the one order from before, so the refused click sent nothing.
    EXPECT_EQ(Orders().size(), 1u);
    // Trade day and tenor table are shared, so both return to the values the fixture works with.
    CGlobalMgr::Instance().SetExchDate("20261217");
    FiveTenors();
}

// The weight label counts in 64 bits: the hands box takes 16,777,215.
TEST_F(TradeRfqTest, WeightLabelPastTwoToTheThirtyFirstGrams)
{
    FillSpot();
    // 2147484 hands of 1000 grams make 2,147,484,000 grams, just above the 32-bit limit of
    // 2,147,483,647. A 32-bit product would turn negative.
    W<QSpinBox>("spbAmount")->setValue(2147484);
    EXPECT_EQ(W<QLabel>("label_weight")->text(), "2147484.000kg");
}

TEST_F(TradeRfqTest, ClickToTrade)
{
    QTableWidget* table = ticket->Depth()->Table();
    // No instrument, no dates: nothing opens.
    emit table->itemDoubleClicked(table->item(9, 1));
    EXPECT_TRUE(ticket->clickTickets.empty());

    QuoteMgrRfq::GetInstance().OnRecvStdQuotation(MakeBrc({{"instID", "Au99.99_RFQ"}, {"dueDate", "20261221"},
                                                           {"tradeType", "s"}, {"askPrice1", "452.356"},
                                                           {"askLot1", "3"}}));
    FillSpot();
    EXPECT_EQ(Cell(9, 1), "452.36");  // a spot line's refresh shows 2 decimals
    emit table->itemDoubleClicked(table->item(9, 1));
    ASSERT_EQ(ticket->clickTickets.size(), 1u);
    const RfqOrderFields order = ticket->clickTickets[0];
    // A double click on an ask means buying from it, so the side is "b".
    EXPECT_EQ(order.buyOrSell, "b");
    EXPECT_DOUBLE_EQ(order.price, 452.356);  // the level's own price, not the cell's
    EXPECT_EQ(order.key.instID, "Au99.99_RFQ");
    EXPECT_EQ(order.key.dueDate, "20261221");
    EXPECT_EQ(order.rfqTradeType, "s");

    TestTicket click;
    click.FillFromOrder(order);
    // An order taken from the depth is bound to its level, so everything that describes it is
    // locked. The hands and the order button stay usable.
    for (const char* name : {"m_cmbProCode", "m_cmbDuedate", "m_cmbFarDate", "dspbPrice", "widget_tradeType",
                             "widget_bs", "dateEdit_Duedate", "dateEdit_FarDate"})
        EXPECT_FALSE(click.findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_TRUE(click.findChild<QWidget*>("spbAmount")->isEnabled());
    EXPECT_TRUE(click.findChild<QWidget*>("btnAsk")->isEnabled());
    EXPECT_TRUE(click.IsClickToTrade());
    EXPECT_EQ(ComboCurrentData(click.findChild<CmbData*>("m_cmbDuedate")), "SPOT");
    click.findChild<QSpinBox*>("spbAmount")->setValue(2);
    // The spy is connected before the click, because the signal is sent while the click is being
    // handled and would otherwise be missed.
    QSignalSpy finished(&click, &TradeRfq::sig_finishTrade);
    comm.answers["R401"] = {0, "ERR00401", ""};  // closes after a failed attempt too
    click.on_btnAsk_clicked();
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0].fields.at("isClickMatch"), "1");
    // The third decimal that the cell had rounded away is still in the order that goes out.
    EXPECT_EQ(Orders()[0].fields.at("entr_price"), "452.356");
    EXPECT_EQ(Orders()[0].fields.at("bs"), "b");
}

TEST_F(TradeRfqTest, RfqCombos)
{
    CmbInstRfq inst;
    inst.Fill(true);
    inst.Fill(true);  // appends: a second empty item and a second copy
    // The instruments come out sorted by id, Ag before Au, although the fixture entered them the
    // other way round.
    EXPECT_EQ(Items(&inst), (std::vector<std::string>{"", "Ag99.99_RFQ", "Au99.99_RFQ", "", "Ag99.99_RFQ",
                                                       "Au99.99_RFQ"}));
    CmbTradeTypeRfq type;
    type.Fill(true);
    // The argument asks for a leading empty item. The earlier call with true must leave no trace,
    // so three entries remain.
    type.Fill(false);  // clears first
    EXPECT_EQ(Items(&type), (std::vector<std::string>{"s", "f", "w"}));
    EXPECT_EQ(type.itemText(2).toStdString(), "掉期");
    CmbBSRfq side(nullptr, true);
    // The second constructor argument adds the empty item in front, which moves "b" to index 1.
    EXPECT_EQ(Items(&side), (std::vector<std::string>{"", "b", "s"}));
    EXPECT_EQ(side.itemText(1).toStdString(), "买");
}

}  // namespace
