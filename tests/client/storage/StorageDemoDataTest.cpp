// The storage answers of the offline demo data (Simulate/Data.ini, through
// the client's simulation) and of the stand-in (its answers file, in GBK as
// answers travel): every list holds an application in every state pair the
// flow lists tell apart, from both declaring sides, with every column its
// column file shows; detail rows, the cancellable and returnable lines and
// the pickup lends decode; both login answers carry the storage code types
// and the varieties the detail table checks against.

#include <gtest/gtest.h>

#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CTradePacket.h"
#include "client/comm/IniMap.h"
#include "client/comm/TextCodec.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/settings/StringHelpers.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/storage/TakeGoodRequestApi.h"
#include "client/storage/TakeGoodSheet.h"
#include "client/ui/GtTableWidget.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Goes last into each request below, so the tests judge a request by its return value and the
// fields of its answer.
constexpr int kQuiet = CommHandlerBase::kNotifyNever;
// Read directly only by the login test. The offline tests reach the simulation's answers through
// the client itself, after SetOffline(true).
const std::string kOfflineData = std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini";
const std::string kStandInData = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";

// The answer body of a section, as UTF-8 pair text with its leading "#".
std::string Body(const IniMap& ini, const std::string& section, bool gbk)
{
    // The two files keep their answers under different keys, so the flag picks the key as well as
    // the encoding.
    std::string body = ini.GetValue(gbk ? "body" : "rsp_body", section);
    if (gbk) {
        Util::GbkToUtf8(body);
        body = "#" + body;
    }
    return body;
}

// The record set `name` of a section's answer.
CAlmRecordSet RecordSet(const IniMap& ini, const std::string& section, bool gbk, const char* name)
{
    // The checks here are EXPECT because the ASSERT forms cannot be used in a function that
    // returns a value. After a failure the caller goes on with whatever the set holds, and its own
    // checks fail in turn.
    CTradePacket packet;
    CAlmRecordSet rows;
    EXPECT_EQ(packet.Decode(Body(ini, section, gbk)), 0) << section;
    EXPECT_EQ(packet.GetRecordSet(name, rows), 0) << section << " " << name;
    return rows;
}

// A login answer with what its "+storage" section adds to its lists, as
// the stand-in and the offline data answer it.
std::string LoginBody(const IniMap& ini, const std::string& section, bool gbk)
{
    std::string body = Body(ini, section, gbk);
    for (const char* field : {"alm_variety_list", "alm_city_code_list", "alm_take_man_list"}) {
        // The additions are in a section named after the login's own, such as "8001 +storage",
        // with one key for each list they extend.
        std::string added = ini.GetValue(field, section + " +storage");
        if (gbk)
            Util::GbkToUtf8(added);
        const std::string key = std::string("#") + field + "=";
        // A list that the login answer lacks is not created, and a list without additions stays as
        // it is.
        const size_t start = body.find(key);
        if (start == std::string::npos || added.empty())
            continue;
        // The addition goes in just before the "#" that ends the field, so it follows the items
        // already there: "#f=AB#g=1#" with "CD" added becomes "#f=ABCD#g=1#". The field must have
        // that closing "#", as insert throws when find returns npos.
        body.insert(body.find('#', start + key.size()), added);
    }
    return body;
}

class StorageDemoData : public GuiTest
{
protected:
    // The old directory is saved in the initializer list, before the body overwrites it. The
    // configuration is a singleton that outlives the test, so the destructor has to put it back.
    StorageDemoData() : m_exeDir(CSysConfig::Instance().m_exeDir)
    {
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
    }
    ~StorageDemoData() override
    {
        CSysConfig::Instance().m_exeDir = m_exeDir;
        // Done even when the test never went offline. The destructor also runs after a failed
        // ASSERT, so the next test starts online either way.
        CSysConfig::Instance().SetOffline(false);
    }

    // Answered by the client's offline simulation.
    void UseOfflineData() { CSysConfig::Instance().SetOffline(true); }
    // Answered from the stand-in's sections, "<code>_<oper_flag>" before "<code>".
    void UseStandInData()
    {
        // Must be loaded before the first Answering, which looks up its sections here.
        m_standIn.Load(kStandInData, "");
        m_comm = std::make_unique<FakeCommHandler>();
    }
    void Answering(const std::string& code, int operFlag)
    {
        // No fake handler means the offline simulation answers, and it needs no preparation.
        if (!m_comm)
            return;
        // With code "5109" and flag 9 the section "5109_9" is used when the file has it, otherwise
        // plain "5109".
        const std::string section = code + "_" + std::to_string(operFlag);
        // The reply is stored by code alone, so a later call for the same code replaces it. That
        // is why Answering comes before each request whose flag differs from the last one.
        m_comm->answers[code] = {0, "00000000", Body(m_standIn, m_standIn.count(section) ? section : code, true)};
    }

    // Every state pair of the state rules, both declaring sides, and every
    // column of the list's column file.
    void ExpectAList(const char* what, int kind, const char* listName, const char* sideField,
                     const CAlmRecordSet& rows)
    {
        // Each pair is the application's state followed by its check_stat. Further pairs in the
        // data do no harm; only a missing one fails.
        const std::set<std::pair<std::string, std::string>> pairs = {{"1", "1"}, {"1", "3"}, {"2", "2"},
                                                                      {"3", "2"}, {"4", "2"}, {"6", "2"}};
        std::set<std::pair<std::string, std::string>> seen;
        std::set<std::string> sides;
        std::set<unsigned> buttonSets;
        for (size_t i = 0; i < rows.RowCount(); ++i) {
            // The name of the state column depends on the list kind, while check_stat is called
            // the same in all four lists.
            seen.insert({rows.GetString(i, FlowButtons::StateField(kind)), rows.GetString(i, "check_stat")});
            sides.insert(rows.GetString(i, sideField));
            // Whole button masks are collected, so the check for pledges below compares exact
            // combinations and not single buttons.
            buttonSets.insert(FlowButtons::EnabledButtons(kind, rows.Row(i)));
        }
        for (const auto& pair : pairs)
            EXPECT_TRUE(seen.count(pair)) << what << ": no row in " << pair.first << "/" << pair.second;
        // Compared as a whole set: a row with an empty or third side value fails just as a missing
        // side does.
        EXPECT_EQ(sides, (std::set<std::string>{"1", "2"})) << what;
        if (kind == FlowButtons::kImpawn) {
            // Both masks must occur, one with cancelling and one without, so the data needs an
            // effective pledge that may be cancelled and one that may only be paid back.
            EXPECT_TRUE(buttonSets.count(FlowButtons::kView | FlowButtons::kPayback | FlowButtons::kCancel) &&
                        buttonSets.count(FlowButtons::kView | FlowButtons::kPayback))
                << what << ": an effective pledge of either side";
        }
        // The column ids come from a real list widget set up by name. A column added to the column
        // file is therefore demanded of the data without a change here.
        StorageFlowWidget list;
        list.SetListInfo(kind, 0, listName);
        std::vector<std::string> columns;
        list.Table()->AppendColumnIds(columns);
        // Without this floor, a column file that gave no columns would let the loop below pass
        // without checking anything.
        EXPECT_GE(columns.size(), 10u) << what;
        const std::vector<std::string>& names = rows.FieldNames();
        for (const std::string& column : columns)
            EXPECT_NE(std::find(names.begin(), names.end(), column), names.end()) << what << ": " << column;
    }

    void ExpectDetailRows(const char* what, const CAlmRecordSet& rows, const char* weight)
    {
        // An ASSERT in a helper leaves only the helper; the caller goes on with its next query. It
        // also keeps the loop from passing on an empty set.
        ASSERT_GE(rows.RowCount(), 1u) << what;
        for (size_t i = 0; i < rows.RowCount(); ++i) {
            for (const char* field : {"stor_id", "variety_id", "acct_no"})
                EXPECT_FALSE(rows.GetString(i, field).empty()) << what << " " << field;
            EXPECT_GT(rows.GetInt(i, weight), 0) << what;
        }
    }

    void ExpectStorageAnswers()
    {
        const ImpawnRequestApi& impawn = ImpawnRequestApi::Instance();
        const LendRequestApi& lend = LendRequestApi::Instance();
        // Both answers are shared by the requests below, so each result has to be checked before
        // the next request fills the object again.
        RecordSetAnswer answer;
        RecordSetListAnswer listAnswer;

        // One row for each flow list: what to ask, how to ask it and what to check the reply
        // against. The request types differ, so each row builds its own inside send.
        struct ListQuery
        {
            const char* code;
            int kind;
            const char* listName;
            const char* sideField;
            std::function<int(RecordSetAnswer&)> send;
        };
        const ListQuery lists[] = {
            {"5034", FlowButtons::kImpawn, "ImpawnFlow", "impawn_flag",
             [&](RecordSetAnswer& a) { Req5034 r; return impawn.QueryImpawnFlow(a, r, "查询质押流水信息", kQuiet); }},
            {"5105", FlowButtons::kImpawnCancel, "ImpawnCancelFlow", "impawn_flag",
             [&](RecordSetAnswer& a) {
                 // The other three lists go out with a default request. This one names its flag,
                 // the same 1 that the loop hands to Answering.
                 Req5105 r;
                 r.oper_flag = 1;
                 return impawn.QueryImpawnCancelFlow(a, r, "查询质押注销流水信息", kQuiet);
             }},
            {"5036", FlowButtons::kLend, "LendFlow", "lend_flag",
             [&](RecordSetAnswer& a) { Req5036 r; return lend.QueryLendFlow(a, r, kQuiet); }},
            {"5108", FlowButtons::kLendReturn, "LendReturnFlow", "lend_flag",
             [&](RecordSetAnswer& a) { Req5108 r; return lend.QueryLendReturnFlow(a, r, "查询租借还金流水", kQuiet); }},
        };
        for (const ListQuery& q : lists) {
            Answering(q.code, 1);
            // Stops the whole helper, since a failed request would leave the records of an earlier
            // list to be checked.
            ASSERT_EQ(q.send(answer), 0) << q.code;
            ExpectAList(q.code, q.kind, q.listName, q.sideField, answer.records);
        }

        // The detail rows of one application (oper_flag 1).
        const auto detailRows = [](const auto& api, auto operation, auto request, auto reply, const char* name) {
            // The reply comes in by value, so the caller's answer object only selects the type and
            // is not filled. The rows travel back in the pair, beside the result that says whether
            // they count.
            request.oper_flag = 1;
            const int result = (api.*operation)(reply, request, name, kQuiet);
            return std::make_pair(result, reply.records);
        };
        // Used twice: here for the rows themselves and at the end of the method for the decimal
        // weight.
        struct DetailQuery
        {
            const char* code;
            const char* weight;
            std::function<std::pair<int, CAlmRecordSet>()> send;
        };
        const DetailQuery details[] = {
            {"5035", "impawn_std_amt",
             [&] { return detailRows(impawn, &ImpawnRequestApi::ApplyImpawn, Req5035(), answer, "查询质押申报明细"); }},
            {"5106", "c_impawn_amt",
             [&] {
                 // The cancel and the return answer with a list beside their record set, hence
                 // listAnswer where the pledge and the lend take answer.
                 return detailRows(impawn, &ImpawnRequestApi::ApplyImpawnCancel, Req5106(), listAnswer,
                                   "查询质押注销明细");
             }},
            {"5037", "lend_std_amt",
             [&] { return detailRows(lend, &LendRequestApi::ApplyLend, Req5037(), answer, "查询租借申请申报明细"); }},
            {"5109", "c_lend_amt",
             [&] {
                 return detailRows(lend, &LendRequestApi::ApplyLendReturn, Req5109(), listAnswer,
                                   "查询租借还金已撤销的品种明细");
             }},
        };
        for (const DetailQuery& q : details) {
            Answering(q.code, 1);
            const auto [result, rows] = q.send();
            // The result is checked before the rows, so a refused query is reported as such and
            // not as missing rows.
            ASSERT_EQ(result, 0) << q.code;
            ExpectDetailRows(q.code, rows, q.weight);
        }

        // What can still be cancelled ("5106", 8) or returned ("5109", 9):
        // position 6 of a line is that weight.
        struct LineQuery
        {
            const char* code;
            int flag;
            // The least number of items in a line. Seven items are positions 0 to 6, just enough
            // to hold the weight; a line of the return needs fourteen.
            size_t items;
            std::function<int()> send;
        };
        const LineQuery lines[] = {
            {"5106", 8, 7u,
             [&] {
                 Req5106 r;
                 r.oper_flag = 8;
                 return impawn.ApplyImpawnCancel(listAnswer, r, "查询质押注销还金可申请明细", kQuiet);
             }},
            {"5109", 9, 14u,
             [&] {
                 Req5109 r;
                 r.oper_flag = 9;
                 return lend.ApplyLendReturn(listAnswer, r, "查询租借还金可撤销的品种明细", kQuiet);
             }},
        };
        for (const LineQuery& q : lines) {
            Answering(q.code, q.flag);
            ASSERT_EQ(q.send(), 0) << q.code;
            ASSERT_GE(listAnswer.list.Count(), 1u) << q.code;
            EXPECT_GE(listAnswer.list.GetChild(0).Count(), q.items) << q.code;
            EXPECT_GT(listAnswer.list.GetDouble(0, 6), 0) << q.code;
        }

        Answering("5107", 1);
        // This answer has two fields of its own beside the records, and both must be filled. Of
        // the records only the first is looked at here; ExpectPickupAnswers matches their numbers
        // with the pickup applications.
        Req5107 pickup;
        pickup.oper_flag = 1;
        Rsp5107 pickupLends;
        ASSERT_EQ(lend.QueryPickupLendFlow(pickupLends, pickup, "查询可租借提货流水信息", kQuiet), 0);
        ASSERT_GE(pickupLends.records.RowCount(), 1u);
        EXPECT_FALSE(pickupLends.records.GetString(0, "lend_check_no").empty());
        EXPECT_FALSE(pickupLends.can_relend_amt.empty());
        EXPECT_FALSE(pickupLends.op_member_id.empty());

        // One code serves all these changes, told apart by the flag. The flow list's row actions
        // send 4 to delete, 5 to submit and 6 to revoke.
        for (int flag : {2, 3, 4, 5, 6}) {
            Answering("5037", flag);
            Req5037 change;
            change.oper_flag = flag;
            EXPECT_EQ(lend.ApplyLend(answer, change, "租借申请单提交", kQuiet), 0) << flag;
            EXPECT_FALSE(answer.rsp_msg.empty()) << flag;
        }
        // The flow lists' row actions on the other applications: delete,
        // submit and revoke (9 for a pledge cancel) are accepted.
        const std::pair<const char*, std::vector<int>> rowActions[] = {
            {"5035", {4, 5, 6}}, {"5106", {4, 5, 9}}, {"5109", {4, 5, 6}}};
        // A flag added to the table needs an accepted answer in both data sources, because both
        // tests run this loop.
        for (const auto& [code, flags] : rowActions) {
            for (const int flag : flags) {
                Answering(code, flag);
                const std::string what = std::string(code) + "_" + std::to_string(flag);
                // Stays a failure unless a branch stores the result of its request.
                int result = -1;
                // Turned into a string first, as comparing two const char pointers would compare
                // addresses and not text.
                if (std::string(code) == "5035") {
                    Req5035 change;
                    change.oper_flag = flag;
                    result = impawn.ApplyImpawn(answer, change, what, kQuiet);
                    EXPECT_FALSE(answer.rsp_msg.empty()) << what;
                } else if (std::string(code) == "5106") {
                    Req5106 change;
                    change.oper_flag = flag;
                    result = impawn.ApplyImpawnCancel(listAnswer, change, what, kQuiet);
                    // The cancel and the return put their message into the list answer, while the
                    // pledge uses the plain one.
                    EXPECT_FALSE(listAnswer.rsp_msg.empty()) << what;
                } else {
                    Req5109 change;
                    change.oper_flag = flag;
                    result = lend.ApplyLendReturn(listAnswer, change, what, kQuiet);
                    EXPECT_FALSE(listAnswer.rsp_msg.empty()) << what;
                }
                EXPECT_EQ(result, 0) << what;
            }
        }
        // A lend-return application and its modification are accepted.
        for (int flag : {2, 3}) {
            Answering("5109", flag);
            Req5109 change;
            change.oper_flag = flag;
            EXPECT_EQ(lend.ApplyLendReturn(listAnswer, change, "租借还金申请", kQuiet), 0) << flag;
            // Only the word for "accepted" is required, so the rest of the message may change
            // freely.
            EXPECT_NE(listAnswer.rsp_msg.find("受理"), std::string::npos) << flag;
        }
        // One declared weight has decimals, which the views show as whole grams.
        bool decimalWeight = false;
        // The queries are sent again because the first loop kept no rows.
        for (const DetailQuery& q : details) {
            Answering(q.code, 1);
            const CAlmRecordSet rows = q.send().second;
            // One such weight among the four queries is enough. It is compared as text, so "12.50"
            // would not count.
            for (size_t i = 0; i < rows.RowCount(); ++i)
                decimalWeight = decimalWeight || rows.GetString(i, q.weight) == "12.5";
        }
        EXPECT_TRUE(decimalWeight);
    }

    // Pickup: applications in several sheet states with every column of the
    // list's column file, the accepted ones with their sheet number, one
    // drawing on a lend the picker lists; a cancel succeeds; the sheet's
    // record reaches the last position the printed sheet reads.
    void ExpectPickupAnswers()
    {
        const TakeGoodRequestApi& pickup = TakeGoodRequestApi::Instance();
        Answering("5101", 1);
        // The named flag of the request and the number given to Answering have to mean the same
        // section.
        ReqTakeGood list;
        list.oper_flag = ReqTakeGood::kList;
        RspTakeGood sheets;
        ASSERT_EQ(pickup.TakeGood(sheets, list, "查询提货信息", kQuiet), 0);
        // A reference into sheets, which the later requests fill again. All reads of rows and of
        // its field names come before the application is sent; lendNos holds copies and may be
        // used later.
        const CAlmRecordSet& rows = sheets.records;
        std::set<std::string> states;
        std::set<std::string> lendNos;
        for (size_t i = 0; i < rows.RowCount(); ++i) {
            states.insert(rows.GetString(i, "stat"));
            // Other states may lack a sheet number without failing.
            if (rows.GetString(i, "stat") == "1") {
                EXPECT_FALSE(rows.GetString(i, "sheet_no").empty()) << i;
            }
            // A pickup without a lend number draws on no lend and has nothing to be matched.
            if (!rows.GetString(i, "lend_check_no").empty())
                lendNos.insert(rows.GetString(i, "lend_check_no"));
        }
        EXPECT_TRUE(states.count("1"));
        // Four different states at least, with the accepted one among them.
        EXPECT_GE(states.size(), 4u);
        GtTableWidget table;
        ASSERT_EQ(table.InitColumns(CSysConfig::Instance().GetListIniPath("TakeGood").c_str()), 0);
        std::vector<std::string> columns;
        table.AppendColumnIds(columns);
        // An exact count, so a column added to or taken from the column file needs a change here
        // as well.
        EXPECT_EQ(columns.size(), 22u);
        const std::vector<std::string>& names = rows.FieldNames();
        for (const std::string& column : columns)
            EXPECT_NE(std::find(names.begin(), names.end(), column), names.end()) << column;

        Answering("5107", 1);
        Req5107 lends;
        lends.oper_flag = 1;
        Rsp5107 pickable;
        // Asks for the same list the picker shows, to prove that the two answers fit together.
        ASSERT_EQ(LendRequestApi::Instance().QueryPickupLendFlow(pickable, lends, "查询可租借提货流水信息", kQuiet), 0);
        // Each lend number named by a pickup must be found in the picker's list; otherwise the
        // demo data would refer to a lend nobody could have picked.
        for (const std::string& lendNo : lendNos) {
            bool listed = false;
            for (size_t i = 0; i < pickable.records.RowCount(); ++i)
                listed = listed || pickable.records.GetString(i, "lend_check_no") == lendNo;
            EXPECT_TRUE(listed) << lendNo;
        }
        // Without a single lend number the loop above would have proved nothing.
        EXPECT_FALSE(lendNos.empty());

        Answering("5101", 2);
        ReqTakeGood apply;
        apply.oper_flag = ReqTakeGood::kApply;
        EXPECT_EQ(pickup.TakeGood(sheets, apply, "提货申请", kQuiet), 0);
        EXPECT_NE(sheets.rsp_msg.find("受理"), std::string::npos);

        // The designated person of "211": four parts.
        if (m_comm)
            m_comm->answers["9030"] = {0, "00000000", Body(m_standIn, "9030 TakeManPcG", true)};
        std::string designated;
        ASSERT_EQ(GetSysParaMap().QueryPara(designated, "TakeManPcG", ""), 0);
        EXPECT_EQ(Util::Split(designated, ",", true).size(), 4u) << designated;
        // The parameter map is shared, so it is emptied before another test with other data asks
        // for the same parameter.
        GetSysParaMap().Clear();

        Answering("5101", 3);
        ReqTakeGood cancel;
        cancel.oper_flag = ReqTakeGood::kCancel;
        EXPECT_EQ(pickup.TakeGood(sheets, cancel, "撤销提货申请", kQuiet), 0);
        // Unlike the application, a cancel needs no particular wording, only some message.
        EXPECT_FALSE(sheets.rsp_msg.empty());

        Answering("5103", 1);
        ReqTakeSheet sheet;
        sheet.oper_flag = 1;
        RspTakeSheet record;
        ASSERT_EQ(pickup.QueryTakeSheet(record, sheet, "查询提货单信息", kQuiet), 0);
        // The sheet is a single line whose items are read by position, not by name.
        const CAlmList fields = record.alm_take_sheet_detail.GetChild(0);
        // Thirty-eight items are positions 0 to 37.
        EXPECT_GE(fields.Count(), 38u);
        EXPECT_FALSE(fields.GetString(1).empty());
        // The break goes between the Chinese name and its Latin abbreviation. The data must hold a
        // name of both parts, or this case would go untested.
        EXPECT_EQ(TakeGoodSheet::BreakBeforeLatin(QString::fromStdString(fields.GetString(35))),
                  QStringLiteral("测试会员银行<br>TMB"))
            << "a Chinese member name with its Latin abbreviation";
        EXPECT_GT(record.alm_take_sheet_detail.GetDouble(0, 9), 0);
    }

private:
    // The directory from before the test, put back by the destructor.
    std::string m_exeDir;
    IniMap m_standIn;
    // Null while the offline simulation answers; Answering and the pickup checks go by that.
    std::unique_ptr<FakeCommHandler> m_comm;
};

TEST_F(StorageDemoData, OfflineAnswers)
{
    // Has to come before the first request, which would otherwise not be simulated.
    UseOfflineData();
    ExpectStorageAnswers();
}

TEST_F(StorageDemoData, StandInAnswers)
{
    // Creates the fake handler that Answering fills. The expectations are those of the offline
    // test, so the two sources cannot drift apart unnoticed.
    UseStandInData();
    ExpectStorageAnswers();
}

// Both login answers and both variety tables: the storage code types, and
// Au99.99 at 1000/1000 beside a variety of 50/100.
TEST_F(StorageDemoData, LoginAnswersCarryTheStorageReferenceData)
{
    // The section names differ by file: the offline data adds "_1" to all but the variety table.
    // The file name only labels failures; the gbk flag chooses the path.
    const struct
    {
        const char* file;
        const char* login;
        const char* varieties;
        const char* stores;
        const char* cities;
        bool gbk;
    } sources[] = {{"Data.ini", "8001_1", "1004", "1006_1", "1007_1", false},
                   {"answers.ini", "8001", "1004", "1006", "1007", true}};
    for (const auto& source : sources) {
        IniMap ini;
        ASSERT_EQ(ini.Load(source.gbk ? kStandInData : kOfflineData, ""), 0);
        CTradePacket login;
        // Decoded directly from the files, without a request, so neither source has to be switched
        // on for this test.
        ASSERT_EQ(login.Decode(LoginBody(ini, source.login, source.gbk)), 0) << source.file;
        CAlmList codes;
        ASSERT_EQ(login.GetList("alm_code_table_list", codes), 0) << source.file;
        std::set<std::string> types;
        // Position 0 of a code line is its type. One type has many lines, and the set folds them
        // together.
        for (size_t i = 0; i < codes.Count(); ++i)
            types.insert(codes.GetChild(i).GetString(0));
        for (const char* type : {"apply_stat", "check_stat", "impawn_flag", "lend_flag", "lend_type", "b_exch_unit",
                                 "b_sheet_stat", "goods_flow", "cert_type"})
            EXPECT_TRUE(types.count(type)) << source.file << " " << type;

        CAlmList varieties;
        ASSERT_EQ(login.GetList("alm_variety_list", varieties), 0) << source.file;
        std::set<std::string> figures;
        for (size_t i = 0; i < varieties.Count(); ++i) {
            const CAlmList v = varieties.GetChild(i);
            // Variety, least pickup and pickup base joined into one text, such as "Au50g 50/100",
            // so that one lookup checks all three figures of the same line.
            figures.insert(v.GetString(0) + " " + v.GetString(4) + "/" + v.GetString(5));
        }
        EXPECT_TRUE(figures.count("Au99.99 1000/1000")) << source.file;
        EXPECT_TRUE(figures.count("Au50g 50/100")) << source.file;

        CTradePacket table;
        ASSERT_EQ(table.Decode(Body(ini, source.varieties, source.gbk)), 0) << source.file;
        CAlmRecordSet rows;
        ASSERT_EQ(table.GetRecordSet("htm_variety_list", rows), 0);
        std::set<std::string> listed;
        // Builds the same text from the named columns of the variety table. Positions 4 and 5 of
        // the login list thus have to agree with min_pickup and pickup_base.
        for (size_t i = 0; i < rows.RowCount(); ++i)
            listed.insert(rows.GetString(i, "variety_id") + " " + rows.GetString(i, "min_pickup") + "/" +
                          rows.GetString(i, "pickup_base"));
        EXPECT_TRUE(listed.count("Au99.99 1000/1000")) << source.file;
        EXPECT_TRUE(listed.count("Au50g 50/100")) << source.file;
        EXPECT_TRUE(listed.count("211 30/30")) << source.file << ": the designated variety";
        EXPECT_TRUE(figures.count("211 30/30")) << source.file;

        // The pickup form's people and places: two registered persons with
        // their phones (added to the login answer), the certificate type of the designated person, and
        // Suzhou with its list "S01,S02,,X9", kept by the warehouse filter
        // because S02 serves it (in the login answer and in "1007" alike).
        CAlmList men;
        ASSERT_EQ(login.GetList("alm_take_man_list", men), 0) << source.file;
        size_t withPhones = 0;
        // Position 3 is the phone; persons without one may be listed but do not count.
        for (size_t i = 0; i < men.Count(); ++i)
            withPhones += men.GetChild(i).GetString(3).empty() ? 0 : 1;
        EXPECT_GE(withPhones, 2u) << source.file;
        bool designatedType = false;
        // Type and code must match on the same line, so an "s" under another type is not enough.
        for (size_t i = 0; i < codes.Count(); ++i)
            designatedType = designatedType || (codes.GetChild(i).GetString(0) == "cert_type" &&
                                                codes.GetChild(i).GetString(1) == "s");
        EXPECT_TRUE(designatedType) << source.file;

        // The warehouses have to be in place before the cities are read, because the city filter
        // goes by them.
        CStorInfoMgr::GetInstance().ParseHtm(RecordSet(ini, source.stores, source.gbk, "htm_stor_info"));
        EXPECT_NE(CStorInfoMgr::GetInstance().FindStor("S02"), nullptr) << source.file;
        CAlmList cities;
        ASSERT_EQ(login.GetList("alm_city_code_list", cities), 0) << source.file;
        CCityInfoMgr::GetInstance().ParseAlm(cities);
        const CityRecord* suzhou = CCityInfoMgr::GetInstance().FindCity("0512");
        ASSERT_NE(suzhou, nullptr) << source.file;
        // The list must survive unchanged, with its empty item and with X9, although only S02 is
        // what keeps the city.
        EXPECT_EQ(suzhou->all_stor_id, "S01,S02,,X9") << source.file;
        CCityInfoMgr::GetInstance().ParseHtm(RecordSet(ini, source.cities, source.gbk, "htm_code_list"));
        // Looked up anew: reading the cities again may have replaced the record that suzhou points
        // to.
        ASSERT_NE(CCityInfoMgr::GetInstance().FindCity("0512"), nullptr) << source.file;
        EXPECT_EQ(CCityInfoMgr::GetInstance().FindCity("0512")->all_stor_id, "S01,S02,,X9") << source.file;
        // Both managers are shared. Left filled, they could let the second source pass on the
        // records of the first.
        CCityInfoMgr::GetInstance().Clear();
        CStorInfoMgr::GetInstance().Clear();
    }
}

TEST_F(StorageDemoData, OfflinePickupAnswers)
{
    // Offline, the calls to Answering inside the checks have no effect.
    UseOfflineData();
    ExpectPickupAnswers();
}

TEST_F(StorageDemoData, StandInPickupAnswers)
{
    // Loads the answers that the checks then select by code and flag.
    UseStandInData();
    ExpectPickupAnswers();
}

}  // namespace
