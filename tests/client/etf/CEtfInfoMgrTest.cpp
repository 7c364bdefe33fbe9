// The fund cache: what a load keeps, when it asks the server, and what the UI
// kit's ETF combo and "FmtEtfId" cells show of it through the installed
// services.

#include "EtfTestSupport.h"

#include <set>

#include "client/etf/EtfRequestApi.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/TableColumnFormats.h"

using namespace etftest;

namespace {

// Gives the tests short access to the process-wide fund cache; the session and the canned answers
// come from EtfSession.
class EtfCache : public EtfSession
{
protected:
    CEtfInfoMgr& cache = CEtfInfoMgr::Instance();

    // Lists the codes in the cache's own iteration order, so comparing the result checks the
    // sorting as well as the content.
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> codes;
        for (const auto& entry : cache)
            codes.push_back(entry.first);
        return codes;
    }
};

TEST_F(EtfCache, ParseKeepsTheLaterRowOfACodeDropsRowsWithoutCodeAndOrdersByBytes)
{
    // Six rows go in and four funds come out: the row without code is dropped, and the second row
    // for "10" replaces the first. The earlier one fills inst_code1 and the later one does not,
    // which shows whether rows are replaced or merged.
    Answer("4510", FundAnswer({FundRow("9", "九号"), FundRow("100", "百号"), FundRow("", "无代码"),
                               FundRow("10", "旧十号", {{"prod_code1", "Au99.99"}, {"inst_code1", "Au99.99"}, {"day_cash_balance1", "-3.5"}}),
                               FundRow("518880", "黄金ETF"), FundRow("10", "十号", {{"prod_code1", "Au(T+D)"}})}));
    ASSERT_TRUE(cache.Refresh());
    // "10" before "100" (a prefix first), both before "5..." and "9".
    EXPECT_EQ(Codes(), (std::vector<std::string>{"10", "100", "518880", "9"}));
    const EtfFundInfo* ten = cache.Find("10");
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->etf_name, "十号");
    EXPECT_EQ(ten->prod_code1, "Au(T+D)");
    EXPECT_EQ(ten->inst_code1, "") << "nothing of the earlier row stays";
    EXPECT_EQ(ten->c_date, "20240105");
    EXPECT_EQ(cache.Find("11"), nullptr);
    EXPECT_EQ(cache.GetEtfName("518880"), "黄金ETF");
    EXPECT_EQ(cache.GetEtfName("11"), "");

    // Equal-length numeric codes come in numeric order.
    Answer("4510", FundAnswer({FundRow("518880", "B"), FundRow("159934", "A"), FundRow("518800", "C")}));
    // The second load replaces the first completely; "10", "100" and "9" are gone.
    ASSERT_TRUE(cache.Refresh());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"159934", "518800", "518880"}));
}

TEST_F(EtfCache, FailedRefreshKeepsTheFundsAndAnEmptyAnswerEmptiesThem)
{
    Answer("4510", FundAnswer({FundRow("518880", "黄金ETF"), FundRow("159934", "易方达黄金")}));
    ASSERT_TRUE(cache.Refresh());
    Answer("4510", "#rsp_msg=系统繁忙#", "ETF99999");
    // Created after the successful load, so that only messages of the failing refresh are counted.
    MessageWatch watch;
    EXPECT_FALSE(cache.Refresh());
    // A refused answer must not touch the cache: the two funds of the first load are still there.
    EXPECT_EQ(cache.size(), 2u);
    ASSERT_EQ(watch.Added().size(), 1u);
    EXPECT_EQ(watch.Added()[0].content, "ETF基金品种查询失败");

    // This answer succeeds but has no fund list. It counts as a valid empty result, unlike the
    // refusal above, and so clears the cache.
    Answer("4510", "#rsp_msg=ok#oper_flag=1#");
    EXPECT_TRUE(cache.Refresh());
    EXPECT_TRUE(cache.empty());
    EXPECT_EQ(SentOf("4510").size(), 3u);
}

TEST_F(EtfCache, OnlyALoadOfAnEmptyCacheAsksTheServer)
{
    // Find and GetEtfName answer from memory alone. A caller that needs data must have called
    // EnsureLoaded or Refresh before, or it gets a null pointer or an empty name.
    EXPECT_EQ(cache.GetEtfName("518880"), "");
    EXPECT_EQ(cache.Find("518880"), nullptr);
    EXPECT_TRUE(SentOf("4510").empty()) << "look-ups never load";

    // While the server lists no fund, every EnsureLoaded asks again.
    Answer("4510", FundAnswer({}));
    // Emptiness is the sole sign of "not loaded", so a successful answer without funds does not
    // stop the next call from asking again.
    cache.EnsureLoaded();
    cache.EnsureLoaded();
    EXPECT_EQ(SentOf("4510").size(), 2u);

    Answer("4510", FundAnswer({FundRow("518880", "黄金ETF")}));
    EXPECT_EQ(cache.EnsureLoaded().size(), 1u);
    cache.EnsureLoaded();
    // Two requests came from the empty answers and one from the load that found a fund; the last
    // EnsureLoaded adds none.
    EXPECT_EQ(SentOf("4510").size(), 3u) << "a loaded cache sends nothing, however old";
    const auto sent = SentOf("4510").back();
    EXPECT_EQ(Field(sent, "oper_flag"), "1");
}

TEST_F(EtfCache, TheUiKitShowsTheCachedFunds)
{
    Answer("4510", FundAnswer({FundRow("518880", "黄金ETF", {{"subs_rede_flag", "1"}}),
                               FundRow("159934", "易方达黄金", {{"subs_rede_flag", "3"}})}));
    CmbETFId combo;
    combo.Reload(true, "");
    // The two funds and the leading empty item.
    ASSERT_EQ(combo.count(), 3);
    // The combo follows the order of the cache, not of the answer: 159934 comes first although the
    // server listed it second.
    EXPECT_EQ(combo.itemText(1), QStringLiteral("易方达黄金[159934]"));
    EXPECT_EQ(combo.ItemDataText(2), "518880");
    EXPECT_EQ(SentOf("4510").size(), 1u) << "the empty cache loaded once";
    combo.Reload(false, "");
    EXPECT_EQ(SentOf("4510").size(), 1u);

    const auto format = TableColumn::DataFormat::FromSpec("FmtEtfId");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Format("518880"), "黄金ETF");
    // A code that is not in the cache is shown as an empty cell, not as the bare code.
    EXPECT_EQ(format->Format("000000"), "");
}

// The offline demo data, as the offline mode answers it: a fund for each
// trade kind on its trade date, bindings in each state, trades taken and a
// trade flow of each kind.
TEST_F(EtfCache, TheDemoDataOffersFundsForEveryKindBindingsAndTrades)
{
    // Switches the process-wide configuration to offline data for this test. Being a local object,
    // it restores the settings even when a failing ASSERT leaves the test early.
    struct Offline
    {
        // The directory is saved in the initialiser, before the body overwrites it.
        Offline() : saved(CSysConfig::Instance().m_exeDir)
        {
            CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
            CSysConfig::Instance().SetOffline(true);
        }
        ~Offline()
        {
            CSysConfig::Instance().SetOffline(false);
            CSysConfig::Instance().m_exeDir = saved;
        }
        std::string saved;
    } offline;

    ASSERT_TRUE(cache.Refresh());
    EXPECT_EQ(cache.size(), 8u);
    // The funds on offer depend on the trade date, so the date is fixed here and has to match the
    // demo data.
    const std::string date = "20261217";
    struct Case
    {
        const char* kind;
        std::vector<std::string> funds;
    };
    // A fund may serve more than one kind: 518880 is expected for both "022" and "024". The lists
    // are in code order because the loop below walks the cache.
    for (const Case& c : {Case{"020", {"518660"}}, Case{"022", {"159934", "518880"}}, Case{"024", {"518800", "518880"}}}) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> offered;
        for (const auto& [code, fund] : cache)
            if (CmbETFId::Offers(fund, c.kind, date))
                offered.push_back(code);
        EXPECT_EQ(offered, c.funds);
    }
    const EtfFundInfo* five = cache.Find("159937");
    // This fund fills the fifth product slot, so the demo data also exercises the last of the
    // numbered fields checked here.
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->prod_code5, "Ag(T+D)");

    ReqEtfBind query;
    query.oper_flag = 1;
    RspEtfBind bindings;
    ASSERT_EQ(EtfRequestApi::Bind(bindings, query, "ETF绑定查询", 2), 0);
    // Collected in a set because the number of bindings does not matter, just that each of the
    // three states occurs at least once.
    std::set<std::string> flags;
    for (size_t row = 0; row < bindings.htm_bind_list.RowCount(); ++row)
        flags.insert(bindings.htm_bind_list.GetString(row, "etf_bind_flag"));
    EXPECT_EQ(flags, (std::set<std::string>{"0", "1", "2"}));
    ReqEtfBind bind;
    bind.oper_flag = 2;
    RspEtfBind accepted;
    ASSERT_EQ(EtfRequestApi::Bind(accepted, bind, "ETF基金绑定", 2), 0);
    // The return value 0 says that the request went through; whether the binding was accepted is
    // told by this separate code.
    EXPECT_EQ(accepted.etf_bind_rsp_code, "RSP000000");

    ReqEtfTrade purchase;
    RspEtfTrade taken;
    ASSERT_EQ(EtfRequestApi::Purchase(taken, purchase, 2), 0);
    EXPECT_FALSE(taken.local_serial_no.empty());
    // Left at its defaults, the query does not narrow the flow to one kind, so all three must come
    // back.
    ReqEtfTradeFlow all;
    RspEtfTradeFlow trades;
    ASSERT_EQ(EtfRequestApi::QueryTradeFlow(trades, all, 2), 0);
    std::set<std::string> kinds;
    for (size_t row = 0; row < trades.htm_result.RowCount(); ++row)
        kinds.insert(trades.htm_result.GetString(row, "b_etf_trade_type"));
    EXPECT_EQ(kinds, (std::set<std::string>{"020", "022", "024"}));
}

} // namespace
