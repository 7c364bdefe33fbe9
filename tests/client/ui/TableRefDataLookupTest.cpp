// The UI kit's table-backed look-up lists the varieties and offset varieties
// of the reference tables.

#include "client/comm/CAlmList.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/CVarietyOffsetMgr.h"
#include "client/ui/TableColumnFormats.h"
#include "client/ui/TableRefDataLookup.h"
#include "tests/client/comm/FakeCommHandler.h"

#include <gtest/gtest.h>

// Fills the variety table by parsing text and the offset table through a faked server answer. Both
// managers are shared instances, so they are cleared before use and again at the end to keep these
// rows out of other tests.
TEST(TableRefDataLookupVarieties, VarietiesAndOffsetVarietiesComeFromTheirTables)
{
    FakeCommHandler fake;
    CVarietyMgr& varieties = CVarietyMgr::Instance();
    varieties.Clear();
    varieties.ParseAlm(CAlmList("Au99.99｜黄金99.99｜Au9999｜1｜1000｜1000｜g｜0∧Ag99.9｜白银99.9｜Ag999｜2｜30｜15｜kg｜0∧", 0));
    CVarietyOffsetMgr::Instance().Clear();
    fake.answers["4611"] = {0, "00000000",
                            "#rsp_msg=ok#offset_prod_resut=offset_id｜offset_name｜∧B01ˇ国债ˇ｜A01ˇ存单ˇ｜∧#"};

    TableRefDataLookup lookup;
    EXPECT_EQ(lookup.GetVarieties(), (std::vector<RefDataLookup::IdName>{{"Au99.99", "黄金99.99"}, {"Ag99.9", "白银99.9"}}));
    EXPECT_EQ(lookup.GetVarietyName("Ag99.9", false), "白银99.9");
    // The answer lists B01 first, yet A01 comes out first; varieties above keep their parsed
    // order.
    EXPECT_EQ(lookup.GetOffsetVarieties(), (std::vector<RefDataLookup::IdName>{{"A01", "存单"}, {"B01", "国债"}}));
    lookup.GetOffsetVarieties();
    // The repeated call above is served without a second request.
    EXPECT_EQ(fake.Requests().size(), 1u);

    RefDataLookup::Install(&lookup);
    auto format = TableColumn::DataFormat::FromSpec("FmtVariety");
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Format("Au99.99"), "黄金99.99");
    EXPECT_EQ(format->Format("Pt"), "Pt");
    // The look-up is a local, so it must be uninstalled before it goes out of scope.
    RefDataLookup::Install(nullptr);
    varieties.Clear();
    CVarietyOffsetMgr::Instance().Clear();
}
