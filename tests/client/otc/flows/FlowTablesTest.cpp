// The OTC inquiry flow tables: the container, the hand-over of bus messages
// to the GUI thread, rows kept by localOrderNo through sorting, replies and
// states in both tables, the initial load and the double-click.

#include "tests/client/otc/flows/FlowTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/otc/flows/CQpTradeDlgEx.h"
#include "client/otc/flows/CQpTradeInfoRecvFlowDlg.h"
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"
#include "client/otc/flows/OtcFlowCells.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/inquiry/OtcOrderWPara.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QStackedWidget>

#include <memory>
#include <thread>

using namespace flowtest;

namespace {

// The bus ids that each flow table subscribes to. A table that gains or loses a subscription needs
// this list changed with it.
const int kFlowIds[] = {98, 99, 100, 101, 102, 106, 107, 108, 135, 32};

class FlowTablesTest : public FlowFixture
{
protected:
    // Runs the queued calls of messages published on another thread.
    static void Settle() { QCoreApplication::processEvents(); }
};

TEST_F(FlowTablesTest, ContainerShowsSentFirstAndBothTablesStaySubscribedWhileHidden)
{
    // Other objects may already listen on these ids, so the test compares against counts taken
    // beforehand instead of fixed numbers.
    std::vector<size_t> before;
    for (int id : kFlowIds)
        before.push_back(CMessageBus::Instance().SubscriberCount(id));
    {
        // The inner scope destroys the container before the counts are taken again at the end.
        CQpTradeDlgEx container;
        EXPECT_TRUE(container.SendButton()->isChecked());
        EXPECT_EQ(container.SendButton()->text(), QStringLiteral("本方发起的报单"));
        EXPECT_EQ(container.ReceiveButton()->text(), QStringLiteral("本方接收的报单"));
        EXPECT_EQ(container.Stack()->currentWidget(), container.SendFlow());
        container.ReceiveButton()->click();
        EXPECT_EQ(container.Stack()->currentWidget(), container.RecvFlow());
        container.SendButton()->click();
        EXPECT_EQ(container.Stack()->currentWidget(), container.SendFlow());
        // Two more subscribers per id, one for each table, although the stack shows just one of
        // them.
        for (size_t i = 0; i < std::size(kFlowIds); ++i)
            EXPECT_EQ(CMessageBus::Instance().SubscriberCount(kFlowIds[i]), before[i] + 2) << kFlowIds[i];

        // The hidden received table still follows the book.
        const OtcLendOrder received = Lend(false);
        // The sent table is in front at this point, so this row arrives in the table nobody sees.
        Push(received);
        EXPECT_TRUE(HasRow(*container.RecvFlow(), received));
        EXPECT_FALSE(HasRow(*container.SendFlow(), received));
    }
    // The tables must unsubscribe when they are destroyed, or the bus would go on calling objects
    // that no longer exist.
    for (size_t i = 0; i < std::size(kFlowIds); ++i)
        EXPECT_EQ(CMessageBus::Instance().SubscriberCount(kFlowIds[i]), before[i]) << kFlowIds[i];
}

TEST_F(FlowTablesTest, MessagesOfAnotherThreadReachTheTableQueuedAndTheirCopiesAreFreed)
{
    // The customer's own inquiry and a notice that ends it. Both carry the same localOrderNo, by
    // which the table finds the row.
    const OtcSfsOrder order = Sfs(true);
    const OtcInquiryStateNotice state{order.orderNo, "3", order.localOrderNo};
    {
        CQpTradeInfoSendFlowDlg flow;
        // Joining right away guarantees that both messages are published before the checks below,
        // while this thread has not yet run its event loop.
        std::thread([&] {
            Push(order);
            Publish(OtcBusMsg::kInquiryState, &state);
        }).join();
        EXPECT_FALSE(HasRow(flow, order)) << "the work waits for the GUI thread";
        // One copy per waiting message. The table needs its own copies because the pointers given
        // to the bus are only good during the publication.
        EXPECT_EQ(CQpTradeInfoBaseFlowDlg::LiveCopies(), 2);
        Settle();
        // The queued calls run in the order of publication. Were the state handled before the
        // order, it would find no row and the cell would not read as ended.
        EXPECT_EQ(Cell(flow, order, "state"), "已结束");
        EXPECT_EQ(CQpTradeInfoBaseFlowDlg::LiveCopies(), 0);

        // Calls still queued when the table goes: dropped, copies freed.
        std::thread([&] {
            // Three messages are left waiting on purpose: an order update, a reply and a state, so
            // that each kind of copy is still alive when the table is destroyed.
            Push(order, 1);
            Push(ReplyTo<OtcSfsReply>(order, "1"));
            Publish(OtcBusMsg::kInquiryState, &state);
        }).join();
        EXPECT_EQ(CQpTradeInfoBaseFlowDlg::LiveCopies(), 3);
    }
    // The count must drop to zero by the destructor alone, before the event loop runs again. The
    // Settle() after it then shows that no dropped call reaches the destroyed table.
    EXPECT_EQ(CQpTradeInfoBaseFlowDlg::LiveCopies(), 0);
    Settle();
}

TEST_F(FlowTablesTest, EachTableAcceptsItsOwnSideOfAnInquiry)
{
    struct Case
    {
        // Text for the failure message only; the seats below decide the outcome.
        const char* what;
        std::string seatID, seatID3, seatID5;
        bool sent, received;
    };
    // The sender's seat decides for the sent table and the target seats for the received one. An
    // inquiry with the own seat in neither place must appear in neither table.
    const Case cases[] = {
        {"own seat sent it", kOwnSeat, "", "", true, false},
        {"own seat among the targets", "001700", kOwnSeat, "", false, true},
        {"own seat the fifth target", "001700", "", kOwnSeat, false, true},
        {"neither", "001700", "002200", "", false, false},
    };
    CQpTradeInfoSendFlowDlg sent;
    CQpTradeInfoRecvFlowDlg received;
    for (const Case& c : cases) {
        // An lparam of -1 reports a refused inquiry. It must not leave a row in either table, not
        // even on the side that the inquiry belongs to.
        for (LPARAM lparam : {LPARAM(0), LPARAM(-1)}) {
            OtcOptionOrder o = Option(true);
            o.seatID = c.seatID;
            // The first two targets get a foreign seat and an empty one, so neither of them can
            // cause the match that a case expects from its own fields.
            o.seatID1 = "002100";
            o.seatID2.clear();
            o.seatID3 = c.seatID3;
            o.seatID5 = c.seatID5;
            Push(o, lparam);
            EXPECT_EQ(HasRow(sent, o), c.sent && lparam == 0) << c.what << " lparam " << lparam;
            EXPECT_EQ(HasRow(received, o), c.received && lparam == 0) << c.what << " lparam " << lparam;
        }
    }
}

TEST_F(FlowTablesTest, AnInquiryKeepsOneRowWhereverSortingMovedIt)
{
    CQpTradeInfoSendFlowDlg flow;
    GtTableWidget* table = flow.Table();
    // Three separate inquiries whose volumes are not in the order of their arrival, so that
    // sorting has to move rows: 7, 1, 4 becomes 1, 4, 7.
    OtcLendOrder a = Lend(true), b = Lend(true), c = Lend(true);
    a.tradeVolume = "7";
    b.tradeVolume = "1";
    c.tradeVolume = "4";
    for (const OtcLendOrder* o : {&a, &b, &c})
        Push(*o);
    // Later counts are compared with this one: an update must leave it unchanged, and a removal
    // must lower it by exactly one.
    const int rows = table->rowCount();
    table->sortItems(table->ColumnIndex("tradeVolume"), Qt::AscendingOrder);
    ASSERT_EQ(table->GetCellText(0, "tradeVolume"), "1");

    // An update of the first pushed order, now at the bottom, moves it up.
    a.tradeVolume = "2";
    a.state = "2";
    // With a volume of 2 the order belongs between 1 and 4, which is row 1. A table that
    // remembered row numbers instead of looking up localOrderNo would write into another inquiry's
    // row here.
    Push(a, 1);
    EXPECT_EQ(table->rowCount(), rows);
    // The column file shows a state code by its description.
    EXPECT_EQ(Cell(flow, a, "state"), "已拒绝");
    EXPECT_EQ(Cell(flow, a, "tradeVolume"), "2");
    Settle(); // the table sorts once when control is back in the event loop
    EXPECT_EQ(table->GetCellText(1, "orderNo"), a.orderNo) << "re-sorted by the new volume";
    // The wait gives delayed work time to finish. Afterwards the frozen table must have the same
    // inquiry in each row as the main table, since the two are read side by side.
    WaitMs(150);
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(flow.FrozenTable()->GetCellText(row, "orderNo"), table->GetCellText(row, "orderNo")) << row;

    // A refused inquiry goes from both tables; twice changes nothing more.
    Push(b, -1);
    EXPECT_FALSE(HasRow(flow, b));
    EXPECT_EQ(table->rowCount(), rows - 1);
    EXPECT_EQ(flow.FrozenTable()->rowCount(), rows - 1);
    // The second refusal finds no row and must not take another inquiry's row instead.
    Push(b, -1);
    EXPECT_EQ(table->rowCount(), rows - 1);

    // Inquiry states: the description; an unknown inquiry changes nothing.
    const OtcInquiryStateNotice ended{c.orderNo, "3", c.localOrderNo};
    const OtcInquiryStateNotice unknown{"OTCX", "3", "no-such-order"};
    // The first notice concerns the inquiry with volume 4, the second one nobody. Code "3"
    // therefore shows on that one row, while the updated inquiry keeps the state "2" it was given
    // above.
    Publish(OtcBusMsg::kInquiryState, &ended);
    Publish(OtcBusMsg::kInquiryState, &unknown);
    EXPECT_EQ(Cell(flow, c, "state"), "已结束");
    EXPECT_EQ(Cell(flow, a, "state"), "已拒绝");
}

TEST_F(FlowTablesTest, ReceivedTableShowsTheOwnReplyAndDropsInquiriesAnsweredByOthers)
{
    CQpTradeInfoRecvFlowDlg flow;
    const OtcLendOrder lend = Lend(false);
    Push(lend);
    // Before any reply the row shows the inquiry alone: the seat that sent it as the counterparty,
    // and the order's AcctNos as the client.
    EXPECT_EQ(Cell(flow, lend, "counter_seatID"), "001700");
    EXPECT_EQ(Cell(flow, lend, "clientID"), lend.AcctNos);
    EXPECT_EQ(Cell(flow, lend, "warehouseID"), "上海一号库");

    OtcLendReply own = ReplyTo<OtcLendReply>(lend, "2");
    // Rates arrive as fractions and are shown in percent, so 0.0425 reads 4.25. Interest arrives
    // in hundredths, so 150 reads 1.50.
    own.annualrate = "0.0425";
    own.interest = "150";
    // A reply volume of "0" or "" counts as not given, and the order's 5 stays. Any real volume
    // replaces it and the weight is worked out anew: 5 lots give 5000, 2 lots give 2000.
    own.tradeVolume = "0";
    Push(own);
    EXPECT_EQ(Cell(flow, lend, "SpotPrice/annualrate/optionMoney"), "4.25");
    EXPECT_EQ(Cell(flow, lend, "interest"), "1.50");
    EXPECT_EQ(Cell(flow, lend, "warehouseID"), "上海一号库") << "an empty warehouse keeps the order's";
    EXPECT_EQ(Cell(flow, lend, "clientID"), kOwnCode);
    EXPECT_EQ(Cell(flow, lend, "responseTime"), "093510");
    EXPECT_EQ(Cell(flow, lend, "tradeVolume"), "5") << "a volume of 0 keeps the order's";
    EXPECT_EQ(Cell(flow, lend, "weight"), "5000");
    own.tradeVolume = "";
    Push(own);
    EXPECT_EQ(Cell(flow, lend, "tradeVolume"), "5");
    own.tradeVolume = "2";
    Push(own);
    EXPECT_EQ(Cell(flow, lend, "weight"), "2000");

    // The fourth value is the reply's sequence number, the same "2" that the reply was made with,
    // and the fifth is the new state, "1" for accepted.
    const OtcReplyStateNotice accepted{kOwnSeat, "001700", lend.orderNo, "2", "1", "", lend.localOrderNo};
    Publish(OtcBusMsg::kReplyState, &accepted);
    EXPECT_EQ(Cell(flow, lend, "bidState"), "已接受");

    // Another account's reply: the row goes; an own reply finds nothing; the
    // next order message brings the row back without the reply.
    const int rows = flow.Table()->rowCount();
    // The same inquiry answered under another account's code: it is no longer this customer's to
    // answer, so both the main and the frozen row go.
    Push(ReplyTo<OtcLendReply>(lend, "1", kOtherCode));
    EXPECT_FALSE(HasRow(flow, lend));
    EXPECT_EQ(flow.FrozenTable()->rowCount(), rows - 1);
    // A reply only fills a row that exists; it never creates one, as it does not bring the
    // inquiry's own cells with it.
    Push(own);
    EXPECT_FALSE(HasRow(flow, lend));
    Push(lend, 1);
    // The figure is the inquiry's 0.0325 in percent, not the 4.25 that the customer had replied
    // before the row went.
    EXPECT_EQ(Cell(flow, lend, "SpotPrice/annualrate/optionMoney"), "3.25");
    EXPECT_EQ(Cell(flow, lend, "bidState"), "");
}

// An update of an inquiry the customer replied to rewrites the inquiry's
// cells, while his reply's figures and state stay as he replied them (a
// lending reply's base price, a swap reply's two points among them), for
// every trade kind; the row's removal takes the reply with it.
TEST_F(FlowTablesTest, ReceivedInquiryUpdateKeepsTheOwnReply)
{
    CQpTradeInfoRecvFlowDlg flow;
    OtcLendOrder lend = Lend(false);
    lend.interest = "10";
    Push(lend);
    OtcLendReply own = ReplyTo<OtcLendReply>(lend, "2");
    // Every figure of the reply differs from the inquiry's, so each cell shows which of the two
    // was written last: rate 4.25 against 3.25, interest 150 against 20, volume 4 against 5.
    own.annualrate = "0.0425";
    own.interest = "150";
    own.tradeVolume = "4";
    Push(own);
    const OtcReplyStateNotice accepted{kOwnSeat, "001700", lend.orderNo, "2", "1", "", lend.localOrderNo};
    Publish(OtcBusMsg::kReplyState, &accepted);

    // The inquiry comes again under the same localOrderNo with both kinds of change: figures that
    // the reply has answered, and a period and remark that it has not.
    lend.annualrate = "0.0325";
    lend.tradeVolume = "5";
    lend.interest = "20";
    lend.period = "3M";
    lend.remark = "updated";
    Push(lend);
    EXPECT_EQ(Cell(flow, lend, "SpotPrice/annualrate/optionMoney"), "4.25");
    EXPECT_EQ(Cell(flow, lend, "tradeVolume"), "4");
    // The weight must go with the volume that is shown: the reply's 4 lots give 4000. Taking it
    // from the inquiry's 5 lots would leave two cells of one row disagreeing.
    EXPECT_EQ(Cell(flow, lend, "weight"), "4000");
    EXPECT_EQ(Cell(flow, lend, "interest"), "1.50");
    EXPECT_EQ(Cell(flow, lend, "bidState"), "已接受");
    EXPECT_EQ(Cell(flow, lend, "clientID"), kOwnCode);
    EXPECT_EQ(Cell(flow, lend, "responseTime"), "093510");
    EXPECT_EQ(Cell(flow, lend, "Period1"), "3M") << "the inquiry's own cells follow it";
    EXPECT_EQ(Cell(flow, lend, "remark"), "updated");
    EXPECT_EQ(Cell(flow, lend, "basePrice"), "452.30") << "a cell the reply left out follows the inquiry";
    // Once the reply itself carries a base price, that cell belongs to the reply as well, and the
    // inquiry's later 450.00 no longer shows.
    own.basePrice = "455.10";
    Push(own);
    lend.basePrice = "450.00";
    Push(lend);
    EXPECT_EQ(Cell(flow, lend, "basePrice"), "455.10");
    EXPECT_EQ(Cell(flow, lend, "SpotPrice/annualrate/optionMoney"), "4.25");

    // The same rule with a price instead of a rate: the reply's 453.10 and volume 2 stay against
    // 451.00 and 6, while the due date, which the reply does not touch, follows the inquiry.
    OtcSfsOrder sfs = Sfs(false);
    Push(sfs);
    OtcSfsReply sfsReply = ReplyTo<OtcSfsReply>(sfs, "2");
    sfsReply.price = "453.10";
    sfsReply.tradeVolume1 = "2";
    Push(sfsReply);
    sfs.price = "451.00";
    sfs.tradeVolume1 = "6";
    sfs.dueDate1 = "20270105";
    Push(sfs);
    EXPECT_EQ(Cell(flow, sfs, "SpotPrice/annualrate/optionMoney"), "453.10");
    EXPECT_EQ(Cell(flow, sfs, "tradeVolume"), "2");
    EXPECT_EQ(Cell(flow, sfs, "dueDate1"), "2027-01-05");

    // A swap reply's two points (an inquiry of mode "1" without the one
    // point), against the inquiry's own.
    OtcSfsOrder swap = Sfs(false, "27");
    Push(swap);
    OtcSfsReply swapReply = ReplyTo<OtcSfsReply>(swap, "2");
    swapReply.forwardPoint1 = "1.10";
    swapReply.forwardPoint2 = "2.20";
    Push(swapReply);
    swap.forwardPoint1 = "0.70";
    swap.forwardPoint2 = "2.90";
    swap.remark = "updated";
    Push(swap);
    EXPECT_EQ(Cell(flow, swap, "swapPoint1"), "1.10");
    EXPECT_EQ(Cell(flow, swap, "swapPoint2"), "2.20");
    EXPECT_EQ(Cell(flow, swap, "remark"), "updated");

    // For an option the reply's 3.50 stays against the inquiry's 2.90, and the new exercise date
    // is taken over.
    OtcOptionOrder option = Option(false);
    Push(option);
    OtcOptionReply optionReply = ReplyTo<OtcOptionReply>(option, "2");
    optionReply.optionMoney = "3.50";
    Push(optionReply);
    option.optionMoney = "2.90";
    option.exeDate = "20270301";
    Push(option);
    EXPECT_EQ(Cell(flow, option, "SpotPrice/annualrate/optionMoney"), "3.50");
    EXPECT_EQ(Cell(flow, option, "exeDate"), "2027-03-01");

    // Another account's reply takes the row; the inquiry's next message
    // brings it back with the inquiry's own figures.
    Push(ReplyTo<OtcLendReply>(lend, "1", kOtherCode));
    ASSERT_FALSE(HasRow(flow, lend));
    Push(lend);
    EXPECT_EQ(Cell(flow, lend, "SpotPrice/annualrate/optionMoney"), "3.25");
    EXPECT_EQ(Cell(flow, lend, "tradeVolume"), "5");
    // The reply kept for the row must be forgotten when the row goes. Otherwise this message would
    // bring back the 4.25 and the accepted state along with the inquiry.
    EXPECT_EQ(Cell(flow, lend, "bidState"), "");
}

// The own side of a received inquiry: the seats of the customer's member
// code ("0016" of "2012"), the own one picked by his seat code ("001600"),
// and the own trader; a seat code of his member that the list lacks leaves
// the seat cells empty.
TEST_F(FlowTablesTest, ReceivedTableShowsTheOwnSeatOfTheOwnMemberCode)
{
    // The own member has two seats here and the wrong one comes first, so taking the first seat
    // with member number "0016" would show 001601.
    comm.Set("I111_2", otctest::RefAnswer({"member_id", "member_no", "seatabbr"}, {{"001601", "0016", "示范银行二部"},
                                                                                  {"001600", "0016", "示范银行"},
                                                                                  {"001700", "0017", "甲银行"}}));
    // The query must run after the answer is set, so that the data manager holds these three seats
    // when the table fills its cells.
    ASSERT_TRUE(COtcDataMgr::Instance().QuerySeats());
    comm.Set("I111_7", "#rsp_msg=ok#oper_flag=7#traderID=T0016001#traderName=王明#");
    CQpTradeInfoRecvFlowDlg flow;
    const OtcLendOrder lend = Lend(false);
    Push(lend);
    EXPECT_EQ(Cell(flow, lend, "seatID"), kOwnSeat);
    EXPECT_EQ(Cell(flow, lend, "clientAbbr"), "示范银行");
    EXPECT_EQ(Cell(flow, lend, "traderID"), "T0016001");

    // The list has no seat 001699. The cells stay empty instead of showing another seat of the
    // same member, and the trader, who does not depend on the seat, still shows; that also proves
    // the row is there.
    CGlobalMgr::Instance().SetSeatId("001699");
    const OtcOptionOrder option = Option(false);
    Push(option);
    EXPECT_EQ(Cell(flow, option, "seatID"), "");
    EXPECT_EQ(Cell(flow, option, "clientAbbr"), "");
    EXPECT_EQ(Cell(flow, option, "traderID"), "T0016001");
}

TEST_F(FlowTablesTest, ReplyWithoutForwardPointWritesBothSwapPointsOnlyForInquiryMode)
{
    CQpTradeInfoRecvFlowDlg received;
    CQpTradeInfoSendFlowDlg sent;
    // Four inquiries, each mode on each side. Only the mode decides whether the two points are
    // written; the side decides which column they go to.
    for (const char* mode : {"1", "2"}) {
        for (bool isSent : {false, true}) {
            OtcSfsOrder o = Sfs(isSent, "26");
            o.tradeInitMode = mode;
            Push(o);
            OtcSfsReply r = ReplyTo<OtcSfsReply>(o, "1");
            r.forwardPoint1 = "1.10";
            r.forwardPoint2 = "2.20";
            Push(r);
            // The two tables are different classes, so one branch has to be cast to their common
            // base before the conditional expression has a type.
            const CQpTradeInfoBaseFlowDlg& flow = isSent ? static_cast<CQpTradeInfoBaseFlowDlg&>(sent) : received;
            // The sent table keeps one group of columns per reply, here group 1 after the reply's
            // sequence number. The received table shows a single reply, without an index.
            const std::string suffix = isSent ? "[1]" : "";
            const bool written = std::string(mode) == "1";
            EXPECT_EQ(Cell(flow, o, "swapPoint1" + suffix), written ? "1.10" : "") << mode << suffix;
            EXPECT_EQ(Cell(flow, o, "swapPoint2" + suffix), written ? "2.20" : "") << mode << suffix;
            // A reply that does carry the one forward point shows it in the first swap column in
            // both modes, and there it takes precedence over forwardPoint1: 0.90 replaces 1.10.
            r.forwardPoint = "0.90";
            Push(r);
            EXPECT_EQ(Cell(flow, o, "swapPoint1" + suffix), "0.90") << mode << suffix;
        }
    }
}

// The sent table shows the customer's own code, not the code the order
// carries, for every kind.
TEST_F(FlowTablesTest, SentTableShowsTheCustomersOwnCode)
{
    CQpTradeInfoSendFlowDlg flow;
    OtcSfsOrder sfs = Sfs(true);
    OtcLendOrder lend = Lend(true);
    OtcOptionOrder option = Option(true);
    for (OtcOrderBase* o : std::initializer_list<OtcOrderBase*>{&sfs, &lend, &option}) {
        // Both fields get a code that is not the customer's, so the expected code can only come
        // from the login data and not from the order.
        o->clientID = "1000000009";
        o->AcctNos = "1000000009";
    }
    Push(sfs);
    Push(lend);
    Push(option);
    // Makes sure that the login data holds the code the cells are compared with.
    ASSERT_EQ(CGlobalMgr::Instance().CopyCustId(), kOwnCode);
    for (const OtcOrderBase* o : std::initializer_list<const OtcOrderBase*>{&sfs, &lend, &option})
        EXPECT_EQ(Cell(flow, *o, "clientID"), kOwnCode) << o->otcTradeType;
}

TEST_F(FlowTablesTest, SentTableFillsOneGroupPerCounterparty)
{
    CQpTradeInfoSendFlowDlg flow;
    // An inquiry may get replies from several counterparties, and each one fills the columns whose
    // index is its sequence number.
    const OtcOptionOrder o = Option(true);
    Push(o);
    EXPECT_EQ(Cell(flow, o, "clientID"), kOwnCode);
    for (const char* seq : {"1", "2", "3"}) {
        OtcOptionReply r = ReplyTo<OtcOptionReply>(o, seq);
        // The figures follow the sequence number so that a mix-up of groups would show: reply 2
        // has the option money 3.2 and the volume 2.
        r.optionMoney = std::string("3.") + seq;
        r.tradeVolume = seq;
        Push(r);
    }
    // Read only after all three replies are in, which proves that a later reply leaves the earlier
    // groups alone.
    for (const char* seq : {"1", "2", "3"}) {
        const std::string n = seq;
        EXPECT_EQ(Cell(flow, o, "SpotPrice/annualrate/optionMoney[" + n + "]"), "3." + n);
        EXPECT_EQ(Cell(flow, o, "clientAbbr[" + n + "]"), "对手" + n);
        EXPECT_EQ(Cell(flow, o, "tradeVolume[" + n + "]"), n);
        // The option's instrument counts 100 per lot, so the volumes 1, 2 and 3 give 100, 200 and
        // 300.
        EXPECT_EQ(Cell(flow, o, "weight[" + n + "]"), std::to_string(100 * std::stoi(n)));
        EXPECT_EQ(Cell(flow, o, "bidState[" + n + "]"), "未处理") << "the code as received, by its description";
    }

    // Sequence number "2" picks the group and state "2" means refused. The groups on either side
    // must keep their state.
    const OtcReplyStateNotice second{kOwnSeat, "001800", o.orderNo, "2", "2", "", o.localOrderNo};
    Publish(OtcBusMsg::kReplyState, &second);
    EXPECT_EQ(Cell(flow, o, "bidState[1]"), "未处理");
    EXPECT_EQ(Cell(flow, o, "bidState[2]"), "已拒绝");
    EXPECT_EQ(Cell(flow, o, "bidState[3]"), "未处理");

    // This reply has the sequence number of group 1 but another account's code. It must be
    // ignored, or 9.99 would replace the 3.1 there.
    OtcOptionReply foreign = ReplyTo<OtcOptionReply>(o, "1", kOtherCode);
    foreign.optionMoney = "9.99";
    Push(foreign);
    EXPECT_EQ(Cell(flow, o, "SpotPrice/annualrate/optionMoney[1]"), "3.1");

    // A second reply with sequence number 3 overwrites group 3 cell by cell. Its volume is empty,
    // so the 3 from the earlier reply remains.
    OtcOptionReply again = ReplyTo<OtcOptionReply>(o, "3");
    again.optionMoney = "4.00";
    again.clientAbbr = "对手三";
    Push(again);
    EXPECT_EQ(Cell(flow, o, "SpotPrice/annualrate/optionMoney[3]"), "4.00");
    EXPECT_EQ(Cell(flow, o, "clientAbbr[3]"), "对手三");
    EXPECT_EQ(Cell(flow, o, "tradeVolume[3]"), "3") << "no volume keeps the group's";
}

TEST_F(FlowTablesTest, OrderCellsByKindInBothTables)
{
    CQpTradeInfoSendFlowDlg sent;
    CQpTradeInfoRecvFlowDlg received;
    struct Case
    {
        const char* what;
        std::function<void(bool)> push; // pushes an inquiry of the side, remembers it in `last`
        const char* key;
        const char* sentText; // nullptr: not checked in that table
        const char* receivedText;
    };
    // Assigning an order here keeps just its common part, which is enough because Cell() finds the
    // row by the common fields.
    OtcOrderBase last;
    // Builds the push function of a case. The type and the edit are captured by value, since these
    // parameters are gone by the time the returned function runs.
    auto sfs = [&](const char* type, std::function<void(OtcSfsOrder&)> edit = {}) {
        return [&, type, edit](bool isSent) {
            OtcSfsOrder o = Sfs(isSent, type);
            // The edit is optional, and calling an empty std::function would throw.
            if (edit)
                edit(o);
            Push(o);
            last = o;
        };
    };
    // The edit is required here, so cases that change nothing pass a lambda with an empty body.
    auto lend = [&](std::function<void(OtcLendOrder&)> edit) {
        return [&, edit](bool isSent) {
            OtcLendOrder o = Lend(isSent);
            edit(o);
            Push(o);
            last = o;
        };
    };
    // This one is a push function itself and goes into the cases without being called.
    auto option = [&](bool isSent) {
        const OtcOptionOrder o = Option(isSent);
        Push(o);
        last = o;
    };
    // Each case names one cell and its text per table. The weights come from lots times the
    // instrument's unit, so 3 lots of 1000 give 3000; no lots or an unknown instrument leave the
    // cell empty instead of showing 0.
    const Case cases[] = {
        {"swap points", sfs("27"), "swapPoint2", "2.40", "2.40"},
        {"swap: no forward points", sfs("27"), "forwardPoint1", "", ""},
        {"forward points", sfs("26"), "forwardPoint1", "0.50", "0.50"},
        {"spot: no swap points", sfs("25"), "swapPoint1", "", ""},
        {"spot period as received", sfs("25"), "period", "1M", nullptr},
        {"lending period described", lend([](OtcLendOrder&) {}), "period", "一个月", nullptr},
        {"option period described", option, "period", "三个月", nullptr},
        {"option reference price described", option, "refPriceType1", "上金所收盘价", "上金所收盘价"},
        {"lending side described", lend([](OtcLendOrder&) {}), "buyOrSell", "拆入", "拆入"},
        {"3 lots of a thousands unit", sfs("25"), "weight", "3000", "3000"},
        {"unit of the target instrument", sfs("27", [](OtcSfsOrder& o) { o.instID = "AU.Z"; }), "weight", "3000",
         "3000"},
        {"no lots", sfs("25", [](OtcSfsOrder& o) { o.tradeVolume1 = "0"; }), "weight", "", ""},
        {"unknown instrument", sfs("25", [](OtcSfsOrder& o) { o.instID = "XX"; }), "weight", "", ""},
        {"rate in percent", lend([](OtcLendOrder&) {}), "annualrate", "3.25", nullptr},
        {"rate in percent", lend([](OtcLendOrder&) {}), "SpotPrice/annualrate/optionMoney", nullptr, "3.25"},
        {"no rate", lend([](OtcLendOrder& o) { o.annualrate.clear(); }), "annualrate", "", nullptr},
        {"unknown warehouse", lend([](OtcLendOrder& o) { o.warehouseID = "NOPE"; }), "warehouseID", "", ""},
        {"silver warehouse", sfs("25"), "silverWarehouseID1", "上海一号库", "上海一号库"},
        // Dates read as the page's date inputs show them.
        {"due date", sfs("26", [](OtcSfsOrder& o) { o.dueDate1 = "20261223"; }), "dueDate", "2026-12-23", nullptr},
        {"due date", sfs("26", [](OtcSfsOrder& o) { o.dueDate1 = "20261223"; }), "dueDate1", nullptr, "2026-12-23"},
        {"payment date", lend([](OtcLendOrder& o) { o.payDate = "20270119"; }), "payDate", "2027-01-19",
         "2027-01-19"},
    };
    for (const Case& c : cases) {
        for (bool isSent : {true, false}) {
            const char* expected = isSent ? c.sentText : c.receivedText;
            // Skipped before the push, as the column belongs to the other table's layout or is not
            // of interest here.
            if (!expected)
                continue;
            // The push comes first because it also sets the order by which the next line looks up
            // its row.
            c.push(isSent);
            EXPECT_EQ(Cell(isSent ? static_cast<CQpTradeInfoBaseFlowDlg&>(sent) : received, last, c.key), expected)
                << c.what << (isSent ? " (sent)" : " (received)");
        }
    }
}

TEST_F(FlowTablesTest, WeightsOfLargeVolumesAreExact)
{
    struct Case
    {
        const char* volume;
        const char* inst;
        const char* weight;
    };
    // The product has to be computed in 64 bits: 3000000 lots of 1000 are 3000000000, more than a
    // signed 32-bit number can hold. A volume that does not even fit 64 bits gives an empty text,
    // not a wrapped or cut number, and a negative one keeps its sign.
    const Case cases[] = {
        {"3000000", "AU.G", "3000000000"},         // past 32 bits
        {"5000000000", "AU.L", "5000000000000"},   // a volume past 32 bits
        {"4000000", "AU.Z", "4000000000"},         // through the target instrument
        {"99999999999999999999", "AU.G", ""},      // beyond 64 bits: no weight
        {"-2", "AU.L", "-2000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OtcFlowCells::WeightText(c.volume, c.inst), c.weight) << c.volume << " " << c.inst;
}

TEST_F(FlowTablesTest, InitialLoadShowsOrdersWithOwnRepliesOnly)
{
    // One inquiry of the customer without replies, one received inquiry answered by others only,
    // and one answered by both the customer and another account.
    OtcLendOrder plain = Lend(true), foreignOnly = Lend(false), twice = Lend(false);
    for (OtcLendOrder* o : {&plain, &foreignOnly, &twice}) {
        COtcTradeMgr::Instance().StoreLendOrder(*o, false);
        COtcTradeMgr::Instance().SetTrack(*o, "D151");
    }
    // Feeds a reply to the trade manager as a broadcast packet. No table exists yet, so its only
    // effect here is on the stored book.
    auto reply = [](const OtcLendOrder& o, const char* acct, const char* rate) {
        CBroadcastPacket packet;
        packet.SetString("ApiName", "onOtcBroadcastReplyLend");
        const std::pair<const char*, std::string> fields[] = {
            {"orderNo", o.orderNo}, {"localOrderNo", o.localOrderNo}, {"localSeqNo", "2"},
            {"acctNo", acct},       {"annualrate", rate},             {"bidState", "0"}};
        for (const auto& [key, value] : fields)
            packet.SetString(key, value);
        COtcTradeMgr::Instance().OnReplyLend(packet);
    };
    reply(foreignOnly, kOtherCode, "0.0100");
    reply(foreignOnly, "1000000009", "0.0200");
    // The other account's reply stands between two of the customer's own. The row must survive it,
    // and the last own rate counts: 0.0400 reads 4.00, not 3.00 or 9.00.
    reply(twice, kOwnCode, "0.0300");
    reply(twice, kOtherCode, "0.0900");
    reply(twice, kOwnCode, "0.0400");

    // Built only now, so the rows below can come from nothing but the load of the stored orders
    // and replies.
    CQpTradeInfoRecvFlowDlg received;
    CQpTradeInfoSendFlowDlg sent;
    EXPECT_TRUE(HasRow(sent, plain));
    EXPECT_FALSE(HasRow(received, foreignOnly));
    EXPECT_EQ(Cell(received, twice, "SpotPrice/annualrate/optionMoney"), "4.00");
}

// Both tables empty and nothing comes back until the next order message;
// the row it brings back shows the inquiry without the customer's earlier
// reply, which went with the day's data.
TEST_F(FlowTablesTest, SystemInitialisationEmptiesBothTablesAndReloadsNothing)
{
    // Either of the two bus ids must empty the tables, so the whole sequence runs once for each,
    // with a fresh container.
    for (int bus : {BusMsgId::kSysInit, 135}) {
        CQpTradeDlgEx container;
        const OtcSfsOrder sent = Sfs(true);
        const OtcSfsOrder received = Sfs(false);
        // The sent inquiry is put into the trade manager as well, so a table that reloaded after
        // the initialisation would have something to show and fail the check further down.
        COtcTradeMgr::Instance().StoreSfsOrder(sent, false);
        Push(sent);
        Push(received);
        OtcSfsReply own = ReplyTo<OtcSfsReply>(received, "2");
        own.price = "453.10";
        own.tradeVolume1 = "2";
        Push(own);
        // Without the reply in its cell and a row in the sent table, the empty tables afterwards
        // would prove nothing.
        ASSERT_EQ(Cell(*container.RecvFlow(), received, "SpotPrice/annualrate/optionMoney"), "453.10");
        ASSERT_GT(container.SendFlow()->Table()->rowCount(), 0);
        // Published on the GUI thread, so the tables handle it before the call returns and no
        // Settle() is needed.
        CMessageBus::Instance().Publish(bus, 0, 0, 1);
        const CQpTradeInfoBaseFlowDlg* flows[] = {container.SendFlow(), container.RecvFlow()};
        for (const CQpTradeInfoBaseFlowDlg* flow : flows) {
            EXPECT_EQ(flow->Table()->rowCount(), 0) << bus;
            // The frozen table has rows of its own and must be emptied along with the main one.
            EXPECT_EQ(flow->FrozenTable()->rowCount(), 0) << bus;
        }
        // An update for an inquiry that the table no longer has creates its row again.
        Push(received, 1);
        EXPECT_TRUE(HasRow(*container.RecvFlow(), received));
        EXPECT_FALSE(HasRow(*container.SendFlow(), sent));
        const CQpTradeInfoRecvFlowDlg& flow = *container.RecvFlow();
        // The inquiry's 452.30 and volume 3 are back in place of the reply's 453.10 and 2, so the
        // remembered reply went with the rows.
        EXPECT_EQ(Cell(flow, received, "SpotPrice/annualrate/optionMoney"), "452.30") << bus;
        EXPECT_EQ(Cell(flow, received, "tradeVolume"), "3") << bus;
        EXPECT_EQ(Cell(flow, received, "clientID"), received.AcctNos) << bus;
        EXPECT_EQ(Cell(flow, received, "responseTime"), "") << bus;
    }
}

// What the double-click publishes, copied during the publication.
class OpenRecorder : public CSubscriberBase
{
public:
    struct Message
    {
        // Which of the fields below are filled depends on this id: the mode and title for the
        // order page, the para for the other three.
        int id;
        OtcOrderWPara para;
        std::string mode;
        QString title;
        // For the order page this is the title's address, which is no longer good after the
        // publication; use the copied title instead.
        LPARAM lparam;
        int flag;
    };
    OpenRecorder()
    {
        for (int id : kIds)
            CMessageBus::Instance().Subscribe(id, this);
    }
    // The tests create recorders as locals, so each must leave the bus before it goes out of
    // scope.
    ~OpenRecorder() { CMessageBus::Instance().UnsubscribeAll(this); }
    void OnMessage(int id, WPARAM w, LPARAM l, int flag) override
    {
        Message m{id, {}, {}, {}, l, flag};
        // The id decides what the two parameters point to. For the order page they are a C string
        // and a QString, otherwise the first is an OtcOrderWPara; reading one as the other would
        // be undefined behaviour.
        if (id == InquiryBusMsg::kShowOrderPage) {
            m.mode = reinterpret_cast<const char*>(w);
            m.title = *reinterpret_cast<const QString*>(l);
        } else {
            m.para = *reinterpret_cast<const OtcOrderWPara*>(w);
        }
        messages.push_back(m);
    }
    std::vector<Message> messages;

private:
    static constexpr int kIds[] = {InquiryBusMsg::kOpenSfsOrder, InquiryBusMsg::kOpenLendOrder,
                                   InquiryBusMsg::kOpenOptionOrder, InquiryBusMsg::kShowOrderPage};
};

TEST_F(FlowTablesTest, DoubleClickOpensTheInquiryInItsFormAndPage)
{
    CQpTradeInfoRecvFlowDlg flow;
    OtcSfsOrder swap = Sfs(false, "27");
    // A mode other than the "1" of the lending and option inquiries, so that the published mode
    // can be seen to come from the row.
    swap.tradeInitMode = "2";
    const OtcLendOrder lend = Lend(false);
    const OtcOptionOrder option = Option(false);
    OtcSfsOrder unnamed = Sfs(false);
    Push(swap);
    Push(lend);
    Push(option);
    Push(unnamed);
    GtTableWidget* table = flow.Table();
    const int otherKind = flow.FindRowByLocalOrderNo(unnamed.localOrderNo);
    // Replaces the data behind the row, leaving its cells as they are. Kind "30" has no form of
    // its own, so this row expects the page message alone, with an empty title.
    table->SetRowData(otherKind, QVariant::fromValue(OtcOrderWPara("X", "LX", "3", "30")), Qt::UserRole);

    struct Case
    {
        std::string localOrderNo;
        int bus; // 0: only 143
        const char* mode;
        const char* title;
    };
    const Case cases[] = {{swap.localOrderNo, 138, "2", "即远掉"},
                          {lend.localOrderNo, 139, "1", "拆借"},
                          {option.localOrderNo, 140, "1", "期权"},
                          {"LX", 0, "3", ""}};
    for (const Case& c : cases) {
        for (bool frozen : {false, true}) {
            // A new recorder for every click, so its list holds the messages of that click only.
            OpenRecorder bus;
            const int row = c.localOrderNo == "LX" ? otherKind : flow.FindRowByLocalOrderNo(c.localOrderNo);
            // The current cell is set in the main table for both runs, also when the click comes
            // from the frozen one. The signal is emitted directly, which needs no visible window
            // or mouse event.
            table->setCurrentCell(row, 1);
            GtTableWidget* clicked = frozen ? flow.FrozenTable() : table;
            emit clicked->itemDoubleClicked(clicked->item(row, 0));
            // The inquiry goes to its form first and the page is shown second, so the page message
            // is the last one in either case.
            ASSERT_EQ(bus.messages.size(), c.bus ? 2u : 1u) << c.title;
            if (c.bus) {
                EXPECT_EQ(bus.messages[0].id, c.bus);
                EXPECT_EQ(bus.messages[0].para.localOrderNo, c.localOrderNo);
                EXPECT_EQ(bus.messages[0].lparam, 2);
                EXPECT_EQ(bus.messages[0].flag, 1);
            }
            const OpenRecorder::Message& page = bus.messages.back();
            EXPECT_EQ(page.id, InquiryBusMsg::kShowOrderPage);
            EXPECT_EQ(page.mode, c.mode);
            EXPECT_EQ(page.title, QString::fromUtf8(c.title));
            EXPECT_EQ(page.flag, 0);
        }
    }

    // A row without an inquiry number behind it opens nothing.
    table->SetRowData(otherKind, QVariant::fromValue(OtcOrderWPara("X", "", "3", "25")), Qt::UserRole);
    table->setCurrentCell(otherKind, 1);
    OpenRecorder bus;
    emit table->itemDoubleClicked(table->item(otherKind, 0));
    EXPECT_TRUE(bus.messages.empty());
}

TEST(OtcFlowColumnFiles, SentGroupsCoverFiveCounterpartiesAndOrderNoLeads)
{
    // Qt requires the application object before any widget is created, and this test has no
    // fixture.
    EnsureGuiApp();
    for (const char* list : {"OtcAllSendFlowlist", "OtcAllRecvFlowlist"}) {
        GtTableWidget table;
        ASSERT_EQ(table.InitColumns((std::string(KORVANE_BIN_DIR) + "/List/" + list + ".ini").c_str()), 0) << list;
        // A negative index would mean that the column is missing from the file; orderNo must be
        // the very first one.
        EXPECT_EQ(table.ColumnIndex("orderNo"), 0) << list;
        EXPECT_GE(table.ColumnIndex("weight"), 0) << list;
        EXPECT_GE(table.ColumnIndex("state"), 0) << list;
    }
    GtTableWidget sent;
    sent.InitColumns((std::string(KORVANE_BIN_DIR) + "/List/OtcAllSendFlowlist.ini").c_str());
    // The prefixes end with the opening bracket, and the loop adds the number and the closing one:
    // "seatID[" becomes "seatID[1]" to "seatID[5]". With 14 prefixes that makes 70 columns, and a
    // reply's cell has nowhere to go if its column is missing.
    for (const char* prefix : {"seatID[", "clientID[", "clientAbbr[", "traderID[", "SpotPrice/annualrate/optionMoney[",
                               "interest[", "basePrice[", "warehouseID[", "swapPoint1[", "swapPoint2[",
                               "replyValidTime[", "bidState[", "tradeVolume[", "weight["})
        for (int n = 1; n <= 5; ++n)
            EXPECT_GE(sent.ColumnIndex(prefix + std::to_string(n) + "]"), 0) << prefix << n;
}

} // namespace
