// Reference tables and quotations read the server's numbers with ".", whatever
// number format the user's regional settings give the C library (Qt sets it
// from them at start-up: "0,07" in many of them).

#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/settings/CommaNumericLocale.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/settings/NumberText.h"

#include <gtest/gtest.h>

namespace {

void Quote(const std::string& instId, const std::vector<std::pair<std::string, std::string>>& fields)
{
    CBroadcastPacket p;
    p.SetString("instID", instId);
    for (const auto& [name, value] : fields)
        p.SetString(name, value);
    CQuotationStore::GetInstance().OnQuotation(p);
}

QtCommon Stored(const std::string& instId)
{
    QtCommon quote{InsInfo(instId)};
    CQuotationStore::GetInstance().FindQuote(quote);
    return quote;
}

class CommaLocale : public ::testing::Test
{
protected:
    CommaLocale()
    {
        GetSysParaMap().Clear();
        CQuotationStore::GetInstance().ClearAll();
        CInstMgr::Instance().ClearInsts();
    }
    ~CommaLocale() override
    {
        GetSysParaMap().Clear();
        CQuotationStore::GetInstance().ClearAll();
        CInstMgr::Instance().ClearInsts();
    }

    FakeCommHandler fake;
};

} // namespace

TEST_F(CommaLocale, QuotationsTablesAndParametersReadTheirDecimals)
{
    CommaNumericLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma installed";

    // The deferred-delivery test price behind the maximum lots: lastSettle
    // raised by the up rate "0.07", not by 0.
    for (const char* para : {"DeferDeliveryTestPriceBasePrice=lastSettle", "DeferDeliveryTestPriceUpRate=0.07"}) {
        const std::string text(para);
        const size_t eq = text.find('=');
        fake.answers["9030"] = {0, "00000000",
                                "#rsp_msg=ok#htm_para_info=para_id｜para_value｜∧pˇ" + text.substr(eq + 1) + "ˇ｜∧#"};
        GetSysParaMap().GetParaValue(text.substr(0, eq), "");
    }
    Quote("Au(T+D)", {{"last", "451.80"}, {"lastSettle", "410"}, {"bid1", "451.75"}, {"average", "0"}});
    EXPECT_NEAR(CQuotationStore::GetInstance().GetDeferDeliveryTestPrice("Au(T+D)"), 438.7, 1e-9);
    EXPECT_NEAR(CQuotationStore::GetInstance().GetAveragePrice("Au(T+D)"), 438.7, 1e-9);
    const QtCommon quote = Stored("Au(T+D)");
    EXPECT_DOUBLE_EQ(quote.last, 451.80);
    EXPECT_DOUBLE_EQ(quote.bid[0].price, 451.75);

    // The instrument table of the login answer and of the query: ticks and
    // units keep their decimals, so prices keep theirs.
    CInstMgr& insts = CInstMgr::Instance();
    insts.ParseAlm(CAlmList("Au(T+D)｜黄金延期｜1｜Au9999｜0.01｜440.5｜360.5｜1｜千克｜1000｜02｜Au∧", 0));
    CAlmRecordSet table;
    table.Parse("prod_code｜bourse_id｜tick｜measure_unit｜market_id｜∧Au99.99ˇ01ˇ0.01ˇ0.4ˇ00ˇ｜∧");
    insts.ParseHtm(table);
    double tick = 0;
    ASSERT_TRUE(insts.GetTick(tick, InsInfo("Au(T+D)")));
    EXPECT_DOUBLE_EQ(tick, 0.01);
    ASSERT_TRUE(insts.GetTick(tick, InsInfo("Au99.99")));
    EXPECT_DOUBLE_EQ(tick, 0.01);
    EXPECT_DOUBLE_EQ(insts.GetInst(InsInfo("Au(T+D)"))->upper_limit_value, 440.5);
    EXPECT_DOUBLE_EQ(insts.GetInst(InsInfo("Au99.99"))->measure_unit, 0.4);
    EXPECT_EQ(Business::FormatInstPrice(400.456, InsInfo("Au(T+D)")), "400.46");

    // The number texts of the tables and the status bar.
    EXPECT_EQ(Util::FormatNumber(" 1.235", false, 2, 2), "1.24");
    EXPECT_EQ(Util::FormatDoubleFixed(300.1249999, 2), "300.12");
    EXPECT_DOUBLE_EQ(Util::ReadDecimal("0.07"), 0.07);
}
