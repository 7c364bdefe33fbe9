/*
 * Checks what the quotation store does with the quotes it is fed: price limit checks, the deferred
 * delivery test price, single price lookups, delivery quotas, and passing quotes on to re-pricing
 * and the message bus. Quote builds a broadcast packet and pushes it through OnQuotation, the same
 * entry the threaded test drives, and the tests then read back through the store or QuoteFacade.
 * The store and the system parameters are shared by the process, so the fixture clears both before
 * and after each test. The last test uses a store of its own and reads it while another thread
 * writes.
 */
#include "tests/client/comm/FakeCommHandler.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CAlmList.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/refdata/RefDataSessionServices.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/refdata/QtCommonMetaType.h"
#include "client/refdata/QuoteFacade.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

InsInfo Key(const std::string& code, const std::string& bourse = "01")
{
    InsInfo key(code);
    key.bourseId = bourse;
    return key;
}

// Just the named fields go into the packet, so a test can send a partial quotation and rely on the
// earlier values staying.
void Quote(CQuotationStore& store, const std::string& instId,
           const std::vector<std::pair<std::string, std::string>>& fields)
{
    CBroadcastPacket p;
    p.SetString("instID", instId);
    for (const auto& [name, value] : fields)
        p.SetString(name, value);
    store.OnQuotation(p);
}

// The static buffer keeps the returned pointer valid after the call, but the next call overwrites
// it, so an answer has to be used before another is built.
const char* ParaAnswer(const char* value)
{
    static std::string text;
    text = std::string("#rsp_msg=ok#htm_para_info=para_id｜para_value｜∧pˇ") + value + "ˇ｜∧#";
    return text.c_str();
}

class StorePrices : public ::testing::Test
{
protected:
    StorePrices()
    {
        GetSysParaMap().Clear();
        CQuotationStore::GetInstance().ClearAll();
    }
    ~StorePrices() override
    {
        GetSysParaMap().Clear();
        CQuotationStore::GetInstance().ClearAll();
    }
    // Keeps the two test-price parameters as the server would give them.
    void SetParams(const char* base, const char* rate)
    {
        fake.answers["9030"] = {0, "00000000", ParaAnswer(base)};
        // The result is dropped because the call is made for its side effect of keeping the value.
        // The fake has a single answer for "9030", so this parameter must be fetched before the
        // answer is replaced for the next one.
        GetSysParaMap().GetParaValue("DeferDeliveryTestPriceBasePrice", "");
        fake.answers["9030"] = {0, "00000000", ParaAnswer(rate)};
        GetSysParaMap().GetParaValue("DeferDeliveryTestPriceUpRate", "");
    }

    FakeCommHandler fake;
    CQuotationStore& store = CQuotationStore::GetInstance();
};

struct Recorder : CSubscriberBase
{
    // The message carries a pointer to the quote, so the number is copied out during the call and
    // the pointer is not kept.
    void OnMessage(int, WPARAM w, LPARAM, int) override { lasts.push_back(reinterpret_cast<const QtCommon*>(w)->last); }
    std::vector<double> lasts;
};

// Global, because the values are checked after the Repricing object that collects them has gone.
std::vector<double> g_repriced;
// The session's re-pricing while it lives; what was installed before comes back.
struct Repricing : RefDataSessionServices
{
    // Member initialisers run before the constructor body, so this still picks up the services
    // installed earlier; read after Install, it would refer to this object itself.
    RefDataSessionServices& installed = RefDataSessionServices::Get();
    Repricing() { RefDataSessionServices::Install(this); }
    ~Repricing() override { RefDataSessionServices::Install(&installed); }
    void RepricePositions(const QtCommon& quote, const QuoteTick&) override { g_repriced.push_back(quote.last); }
};

} // namespace

TEST_F(StorePrices, PriceLimitsWithTheirTolerance)
{
    Quote(store, "Au(T+D)", {{"lowLimit", "300"}, {"highLimit", "330"}});
    struct Case { double price; int expected; };
    // A price may pass a limit by 0.001 but not by 0.002, on both sides: 330.001 and 299.999 are
    // accepted, 330.002 and 299.998 are not.
    for (const Case& c : {Case{330.001, 0}, Case{330.002, -1}, Case{299.999, 0}, Case{299.998, -1}, Case{315, 0}}) {
        double low = 0, high = 0;
        EXPECT_EQ(store.CheckPriceLimitEx(c.price, Key("Au(T+D)"), low, high), c.expected) << c.price;
        EXPECT_DOUBLE_EQ(low, 300);
        EXPECT_DOUBLE_EQ(high, 330);
    }
    // The 7 and 8 show that limits are not written when there is no quote to take them from.
    double low = 7, high = 8;
    EXPECT_EQ(store.CheckPriceLimitEx(310, Key("Ag(T+D)"), low, high), 1) << "no quote yet";
    EXPECT_DOUBLE_EQ(low, 7);
    // A lower limit of 1.0005 makes the limits unusable, so the result is -2 although 310 lies
    // between the two numbers.
    Quote(store, "Ag(T+D)", {{"lowLimit", "1.0005"}, {"highLimit", "330"}});
    EXPECT_EQ(store.CheckPriceLimit(310, Key("Ag(T+D)")), -2) << "unusable limits";

    // The facade answers only for the gold exchange's bourses.
    EXPECT_EQ(QuoteFacade::CheckPriceLimit(340, Key("Au(T+D)", "05")), -1);
    // The same price and product are not checked at all for bourse 02: the result is 2, neither a
    // pass nor a breach.
    EXPECT_EQ(QuoteFacade::CheckPriceLimit(340, Key("Au(T+D)", "02")), 2);
    QtCommon q(Key("Au(T+D)", "05"));
    EXPECT_TRUE(QuoteFacade::GetQuote(q));
    EXPECT_EQ(q.ins.bourseId, "01") << "stored quotes carry bourse 01";
    QtCommon shfe(Key("Au(T+D)", "02"));
    EXPECT_FALSE(QuoteFacade::GetQuote(shfe));
}

TEST_F(StorePrices, DeferredDeliveryTestPrice)
{
    Quote(store, "Au(T+D)", {{"average", "0"}, {"lastClose", "400"}, {"lastSettle", "410"}});
    SetParams("average", "0.07");
    // 400 * (1 + 0.07) = 428.
    EXPECT_NEAR(store.GetDeferDeliveryTestPrice("Au(T+D)"), 428, 1e-9) << "zero average falls back to lastClose";
    EXPECT_NEAR(store.GetAveragePrice("Au(T+D)"), 428, 1e-9);
    // Both requests were sent by SetParams; the two price calls above added none.
    ASSERT_EQ(fake.Requests().size(), 2u) << "parameters are kept once fetched";
    EXPECT_EQ(fake.Requests()[0].fields.GetValue("para_id"), "DeferDeliveryTestPriceBasePrice");

    // Unknown parameters: the defaults (lastSettle, 0.07), asked again next time.
    GetSysParaMap().Clear();
    fake.answers["9030"] = {0, "00000000", "#rsp_msg=ok#"};
    EXPECT_NEAR(store.GetDeferDeliveryTestPrice("Au(T+D)"), 410 * 1.07, 1e-9);
    EXPECT_NEAR(store.GetDeferDeliveryTestPrice("Au(T+D)"), 410 * 1.07, 1e-9);
    // Two earlier requests plus two calls that each ask for both parameters make 6: an unanswered
    // parameter is not remembered.
    EXPECT_EQ(fake.Requests().size(), 6u);
    EXPECT_DOUBLE_EQ(store.GetDeferDeliveryTestPrice("Pt99.95"), 0) << "no quote: every price reads as 0";
}

TEST_F(StorePrices, QuotationReachesRepricingThenTheBusAndLookups)
{
    Recorder bus;
    CMessageBus::Instance().Subscribe(BusMsgId::kQuotation, &bus);
    g_repriced.clear();
    {
        // The braces end the session before the checks, which puts the earlier services back.
        Repricing session;
        Quote(store, "Au(T+D)", {{"bid1", "399.5"}, {"ask1", "400.5"}, {"last", "400"}});
        Quote(store, "Au(T+D)", {{"last", "401"}});
    }
    // The recorder lives on the stack, so the bus must forget it before the test returns.
    CMessageBus::Instance().Unsubscribe(BusMsgId::kQuotation, &bus);
    EXPECT_EQ(g_repriced, (std::vector<double>{400, 401}));
    EXPECT_EQ(bus.lasts, (std::vector<double>{400, 401}));

    double price = 0;
    // Side 2 reads bid1 and side 1 ask1. Both still come from the first quotation, since the
    // second carried only last.
    ASSERT_TRUE(store.GetBidAsk1(price, 2, Key("Au(T+D)")));
    EXPECT_DOUBLE_EQ(price, 399.5);
    ASSERT_TRUE(store.GetBidAsk1(price, 1, Key("Au(T+D)")));
    EXPECT_DOUBLE_EQ(price, 400.5);
    ASSERT_TRUE(store.GetQuoteValue(price, 24, Key("Au(T+D)")));
    EXPECT_DOUBLE_EQ(price, 0) << "an index outside the table reads 0 and still succeeds";
    EXPECT_FALSE(store.GetQuoteValue(price, 1, Key("Ag(T+D)")));
    EXPECT_FALSE(QuoteFacade::GetQuoteValue(price, 1, Key("Au(T+D)", "03")));
}

TEST_F(StorePrices, DeliveryQuotasOfTheLoginAnswer)
{
    // Items after the product code are bid, ask, middle bid and middle ask lots. The entry without
    // separators ends up under an empty code.
    store.InitDeliveryQuotas(CAlmList("Au(T+D)｜10｜20｜3｜4∧plain∧Ag(T+D)｜5∧", 0));
    DeliveryQuote quote;
    ASSERT_EQ(store.GetDeliveryQuote(quote, "Au(T+D)"), 0);
    EXPECT_EQ(quote.bidLot, 10);
    EXPECT_EQ(quote.midAskLot, 4);
    ASSERT_EQ(store.GetDeliveryQuote(quote, "Ag(T+D)"), 0);
    EXPECT_EQ(quote.bidLot, 5);
    EXPECT_EQ(quote.askLot, 0) << "missing items read as 0";
    EXPECT_EQ(store.GetDeliveryQuote(quote, ""), 0) << "a plain item makes an entry of empty fields";
    // Clearing the store drops the quotas along with the quotes.
    store.ClearAll();
    EXPECT_EQ(store.GetDeliveryQuote(quote, "Au(T+D)"), -1);
}

TEST(QuoteMetaType, QuoteRecordTravelsThroughQueuedCalls)
{
    // Qt needs a type registered by name before it can carry it through a queued connection, both
    // as a value and as a pointer.
    RegisterQtCommonMetaType();
    EXPECT_NE(QMetaType::type("QtCommon"), 0);
    EXPECT_NE(QMetaType::type("const QtCommon*"), 0);
    QtCommon quote(InsInfo("Au(T+D)"));
    // The last level of the array and the code string together show that the whole record is
    // copied into the variant.
    quote.bid[9].lot = 7;
    const QVariant copied = QVariant::fromValue(quote);
    EXPECT_EQ(copied.value<QtCommon>().bid[9].lot, 7);
    EXPECT_EQ(copied.value<QtCommon>().ins.prodCode, "Au(T+D)");
}

TEST(QuotationStoreThreads, ReadersGetWholeQuotesWhileTheBroadcastThreadStores)
{
    // Each quotation keeps ask1 one above bid1 and carries last between them:
    // a copy taken while a quotation was half merged would break the pair.
    CQuotationStore store;
    std::vector<CBroadcastPacket> packets(2);
    for (int i = 0; i < 2; ++i) {
        const double bid = 400 + i * 10;
        packets[i].SetString("instID", "Au(T+D)");
        // The prices are multiples of one half, which both the decimal text and a double hold
        // exactly, so the differences below can be compared without a tolerance.
        packets[i].SetString("bid1", std::to_string(bid));
        packets[i].SetString("last", std::to_string(bid + 0.5));
        packets[i].SetString("ask1", std::to_string(bid + 1));
    }
    // Set after the last quotation, this ends the reading loop; it is atomic because two threads
    // use it.
    std::atomic<bool> done{false};
    std::thread broadcast([&] {
        for (int i = 0; i < 20000; ++i)
            store.OnQuotation(packets[i % 2]);
        done = true;
    });
    int torn = 0;
    while (!done) {
        QtCommon q{InsInfo("Au(T+D)")};
        // Until the first quotation is stored the lookup fails, and such a round is not counted as
        // torn.
        if (store.FindQuote(q) && (q.ask[0].price - q.bid[0].price != 1 || q.last - q.bid[0].price != 0.5))
            ++torn;
    }
    broadcast.join();
    EXPECT_EQ(torn, 0);
}
