// What the six gold ETF requests put on the wire and read back. The packet
// test walks each record's table: every key of the table goes out, the
// caller's values as given and the facade's and session's whatever the caller
// put there; a second table, written from the transactions' definitions,
// checks the key sets themselves.

#include "EtfTestSupport.h"

#include "client/etf/EtfRecordTable.h"
#include "client/etf/EtfRequestApi.h"
#include "client/settings/CSysMsgList.h"

#include <functional>
#include <set>

using namespace etftest;

namespace {

// CheckAgainstTable compares a request with the very table it is built from, so it finds wrong
// values but not a wrong table; the hand-written counts and names in the key set test cover that
// side.
class EtfRequests : public EtfSession
{
protected:
    // Fills every field of the caller's record with a value of its own, sends
    // it and checks the one request that went out against the table.
    template <typename Req>
    void CheckAgainstTable(const std::function<int(Req&)>& send)
    {
        // The code and the fields come from the record type itself, so another request type can be
        // checked here once it has a Table().
        const EtfRequestTable<Req>& table = Req::Table();
        SCOPED_TRACE(table.code);
        Req request;
        for (const EtfField<Req>& field : table.fields) {
            // A field points at either a number or a text member, and the pointer that is set
            // decides. Numbers get 7; texts carry their own key, so two swapped text fields would
            // show.
            if (field.number)
                request.*field.number = 7;
            else
                request.*field.text = std::string("caller-") + field.key;
        }
        // Counted before sending, because the log keeps earlier requests of the same code.
        const size_t before = SentOf(table.code).size();
        ASSERT_EQ(send(request), 0);
        const auto sent = SentOf(table.code);
        ASSERT_EQ(sent.size(), before + 1);
        const FakeCommHandler::Sent& last = sent.back();
        std::set<std::string> keys;
        for (const EtfField<Req>& field : table.fields) {
            SCOPED_TRACE(field.key);
            keys.insert(field.key);
            // A key that did not go out reads "<absent>" and fails here as well.
            EXPECT_EQ(Field(last, field.key), Expected(field.fill, field.number ? "7" : std::string("caller-") + field.key));
        }
        // The table's keys were all looked up above, so equal counts leave no room for an extra
        // one. The set counts a key listed twice just once.
        EXPECT_EQ(last.fields.size(), keys.size()) << "no key outside the table";
    }

    // Gives the value a field must have on the wire. For kCaller that is what the caller put in;
    // the other kinds replace it with a constant or a session value, so a "caller-" text that
    // slips through fails.
    static std::string Expected(EtfFill fill, const std::string& callers)
    {
        CGlobalMgr& session = CGlobalMgr::Instance();
        switch (fill) {
        case EtfFill::kCaller: return callers;
        case EtfFill::kZero: return "0";
        case EtfFill::kBourse: return "01";
        // Read from the session instead of written out, so the expectation holds whatever the
        // address is.
        case EtfFill::kMac: return session.GetMacAddress();
        case EtfFill::kIp: return session.GetLocalIp();
        case EtfFill::kUserId:
        case EtfFill::kTradingCode: return kCust;
        case EtfFill::kBranchId: return kBranch;
        }
        // The switch has no default, so a fill kind without a case ends up here, with a text that
        // makes the comparison fail.
        return "<unknown fill>";
    }
};

TEST_F(EtfRequests, EveryRequestSendsItsTableWithTheFacadesAndSessionsValues)
{
    RspEtfFundInfo fund;
    RspEtfBind bind;
    RspEtfTrade trade;
    RspEtfTradeFlow flow;
    // The request type is spelled out because it cannot be deduced from a lambda for a
    // std::function parameter. The closing 2 is the message mode: silent on success, one message
    // on failure.
    CheckAgainstTable<ReqEtfFundInfo>([&](ReqEtfFundInfo& r) { return EtfRequestApi::QueryFundInfo(fund, r, 2); });
    CheckAgainstTable<ReqEtfBind>([&](ReqEtfBind& r) { return EtfRequestApi::Bind(bind, r, "ETF基金绑定", 2); });
    CheckAgainstTable<ReqEtfSubscribe>([&](ReqEtfSubscribe& r) { return EtfRequestApi::Subscribe(trade, r, 2); });
    CheckAgainstTable<ReqEtfTrade>([&](ReqEtfTrade& r) { return EtfRequestApi::Purchase(trade, r, 2); });
    CheckAgainstTable<ReqEtfRedeem>([&](ReqEtfRedeem& r) { return EtfRequestApi::Redeem(trade, r, 2); });
    CheckAgainstTable<ReqEtfTradeFlow>([&](ReqEtfTradeFlow& r) { return EtfRequestApi::QueryTradeFlow(flow, r, 2); });
}

TEST_F(EtfRequests, KeySetsAreThoseOfTheTransactions)
{
    RspEtfFundInfo fund;
    RspEtfBind bind;
    RspEtfTrade trade;
    RspEtfTradeFlow flow;
    ReqEtfFundInfo fundReq;
    fundReq.oper_flag = 1;
    ReqEtfBind bindReq;
    ReqEtfSubscribe subscribe;
    ReqEtfTrade purchase;
    // A value the facade has to replace: 9 is set here, and 0 must go out.
    purchase.oper_flag = 9;
    ReqEtfRedeem redeem;
    ReqEtfTradeFlow flowReq;
    // Emptied by hand, so the later check for an empty acct_type does not depend on the value a
    // new record starts with.
    flowReq.acct_type = "";
    ASSERT_EQ(EtfRequestApi::QueryFundInfo(fund, fundReq, 2), 0);
    ASSERT_EQ(EtfRequestApi::Bind(bind, bindReq, "ETF绑定查询", 2), 0);
    ASSERT_EQ(EtfRequestApi::Subscribe(trade, subscribe, 2), 0);
    ASSERT_EQ(EtfRequestApi::Purchase(trade, purchase, 2), 0);
    ASSERT_EQ(EtfRequestApi::Redeem(trade, redeem, 2), 0);
    ASSERT_EQ(EtfRequestApi::QueryTradeFlow(flow, flowReq, 2), 0);

    struct Case
    {
        const char* code;
        size_t keys;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // The counts and names are written out and not read from Table(), so a key added to or dropped
    // from a table fails here until this list is changed too. The count catches a stray key that
    // the names do not mention.
    const Case cases[] = {
        {"4510", 29, {"oper_flag", "exch_date", "last_cash_balance5", "etf_sub_state"},
         {"inst_code1", "inst_code2", "inst_code3", "inst_code4", "inst_code5", "c_date"}},
        {"4530", 7, {"oper_flag", "branch_id", "acct_no", "etf_id", "acct_stock_no", "deposit_unit", "etf_bind_flag"}, {}},
        {"4550", 21, {"prod_code5", "weight5", "total_weight", "total_volume", "trade_purpose_no"}, {"oper_flag", "b_etf_trade_type"}},
        {"4551", 23, {"oper_flag", "b_etf_trade_type", "prod_code1", "weight1"}, {}},
        {"4552", 12, {"oper_flag", "exch_date", "total_volume"}, {"total_weight", "prod_code1"}},
        {"4553", 6, {"b_etf_trade_type", "acct_no", "etf_id", "acct_type", "branch_id", "grade_id"}, {"oper_flag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto sent = SentOf(c.code);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fields.size(), c.keys);
        for (const char* key : c.present)
            EXPECT_NE(Field(sent[0], key), "<absent>") << key;
        for (const char* key : c.absent)
            EXPECT_EQ(Field(sent[0], key), "<absent>") << key;
    }
    // A new record holds empty texts; the cache's query is oper_flag 1 and
    // 28 empty keys; a purchase goes out with 0 whatever its caller set.
    const StrMap cacheQuery = SentOf("4510")[0].fields;
    // The 29 keys counted above are oper_flag and these 28 empty ones.
    for (const auto& [key, value] : cacheQuery)
        EXPECT_EQ(value, key == "oper_flag" ? "1" : "") << key;
    EXPECT_EQ(Field(SentOf("4551")[0], "oper_flag"), "0");
    EXPECT_EQ(purchase.oper_flag, 0) << "filled into the caller's record";
    EXPECT_EQ(Field(SentOf("4552")[0], "oper_flag"), "0");
    EXPECT_EQ(Field(SentOf("4553")[0], "acct_type"), "");
    EXPECT_EQ(Field(SentOf("4553")[0], "grade_id"), "");
}

TEST_F(EtfRequests, FailuresCarryTheCaptionOfTheirOperation)
{
    struct Case
    {
        // For a request without an oper_flag the part after the underscore is empty, hence "4550_"
        // and "4553_".
        const char* operation;  // code and oper_flag as sent
        std::function<int()> send;
        const char* caption;
    };
    RspEtfFundInfo fund;
    RspEtfBind bind;
    RspEtfTrade trade;
    RspEtfTradeFlow flow;
    ReqEtfFundInfo fundReq;
    ReqEtfBind bindReq;
    ReqEtfSubscribe subscribe;
    ReqEtfTrade purchase;
    ReqEtfRedeem redeem;
    ReqEtfTradeFlow flowReq;
    // Bind gets its caption from the caller, because the one transaction 4530 binds, unbinds and
    // queries. The other calls pass none, so their captions come from the facade.
    const Case cases[] = {
        {"4510_0", [&] { return EtfRequestApi::QueryFundInfo(fund, fundReq, 2); }, "ETF基金品种查询"},
        {"4530_0", [&] { return EtfRequestApi::Bind(bind, bindReq, "ETF基金解除绑定", 2); }, "ETF基金解除绑定"},
        {"4550_", [&] { return EtfRequestApi::Subscribe(trade, subscribe, 2); }, "ETF认购"},
        {"4551_0", [&] { return EtfRequestApi::Purchase(trade, purchase, 2); }, "ETF申购"},
        {"4552_0", [&] { return EtfRequestApi::Redeem(trade, redeem, 2); }, "ETF赎回"},
        {"4553_", [&] { return EtfRequestApi::QueryTradeFlow(flow, flowReq, 2); }, "ETF交易流水查询"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        AnswerOperation(c.operation, "#rsp_msg=基金暂停交易#", "ETF10001");
        // Made anew in each pass, so Added() holds the one message of this send and none from the
        // passes before.
        MessageWatch watch;
        EXPECT_EQ(c.send(), -1);
        const auto added = watch.Added();
        ASSERT_EQ(added.size(), 1u);
        // The content names the operation that failed, and the title carries the rsp_msg of the
        // answer.
        EXPECT_EQ(added[0].content, std::string(c.caption) + "失败");
        EXPECT_EQ(added[0].title, "提示信息：基金暂停交易");
    }
    // Mode 2 is silent on success.
    fake.byOperation.clear();
    // With the refusals cleared, the same 4510 request gets a general answer again and succeeds.
    MessageWatch watch;
    EXPECT_EQ(EtfRequestApi::QueryFundInfo(fund, fundReq, 2), 0);
    EXPECT_TRUE(watch.Added().empty());
}

TEST_F(EtfRequests, AnswersDecodeWhateverTheirCodeAndLackingKeysStayEmpty)
{
    // "000000" is success too; an answer without "htm_result" is an empty table.
    AnswerOperation("4510_1", "#rsp_msg=ok#oper_flag=1#etf_id=518880#exch_date=20240105#", "000000");
    ReqEtfFundInfo fundReq;
    // Makes the request match the answer stored under "4510_1"; with 0 it would look for "4510_0".
    fundReq.oper_flag = 1;
    RspEtfFundInfo fund;
    EXPECT_EQ(EtfRequestApi::QueryFundInfo(fund, fundReq, 2), 0);
    EXPECT_EQ(fund.rsp_code, "000000");
    EXPECT_EQ(fund.oper_flag, 1);
    EXPECT_EQ(fund.etf_id, "518880");
    EXPECT_EQ(fund.c_date, "20240105") << "the single fields' date is exch_date";
    EXPECT_EQ(fund.htm_result.RowCount(), 0u);

    // A refused bind: -1, and the answer's fields all the same.
    AnswerOperation("4530_2",
                    "#rsp_msg=拒绝#oper_flag=2#etf_bind_rsp_code=RSP100200#etf_bind_rsp_msg=证券账号不存在#"
                    "htm_bind_list=" + TableText({"etf_id", "etf_bind_flag"}, {{"518880", "1"}, {"159934", "0"}}) + "#",
                    "ETF10002");
    ReqEtfBind bindReq;
    bindReq.oper_flag = 2;
    RspEtfBind bind;
    // The return value reports the refusal, while the decoded fields let the caller tell the user
    // why it was refused.
    EXPECT_EQ(EtfRequestApi::Bind(bind, bindReq, "ETF基金绑定", 2), -1);
    EXPECT_EQ(bind.rsp_msg, "拒绝");
    EXPECT_EQ(bind.etf_bind_rsp_code, "RSP100200");
    EXPECT_EQ(bind.etf_bind_rsp_msg, "证券账号不存在");
    EXPECT_EQ(bind.htm_bind_list.RowCount(), 2u);
    EXPECT_EQ(bind.htm_bind_list.GetString(1, "etf_id"), "159934");
    // The answer has no cust_name key, and that leaves the field empty without making the decoding
    // fail.
    EXPECT_EQ(bind.cust_name, "");

    AnswerOperation("4551_0", "#rsp_msg=ok#acct_no=1000000001#etf_id=518880#local_serial_no=E2401050001#");
    ReqEtfTrade purchase;
    RspEtfTrade trade;
    EXPECT_EQ(EtfRequestApi::Purchase(trade, purchase, 2), 0);
    EXPECT_EQ(trade.local_serial_no, "E2401050001");

    AnswerOperation("4553_", "#rsp_msg=ok#htm_result=" +
                                 TableText({"exch_date", "b_etf_trade_type", "total_weight"},
                                           {{"20240105", "022", "3000"}, {"20240105", "024", "2000"}}) + "#");
    ReqEtfTradeFlow flowReq;
    RspEtfTradeFlow flow;
    EXPECT_EQ(EtfRequestApi::QueryTradeFlow(flow, flowReq, 2), 0);
    // Asserted before row 1 is read, since the next check needs a second row.
    ASSERT_EQ(flow.htm_result.RowCount(), 2u);
    EXPECT_EQ(flow.htm_result.GetString(1, "b_etf_trade_type"), "024");

    // An exchange that failed leaves the answer as constructed.
    fake.byOperation["4551_0"] = {-1, "", ""};
    // A fresh record, because trade still holds the serial number of the purchase that succeeded.
    // Here the exchange itself returns -1 and there is nothing to decode, unlike the refused bind
    // above, whose fields were read.
    RspEtfTrade failed;
    EXPECT_EQ(EtfRequestApi::Purchase(failed, purchase, 2), -1);
    EXPECT_EQ(failed.local_serial_no, "");
    EXPECT_EQ(failed.acct_no, "");
}

} // namespace
