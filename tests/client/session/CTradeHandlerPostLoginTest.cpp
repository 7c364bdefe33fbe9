#include "AccountTestSupport.h"
#include "SessionTestSupport.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/CSGEFareMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CSubstituteVarietyMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/AccountQueryRecords.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FitnessResult.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/SuitabilityReq.h"
#include "client/settings/IniFile.h"
#include "client/settings/MenuMgr.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <tuple>

namespace {

// The warehouse and city tables are created by the first login of the
// process (no other test here touches them): each loads itself on creation
// and then once more from the initialisation.
bool g_firstLoginOfProcess = true;

// The reference queries of one login; the first login of the process asks for
// the warehouses twice and for the cities once more.
std::vector<std::string> LoginQueries(std::vector<std::string> codes, bool firstLogin)
{
    if (!firstLogin)
        return codes;
    auto at = std::find(codes.begin(), codes.end(), "1006");
    at = codes.insert(at, "1006") + 2;
    codes.insert(at, "1007");
    return codes;
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string Answer(const char* field, const std::string& table)
{
    return std::string("#rsp_msg=ok#") + field + "=" + table + "#";
}

class PostLogin : public ::testing::Test
{
protected:
    PostLogin()
    {
        // Other tests point the process-wide tables at their own files.
        // The warehouse and city tables are left to the initialisation to
        // create (the first login of a process); every test leaves them empty
        // on the default cache path.
        CSubstituteVarietyMgr::Instance().SetCachePath("");
        for (CAlmHtmBase* table : std::initializer_list<CAlmHtmBase*>{
                 &CCodeTableMgr::Instance(), &CVarietyMgr::Instance(), &CInstMgr::Instance()})
            table->SetCachePath("");
        CSGEFareMgr::Instance().SetCachePath("");
        CSubstituteVarietyMgr::Instance().Clear();
        CInstMgr::Instance().ClearInsts();
        fake.answers["1001"] = {0, "00000000",
                                Answer("htm_code_list", RecordSetText({"code_type", "code_id", "code_desc"},
                                                                       {{"b_market_id", "02", "现货延期交收"}}))};
        fake.answers["1004"] = {0, "00000000",
                                Answer("htm_variety_list",
                                       RecordSetText({"variety_id", "name", "destroy_flag"}, {{"Au99.99", "黄金9999", "0"}}))};
        fake.answers["1005"] = {0, "00000000",
                                Answer("htm_variety_info", RecordSetText({"prod_code", "seq_no", "variety_id"},
                                                                         {{"Au(T+D)", "1", "Au99.99"}}))};
        fake.answers["1002"] = {0, "00000000",
                                Answer("htm_prod_code", RecordSetText({"prod_code", "bourse_id", "market_id", "measure_unit"},
                                                                      {{"Au(T+D)", "01", "02", "1000"}}))};
        // The warehouses in the server's column order: their cache is read
        // back by position.
        fake.answers["1006"] = {0, "00000000",
                                Answer("htm_stor_info",
                                       RecordSetText({"is_take", "zip_code", "fax", "link_man", "tel", "stor_id",
                                                      "use_variety_type", "addr", "stor_name", "city_code",
                                                      "stor_ename"},
                                                     {{"1", "", "", "", "", "S01", "12", "", "上海库", "021", ""}}))};
        fake.answers["1007"] = {0, "00000000",
                                Answer("htm_code_list", RecordSetText({"city_code", "city_name"}, {{"021", "上海"}}))};
        fake.answers["2040"] = {0, "00000000", "#rsp_msg=ok#alm_b_fare_list=Au(T+D)｜｜103｜｜1｜｜0.0005∧#"
                                               "alm_m_fare_list=Au(T+D)｜｜103｜｜1｜｜0.0002∧#"};
        QDir().mkpath(QString::fromStdString(dir.Path("Setting")));
    }
    ~PostLogin() override
    {
        // Leave the process-wide tables as other tests expect them: empty.
        CDelayReqHandler::Instance().StopAndJoin();
        CInstMgr::Instance().ClearInsts();
        CSubstituteVarietyMgr::Instance().Clear();
        CCodeTableMgr::Instance().Clear();
        CVarietyMgr::Instance().Clear();
        for (CAlmHtmBase* table :
             std::initializer_list<CAlmHtmBase*>{&CStorInfoMgr::GetInstance(), &CCityInfoMgr::GetInstance()})
            table->SetCachePath("");
        CStorInfoMgr::GetInstance().Clear();
        CCityInfoMgr::GetInstance().Clear();
    }

    void Login(const std::string& acctType)
    {
        answer.user_id = "1000000001";
        answer.acct_type = acctType;
        CGlobalMgr::Instance().StoreLoginAnswer(request, answer);
        // Only what the initialisation itself asks.
        fake.sent.clear();
        firstLogin = g_firstLoginOfProcess;
        g_firstLoginOfProcess = false;
        started = std::chrono::steady_clock::now();
        CTradeHandler::Instance().InitAfterLogin(answer, request);
    }
    std::vector<std::string> Expected(std::vector<std::string> codes) const
    {
        return LoginQueries(std::move(codes), firstLogin);
    }
    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (const auto& sent : fake.Requests())
            codes.push_back(sent.code);
        return codes;
    }
    std::string Cached(const std::string& section, const std::string& key)
    {
        std::string value;
        IniGetString(value, section, key, dir.Path("ServerData.ini"), 1 << 20);
        return value;
    }
    bool WaitFor(const std::string& code)
    {
        for (int i = 0; i < 1000; ++i) {
            for (const auto& sent : fake.Requests())
                if (sent.code == code)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    FakeCommHandler fake;
    ProgramDir dir;
    LoginAnswer answer;
    LoginRequest request;
    bool firstLogin = false;
    std::chrono::steady_clock::time_point started;
};

} // namespace

TEST_F(PostLogin, FirstRunAsksInOrderCachesTheTablesAndRefreshesLater)
{
    WriteFile(dir.Path("Setting/MenuG.xml"), "<main_menu><item menu_name=\"交易\" action_id=\"trade\"/></main_menu>");
    WriteFile(dir.Path("moduleShowG.ini"), "[module]\r\nStorage=1\r\n");
    Login("3");
    // The warehouses before the cities (a city is kept only when a warehouse
    // names it); the refresh comes later. In a process of its own this is
    // the first login: "1006" twice, and "1007" from the city table's creation
    // and again because the login answer carries no cities.
    EXPECT_EQ(Codes(), Expected({"1001", "1004", "1005", "1002", "1006", "1007", "2040"}));
    EXPECT_EQ(CStorInfoMgr::GetInstance().GetStorList().size(), 1u);
    EXPECT_NE(CCityInfoMgr::GetInstance().FindCity("021"), nullptr);
    for (const char* key : {"code_table", "variety", "VARIETY_SUBSTITUE", "prod_code", "store_code", "city_code"})
        EXPECT_FALSE(Cached("Info", key).empty()) << key;
    EXPECT_FALSE(Cached("FeeTemplate", "alm_b_fare_list").empty());
    EXPECT_FALSE(CSysConfig::Instance().GetServerStopPL());
    EXPECT_TRUE(CSysConfig::Instance().m_Storage);
    ASSERT_NE(MenuMgr::GetMenuTable().FindItem("trade"), nullptr);
    EXPECT_EQ(CVarietyMgr::Instance().GetVarietyName("Au99.99", false), "黄金9999");
    // The first refresh runs on the delayed-request thread 700 ms after it
    // was queued, so it follows the broadcast login that comes next.
    EXPECT_TRUE(WaitFor("1020"));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(600));
    const auto sent = fake.Requests();
    EXPECT_EQ(sent.back().fields.GetValue("qry_fund"), "1");
    EXPECT_EQ(sent.back().fields.GetValue("bourse_id"), "01");
}

TEST_F(PostLogin, EveryLoginAsksTheSameSequenceWhateverTheTablesHold)
{
    // A login answer that carries the cities: no city query beyond the one of
    // the city table's creation. The second login finds every table filled
    // and asks the same, less what the creation asked (with the cache file
    // gone, so the substitute varieties ask as well).
    answer.alm_city_code_list = CAlmList(std::string("021｜上海｜S01｜S01｜∧"), 0);
    for (int login = 1; login <= 2; ++login) {
        Login("2");
        CDelayReqHandler::Instance().StopAndJoin();
        std::vector<std::string> codes = Codes();
        codes.erase(std::remove(codes.begin(), codes.end(), "1020"), codes.end());
        EXPECT_EQ(codes, Expected({"1001", "1004", "1005", "1002", "1006", "2040"})) << "login " << login;
        EXPECT_NE(CCityInfoMgr::GetInstance().FindCity("021"), nullptr) << "login " << login;
        EXPECT_EQ(CStorInfoMgr::GetInstance().GetStorList().size(), 1u) << "login " << login;
        std::remove(dir.Path("ServerData.ini").c_str());
    }
}

TEST_F(PostLogin, SecondLoginRestoresTheTablesFromTheCacheWhenTheServerFails)
{
    Login("1");
    EXPECT_TRUE(CSysConfig::Instance().GetServerStopPL());
    for (const char* code : {"1001", "1004", "1005", "1002", "1006", "1007", "2040", "1020"})
        fake.answers[code] = {-1, "API00002", ""};
    CInstMgr::Instance().ClearInsts();
    CSubstituteVarietyMgr::Instance().Clear();
    CCodeTableMgr::Instance().Clear();
    Login("1");
    EXPECT_EQ(CCodeTableMgr::Instance().GetMarketName("02"), "现货延期交收");
    EXPECT_EQ(CVarietyMgr::Instance().GetVarieties().size(), 1u);
    EXPECT_EQ(CSubstituteVarietyMgr::Instance().RowCount(), 1u);
    EXPECT_NE(CInstMgr::Instance().GetInst(InsInfo("Au(T+D)")), nullptr);
    EXPECT_EQ(CStorInfoMgr::GetInstance().GetStorName("S01"), "上海库");
    // The substitutes came from the cache without asking.
    for (const std::string& code : Codes())
        EXPECT_NE(code, "1005");
}

TEST_F(PostLogin, MissingMenuFileLeavesTheRestOfTheInitialisationRunning)
{
    // No menu file, and neither the server nor the cache knows an instrument.
    fake.answers["1002"] = {-1, "API00002", ""};
    Login("2");
    EXPECT_FALSE(MenuMgr::GetMenuTable().loadMenu());
    EXPECT_EQ(CInstMgr::Instance().GetInst(InsInfo("Au(T+D)")), nullptr);
    // The later steps ran all the same: fees, serial numbers from the login
    // user id, and the first refresh.
    EXPECT_EQ(Codes().back(), "2040");
    EXPECT_EQ(CTradeHandler::Instance().GetNextSerialNo().substr(0, 10), "1000000001");
    EXPECT_TRUE(WaitFor("1020"));
}

// The maximum lots that the order-entry panel shows for the shipped data
// sets, at the default order price of the quotes below (best ask for a buy,
// best bid for a sell). Usable money 4,841,873.50 (stand-in) and 4,200,000.00
// (demo); 4000 g and 3000 g of Au99.99, filed under the variety's name; both
// answers hold group "Au" frozen amounts, which limit openings only.
struct MaxLotsRow
{
    const char* what;
    const char* inst;
    int direction;
    int kind;
    int standIn;
    int demo;
};
const MaxLotsRow kMaxLots[] = {
    {"spot buy: the money for a lot of 1000 g and its fees", "Au99.99", 1, 1, 10, 9},
    {"spot sell: the storage in whole lots", "Au99.99", 2, 1, 4, 3},
    {"deferred open buy: margins and fees", "Au(T+D)", 1, 3, 133, 102},
    {"deferred close sell: the long position", "Au(T+D)", 2, 4, 3, 2},
};

void CheckMaxLots(bool standIn)
{
    for (const auto& [code, ask, bid] : {std::make_tuple("Au99.99", "449.50", "449.40"),
                                         std::make_tuple("Au(T+D)", "451.80", "451.70")}) {
        CBroadcastPacket quote;
        quote.SetString("instID", code);
        quote.SetString("ask1", ask);
        quote.SetString("bid1", bid);
        CQuotationStore::GetInstance().OnQuotation(quote);
    }
    CCustomInfoMgr& cust = CCustomInfoMgr::Instance();
    for (const MaxLotsRow& row : kMaxLots) {
        OrderRequest order;
        order.ins = InsInfo(row.inst);
        order.tradeType.direction = row.direction;
        order.tradeType.kind = row.kind;
        QtCommon quote{order.ins};
        ASSERT_TRUE(CQuotationStore::GetInstance().FindQuote(quote)) << row.inst;
        ASSERT_EQ(Business::GetRefPrice(order.price, quote, row.direction), 0) << row.what;
        EXPECT_EQ(cust.GetMaxAmount(order), standIn ? row.standIn : row.demo) << row.what;
    }
    EXPECT_EQ(cust.GetHandsFromStorage(InsInfo("Au99.99")), standIn ? 4 : 3);
}

// Logs in with the given login body and the answers by request code; after
// the first refresh checks the customer picture of the data set.
void CheckDataSet(FakeCommHandler& fake, LoginAnswer& answer, LoginRequest& request,
                            const std::string& loginBody, double usable, int goldLong, const char* storedVariety,
                            const std::vector<std::string>& expectedOrder, const ProgramDir& dir, bool standIn)
{
    // The shipped menu and module files of the edition that account type "1"
    // selects.
    const std::string resources = std::string(KORVANE_SOURCE_DIR) + "/resources/";
    for (const char* file : {"Setting/MenuZ.xml", "moduleShowZ.ini"}) {
        std::ifstream in(resources + file, std::ios::binary);
        std::ofstream(dir.Path(file), std::ios::binary) << in.rdbuf();
    }
    CSysConfig::Instance().m_Storage = false;
    CRspPacket login;
    CallContext ctx;
    login.SetAnswer(loginBody, "00000000", ctx);
    UnpackAnswer(answer, login);
    CGlobalMgr::Instance().StoreLoginAnswer(request, answer);
    fake.sent.clear();
    const bool firstLogin = g_firstLoginOfProcess;
    g_firstLoginOfProcess = false;
    CTradeHandler::Instance().InitAfterLogin(answer, request);
    CCustomInfoMgr& cust = CCustomInfoMgr::Instance();
    for (int i = 0; i < 1000 && cust.GetStorage("01").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    EXPECT_NEAR(cust.GetFund("01").can_use_bal, usable, 1e-6);
    const auto positions = cust.GetDeferPositions("01");
    InsInfo gold("Au(T+D)");
    ASSERT_EQ(positions.count(gold), 1u);
    EXPECT_EQ(positions.at(gold).longSide.amount, goldLong);
    EXPECT_DOUBLE_EQ(positions.at(gold).unit, 1000);
    // Storage by variety name, as the variety table names it.
    EXPECT_EQ(cust.GetStorage("01").count(InsInfo(storedVariety)), 1u);
    // The data set agrees with itself: every position is of a known
    // instrument, every stored or substitute variety is a known variety.
    for (const auto& map : {positions, cust.GetForwardPositions("01")})
        for (const auto& entry : map)
            EXPECT_GT(entry.second.unit, 0) << entry.first.prodCode;
    for (const auto& entry : cust.GetStorage("01"))
        EXPECT_FALSE(CVarietyMgr::Instance().GetVarietyIdByName(entry.first.prodCode).empty()) << entry.first.prodCode;
    for (const char* seqNo : {"1", "2"}) {
        const std::string substitute = CSubstituteVarietyMgr::Instance().GetSubstituteName("Au(T+D)", seqNo);
        EXPECT_FALSE(CVarietyMgr::Instance().GetVarietyIdByName(substitute).empty()) << seqNo << " " << substitute;
    }
    // A quotation that moves re-prices the held position and the fund summary.
    CBroadcastPacket quote;
    quote.SetString("instID", "Au(T+D)");
    quote.SetString("last", "460.00");
    CQuotationStore::GetInstance().OnQuotation(quote);
    const PosiItem repriced = cust.GetDeferPositions("01").at(gold);
    EXPECT_DOUBLE_EQ(repriced.lastPrice, 460.00);
    EXPECT_NEAR(repriced.longSide.floatPL, goldLong * (460.00 - repriced.longSide.posiAvgPrice) * 1000, 1e-6);
    double sum = 0;
    for (const auto& map : {cust.GetDeferPositions("01"), cust.GetForwardPositions("01")})
        for (const auto& entry : map)
            sum += entry.second.longSide.floatPL + entry.second.shortSide.floatPL;
    EXPECT_NEAR(cust.GetFund("01").float_pl, sum, 1e-6);
    // An opening buy is paid from the usable balance at the loaded fee rates.
    OrderRequest order;
    order.ins = gold;
    order.tradeType.direction = 1;
    order.tradeType.kind = 3;
    order.price = 451.80;
    EXPECT_GT(cust.GetMaxAmount(order), 0);
    CheckMaxLots(standIn);
    // Every reference table, the menus and the module switches.
    EXPECT_EQ(answer.acct_type, "1");
    EXPECT_TRUE(CSysConfig::Instance().GetServerStopPL());
    ASSERT_NE(MenuMgr::GetMenuTable().GetRoot(), nullptr);
    EXPECT_FALSE(MenuMgr::GetMenuTable().GetRoot()->children.empty());
    EXPECT_TRUE(CSysConfig::Instance().m_Storage);
    EXPECT_EQ(CCodeTableMgr::Instance().GetMarketName("02"), "现货延期交收");
    EXPECT_EQ(CVarietyMgr::Instance().GetVarietyName("Au99.95", false), "黄金99.95");
    EXPECT_EQ(CSubstituteVarietyMgr::Instance().RowCount(), 2u);
    EXPECT_FALSE(CStorInfoMgr::GetInstance().GetStorList().empty());
    EXPECT_FALSE(CCityInfoMgr::GetInstance().GetCityList().empty());
    EXPECT_TRUE(CSGEFareMgr::Instance().IsLoaded());
    DeliveryQuote quota;
    EXPECT_EQ(CQuotationStore::GetInstance().GetDeliveryQuote(quota, "Au(T+D)"), 0);
    // The reference queries in the order of the initialisation, each once.
    std::vector<std::string> asked;
    for (const auto& sent : fake.Requests())
        if (sent.code != "1020")
            asked.push_back(sent.code);
    EXPECT_EQ(asked, LoginQueries(expectedOrder, firstLogin));
    // Every code the client may ask after login has an answer.
    for (const char* code : {"1001", "1004", "1005", "1002", "1006", "1007", "2040", "1020", "3099", "3064", "8031",
                             "2119"})
        EXPECT_TRUE(fake.answers.count(code)) << code;
    // The account queries of the status bar, the bulletin window and the
    // work thread are answered as success.
    RiskDegreeRequest riskRequest;
    RiskDegreeAnswer risk;
    EXPECT_EQ(CTradeHandler::Instance().QueryRiskDegree(risk, riskRequest, CommHandlerBase::kNotifyNever), 0);
    EXPECT_FALSE(risk.risk_degree1.empty());
    RiskNoticeRequest noticeRequest;
    RiskNoticeAnswer notices;
    EXPECT_EQ(CTradeHandler::Instance().QueryRiskNotices(notices, noticeRequest, CommHandlerBase::kNotifyNever), 0);
    BulletinRequest bulletinRequest;
    BulletinAnswer bulletins;
    EXPECT_EQ(CTradeHandler::Instance().GetBulletins(bulletins, bulletinRequest, CommHandlerBase::kNotifyNever), 0);
    EXPECT_GT(bulletins.alm_result.Count(), 0u);
    SuitabilityReq suitabilityRequest;
    suitabilityRequest.oper_flag = 2;
    FitnessResult suitability;
    EXPECT_EQ(CTradeHandler::Instance().QuerySuitability(suitability, suitabilityRequest, "查询客户适合度评估情况",
                                                         CommHandlerBase::kNotifyNever),
              0);
    EXPECT_FALSE(suitability.state.empty());
    // Leave the process-wide picture empty for other tests.
    CustAnswer clear;
    clear.Table("qry_defer", "htm_td_info", "").Table("qry_storage", "hlm_stor_info", "").Switch("qry_fund");
    cust.OnCustInfoAnswer(clear.answer, clear.request);
    CQuotationStore::GetInstance().ClearAll();
}

TEST_F(PostLogin, StandInAnswersLeaveEveryTableFundsPositionsAndStorageInPlace)
{
    const IniMap standIn = StandInAnswers();
    for (const auto& [code, values] : standIn) {
        if (code.size() != 4)
            continue;
        auto rspCode = values.find("rsp_code");
        fake.answers[code] = {0, rspCode == values.end() ? "00000000" : rspCode->second,
                              "#" + values.at("body")};
    }
    CheckDataSet(fake, answer, request, "#" + standIn.at("8001").at("body"), 4841873.50, 3,
                 "黄金99.99", {"1005", "1002", "1006", "2040"}, dir, true);
}

TEST_F(PostLogin, DemoSimulationDataLeavesEveryTableFundsPositionsAndStorageInPlace)
{
    IniMap demo;
    ASSERT_EQ(demo.Load(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini", std::string()), 0);
    for (const auto& [key, values] : demo) {
        // A section of the code with its oper_flag (or, for "1020", the
        // customer's bourse and account) comes after the bare code's and wins;
        // where the bare section exists, only the first operation's (or the
        // bourse's) does: the bare one answers the others ("2119" the state,
        // not the upload "2119_3").
        const std::string code = key.substr(0, 4);
        if (key.size() < 4 || (key.size() > 4 && key[4] != '_') || !values.count("rsp_body"))
            continue;
        const std::string suffix = key.size() > 5 ? key.substr(5) : std::string();
        if (!suffix.empty() && demo.count(code) && suffix != "1" && suffix.compare(0, 3, "01_") != 0)
            continue;
        auto rspCode = values.find("rsp_code");
        fake.answers[code] = {0, rspCode == values.end() ? "00000000" : rspCode->second, values.at("rsp_body")};
    }
    CheckDataSet(fake, answer, request, demo.at("8001_1").at("rsp_body"), 4200000, 2, "黄金99.99",
                 {"1005", "1002", "1006", "2040"}, dir, false);
}
