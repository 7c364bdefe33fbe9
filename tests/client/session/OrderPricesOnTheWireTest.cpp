// The price an order confirmation shows is the text that goes out in the
// order request and in the server pre-order request, digit for digit; and an
// order answer reused for the next order carries none of the previous one's
// numbers into it.

#include "SessionTestSupport.h"

#include "client/comm/PreOrderInfo.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/session/ServerCondOrder.h"
#include "client/settings/NumberText.h"

#include <gtest/gtest.h>

namespace {

class OrderPrices : public ::testing::Test
{
protected:
    OrderPrices()
    {
        CGlobalMgr& session = CGlobalMgr::Instance();
        session.Clear();
        session.SetLoginUserId("U100");
        fake.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=C77#"};
        CTradeHandler::Instance().InitSerialNoFrom("U10017093015");
        // Ticks of 0.01, 0.001 and 1, and one whose tick field was empty.
        for (const auto& [code, tick] : {std::make_pair("Au(T+D)", 0.01), std::make_pair("Pt(T+D)", 0.001),
                                         std::make_pair("Ag(T+D)", 1.0), std::make_pair("Pd(T+D)", 0.0)}) {
            InstRecord inst;
            inst.key = InsInfo(code);
            inst.tick = tick;
            inst.measure_unit = 1000;
            CInstMgr::Instance().AddInst(inst);
        }
        CCodeTableMgr::Instance().AddCode("exch_code", CodeItem{"4041", "开多仓"});
        CSysConfig::Instance().m_TipsAndFeedBackOrderSucceedSoundFile = "";
        CSysConfig::Instance().m_TipsAndFeedBackOrderFailSoundFile = "";
    }
    ~OrderPrices() override
    {
        CInstMgr::Instance().ClearInsts();
        CCodeTableMgr::Instance().Clear();
        CGlobalMgr::Instance().Clear();
    }
    static OrderRequest Order(const std::string& code, double price)
    {
        OrderRequest order;
        order.ins = InsInfo(code);
        order.tradeType.direction = 1;
        order.tradeType.kind = 3;
        order.price = price;
        order.amount = 2;
        order.orderType = "1";
        return order;
    }
    // The price of the confirmation line, without its thousands separators.
    static std::string ConfirmedPrice(const OrderRequest& order)
    {
        const std::string text = Business::OrderConfirmText(order);
        const std::string label = "价格：";
        const size_t at = text.find(label);
        return at == std::string::npos ? "<none>" : Util::RemoveCommas(text.substr(at + label.size()));
    }
    std::string LastSent(const std::string& code, const std::string& key)
    {
        const auto requests = fake.Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->code == code)
                return it->fields.GetValue(key);
        return "<not sent>";
    }

    ProgramDir dir;
    FakeCommHandler fake;
};

} // namespace

TEST_F(OrderPrices, ThePriceConfirmedIsThePriceSent)
{
    // Prices a hair off a half-point, on it, and past it; read once and
    // rounded once, half away from zero.
    struct Case
    {
        const char* inst;
        double price;
        const char* text;
    };
    const Case cases[] = {
        {"Au(T+D)", 300.1249999, "300.12"}, {"Au(T+D)", 300.125, "300.13"},     {"Au(T+D)", 300.1250001, "300.13"},
        {"Au(T+D)", 0.0049999, "0.00"},     {"Au(T+D)", 0.005, "0.01"},         {"Au(T+D)", 2.675, "2.68"},
        {"Au(T+D)", 1.005, "1.01"},         {"Au(T+D)", 451.8049999, "451.80"}, {"Au(T+D)", 451.805, "451.81"},
        {"Au(T+D)", 1234.5, "1234.50"},     {"Au(T+D)", 99999999.99, "99999999.99"},
        {"Pt(T+D)", 2.0004995, "2.000"},    {"Pt(T+D)", 2.0005, "2.001"},       {"Pt(T+D)", 230.4444999, "230.444"},
        {"Ag(T+D)", 5720.4999999, "5720"},  {"Ag(T+D)", 5720.5, "5721"},
        // No tick: the price keeps its own decimals, at least two.
        {"Pd(T+D)", 400.45, "400.45"},      {"Pd(T+D)", 400, "400.00"},         {"Pd(T+D)", 400.125, "400.125"},
        // An instrument the table lacks: the default tick 0.01.
        {"Rh(T+D)", 400.455, "400.46"},
    };
    fake.answers["4041"] = {0, "00000000", "#rsp_msg=ok#local_order_no=L1#"};
    fake.answers["4074"] = {0, "00000000", "#rsp_msg=ok#"};
    for (const Case& c : cases) {
        const OrderRequest order = Order(c.inst, c.price);
        EXPECT_EQ(ConfirmedPrice(order), c.text) << c.inst << " " << c.price;

        OrderAnswer answer;
        ASSERT_EQ(CTradeHandler::Instance().SendOrder(answer, order, 3), 0);
        EXPECT_EQ(LastSent("4041", "entr_price"), ConfirmedPrice(order)) << c.inst << " " << c.price;

        PreOrderInfo pre;
        pre.order = order;
        pre.triggerPrice = c.price;
        ServerCondOrder request;
        request.entr_price = c.price;
        ServerCondAnswer serverAnswer;
        ASSERT_EQ(CTradeHandler::Instance().SendServerPreOrder(serverAnswer, request, pre), 0);
        EXPECT_EQ(LastSent("4074", "entr_price"), ConfirmedPrice(order)) << c.inst << " " << c.price;
        EXPECT_EQ(LastSent("4074", "trigger_value"), ConfirmedPrice(order)) << c.inst << " " << c.price;
    }
}

TEST_F(OrderPrices, AReusedAnswerNeverShowsThePreviousOrdersNumbers)
{
    // Batch orders and the price ladder send one order after another with
    // one answer record.
    MessageWatch messages;
    OrderAnswer answer;
    fake.answers["4041"] = {0, "00000000", "#rsp_msg=ok#local_order_no=L0001#client_serial_no=S1#"};
    ASSERT_EQ(CTradeHandler::Instance().SendOrder(answer, Order("Au(T+D)", 400), 3), 0);
    EXPECT_EQ(answer.local_order_no, "L0001");
    EXPECT_EQ(answer.client_serial_no, "S1");

    fake.answers["4041"] = {-1, "API00002", ""};
    EXPECT_EQ(CTradeHandler::Instance().SendOrder(answer, Order("Au(T+D)", 401), 3), -1);
    EXPECT_EQ(answer.local_order_no, "");
    EXPECT_EQ(answer.client_serial_no, "");
    ASSERT_EQ(messages.Added().size(), 2u);
    const std::string failed = messages.Added()[1].content;
    EXPECT_EQ(failed.find("L0001"), std::string::npos) << failed;
    EXPECT_NE(failed.find("本地报单号：\r\n"), std::string::npos) << failed;
}
