#pragma once
// Shared by the post-trade window tests: the offline demo session (customer
// 1001000001, gold trading code 1081000001, of member 001600) with the demo data's code tables, warehouses
// and OTC instruments, answers by code or by "<code>_<oper_flag>", the
// shipped column files, every standard box answered and recorded, and the
// detail dialogs caught while their list runs them.

#include "tests/client/otc/OtcTestSupport.h"
#include "tests/client/BoxAnswerer.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CAlmList.h"
#include "client/otc/posttrade/CPostTradeDetailDlg.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/DesktopOpen.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace posttradetest {

constexpr const char* kCustomer = "1001000001";
// The session's gold trading code, as the demo data's "2012" answer names it.
constexpr const char* kCustCode = "1081000001";
constexpr const char* kMember = "001600";
constexpr const char* kOtherCustomer = "1000000009";

// The fake handler with the requests of a code (and kind) as field maps.
class PostTradeComm : public FakeCommHandler
{
public:
    // The requests of a code (and kind, when given), in order.
    std::vector<StrMap> Of(const std::string& code, const std::string& operFlag = std::string())
    {
        std::vector<StrMap> found;
        for (const Sent& s : RequestsOf(code))
            if (operFlag.empty() || s.fields.GetValue("oper_flag") == operFlag)
                found.push_back(s.fields);
        return found;
    }
};

// The offline demo data's sections.
inline const std::map<std::string, std::map<std::string, std::string>>& DemoData()
{
    static const auto sections = otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini");
    return sections;
}

// The answer body of a demo section.
inline std::string DemoBody(const std::string& section)
{
    return DemoData().at(section).at("rsp_body");
}

// A deal-query answer of the given columns and rows.
inline std::string DealAnswer(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=查询成功#oper_flag=1#htm_match_flow=" + TableText(names, rows) + "#";
}

// Catches the post-trade detail that a list runs window-modally, hands it
// to `seen` and closes it, while the object lives.
class DetailWatch
{
public:
    explicit DetailWatch(std::function<void(CPostTradeDetailDlg*)> seen) : m_seen(std::move(seen))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    int count = 0;

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* detail = qobject_cast<CPostTradeDetailDlg*>(widget);
            if (!detail || !detail->isVisible() || detail->property("seen").toBool())
                continue;
            detail->setProperty("seen", true);
            ++count;
            m_seen(detail);
            detail->close();
        }
    }

    std::function<void(CPostTradeDetailDlg*)> m_seen;
    QTimer m_timer;
};

// The demo session and reference data; the program folder is the build's,
// whose List folder holds the shipped column files.
class PostTradeFixture : public GuiTest
{
protected:
    PostTradeFixture() : m_exeDir(CSysConfig::Instance().m_exeDir)
    {
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
        CGlobalMgr::Instance().SetLoginUserId(kCustomer);
        comm.answers["2012"] = {0, "00000000", DemoBody("2012_7")};
        comm.answers["I101"] = {0, "00000000", DemoBody("I101_1")};
        comm.answers["1006"] = {0, "00000000", DemoBody("1006_1")};
        OtcInstList::Instance().Load();
        CStorInfoMgr& stores = CStorInfoMgr::GetInstance();
        stores.Clear();
        CAlmRecordSet storeRows;
        otctest::Packet(DemoBody("1006_1")).GetRecordSet("htm_stor_info", storeRows);
        stores.ParseHtm(storeRows);
        // The varieties, whose types name the warehouses that store them.
        CVarietyMgr::Instance().Clear();
        CVarietyMgr::Instance().ParseAlm(CAlmList(LoginList("alm_variety_list"), 0));
        LoadLoginCodeTables();
        InstallRefDataLookups();
        Util::SetDesktopOpener([](const QString&) { return true; });
        comm.sent.clear();
    }
    ~PostTradeFixture() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("BaseDialog"))
                delete widget;
        Util::SetDesktopOpener(nullptr);
        CCodeTableMgr::Instance().Clear();
        CVarietyMgr::Instance().Clear();
        CSysConfig::Instance().m_exeDir = m_exeDir;
    }

    // A list of the demo login answer with what its "+" sections add.
    static std::string LoginList(const std::string& field)
    {
        const std::string body = DemoBody("8001_1");
        const std::string key = "#" + field + "=";
        const size_t start = body.find(key) + key.size();
        std::string list = body.substr(start, body.find('#', start) - start);
        for (const auto& section : DemoData()) {
            const auto added = section.second.find(field);
            if (section.first.rfind("8001_1 +", 0) == 0 && added != section.second.end())
                list += added->second;
        }
        return list;
    }
    // The code tables of the demo login answer.
    static void LoadLoginCodeTables()
    {
        CCodeTableMgr::Instance().Clear();
        CCodeTableMgr::Instance().ParseAlm(CAlmList(LoginList("alm_code_table_list"), 0));
    }

    // The column ids of a shipped column file, in order.
    static std::vector<std::string> ColumnIds(GtTableWidget* table)
    {
        std::vector<std::string> ids;
        table->AppendColumnIds(ids);
        return ids;
    }

    otctest::Session session;
    PostTradeComm comm;
    BoxAnswerer boxes;

private:
    std::string m_exeDir;
};

} // namespace posttradetest
