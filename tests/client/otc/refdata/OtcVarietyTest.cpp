// An OTC contract's variety in the exchange's tables: the variety type the
// variety table gives it, the warehouses that store that type, and the
// variety type the full prices read, with the exchange instrument table as
// the fallback.

#include <gtest/gtest.h>

#include "tests/client/RefDataFixtures.h"
#include "tests/client/otc/refdata/OtcRefTestSupport.h"

#include "client/otc/refdata/OtcVariety.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"

namespace {

class OtcVarietyTest : public otctest::RefDataTest
{
protected:
    OtcVarietyTest()
    {
        // Ids as the server gives them: one named as the instruments are, one
        // a code whose name is the instruments' text.
        CVarietyMgr::Instance().Clear();
        CVarietyMgr::Instance().ParseHtm(Table({"variety_id", "name", "variety_type", "destroy_flag"},
                                               {{"Au99.99", "黄金99.99", "1", "0"},
                                                {"208", "Ag99.99", "2", "0"},
                                                {"Pt99.95", "铂金99.95", "3", "0"}}));
        comm.Set("1006", "#rsp_msg=ok#htm_stor_info=#");
        CStorInfoMgr::GetInstance().ParseHtm(Table({"stor_id", "stor_name", "use_variety_type"},
                                                   {{"S01", "上海一号库", "1,2"},
                                                    {"B01", "北京库", "1"},
                                                    {"Z01", "深圳库", "2"},
                                                    {"X01", "旧库", "Au99.99"}}));
        comm.Set("I101", otctest::FormInstAnswer({{"AU.W", "27", "1", "Au99.99", "1000", "g", "", "", ""},
                                                  {"AG.W", "27", "3", "Ag99.99", "15", "kg", "", "", ""},
                                                  {"XX.W", "27", "1", "Xx99", "1000", "g", "", "", ""}}));
        OtcInstList::Instance().Load();
    }
    ~OtcVarietyTest() override
    {
        CVarietyMgr::Instance().Clear();
        CStorInfoMgr::GetInstance().Clear();
        CInstMgr::Instance().ClearInsts();
    }

    static std::vector<std::string> Ids(const std::vector<const StorRecord*>& stores)
    {
        std::vector<std::string> ids;
        for (const StorRecord* store : stores)
            ids.push_back(store->stor_id);
        return ids;
    }

    static void AddExchange(const std::string& code, int varietyType)
    {
        InstRecord r;
        r.key = InsInfo(code);
        r.varietyType = varietyType;
        CInstMgr::Instance().AddInst(r);
    }
};

TEST_F(OtcVarietyTest, AVarietyIsFoundByIdThenByNameAndItsWarehousesByItsType)
{
    const struct
    {
        const char* variety;
        const char* type;
        std::vector<std::string> warehouses;
    } cases[] = {
        {"Au99.99", "1", {"B01", "S01"}},
        {"Ag99.99", "2", {"S01", "Z01"}}, // the name of variety 208
        {"208", "2", {"S01", "Z01"}},
        {"Pt99.95", "3", {}},
        // Unknown or none: no warehouse, though an empty type is in every one.
        {"Ag9999", "", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variety);
        EXPECT_EQ(OtcVariety::TypeOf(c.variety), c.type);
        EXPECT_EQ(Ids(OtcVariety::Warehouses(c.variety)), c.warehouses);
    }
}

TEST_F(OtcVarietyTest, AContractTakesTheTypeOfItsVarietyElseOfTheExchangeInstrument)
{
    using Business::ParseVarietyType;
    AddExchange("AU.W", ParseVarietyType("2")); // the variety table wins over it
    AddExchange("XX.W", 4);                     // its variety is unknown
    AddExchange("Au(T+D)", 1);
    EXPECT_EQ(OtcVariety::ContractVarietyType("AU.W"), ParseVarietyType("1"));
    EXPECT_EQ(OtcVariety::ContractVarietyType("AG.W"), ParseVarietyType("2")) << "only the OTC list holds it";
    EXPECT_EQ(OtcVariety::ContractVarietyType("XX.W"), 4);
    EXPECT_EQ(OtcVariety::ContractVarietyType("Au(T+D)"), 1) << "not an OTC contract";
    EXPECT_EQ(OtcVariety::ContractVarietyType("YY.W"), -1);
    EXPECT_EQ(OtcVariety::ContractVarietyType(""), -1);
}

} // namespace
