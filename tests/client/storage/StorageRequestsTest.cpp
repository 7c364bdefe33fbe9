// The lend and pledge requests on the wire and back: every member of every
// record goes out under its key (walked from the records' tables), the
// values the operations set themselves, the loan amount as decimal text, the
// answers' tables, lists and texts, and the system messages by mode.

#include <gtest/gtest.h>

#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/storage/PickupTestSupport.h"

#include "client/comm/CReqPacket.h"
#include "client/session/CGlobalMgr.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageWire.h"
#include "client/storage/TakeGoodRequestApi.h"
#include "client/storage/TakeGoodWire.h"
#include "client/comm/PktLogMask.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace StorageWire;

const ImpawnRequestApi& Impawn()
{
    return ImpawnRequestApi::Instance();
}
const LendRequestApi& Lend()
{
    return LendRequestApi::Instance();
}
// Used by the tests that look only at packets, return values or decoded answers, so that their
// calls add no system message; SystemMessagesFollowTheMode holds this mode to that.
constexpr int kQuiet = CommHandlerBase::kNotifyNever;

// The tests drive the real request objects and session singleton, while `comm` stands at the far
// end: it answers from `answers`, keyed by transaction code, and keeps each packet in `sent`. A
// code with no entry in `answers` counts as a success, which is why many tests script nothing.
class StorageRequests : public ::testing::Test
{
protected:
    // A customer who logs in as 1000000001 and whose account number is
    // 880001; the session has his customer information.
    void SetUp() override
    {
        // The session is a process-wide singleton, so whatever an earlier test left in it must go
        // before this customer is set up.
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId("1000000001");
        CGlobalMgr::Instance().StoreLocalAddresses();
        // An entry holds the call's return value, the answer code and the answer body, in that
        // order. It has to be in place before LoadCustInfo, which takes the account number 880001
        // and the customer id C0016001 from it.
        comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#acct_no=880001#cust_id=C0016001#member_id=001600#"};
        ASSERT_EQ(CGlobalMgr::Instance().LoadCustInfo(), 0);
        // Drops the packets of the login itself, so that a test can count from comm.sent[0] as its
        // own first request.
        comm.sent.clear();
    }
    void TearDown() override { CGlobalMgr::Instance().Clear(); }

    // At least one request must have gone out, since back() on an empty container is undefined.
    // The result refers into comm.sent, so it must not be used after a clear(); a test that needs
    // the fields for longer takes a copy.
    const StrMap& LastSent() const { return comm.sent.back().fields; }

    FakeCommHandler comm;
};

// Every caller member gets a value of its own; the record goes out through
// `send`; every member must arrive under its key, the operation's own ones
// with the operation's values, and nothing else.
template <typename Req>
void ExpectEveryMember(FakeCommHandler& comm, const std::function<void(Req&)>& send)
{
    const Transaction<Req>& t = TransactionOf<Req>();
    Req request;
    // Position in the table, advanced for every field whatever its kind and restarted before the
    // second loop, so both loops compute the same number for a field: the third one, if numeric,
    // is set to 103 and expected as "103".
    int n = 0;
    for (const Field<Req>& f : t.fields) {
        ++n;
        // The member pointers text, number and list are tested one by one because a field sets
        // only those that fit its kind. A decimal field gets 12.5 rather than the key with "-v",
        // as text that is no number would stop the request before it is sent.
        if (f.text)
            request.*f.text = f.kind == Kind::kDecimal8 ? "12.5" : std::string(f.key) + "-v";
        if (f.number)
            request.*f.number = 100 + n;
        // The key itself serves as the list's one value, so a list sent under another field's key
        // shows up in the comparison below.
        if (f.list)
            (request.*f.list).AddValue(f.key);
    }
    comm.sent.clear();
    send(request);
    // Guards the sent[0] accesses that follow. A fatal failure returns from this helper only, so
    // the calling test still goes on to its remaining records.
    ASSERT_EQ(comm.sent.size(), 1u) << t.code;
    EXPECT_EQ(comm.sent[0].code, t.code);
    const StrMap& sent = comm.sent[0].fields;
    // Together with the look-up of each key below, the equal sizes rule out an extra key on the
    // wire. Two table entries sharing a key would fail here too, because the map would hold one
    // entry fewer than the table.
    EXPECT_EQ(sent.size(), t.fields.size()) << t.code << ": every member once, nothing else";
    n = 0;
    for (const Field<Req>& f : t.fields) {
        ++n;
        ASSERT_TRUE(sent.count(f.key)) << t.code << " " << f.key;
        std::string expected;
        // The first loop wrote into every member, including those the operation or the session
        // owns. For the latter two the expected value is therefore different from what was filled
        // in, which shows that the caller's value was replaced.
        switch (f.source) {
        case Source::kCaller:
            // The wire forms differ from the record's: 12.5 is padded to eight decimals, an int
            // becomes plain digits, and a list closes its single value with the "∧" mark.
            expected = f.kind == Kind::kDecimal8 ? "12.50000000"
                       : f.kind == Kind::kInt    ? std::to_string(100 + n)
                       : f.kind == Kind::kList   ? std::string(f.key) + "∧"
                                                 : std::string(f.key) + "-v";
            break;
        case Source::kFixed:
            expected = std::to_string(f.fixed);
            break;
        default:
            // Read from the session after the send, so the operation under test must leave the
            // session as it was.
            expected = SessionValue(f.source);
        }
        EXPECT_EQ(sent.at(f.key), expected) << t.code << " " << f.key;
    }
}

// One call per record type, each through the public operation that sends it, so the operation's
// own assignments are covered along with the table. The answers are thrown away; only the recorded
// packet is compared.
TEST_F(StorageRequests, EveryMemberGoesOutUnderItsKey)
{
    const std::string name = "测试";
    ExpectEveryMember<Req5034>(comm, [&](Req5034& r) {
        RecordSetAnswer a;
        Impawn().QueryImpawnFlow(a, r, name, kQuiet);
    });
    ExpectEveryMember<Req5035>(comm, [&](Req5035& r) {
        RecordSetAnswer a;
        Impawn().ApplyImpawn(a, r, name, kQuiet);
    });
    ExpectEveryMember<Req5105>(comm, [&](Req5105& r) {
        RecordSetAnswer a;
        Impawn().QueryImpawnCancelFlow(a, r, name, kQuiet);
    });
    ExpectEveryMember<Req5106>(comm, [&](Req5106& r) {
        RecordSetListAnswer a;
        Impawn().ApplyImpawnCancel(a, r, name, kQuiet);
    });
    ExpectEveryMember<Req5036>(comm, [&](Req5036& r) {
        RecordSetAnswer a;
        // Unlike the other list queries, this one takes no operation name; it finds its name
        // itself, as the last part of SystemMessagesFollowTheMode shows.
        Lend().QueryLendFlow(a, r, kQuiet);
    });
    ExpectEveryMember<Req5037>(comm, [&](Req5037& r) {
        RecordSetAnswer a;
        Lend().ApplyLend(a, r, name, kQuiet);
    });
    ExpectEveryMember<Req5107>(comm, [&](Req5107& r) {
        Rsp5107 a;
        Lend().QueryPickupLendFlow(a, r, name, kQuiet);
    });
    ExpectEveryMember<Req5108>(comm, [&](Req5108& r) {
        RecordSetAnswer a;
        Lend().QueryLendReturnFlow(a, r, name, kQuiet);
    });
    ExpectEveryMember<Req5109>(comm, [&](Req5109& r) {
        RecordSetListAnswer a;
        Lend().ApplyLendReturn(a, r, name, kQuiet);
    });
}

// What an unfiltered list query and a detail query look like on the wire.
TEST_F(StorageRequests, EmptyQueriesSendEveryFieldEmptyOrZero)
{
    // Nothing is set on the record, so the oper_flag=1 in the expected text comes from
    // QueryImpawnFlow and not from the caller.
    Req5034 list;
    RecordSetAnswer answer;
    Impawn().QueryImpawnFlow(answer, list, "查询质押流水信息", kQuiet);
    CReqPacket packet;
    // The fake keeps fields, not text, so the packet is built again from them to compare the
    // encoded form. The expected string has its keys in alphabetical order, and empty fields stay
    // in it as "key=".
    for (const auto& [key, value] : LastSent())
        packet.SetString(key, value);
    EXPECT_EQ(packet.Encode(), "#check_stat=#end_date=#impawn_no=#impawn_stat=#in_cust_id=#local_impawn_no=#"
                               "oper_flag=1#out_cust_id=#start_date=#");

    // One detail query per row: how to send it, the code it must go out under, and the keys of the
    // weight and the list, which differ from transaction to transaction while "count" is common to
    // all four.
    struct Detail
    {
        const char* code;
        std::function<void()> send;
        const char* weight;
        const char* list;
    };
    const Detail details[] = {
        {"5035", [] { Req5035 r; r.oper_flag = 1; RecordSetAnswer a; Impawn().ApplyImpawn(a, r, "查询质押申报明细", kQuiet); },
         "impawn_std_amt", "alm_impawn_flow_detail"},
        {"5106", [] { Req5106 r; r.oper_flag = 8; RecordSetListAnswer a; Impawn().ApplyImpawnCancel(a, r, "查询质押注销还金可申请明细", kQuiet); },
         "c_impawn_amt", "alm_impawn_flow_detail_cancel"},
        {"5037", [] { Req5037 r; r.oper_flag = 1; RecordSetAnswer a; Lend().ApplyLend(a, r, "查询租借申请申报明细", kQuiet); },
         "lend_std_amt", "alm_lend_flow_detail"},
        {"5109", [] { Req5109 r; r.oper_flag = 9; RecordSetListAnswer a; Lend().ApplyLendReturn(a, r, "查询租借还金可撤销的品种明细", kQuiet); },
         "c_lend_amt", "alm_lend_flow_detail_cancel"},
    };
    for (const Detail& d : details) {
        // Each call appends one packet to comm.sent, so LastSent() must be fetched anew after
        // every send.
        d.send();
        const StrMap& sent = LastSent();
        EXPECT_EQ(comm.sent.back().code, d.code);
        EXPECT_EQ(sent.at("count"), "0") << d.code;
        EXPECT_EQ(sent.at(d.weight), "0") << d.code;
        // A list without values is sent as an empty string, with no closing "∧".
        EXPECT_EQ(sent.at(d.list), "") << d.code;
    }
    // Index 0 is the pledge list sent at the top of the test, so index 1 is the first detail
    // query, 5035. An unset loan amount goes out as a zero with eight decimals, where the unset
    // weights are a bare "0".
    EXPECT_EQ(comm.sent[1].fields.at("loan_bal"), "0.00000000");
}

TEST_F(StorageRequests, OperFlagsTheOperationsSet)
{
    // `what` only labels a failure; `flag` is the oper_flag text expected on the wire after `send`
    // has run.
    struct Case
    {
        const char* what;
        std::function<void()> send;
        const char* flag;
    };
    // The rows fall into two groups. The three list queries answering "1" and the delete overwrite
    // the caller's flag, so 7 becomes 1 and 5 becomes 4. The last three pass it through, as the
    // caller chooses between several actions under one code: 9, 3 and 2 arrive unchanged.
    const Case cases[] = {
        {"pledge list", [] { Req5034 r; r.oper_flag = 7; RecordSetAnswer a; Impawn().QueryImpawnFlow(a, r, "n", kQuiet); }, "1"},
        {"lend list", [] { Req5036 r; r.oper_flag = 7; RecordSetAnswer a; Lend().QueryLendFlow(a, r, kQuiet); }, "1"},
        {"lend-return list", [] { Req5108 r; r.oper_flag = 0; RecordSetAnswer a; Lend().QueryLendReturnFlow(a, r, "n", kQuiet); }, "1"},
        {"lend delete", [] { Req5037 r; r.oper_flag = 5; RecordSetAnswer a; Lend().DeleteLend(a, r, "删除租借流水", kQuiet); }, "4"},
        {"pledge-cancel revoke", [] { Req5106 r; r.oper_flag = 9; RecordSetListAnswer a; Impawn().ApplyImpawnCancel(a, r, "n", kQuiet); }, "9"},
        {"pledge-cancel list", [] { Req5105 r; r.oper_flag = 3; RecordSetAnswer a; Impawn().QueryImpawnCancelFlow(a, r, "n", kQuiet); }, "3"},
        {"pickup lends", [] { Req5107 r; r.oper_flag = 2; Rsp5107 a; Lend().QueryPickupLendFlow(a, r, "n", kQuiet); }, "2"},
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(LastSent().at("oper_flag"), c.flag) << c.what;
    }
}

// The session's values go into the caller's record, except for a pledge
// application, whose record is taken as a copy.
TEST_F(StorageRequests, SessionValuesAndTheCallersRecord)
{
    // Taken from the session up front, as the value both the packets and the overwritten records
    // are compared with.
    const std::string mac = CGlobalMgr::Instance().GetMacAddress();
    Req5035 pledge;
    // The record starts with an old ip and mac and no account, so a write into the caller's copy
    // would be visible in any of the three.
    pledge.oper_flag = 2;
    pledge.ip = "10.0.0.9";
    pledge.mac = "stale";
    RecordSetAnswer answer;
    Impawn().ApplyImpawn(answer, pledge, "新增质押单", kQuiet);
    EXPECT_EQ(pledge.ip, "10.0.0.9");
    EXPECT_EQ(pledge.mac, "stale");
    EXPECT_EQ(pledge.sys_trade_no, "");
    // The packet carries the session's values although the record above kept its own: the copy was
    // filled in, then sent.
    EXPECT_EQ(LastSent().at("mac"), mac);
    // The session's ip is empty in this fixture, and it still replaces the caller's 10.0.0.9. An
    // empty session value is not a reason to fall back on the record.
    EXPECT_EQ(LastSent().at("ip"), "");
    EXPECT_EQ(LastSent().at("sys_trade_no"), "880001") << "the account number, not the login id";

    // The cancel works on the caller's own record, so after the call it holds the session's mac,
    // ip and account. Code that reuses such a record must not count on the old values being there.
    Req5106 cancel;
    cancel.mac = "stale";
    cancel.ip = "10.0.0.9";
    RecordSetListAnswer listAnswer;
    Impawn().ApplyImpawnCancel(listAnswer, cancel, "质押注销申请", kQuiet);
    EXPECT_EQ(cancel.mac, mac);
    EXPECT_EQ(cancel.ip, "");
    EXPECT_EQ(cancel.sys_trade_no, "880001");

    Req5037 lend;
    lend.mac = "stale";
    Lend().ApplyLend(answer, lend, "新增租借单", kQuiet);
    EXPECT_EQ(lend.mac, mac);
    Req5109 payback;
    payback.mac = "stale";
    Lend().ApplyLendReturn(listAnswer, payback, "租借还金申请", kQuiet);
    EXPECT_EQ(payback.mac, mac);
}

// The loan amount never passes through a double; a text that is no number
// is not sent at all.
TEST_F(StorageRequests, LoanAmountGoesOutAsDecimalText)
{
    // Input and wire form side by side. Empty text counts as zero, a missing leading digit is
    // added, and a ninth decimal is rounded: 0.123456785 becomes 0.12345679. The last pair has 18
    // digits, more than a double can hold; passing through one would turn 12345678901234567.1 into
    // 12345678901234568.
    const std::pair<const char*, const char*> sent[] = {
        {"99999999.99", "99999999.99000000"}, {"", "0.00000000"},           {"0.1", "0.10000000"},
        {"0.123456785", "0.12345679"},        {"-1.5", "-1.50000000"},       {".5", "0.50000000"},
        {"12345678901234567.1", "12345678901234567.10000000"},
    };
    for (const auto& [text, wire] : sent) {
        Req5035 r;
        r.loan_bal = text;
        RecordSetAnswer a;
        EXPECT_EQ(Impawn().ApplyImpawn(a, r, "新增质押单", kQuiet), 0) << text;
        EXPECT_EQ(LastSent().at("loan_bal"), wire) << text;
    }
    // Each text breaks one rule of the plain decimal form: letters, an exponent, thousands
    // separators, a second point, a sign without digits, a leading blank.
    for (const char* text : {"abc", "1e5", "1,000.00", "1.2.3", "-", " 5"}) {
        // Emptied in each round so that the check for an empty `sent` speaks for this text alone.
        // The watch is also new in each round, which lets exactly one message be expected every
        // time.
        comm.sent.clear();
        MessageWatch messages;
        Req5035 r;
        r.loan_bal = text;
        RecordSetAnswer a;
        EXPECT_EQ(Impawn().ApplyImpawn(a, r, "新增质押单", CommHandlerBase::kNotifyFailure), -1) << text;
        EXPECT_TRUE(comm.sent.empty()) << text;
        // No packet went out, so this code is set on the client's side. The message names the
        // offending field by its wire key, and the operation still reports its failure to the user
        // like a refused request.
        EXPECT_EQ(a.rsp_code, CommHandlerBase::kBadField) << text;
        EXPECT_NE(a.rsp_msg.find("loan_bal"), std::string::npos) << text;
        ASSERT_EQ(messages.Added().size(), 1u) << text;
        EXPECT_EQ(messages.Added()[0].content, "新增质押单失败");
    }
}

TEST_F(StorageRequests, AnswersDecodeTheirTablesListsAndTexts)
{
    // The header names the columns and each inner list is one row, so row 1 below is the B01 row
    // with 150.
    const std::string rows = TableText({"stor_id", "variety_id", "acct_no", "c_impawn_amt"},
                                       {{"S01", "Au99.99", "1000000001", "1000"}, {"B01", "Au50g", "1000000001", "150"}});
    // The answer's list key ends in "_can_cancel", while the request sends its own list under
    // alm_impawn_flow_detail_cancel. The two must not be mixed up when a table of fields is
    // changed.
    comm.answers["5106"] = {0, "00000000",
                            "#rsp_msg=查询成功#oper_flag=8#htm_impawn_flow_detail_cancel=" + rows +
                                "#alm_impawn_flow_detail_can_cancel=1000000001｜S01｜Au99.99｜3000｜1000｜0｜2000｜∧#"};
    Req5106 cancel;
    cancel.oper_flag = 8;
    RecordSetListAnswer listAnswer;
    ASSERT_EQ(Impawn().ApplyImpawnCancel(listAnswer, cancel, "查询质押注销还金可申请明细", kQuiet), 0);
    EXPECT_EQ(listAnswer.rsp_msg, "查询成功");
    EXPECT_EQ(listAnswer.oper_flag, 8);
    // A fatal check, because the next line reads the second row and GetChild(0) further down needs
    // a first child.
    ASSERT_EQ(listAnswer.records.RowCount(), 2u);
    EXPECT_EQ(listAnswer.records.GetString(1, "c_impawn_amt"), "150");
    ASSERT_EQ(listAnswer.list.Count(), 1u);
    // Items are counted from zero and split at "｜", with "∧" closing the child: 3000 is item 3,
    // 1000 item 4, 0 item 5 and 2000 item 6.
    EXPECT_EQ(listAnswer.list.GetChild(0).GetString(6), "2000");

    comm.answers["5109"] = {0, "00000000",
                            "#rsp_msg=ok#oper_flag=9#htm_lend_flow_detail_cancel=" +
                                TableText({"c_lend_amt"}, {{"1000"}}) +
                                "#alm_lend_flow_detail_can_cancel=1000000001｜｜1｜6000｜0｜0｜6000｜∧#"};
    Req5109 payback;
    RecordSetListAnswer returnable;
    ASSERT_EQ(Lend().ApplyLendReturn(returnable, payback, "查询租借还金可撤销的品种明细", kQuiet), 0);
    EXPECT_EQ(returnable.records.GetString(0, "c_lend_amt"), "1000");
    // The empty item between the two "｜" marks keeps its place, so 6000 is item 3; dropping empty
    // items would shift it to 2.
    EXPECT_EQ(returnable.list.GetChild(0).GetString(3), "6000");

    // Keys in the same order as the member pointers in `members` below. The final loop pairs them
    // by index, so a key added here needs its member at the same position there.
    const char* const texts[] = {"acct_no",     "op_member_no", "op_member_id",   "notional_principal", "relend_amt",
                                 "relend_froz", "can_relend_amt", "change_amt", "change_froz",        "can_change_amt"};
    std::string body = "#rsp_msg=ok#oper_flag=1#htm_lend_flow_detail=" + TableText({"lend_check_no"}, {{"LC1"}}) + "#";
    // Every text gets a value made from its own key, so two members swapped in the decoding would
    // be caught.
    for (const char* key : texts)
        body += std::string(key) + "=" + key + "-v#";
    comm.answers["5107"] = {0, "00000000", body};
    Req5107 pickup;
    Rsp5107 lends;
    ASSERT_EQ(Lend().QueryPickupLendFlow(lends, pickup, "查询可租借提货流水信息", kQuiet), 0);
    EXPECT_EQ(lends.records.GetString(0, "lend_check_no"), "LC1");
    const std::string Rsp5107::*const members[] = {
        &Rsp5107::acct_no,    &Rsp5107::op_member_no, &Rsp5107::op_member_id,   &Rsp5107::notional_principal,
        &Rsp5107::relend_amt, &Rsp5107::relend_froz,  &Rsp5107::can_relend_amt, &Rsp5107::change_amt,
        &Rsp5107::change_froz, &Rsp5107::can_change_amt};
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(lends.*members[i], std::string(texts[i]) + "-v");

    // Each list reads its own table: a pledge list ignores a lend table.
    comm.answers["5034"] = {0, "00000000",
                            "#rsp_msg=ok#htm_lend_flow_detail=" + TableText({"lend_no"}, {{"x"}}) +
                                "#htm_impawn_flow_detail=" + TableText({"impawn_no"}, {{"P1"}, {"P2"}}) + "#"};
    Req5034 list;
    RecordSetAnswer pledges;
    ASSERT_EQ(Impawn().QueryImpawnFlow(pledges, list, "查询质押流水信息", kQuiet), 0);
    // The lend table comes first in the body and has one row, the pledge table two. A count of 2
    // therefore shows that the table was chosen by key and not by position.
    ASSERT_EQ(pledges.records.RowCount(), 2u);
    EXPECT_EQ(pledges.records.GetString(1, "impawn_no"), "P2");
}

// An answer with an error code is decoded all the same, and judged a failure.
TEST_F(StorageRequests, ErrorAnswersAreDecodedAndFail)
{
    {
        // Answers every request with a full body under an error code while returning 0, so the
        // failure expected below can come only from the code and not from the return value.
        struct BodyOnError : FakeCommHandler
        {
            int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
            {
                // The base call records the request as usual; the answer it sets is then replaced.
                FakeCommHandler::SendAndReceive(rsp, req, ctx);
                rsp.SetAnswer("#rsp_msg=申请单状态已变更#oper_flag=4#htm_lend_flow_detail=" +
                                  TableText({"lend_no"}, {{"LN1"}}) + "#",
                              "HJ503701", ctx);
                return 0;
            }
        } server;
        Req5037 request;
        RecordSetAnswer answer;
        // -1 although the exchange itself returned 0. The checks that follow show that code,
        // message, flag and table were filled in regardless, so a caller can show what the server
        // said.
        EXPECT_EQ(Lend().DeleteLend(answer, request, "删除租借流水", kQuiet), -1);
        EXPECT_EQ(answer.rsp_code, "HJ503701");
        EXPECT_EQ(answer.rsp_msg, "申请单状态已变更");
        EXPECT_EQ(answer.oper_flag, 4);
        EXPECT_EQ(answer.records.GetString(0, "lend_no"), "LN1");
    }
    // `server` was the handler in use and has just gone out of scope, so `comm` has to be made
    // current again before the next request.
    CommHandlerBase::SetCurrent(&comm);

    // No answer at all: the head says why, and no row of an earlier answer stays.
    comm.answers["5037"] = {-1, "API00003", ""};
    Req5037 request;
    RecordSetAnswer answer;
    // A leftover row put in by hand; with an empty record the zero row count at the end would
    // prove nothing.
    answer.records.Parse(TableText({"lend_no"}, {{"stale"}}));
    EXPECT_EQ(Lend().ApplyLend(answer, request, "修改租借单", kQuiet), -1);
    EXPECT_EQ(answer.rsp_code, "API00003");
    EXPECT_EQ(answer.records.RowCount(), 0u);
}

TEST_F(StorageRequests, SystemMessagesFollowTheMode)
{
    // Both requests are refused by code while the exchange returns 0. The pledge list 5034 is left
    // unscripted and succeeds, which gives each mode a failure and a success to compare.
    comm.answers["5108"] = {0, "HJ510801", ""};
    comm.answers["5036"] = {0, "HJ503601", ""};
    {
        MessageWatch messages;
        Req5108 r;
        RecordSetAnswer a;
        EXPECT_EQ(Lend().QueryLendReturnFlow(a, r, "查询租借还金流水", kQuiet), -1);
        Req5034 ok;
        Impawn().QueryImpawnFlow(a, ok, "查询质押流水信息", kQuiet);
        EXPECT_TRUE(messages.Added().empty()) << "mode 3 adds nothing, failed or not";
    }
    {
        // A new watch per block, so the calls of one mode do not count in the next.
        MessageWatch messages;
        Req5108 r;
        RecordSetAnswer a;
        EXPECT_EQ(Lend().QueryLendReturnFlow(a, r, "查询租借还金流水", CommHandlerBase::kNotifyFailure), -1);
        Req5034 ok;
        EXPECT_EQ(Impawn().QueryImpawnFlow(a, ok, "查询质押流水信息", CommHandlerBase::kNotifyFailure), 0);
        // Two calls, one message: the refused lend-return query adds it, the successful pledge
        // query adds none.
        ASSERT_EQ(messages.Added().size(), 1u);
        // Worded as the communication core words every request's message.
        EXPECT_EQ(messages.Added()[0].content, "查询租借还金流水失败");
        EXPECT_EQ(messages.Added()[0].title, "提示信息：refused");
    }
    {
        // The lend list is named by its text key; a text table without it
        // gives the key itself.
        MessageWatch messages;
        Req5036 r;
        RecordSetAnswer a;
        EXPECT_EQ(Lend().QueryLendFlow(a, r, CommHandlerBase::kNotifyFailure), -1);
        ASSERT_EQ(messages.Added().size(), 1u);
        EXPECT_EQ(messages.Added()[0].content, "查询租借流水信息失败");
    }
}

// ---- pickup ------------------------------------------------------------------

const TakeGoodRequestApi& Pickup()
{
    return TakeGoodRequestApi::Instance();
}

// Adds nothing to the base fixture: the same login and customer data apply, but the pickup tests
// run and report under a suite name of their own.
class PickupRequests : public StorageRequests
{
};

TEST_F(PickupRequests, EveryMemberGoesOutUnderItsKey)
{
    // The trading code is the session's, from before the packets compared here.
    ASSERT_EQ(CGlobalMgr::Instance().GetCustId(), "C0016001");
    ExpectEveryMember<ReqTakeGood>(comm, [](ReqTakeGood& r) {
        RspTakeGood a;
        Pickup().TakeGood(a, r, "提货申请", kQuiet);
    });
    ExpectEveryMember<ReqTakeSheet>(comm, [](ReqTakeSheet& r) {
        RspTakeSheet a;
        Pickup().QueryTakeSheet(a, r, "查询提货单信息", kQuiet);
    });
}

// A list and a cancel as the pickup panel sends them: all 23 fields, the
// customer's identity from the session whatever the record held.
TEST_F(PickupRequests, ListAndCancelCarryTheSessionsCustomer)
{
    ReqTakeGood list;
    list.oper_flag = ReqTakeGood::kList;
    list.start_date = "20231229";
    list.end_date = "20240105";
    // A wrong account on purpose, to be replaced by the session's 880001 both on the wire and in
    // the record.
    list.acct_no = "9999999999";
    RspTakeGood answer;
    ASSERT_EQ(Pickup().TakeGood(answer, list, "查询提货信息", kQuiet), 0);
    // A copy, so the fields can be compared without depending on what later requests do to
    // comm.sent.
    StrMap sent = LastSent();
    EXPECT_EQ(comm.sent.back().code, "5101");
    EXPECT_EQ(sent.size(), 23u);
    // Texts the caller did not set are still sent, each with an empty value; a field missing
    // altogether would make at() throw.
    for (const char* empty : {"variety_id", "take_mode", "local_sheet_no", "sheet_no", "app_pwd", "pickup_sourt"})
        EXPECT_EQ(sent.at(empty), "") << empty;
    storagetest::ExpectFields(sent, {{"oper_flag", "1"},
                                     {"acct_no", "880001"},
                                     {"app_record", "880001"},
                                     {"cust_id", "C0016001"},
                                     {"start_date", "20231229"},
                                     {"end_date", "20240105"}});
    EXPECT_EQ(list.acct_no, "880001") << "written into the caller's record";

    ReqTakeGood cancel;
    cancel.oper_flag = ReqTakeGood::kCancel;
    cancel.local_sheet_no = "T202401050001";
    cancel.take_man = "张三";
    ASSERT_EQ(Pickup().TakeGood(answer, cancel, "撤销提货申请", kQuiet), 0);
    sent = LastSent();
    storagetest::ExpectFields(sent, {{"oper_flag", "3"},
                                     {"local_sheet_no", "T202401050001"},
                                     {"take_man", "张三"},
                                     {"sheet_no", ""},
                                     {"cust_id", "C0016001"}});

    // The sheet query, in contrast to the pickup request, leaves the customer's identity alone:
    // acct_no and cust_id go out empty, as the record held them.
    ReqTakeSheet sheet;
    sheet.oper_flag = 1;
    sheet.sheet_no = "TS202401050001";
    RspTakeSheet sheetAnswer;
    ASSERT_EQ(Pickup().QueryTakeSheet(sheetAnswer, sheet, "查询提货单信息", kQuiet), 0);
    EXPECT_EQ(comm.sent.back().code, "5103");
    const std::map<std::string, std::string> sheetFields = {
        {"oper_flag", "1"}, {"local_sheet_no", ""}, {"sheet_no", "TS202401050001"}, {"acct_no", ""},
        {"cust_id", ""},    {"start_date", ""},     {"end_date", ""}};
    const std::map<std::string, std::string>& sheetSent = LastSent();
    // Compares the whole map, so an additional key fails as surely as a wrong value.
    EXPECT_EQ(sheetSent, sheetFields);
}

// The pickup password never reaches a packet log in the clear.
TEST_F(PickupRequests, PasswordIsMaskedInPacketLogs)
{
    ReqTakeGood apply;
    apply.oper_flag = ReqTakeGood::kApply;
    apply.app_pwd = "135790";
    RspTakeGood answer;
    Pickup().TakeGood(answer, apply, "提货申请", kQuiet);
    // The masking works on encoded text, so the recorded fields are put back into a packet and
    // encoded first.
    CReqPacket packet;
    for (const auto& [key, value] : LastSent())
        packet.SetString(key, value);
    const std::string logged = PktLogMask::Mask(packet.Encode());
    EXPECT_EQ(logged.find("135790"), std::string::npos) << logged;
    // The check above would also pass if the field had been dropped; this one requires the key to
    // be there with stars in place of its value.
    EXPECT_NE(logged.find("app_pwd=******"), std::string::npos) << logged;
}

TEST_F(PickupRequests, AnswersFillTheirRecordsEvenWhenRefused)
{
    // `body` is a member so that one handler can serve several answers: the test changes it
    // between requests, and the error code stays the same.
    struct Refusing : FakeCommHandler
    {
        std::string body;
        int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
        {
            FakeCommHandler::SendAndReceive(rsp, req, ctx);
            rsp.SetAnswer(body, "HJ510101", ctx);
            return 0;
        }
    } server;
    server.body = "#rsp_msg=提货单状态已变更#oper_flag=1#htm_take_sheet_detail=" +
                  TableText({"local_sheet_no", "stat"}, {{"T1", "1"}, {"T2", "3"}}) +
                  "#alm_take_man_list=张三｜1｜310101198001010011｜13800000000｜∧#";
    ReqTakeGood list;
    list.oper_flag = ReqTakeGood::kList;
    RspTakeGood answer;
    EXPECT_NE(Pickup().TakeGood(answer, list, "查询提货信息", kQuiet), 0);
    EXPECT_EQ(answer.rsp_code, "HJ510101");
    EXPECT_EQ(answer.rsp_msg, "提货单状态已变更");
    EXPECT_EQ(answer.oper_flag, 1);
    ASSERT_EQ(answer.records.RowCount(), 2u);
    EXPECT_EQ(answer.records.GetString(1, "local_sheet_no"), "T2");
    // Item 3, counted from zero, is the last one before the closing mark. The list and the table
    // are both decoded although the request was refused.
    EXPECT_EQ(answer.list.GetChild(0).GetString(3), "13800000000");

    // The sheet's record is the first child of its list; an answer without
    // the list leaves the record empty.
    server.body = "#rsp_msg=ok#alm_take_sheet_detail=T1｜TS1｜柜员001｜∧#";
    ReqTakeSheet sheet;
    RspTakeSheet sheetAnswer;
    EXPECT_NE(Pickup().QueryTakeSheet(sheetAnswer, sheet, "查询提货单信息", kQuiet), 0);
    EXPECT_EQ(sheetAnswer.alm_take_sheet_detail.GetChild(0).GetString(2), "柜员001");
    server.body = "#rsp_msg=无此提货单#";
    // A fresh record, since sheetAnswer still holds the sheet from the request before.
    RspTakeSheet none;
    Pickup().QueryTakeSheet(none, sheet, "查询提货单信息", kQuiet);
    EXPECT_EQ(none.rsp_msg, "无此提货单");
    EXPECT_EQ(none.alm_take_sheet_detail.Count(), 0u);
}

}  // namespace
