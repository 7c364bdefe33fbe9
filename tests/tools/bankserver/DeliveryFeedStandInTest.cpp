// What the stand-in offers the funds, storage, depth and delivery panels:
// delivery-declaration quotations and fee-rate notices pushed to logged-in
// links, ten-level quotations with uneven volumes, and "1020" with storage
// rows and funds.

#include "StandInTestSupport.h"
#include "tools/bankserver/CDeliveryFeed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

// Runs eleven ticks in all, so that the fee rates come round exactly twice, and counts what the
// client has read by then.
TEST(DeliveryFeedStandIn, PushesDeliveryQuotationsEveryTickAndFeeRatesEveryTenth)
{
    CBankServer bank;
    CBankServer::Options options = ShippedAnswers();
    options.proxies = false;
    ASSERT_EQ(bank.Start(options), 0);
    BrcClient client;
    ASSERT_TRUE(client.Login(bank.Broadcast().Port()));
    CDeliveryFeed feed(bank.Broadcast());
    EXPECT_EQ(feed.Tick(), 1);

    const Fields fee = client.NextNamed("onDeferFeeRateNotify");
    ASSERT_FALSE(fee.empty());
    EXPECT_EQ(fee.at("instID"), "Au(T+D)");
    EXPECT_EQ(fee.at("payDirection"), "1");
    EXPECT_EQ(fee.at("feeRate"), "0.0002");
    // A set, because the order of the three instruments does not matter; one quoted twice would
    // leave the set too small.
    std::set<std::string> quoted;
    for (int i = 0; i < 3; ++i) {
        const Fields q = client.NextNamed("onRecvDeferDeliveryQuotation");
        ASSERT_FALSE(q.empty());
        quoted.insert(q.at("instID"));
        for (const char* key : {"bidLot", "askLot", "midBidLot", "midAskLot"})
            EXPECT_GE(std::atoi(q.at(key).c_str()), 0) << key;
    }
    EXPECT_EQ(quoted, std::set<std::string>({"Au(T+D)", "mAu(T+D)", "Ag(T+D)"}));

    // The next ticks carry moving quantities and no fee rates until the tenth.
    const std::string first = CDeliveryFeed::MakeDeliveryQuote("Au(T+D)", 0).at("bidLot");
    EXPECT_NE(CDeliveryFeed::MakeDeliveryQuote("Au(T+D)", 1).at("bidLot"), first);
    // An instrument without delivery gets an empty field map, not a quotation of zeros.
    EXPECT_TRUE(CDeliveryFeed::MakeDeliveryQuote("Au99.99", 0).empty()) << "spot has no delivery declaration";
    for (int i = 0; i < CDeliveryFeed::kFeeRateEvery; ++i)
        feed.Tick();
    // Reading up to this notice takes in the ten ticks before it. It stops at the first fee rate
    // of the eleventh tick, which fixes the counts below.
    ASSERT_FALSE(client.NextNamed("onDeferFeeRateNotify").empty());
    int fees = 0;
    int quotes = 0;
    for (const Fields& f : client.Seen()) {
        const std::string name = f.count("ApiName") ? f.at("ApiName") : std::string();
        fees += name == "onDeferFeeRateNotify";
        quotes += name == "onRecvDeferDeliveryQuotation";
    }
    // Three notices from the first tick and the one just read make four; the other two of the
    // eleventh tick are still unread.
    EXPECT_EQ(fees, 4) << "three on the first tick, the next on the eleventh";
    // Ten ticks of three instruments. The eleventh tick's quotations follow its fee rates and are
    // not read yet.
    EXPECT_EQ(quotes, 30);
    bank.Stop();
}

TEST(DeliveryFeedStandIn, TenLevelVolumesAreUneven)
{
    CBrcServer::Fields f = CBrcServer::MakeQuotation("Au(T+D)", 7, false);
    CBrcServer::AddDepth(f, 10);
    std::set<int> differences;
    // Compares neighbouring levels from 2 to 10, which gives eight differences.
    for (int level = 2; level < 10; ++level) {
        const int here = std::atoi(f.at("bidLot" + std::to_string(level)).c_str());
        const int next = std::atoi(f.at("bidLot" + std::to_string(level + 1)).c_str());
        EXPECT_GT(here, 0);
        differences.insert(next - here);
    }
    // Volumes that change evenly from level to level would leave a single value in the set; at
    // least four different ones are required.
    EXPECT_GT(differences.size(), 3u) << "not a straight line";
}

TEST(DeliveryFeedStandIn, CustomerInformationHasStorageRowsAndFunds)
{
    CBankServer bank;
    CBankServer::Options options = ShippedAnswers();
    options.proxies = false;
    ASSERT_EQ(bank.Start(options), 0);
    const std::string answer = AskQueryLink(bank, "1020", "oper_flag=1#qry_storage=1#qry_fund=1#");
    // "ˇ" separates the cells of a row, so the first part pins two neighbouring amounts. The
    // Au100g row must be listed although its amount is 0. Parts that end in "=" check that the
    // field is present, whatever its value.
    for (const char* part : {"Au99.99ˇ5000ˇ4000", "Au100gˇ0ˇ", "f_curr_bal=5000000.00",
                             "f_can_use_bal=", "day_long_froz="})
        EXPECT_NE(answer.find(part), std::string::npos) << part;
    bank.Stop();
}
