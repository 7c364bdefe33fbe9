#pragma once
// Shared by the gold ETF tests: a logged-in customer over the fake
// communication handler (each operation of a code answered on its own),
// fund and binding tables as the server sends them, the requests sent so
// far, and a program folder with the shipped column files.

#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/etf/CEtfInfoMgr.h"
#include "client/etf/EtfRecordTable.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <string>
#include <vector>

namespace etftest {

constexpr const char* kCust = "1000000001";
constexpr const char* kAbbr = "金穗贵金属";
constexpr const char* kBranch = "B0101";

// Every field of a fund row, in the order of the cache's table.
inline std::vector<std::string> FundColumns()
{
    std::vector<std::string> names;
    for (const EtfField<EtfFundInfo>& field : EtfFundRowFields())
        names.push_back(field.key);
    return names;
}

// A fund row of FundColumns: code, name and the values given by key, the
// rest empty (the date 20240105).
inline std::vector<std::string> FundRow(const std::string& id, const std::string& name,
                                        const std::map<std::string, std::string>& values = {})
{
    std::map<std::string, std::string> all = values;
    all["etf_id"] = id;
    all["etf_name"] = name;
    all.emplace("c_date", "20240105");
    std::vector<std::string> row;
    for (const std::string& key : FundColumns())
        row.push_back(all.count(key) ? all.at(key) : std::string());
    return row;
}

inline std::string FundAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#oper_flag=1#htm_result=" + TableText(FundColumns(), rows) + "#";
}

inline std::string BindAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#oper_flag=1#htm_bind_list=" +
           TableText({"etf_id", "acct_stock_no", "deposit_unit", "etf_bind_flag", "acct_no", "cust_name"}, rows) +
           "#";
}

class EtfSession : public ::testing::Test
{
protected:
    EtfSession()
    {
        EnsureGuiApp();
        CGlobalMgr& session = CGlobalMgr::Instance();
        session.Clear();
        LoginAnswer login;
        login.user_id = kCust;
        login.branch_id = kBranch;
        session.StoreLoginAnswer(LoginRequest(), login);
        session.StoreLocalAddresses();
        fake.answers["2012"] = {0, "00000000",
                                std::string("#rsp_msg=ok#cust_id=") + kCust + "#cust_abbr=" + kAbbr + "#"};
        CEtfInfoMgr::Instance().Clear();
        // The shipped column files of the ETF tables.
        QDir().mkpath(QString::fromStdString(dir.Path("List")));
        for (const char* name : {"ETFBind", "ETFInfo", "ETFTrade"})
            QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/%1.ini").arg(name),
                        QString::fromStdString(dir.Path(std::string("List/") + name + ".ini")));
    }
    ~EtfSession() override
    {
        CEtfInfoMgr::Instance().Clear();
        CGlobalMgr::Instance().Clear();
    }

    std::vector<FakeCommHandler::Sent> SentOf(const std::string& code) { return fake.RequestsOf(code); }
    static std::string Field(const FakeCommHandler::Sent& sent, const std::string& key)
    {
        const auto it = sent.fields.find(key);
        return it == sent.fields.end() ? "<absent>" : it->second;
    }
    void Answer(const std::string& code, const std::string& body, const std::string& rspCode = "00000000")
    {
        fake.answers[code] = {0, rspCode, body};
    }
    void AnswerOperation(const std::string& codeAndFlag, const std::string& body,
                         const std::string& rspCode = "00000000")
    {
        fake.byOperation[codeAndFlag] = {0, rspCode, body};
    }

    ProgramDir dir;
    FakeCommHandler fake;
};

} // namespace etftest
