// Once InstallRefDataLookups has run, the combos and cells of the UI kit show
// what the login answer and the reference queries put into the session and the
// reference tables.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "client/comm/CommMetaTypes.h"
#include "client/comm/CommSettings.h"
#include "client/comm/IniMap.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbInstDefer.h"
#include "client/ui/CmbInstSimple.h"
#include "client/ui/CmbKP.h"
#include "client/ui/CmbTradeID.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/InstLookup.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "client/ui/TableColumnFormats.h"
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/comm/TempDir.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

// The body of a section of the bank-server stand-in's answer file (GBK on
// disk), as the communication handler hands it over.
std::string StandIn(const std::string& code)
{
    IniMap file;
    file.Load(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini", code);
    return "#" + CommSettings::GbkToUtf8(file.GetValue("body", code));
}

// An instrument table ("1002") whose display codes differ from the product
// codes where the exchange gives its own: spot and deferred gold and silver,
// a futures contract and a London one.
const char kInstAnswer[] =
    "#rsp_msg=ok#htm_prod_code="
    "prod_code｜prod_name｜bourse_id｜inst_code｜tick｜upper_limit_value｜lower_limit_value｜measure_unit｜"
    "exch_unit｜variety_id｜active_flag｜market_id｜variety_type｜prod_group_id｜∧"
    "Au99.99ˇ黄金99.99ˇ01ˇAu99.99ˇ0.01ˇ0ˇ0ˇ1000ˇ千克ˇAu99.99ˇ1ˇ00ˇ1ˇAuˇ｜"
    "Au(T+D)ˇ黄金延期ˇ01ˇAu(T+D)ˇ0.01ˇ0ˇ0ˇ1000ˇ千克ˇAu99.99ˇ1ˇ02ˇ1ˇAuˇ｜"
    "Ag(T+D)ˇ白银延期ˇ01ˇAG-TDˇ1ˇ0ˇ0ˇ1000ˇ千克ˇAg99.9ˇ1ˇ02ˇ3ˇAgˇ｜"
    "au2406ˇ沪金2406ˇ02ˇ沪金2406ˇ0.02ˇ0ˇ0ˇ1000ˇˇˇ1ˇ02ˇ2ˇˇ｜"
    "XAUˇ伦敦金ˇ03ˇLDN-AUˇ0.001ˇ0ˇ0ˇ1ˇˇˇ1ˇ07ˇ4ˇˇ｜∧#";

InsInfo Key(const std::string& code, const std::string& bourse)
{
    InsInfo key(code);
    key.bourseId = bourse;
    return key;
}

// {text, data} of every item.
std::vector<std::pair<std::string, std::string>> Items(const CmbData& combo)
{
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < combo.count(); ++i)
        items.emplace_back(combo.itemText(i).toStdString(), combo.ItemDataText(i));
    return items;
}

std::vector<std::string> Texts(const QComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.push_back(combo.itemText(i).toStdString());
    return texts;
}

// The tables filled as after a login: the code tables from the login answer,
// the instruments (absent from the answer) from their query.
class InstalledRefDataLookups : public GuiTest
{
protected:
    InstalledRefDataLookups()
    {
        RegisterCommMetaTypes();
        CCodeTableMgr::Instance().SetCachePath(dir.Path("ServerData.ini"));
        CInstMgr::Instance().SetCachePath(dir.Path("ServerData.ini"));
        CStorInfoMgr::GetInstance().SetCachePath(dir.Path("ServerData.ini"));
        fake.answers["8001"] = {0, "00000000", StandIn("8001")};
        fake.answers["1002"] = {0, "00000000", kInstAnswer};
        fake.answers["1006"] = {0, "00000000", StandIn("1006")};

        LoginRequest request;
        LoginAnswer answer;
        loggedIn = CTradeHandler::Instance().Login(answer, request, {}, 3) == 0 &&
                   CCodeTableMgr::Instance().Init(&answer.alm_code_table_list) &&
                   CInstMgr::Instance().Init(&answer.alm_prod_code_list);
        InstallRefDataLookups();
    }
    ~InstalledRefDataLookups() override
    {
        RefDataLookup::Install(nullptr);
        InstLookup::Install(nullptr);
        CCodeTableMgr::Instance().Clear();
        CInstMgr::Instance().ClearInsts();
        CStorInfoMgr::GetInstance().Clear();
        CGlobalMgr::Instance().Clear();
    }

    TempDir dir;
    FakeCommHandler fake;
    bool loggedIn = false;
};

TEST_F(InstalledRefDataLookups, CodeTableCombosListTheLoginAnswersCodes)
{
    ASSERT_TRUE(loggedIn);
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    CCmbCodeTable markets;
    markets.LoadCodeTable("b_market_id", true, true);
    EXPECT_EQ(Items(markets),
              (Pairs{{"", ""}, {"现货实盘", "00"}, {"现货即期", "01"}, {"现货延期交收", "02"}}));

    // The spot exchange offers flags 0, 1 and 2; the answer has no caption for 2.
    CmbKP flags;
    flags.Load(false, "01");
    EXPECT_EQ(Items(flags), (Pairs{{"开仓", "0"}, {"平仓", "1"}, {"2", "2"}}));
}

TEST_F(InstalledRefDataLookups, TradeTypesFollowTheMarketOfTheInstrumentTable)
{
    ASSERT_TRUE(loggedIn);
    const struct
    {
        InsInfo inst;
        std::vector<std::string> codes;
    } cases[] = {
        {Key("Au(T+D)", "01"), {"4041", "4042", "4043", "4044"}},
        {Key("Au99.99", "01"), {"4011", "4012"}},
        // Not in the table: no market id, so the fixed fallback list.
        {Key("Pt99.95", "01"), {"4011", "4012", "4041", "4042", "4043", "4044", "4021", "4022"}},
    };
    for (const auto& c : cases) {
        CmbTradeType types;
        types.Load(c.inst, false);
        std::vector<std::string> codes;
        for (int i = 0; i < types.count(); ++i) {
            codes.push_back(types.ItemDataText(i));
            EXPECT_EQ(types.itemText(i).toStdString(),
                      CCodeTableMgr::Instance().GetExchCodeName(types.ItemDataText(i)));
        }
        EXPECT_EQ(codes, c.codes) << c.inst.prodCode;
    }
    CmbTradeType deferred;
    deferred.Load(Key("Au(T+D)", "01"), false);
    EXPECT_EQ(deferred.itemText(0).toStdString(), "现货延期交收开多仓");
}

TEST_F(InstalledRefDataLookups, InstrumentCombosShowTheDisplayNamesOfTheTable)
{
    ASSERT_TRUE(loggedIn);
    // Deferred contracts (market "02") of exchanges "01" and "02", in table order.
    CmbInstDefer deferred;
    deferred.Load("");
    EXPECT_EQ(Texts(deferred), (std::vector<std::string>{"", "AG-TD", "Au(T+D)", "沪金2406"}));
    EXPECT_EQ(CCmbInst::ItemInst(&deferred, 1), Key("Ag(T+D)", "01"));
    EXPECT_EQ(CCmbInst::ItemInst(&deferred, 3), Key("au2406", "02"));
    ASSERT_EQ(deferred.SelectInst(Key("Ag(T+D)", "01")), 0);
    EXPECT_EQ(deferred.LastSelected().instCode, "AG-TD");

    // A list handed over: an instrument the table lacks shows its id.
    CmbInstSimple simple;
    simple.Reload({Key("XAU", "03"), Key("Pt99.95", "01")}, false);
    EXPECT_EQ(Texts(simple), (std::vector<std::string>{"LDN-AU", "Pt99.95"}));

    // Order texts take the decimals of the instrument's tick.
    EXPECT_EQ(InstLookup::Instance().FormatInstPrice(5123.5, Key("Ag(T+D)", "01")), "5,124");
    EXPECT_EQ(InstLookup::Instance().FormatInstPrice(2345.6789, Key("XAU", "03")), "2,345.679");
}

TEST_F(InstalledRefDataLookups, ChosenInstrumentCombosListTheUsersGroups)
{
    ASSERT_TRUE(loggedIn);
    // The user's file as the settings dialog writes it: one group per bourse.
    COptionalInstMgr& chosen = COptionalInstMgr::Instance();
    chosen.Clear();
    chosen.LoadFrom(dir.Write("DIRUruvuvav.ini", "[01]\r\ninst=Ag(T+D)｜01｜∧Au99.99｜01｜∧\r\n"
                                                 "[02]\r\ninst=au2406｜02｜∧\r\n"));

    // A combo of the chosen instruments only, as the order-entry panel's list
    // with all instruments off: the groups, with the table's display names.
    CCmbInst combo;
    combo.AddFilter("01");
    combo.AddFilter("02");
    combo.Reload();
    EXPECT_EQ(Texts(combo), (std::vector<std::string>{"AG-TD", "Au99.99", "沪金2406"}));
    ASSERT_EQ(combo.SelectInst(Key("Ag(T+D)", "01")), 0);
    EXPECT_EQ(combo.SelectInst(Key("Au(T+D)", "01")), -2);

    // Filtered by market; "05" reads the group "01".
    std::vector<InsInfo> keys;
    InstLookup::Instance().GetOptionalInsts(keys, "05", "02");
    EXPECT_EQ(keys, (std::vector<InsInfo>{Key("Ag(T+D)", "01")}));
    chosen.Clear();
}

TEST_F(InstalledRefDataLookups, TraderAndWarehouseLookupsReadTheSessionAndTheirTables)
{
    ASSERT_TRUE(loggedIn);
    CGlobalMgr::Instance().SetTraderDetail(MakeRecords({"seat_id", "trader_id"}, {{"S1", "T001"}, {"S1", "T002"}}));
    CmbTradeID traders;
    traders.LoadFromSession();
    EXPECT_EQ(Items(traders), (std::vector<std::pair<std::string, std::string>>{{"T001", "T001"}, {"T002", "T002"}}));

    CStorInfoMgr::GetInstance().Reload();
    auto stores = TableColumn::DataFormat::FromSpec("FmtStor");
    ASSERT_TRUE(stores);
    EXPECT_EQ(stores->Format("S01"), "上海一号库");
    EXPECT_EQ(stores->Format("S99"), "");
    auto codes = TableColumn::DataFormat::FromSpec("FmtCode:b_buyorsell");
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->Format("s"), "卖");
}

}  // namespace
