/*
 * Tests the sending side of CTradeHandler: orders, cancels and server-held conditional orders. A
 * fake communication handler records each request and returns a canned answer, so a test can
 * compare the fields sent with the order given. The fixture fills the singletons these fields and
 * messages draw on: login user, customer number, serial number, instrument table, code table and
 * sound settings. Other checks cover the message list, the sounds published on the bus, and the
 * rule that a pre-order still awaiting its answer is not sent twice.
 */
#include "SessionTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/PreOrderInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/session/ReqCancelOrder.h"
#include "client/session/ReqOrder.h"
#include "client/session/ServerCondOrder.h"

#include <gtest/gtest.h>

namespace {

// Records the messages of a single bus id. Only the sound message has its first parameter read as
// text; for another id an empty entry is stored, so the size of the list still counts the
// messages.
struct BusRecorder : CSubscriberBase
{
    explicit BusRecorder(int id) : msgId(id) { CMessageBus::Instance().Subscribe(id, this); }
    ~BusRecorder() { CMessageBus::Instance().Unsubscribe(msgId, this); }
    void OnMessage(int, WPARAM w, LPARAM, int) override
    {
        texts.push_back(msgId == BusMsgId::kPlaySound ? reinterpret_cast<const char*>(w) : "");
    }
    int msgId;
    std::vector<std::string> texts;
};

OrderRequest Order(const std::string& code, const std::string& bourse, int direction, int kind, double price,
                   int amount)
{
    OrderRequest order;
    order.ins = InsInfo(code);
    // Set after the instrument is built from its code, so the test's bourse replaces whatever that
    // constructor chose.
    order.ins.bourseId = bourse;
    order.tradeType.direction = direction;
    order.tradeType.kind = kind;
    order.price = price;
    order.amount = amount;
    order.orderType = "1";
    return order;
}

// Prepares the session state an order needs. Expected values in the tests below come from here, so
// changing a number in the constructor changes them too.
class OrderSending : public ::testing::Test
{
protected:
    OrderSending()
    {
        CGlobalMgr& session = CGlobalMgr::Instance();
        session.Clear();
        session.SetLoginUserId("U100");
        // The customer number in the order record, C77, comes from this answer.
        fake.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=C77#"};
        // The next order takes the following number, so the first test expects a serial number
        // ending in 016.
        CTradeHandler::Instance().InitSerialNoFrom("U10017093015");
        InstRecord au;
        au.key = InsInfo("Au(T+D)");
        au.tick = 0.01;
        // Weight is amount times this unit: 2 lots give 2000.
        au.measure_unit = 1000;
        CInstMgr::Instance().AddInst(au);
        // Supplies the readable trade name that the success message shows for exchange code 4041.
        CCodeTableMgr::Instance().AddCode("exch_code", CodeItem{"4041", "延期开多仓"});
        CSysConfig& config = CSysConfig::Instance();
        config.m_TipsAndFeedBackOrderSucceedSoundFile = "order_ok.wav";
        config.m_TipsAndFeedBackOrderFailSoundFile = "";
        config.m_TipsAndFeedBackCancelSucceedSoundFile = "cancel_ok.wav";
        config.m_TipsAndFeedBackCancelFailSoundFile = "cancel_fail.wav";
    }
    ~OrderSending() override
    {
        // These singletons outlive the fixture, so their contents would otherwise reach the next
        // test.
        CInstMgr::Instance().ClearInsts();
        CCodeTableMgr::Instance().Clear();
        CGlobalMgr::Instance().Clear();
    }
    // The last request of the given code.
    const StrMap& Sent(const std::string& code)
    {
        // The copy is kept in a member so that the returned reference stays valid after the call.
        // The next call replaces it, so finish with one result before asking for another.
        requests = fake.Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->code == code)
                return it->fields;
        // A missing request fails the test but still returns a valid, empty map, so the remaining
        // checks can run.
        static StrMap none;
        ADD_FAILURE() << "no request " << code;
        return none;
    }

    ProgramDir dir;
    FakeCommHandler fake;
    std::vector<FakeCommHandler::Sent> requests;
};

} // namespace

TEST_F(OrderSending, DeferredOpenBuySendsTheOrderRecordAndReportsIt)
{
    fake.answers["4041"] = {0, "00000000", "#rsp_msg=ok#local_order_no=L0001#client_serial_no=x#"};
    BusRecorder sounds(BusMsgId::kPlaySound);
    MessageWatch messages;
    // Bourse "05" is expected in the record as "01". Direction 1 with kind 3 selects request code
    // 4041.
    OrderRequest order = Order("Au(T+D)", "05", 1, 3, 400.45, 2);
    order.preOrderId = "P9";
    OrderAnswer answer;
    ASSERT_EQ(CTradeHandler::Instance().SendOrder(answer, order, 1), 0);
    EXPECT_EQ(answer.local_order_no, "L0001");

    const StrMap& f = Sent("4041");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"oper_flag", "1"},        {"client_serial_no", "U10017093016"}, {"acct_no", "U100"},
        {"cust_id", "C77"},        {"bank_no", ""},                      {"b_market_id", "02"},
        {"prod_code", "Au(T+D)"},  {"offset_flag", "0"},                 {"deli_flag", ""},
        {"bs", "b"},               {"entr_price", "400.45"},       {"entr_amount", "2"},
        {"cov_type", ""},          {"match_type", "1"},                  {"src_match_no", ""},
        {"order_send_type", "1"},  {"auto_send_time_s", ""},             {"auto_send_time_e", ""},
        {"auto_send_stat_s", ""},  {"auto_send_stat_t", ""},             {"auto_send_way", ""},
        {"auto_send_comp", ""},    {"auto_send_price", ""},              {"bourse_id", "01"},
        {"entr_weight", "2000"}, {"product_id", "Au(T+D)"},     {"order_type", "1"}};
    // The size is compared as well, because checking only the listed keys would not notice an
    // extra field.
    EXPECT_EQ(f.size(), expected.size());
    for (const auto& [key, value] : expected)
        EXPECT_EQ(f.GetValue(key), value) << key;

    ASSERT_EQ(messages.Added().size(), 1u);
    const SysMsgInfo msg = messages.Added()[0];
    EXPECT_EQ(msg.title, "报单成功");
    EXPECT_EQ(msg.kind, 1);
    EXPECT_EQ(msg.popupMark, 1);
    EXPECT_EQ(msg.content, "合约：Au(T+D)\r\n交易方式：延期开多仓\r\n价格：400.45\r\n手数：2\r\n本地报单号：L0001\r\n"
                           "关联的预埋单ID：P9\r\n");
    EXPECT_EQ(sounds.texts, std::vector<std::string>{"order_ok.wav"});

    // Prices travel with the instrument's decimals, never as the binary
    // double's longer expansion.
    CTradeHandler::Instance().SendOrder(answer, Order("Au(T+D)", "01", 1, 3, 99999999.99, 1), 3);
    EXPECT_EQ(Sent("4041").GetValue("entr_price"), "99999999.99");
    // This instrument is not in the table: the price falls back to two decimals, 230.5 becoming
    // "230.50", and without a unit the weight is 0.
    CTradeHandler::Instance().SendOrder(answer, Order("Pt99.95", "01", 1, 3, 230.5, 1), 3);
    EXPECT_EQ(Sent("4041").GetValue("entr_price"), "230.50") << "an instrument the table lacks: tick 0.01";
    EXPECT_EQ(Sent("4041").GetValue("entr_weight"), "0");
}

TEST_F(OrderSending, FailedOrderPutsTheAnswerFirstAndFollowsThePolicy)
{
    // Direction 2 with kind 3 goes out as 4042, the selling counterpart of 4041.
    fake.answers["4042"] = {0, "EBZ00001", ""};
    BusRecorder sounds(BusMsgId::kPlaySound);
    MessageWatch messages;
    OrderAnswer answer;
    const std::string longText(3000, 'x');
    OrderRequest order = Order("Au(T+D)", "01", 2, 3, 400, 1);
    // With this order type the message shows "--" in place of the 400 passed in.
    order.orderType = "4";
    order.ins.prodCode = "Au(T+D)" + longText;
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, order, 1), -1);
    ASSERT_EQ(messages.Added().size(), 1u);
    const SysMsgInfo msg = messages.Added()[0];
    EXPECT_EQ(msg.title, "报单失败");
    EXPECT_EQ(msg.popupMark, 2) << "policy 1 only lists a failure";
    // rfind with position 0 tests for a prefix: the server's text has to come first and the 3000
    // characters after the code must be complete.
    EXPECT_EQ(msg.content.rfind("提示信息：refused\r\n合约：Au(T+D)" + longText, 0), 0u) << "no fixed buffer cuts it";
    EXPECT_NE(msg.content.find("价格：--\r\n"), std::string::npos) << "market price";
    EXPECT_NE(msg.content.find("本地报单号：\r\n"), std::string::npos);
    EXPECT_TRUE(sounds.texts.empty()) << "an empty sound setting plays nothing";

    // Mode 4 takes the policy from the settings.
    CSysConfig::Instance().m_TipSendOrderFail = false;
    // With the failure tip switched off, mode 4 only lists the message (mark 2); switched on, it
    // pops up (mark 1).
    CTradeHandler::Instance().SendOrder(answer, Order("Au(T+D)", "01", 2, 3, 400, 1), 4);
    CSysConfig::Instance().m_TipSendOrderFail = true;
    CTradeHandler::Instance().SendOrder(answer, Order("Au(T+D)", "01", 2, 3, 400, 1), 4);
    // The first failure above plus the two sent with mode 4.
    ASSERT_EQ(messages.Added().size(), 3u);
    EXPECT_EQ(messages.Added()[1].popupMark, 2);
    EXPECT_EQ(messages.Added()[2].popupMark, 1);
}

// FillOrderRequest is static and works on a bare record, so this test needs no session or fake
// handler.
TEST(OrderRequestFields, MarketAndFlagsByKindAndBourse)
{
    struct Case { std::string bourse; int kind; std::string market, offset, cov, deli; };
    // Kind and bourse together select the fields. Kind 5 gives offset "1" on bourse 01 but "3" on
    // 02, while kinds 4 and 6 give "4" there. Bourse 03 gets market "07" and no flags for both
    // kinds tried, and kind 0 leaves all four fields empty.
    const Case cases[] = {
        {"01", 1, "00", "", "", ""},   {"01", 2, "01", "0", "", ""},  {"01", 3, "02", "0", "", ""},
        {"01", 4, "02", "1", "1", ""}, {"01", 5, "02", "1", "1", ""}, {"02", 4, "02", "4", "1", ""},
        {"02", 5, "02", "3", "1", ""}, {"02", 6, "02", "4", "1", ""}, {"01", 8, "02", "", "", "1"},
        {"01", 9, "02", "", "", "2"},  {"01", 10, "60", "", "", ""},  {"03", 4, "07", "", "", ""},
        {"03", 8, "07", "", "", ""},   {"01", 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // A new record for each row, so a field that a case should leave empty cannot keep a value
        // from an earlier one.
        ReqOrder record;
        record.bourse_id = c.bourse;
        OrderKind kind;
        kind.direction = 2;
        kind.kind = c.kind;
        CTradeHandler::FillOrderRequest(record, kind);
        const std::string where = c.bourse + "/" + std::to_string(c.kind);
        EXPECT_EQ(record.bs, "s") << where;
        EXPECT_EQ(record.b_market_id, c.market) << where;
        EXPECT_EQ(record.offset_flag, c.offset) << where;
        EXPECT_EQ(record.cov_type, c.cov) << where;
        EXPECT_EQ(record.deli_flag, c.deli) << where;
    }
}

TEST_F(OrderSending, CancelReportsWithTheOrderNumberAndServerText)
{
    BusRecorder sounds(BusMsgId::kPlaySound);
    MessageWatch messages;
    fake.answers["4061"] = {0, "00000000", "#rsp_msg=已受理#"};
    StrRecord2 answer;
    ReqCancelOrder request;
    // The caller's 9 must not travel; the cancel sends "1".
    request.oper_flag = 9;
    request.cancel_order_no = "O123";
    ASSERT_EQ(CTradeHandler::Instance().CancelOrder(answer, request, 2), 0);
    EXPECT_EQ(Sent("4061").GetValue("oper_flag"), "1");
    EXPECT_EQ(Sent("4061").GetValue("cancel_order_no"), "O123");

    const std::string longMsg(5000, 'm');
    fake.answers["4061"] = {0, "00000000", "#rsp_msg=" + longMsg + "#"};
    // Same body with a failing code: the message then shows "refused" rather than the 5000
    // characters.
    fake.answers["4061"].code = "EBZ00002";
    EXPECT_EQ(CTradeHandler::Instance().CancelOrder(answer, request, 4), -1);

    ASSERT_EQ(messages.Added().size(), 2u);
    const SysMsgInfo ok = messages.Added()[0];
    EXPECT_EQ(ok.title, "撤单");
    EXPECT_EQ(ok.kind, 3);
    EXPECT_EQ(ok.popupMark, 2) << "policy 2 lists a success without popping it up";
    EXPECT_EQ(ok.content, "撤单成功！\r\n报单号：O123\r\n提示信息：已受理\r\n");
    const SysMsgInfo failed = messages.Added()[1];
    EXPECT_EQ(failed.popupMark, 2) << "policy 4 never pops up here";
    EXPECT_EQ(failed.content, "撤单失败！\r\n报单号：O123\r\n提示信息：refused\r\n");
    // Sounds do not depend on the popup mark: both messages were only listed, yet each outcome
    // played its own file.
    EXPECT_EQ(sounds.texts, (std::vector<std::string>{"cancel_ok.wav", "cancel_fail.wav"}));
}

TEST_F(OrderSending, ServerPreOrderCompletesTheRequestAndAnnouncesSuccess)
{
    BusRecorder refresh(BusMsgId::kServerStopPL);
    MessageWatch messages;
    PreOrderInfo pre;
    pre.order = Order("Au(T+D)", "02", 2, 4, 0, 3);
    // Replaces the "02" passed to the builder, so the pre-order is placed on bourse 01.
    pre.order.ins.bourseId = "01";
    pre.compareType = 2;
    pre.triggerPriceType = 1;
    pre.triggerPrice = 1234.5;
    ServerCondOrder request;
    request.delegate_type = "2";
    request.src_match_no = "M7";
    ServerCondAnswer answer;
    ASSERT_EQ(CTradeHandler::Instance().SendServerPreOrder(answer, request, pre), 0);
    // The same request object is sent twice, and the second send must succeed as well, even though
    // the first may have completed its fields.
    ASSERT_EQ(CTradeHandler::Instance().SendServerPreOrder(answer, request, pre), 0);
    const StrMap& f = Sent("4074");
    EXPECT_EQ(f.GetValue("oper_flag"), "2");
    EXPECT_EQ(f.GetValue("acct_no"), "U100");
    // The code the order itself would be sent with: direction 2 and kind 4 give 4043.
    EXPECT_EQ(f.GetValue("exch_type"), "4043");
    EXPECT_EQ(f.GetValue("prod_code"), "Au(T+D)");
    EXPECT_EQ(f.GetValue("entr_amount"), "3");
    // The client's values are translated on the way: compareType 2 is sent as "1",
    // triggerPriceType 1 as "2".
    EXPECT_EQ(f.GetValue("trigger_condition"), "1");
    EXPECT_EQ(f.GetValue("trigger_value_type"), "2");
    EXPECT_EQ(f.GetValue("trigger_value"), "1234.50") << "tick decimals, no thousands separator";
    EXPECT_EQ(f.GetValue("src_match_no"), "M7");
    EXPECT_EQ(f.GetValue("entr_price"), "0.00");
    // Each of the two successes asks the views to refresh through the bus.
    EXPECT_EQ(refresh.texts.size(), 2u);
    EXPECT_TRUE(messages.Added().empty()) << "success is not reported";

    fake.answers["4074"] = {0, "EBZ00003", ""};
    EXPECT_EQ(CTradeHandler::Instance().SendServerPreOrder(answer, request, pre), -1);
    // Still two: a refused pre-order triggers no refresh.
    EXPECT_EQ(refresh.texts.size(), 2u);
    ASSERT_EQ(messages.Added().size(), 1u);
    // The send template's message form (title and content as the comm core writes them).
    const SysMsgInfo msg = messages.Added()[0];
    // Title and content are joined so that the check holds whichever of them carries the text.
    EXPECT_NE((msg.title + msg.content).find("发送服务器预埋单失败"), std::string::npos);
    EXPECT_EQ(messages.Added()[0].popupMark, 1);
}

namespace {

// Sends the same pre-order again from inside the first exchange, as a second
// trigger would while the first answer is still awaited.
class ReenteringHandler : public FakeCommHandler
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        // The flag is set before the nested call, because that call may come through here again
        // with the same code and would otherwise recurse without end. The outer exchange goes on
        // normally afterwards.
        if (ctx.code == "4041" && !inner) {
            inner = true;
            OrderAnswer answer;
            innerResult = CTradeHandler::Instance().SendOrder(answer, *order, 3);
        }
        return FakeCommHandler::SendAndReceive(rsp, req, ctx);
    }
    // Has to be set before the first order is sent, since the nested call dereferences it.
    const OrderRequest* order = nullptr;
    bool inner = false;
    int innerResult = 0;
};

} // namespace

// Runs without the fixture, so that the re-entering handler is the only fake, and therefore sets
// the login and the customer answer itself.
TEST(OrderSendingOnce, APreOrderInFlightIsNotSentAgain)
{
    CGlobalMgr::Instance().SetLoginUserId("U100");
    ReenteringHandler fake;
    fake.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=C77#"};
    OrderRequest order = Order("Au(T+D)", "01", 1, 3, 400, 1);
    order.preOrderId = "P1";
    fake.order = &order;
    OrderAnswer answer;
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, order, 3), 0);
    // The nested send is turned away while the outer one succeeds, so the count below finds a
    // single 4041.
    EXPECT_EQ(fake.innerResult, -1);
    int orders = 0;
    for (const auto& sent : fake.Requests())
        orders += sent.code == "4041";
    EXPECT_EQ(orders, 1);

    // Once answered, the pre-order may be sent again (the manager decides).
    fake.inner = true;
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, order, 3), 0);
    // Orders without a pre-order are not held back.
    order.preOrderId.clear();
    // Nesting is on again. The handler points at this same order, so the nested send also has no
    // pre-order id, and both go through.
    fake.inner = false;
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, order, 3), 0);
    EXPECT_EQ(fake.innerResult, 0);
    CGlobalMgr::Instance().Clear();
}

TEST_F(OrderSending, InstrumentTextThatWouldBreakThePairTextIsRefusedNotCut)
{
    MessageWatch messages;
    OrderAnswer answer;
    // "#" separates the pairs in the transmitted text, so this code would smuggle in a second "bs"
    // field saying sell on a buy order. Cutting the text at "#" would instead send a code the
    // caller never gave.
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, Order("Au(T+D)#bs=s", "01", 1, 3, 400, 1), 3), -1);
    for (const auto& sent : fake.Requests())
        EXPECT_NE(sent.code, "4041") << "nothing reaches the server";
    // The refusal happens before sending, yet the user gets the same failure message as for an
    // order the server rejects.
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].title, "报单失败");
    EXPECT_EQ(answer.rsp_code, CommHandlerBase::kBadField);
}
