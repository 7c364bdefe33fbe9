#pragma once
// Shared by the storage widget tests: the application, the program folder of
// the build (its List files), and reference data of a few warehouses,
// varieties and code types over the fake communication handler.

#include "tests/client/RefDataFixtures.h"
#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/settings/CSysConfig.h"

#include <string>
#include <vector>

namespace storagetest {

// Warehouses S01 and B01; varieties Au99.99 (1000 g minimum and step),
// Au50g (50 and 100), Pt12 (25 and 12.5, in the unit "oz" that the code
// table lacks) and Ag0 (30 and no step); the code types of the flow lists.
class StorageFixture : public GuiTest
{
protected:
    StorageFixture() : m_exeDir(CSysConfig::Instance().m_exeDir)
    {
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
        // The first use of the warehouse table asks the server.
        comm.answers["1006"] = {0, "00000000", "#rsp_msg=ok#htm_stor_info=#"};
        LoadStores({{"S01", "上海一号库"}, {"B01", "北京库"}});
        LoadVarieties({{"Au99.99", "黄金99.99", "1000", "1000", "g"},
                       {"Au50g", "黄金50g", "50", "100", "g"},
                       {"Pt12", "铂金12", "25", "12.5", "oz"},
                       {"Ag0", "白银无步长", "30", "0", "kg"}});
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        const char* const items[][3] = {
            {"b_exch_unit", "g", "克"},     {"b_exch_unit", "kg", "千克"},   {"apply_stat", "1", "已录入"},
            {"apply_stat", "2", "已复核"},  {"apply_stat", "6", "已生效"},   {"check_stat", "1", "未复核"},
            {"check_stat", "2", "复核通过"}, {"lend_flag", "1", "借出方"},   {"lend_flag", "2", "借入方"},
        };
        for (const auto& item : items)
            codes.AddCode(item[0], CodeItem{item[1], item[2]});
    }
    ~StorageFixture() override
    {
        CSysConfig::Instance().m_exeDir = m_exeDir;
        CCodeTableMgr::Instance().Clear();
        CVarietyMgr::Instance().Clear();
        CStorInfoMgr::GetInstance().Clear();
    }

    static void LoadStores(const std::vector<std::vector<std::string>>& rows)
    {
        CStorInfoMgr::GetInstance().ParseHtm(Table({"stor_id", "stor_name"}, rows));
    }
    // Rows of id, name, minimum, step, unit.
    static void LoadVarieties(std::vector<std::vector<std::string>> rows)
    {
        for (auto& row : rows)
            row.push_back("0");  // not destroyed
        CVarietyMgr::Instance().Clear();
        CVarietyMgr::Instance().ParseHtm(
            Table({"variety_id", "name", "min_pickup", "pickup_base", "weight_unit", "destroy_flag"}, rows));
    }

    FakeCommHandler comm;

private:
    std::string m_exeDir;
};

}  // namespace storagetest
