/*
 * Field tables tie the wire keys of the gold ETF transactions to the members of their records. Two
 * templates hold the field lists that several records share. Each Table() builds its list once, in
 * a function-local static, and hands out the same reference for the rest of the run. The request
 * tables drive the filling of facade and session fields and then the encoding; the answer tables
 * drive the decoding. ReadFundRow uses the fund list once more, to turn one row of a decoded
 * record set into a fund.
 */
#include "client/etf/EtfRecords.h"

namespace {

using F = EtfFill;

// The fields of a fund row; `dateKey` is "c_date" in rows, "exch_date" as
// the single fields of the fund answer.
template <typename R>
std::vector<EtfField<R>> FundFields(const char* dateKey)
{
    // 33 fields, all texts: date, id and name, four for each of the five components, then ten
    // more. ReadFundRow dereferences the text member without looking at the others, so an integer
    // or table entry must not be added here. With R as RspEtfFundInfo the members belong to its
    // base EtfFundInfo, and the pointers convert to the derived record.
    return {
        EtfText<R>(dateKey, &R::c_date),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("etf_name", &R::etf_name),
        EtfText<R>("prod_code1", &R::prod_code1),
        EtfText<R>("inst_code1", &R::inst_code1),
        EtfText<R>("day_cash_balance1", &R::day_cash_balance1),
        EtfText<R>("last_cash_balance1", &R::last_cash_balance1),
        EtfText<R>("prod_code2", &R::prod_code2),
        EtfText<R>("inst_code2", &R::inst_code2),
        EtfText<R>("day_cash_balance2", &R::day_cash_balance2),
        EtfText<R>("last_cash_balance2", &R::last_cash_balance2),
        EtfText<R>("prod_code3", &R::prod_code3),
        EtfText<R>("inst_code3", &R::inst_code3),
        EtfText<R>("day_cash_balance3", &R::day_cash_balance3),
        EtfText<R>("last_cash_balance3", &R::last_cash_balance3),
        EtfText<R>("prod_code4", &R::prod_code4),
        EtfText<R>("inst_code4", &R::inst_code4),
        EtfText<R>("day_cash_balance4", &R::day_cash_balance4),
        EtfText<R>("last_cash_balance4", &R::last_cash_balance4),
        EtfText<R>("prod_code5", &R::prod_code5),
        EtfText<R>("inst_code5", &R::inst_code5),
        EtfText<R>("day_cash_balance5", &R::day_cash_balance5),
        EtfText<R>("last_cash_balance5", &R::last_cash_balance5),
        EtfText<R>("min_exch_volumn", &R::min_exch_volumn),
        EtfText<R>("min_exch_weight", &R::min_exch_weight),
        EtfText<R>("day_subscription_limit", &R::day_subscription_limit),
        EtfText<R>("day_redemption_limit", &R::day_redemption_limit),
        EtfText<R>("subs_rede_flag", &R::subs_rede_flag),
        EtfText<R>("weight_of_share", &R::weight_of_share),
        EtfText<R>("start_subscription_date", &R::start_subscription_date),
        EtfText<R>("end_subscription_date", &R::end_subscription_date),
        EtfText<R>("confirm_subscription_date", &R::confirm_subscription_date),
        EtfText<R>("etf_sub_state", &R::etf_sub_state),
    };
}

// The subscription's fields, in the order of the record; a purchase adds its own.
template <typename R>
std::vector<EtfField<R>> SubscriptionFields()
{
    // 21 fields, of which sys_trade_no, bourse_id, mac and ip are overwritten before the send,
    // whatever the record holds. The pointers work for ReqEtfTrade too, since it derives from
    // ReqEtfSubscribe. A field added here goes out with both 4550 and 4551.
    return {
        EtfText<R>("acct_no", &R::acct_no),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("acct_stock_no", &R::acct_stock_no),
        EtfText<R>("deposit_unit", &R::deposit_unit),
        EtfText<R>("prod_code1", &R::prod_code1),
        EtfText<R>("weight1", &R::weight1),
        EtfText<R>("prod_code2", &R::prod_code2),
        EtfText<R>("weight2", &R::weight2),
        EtfText<R>("prod_code3", &R::prod_code3),
        EtfText<R>("weight3", &R::weight3),
        EtfText<R>("prod_code4", &R::prod_code4),
        EtfText<R>("weight4", &R::weight4),
        EtfText<R>("prod_code5", &R::prod_code5),
        EtfText<R>("weight5", &R::weight5),
        EtfText<R>("total_weight", &R::total_weight),
        EtfText<R>("total_volume", &R::total_volume),
        EtfText<R>("sys_trade_no", &R::sys_trade_no, F::kUserId),
        EtfText<R>("bourse_id", &R::bourse_id, F::kBourse),
        EtfText<R>("trade_purpose_no", &R::trade_purpose_no),
        EtfText<R>("mac", &R::mac, F::kMac),
        EtfText<R>("ip", &R::ip, F::kIp),
    };
}

} // namespace

// ---- the tables ---------------------------------------------------------------------

const EtfRequestTable<ReqEtfFundInfo>& ReqEtfFundInfo::Table()
{
    using R = ReqEtfFundInfo;
    // FundFields cannot serve here: it names the members inst_code1 to inst_code5, which this
    // record lacks, and would not compile. Every entry keeps the default kCaller, so the fill step
    // leaves this request as it came.
    static const EtfRequestTable<R> table{"4510", "ETF基金品种查询", {
        EtfInt<R>("oper_flag", &R::oper_flag),
        EtfText<R>("exch_date", &R::exch_date),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("etf_name", &R::etf_name),
        EtfText<R>("prod_code1", &R::prod_code1),
        EtfText<R>("day_cash_balance1", &R::day_cash_balance1),
        EtfText<R>("last_cash_balance1", &R::last_cash_balance1),
        EtfText<R>("prod_code2", &R::prod_code2),
        EtfText<R>("day_cash_balance2", &R::day_cash_balance2),
        EtfText<R>("last_cash_balance2", &R::last_cash_balance2),
        EtfText<R>("prod_code3", &R::prod_code3),
        EtfText<R>("day_cash_balance3", &R::day_cash_balance3),
        EtfText<R>("last_cash_balance3", &R::last_cash_balance3),
        EtfText<R>("prod_code4", &R::prod_code4),
        EtfText<R>("day_cash_balance4", &R::day_cash_balance4),
        EtfText<R>("last_cash_balance4", &R::last_cash_balance4),
        EtfText<R>("prod_code5", &R::prod_code5),
        EtfText<R>("day_cash_balance5", &R::day_cash_balance5),
        EtfText<R>("last_cash_balance5", &R::last_cash_balance5),
        EtfText<R>("min_exch_volumn", &R::min_exch_volumn),
        EtfText<R>("min_exch_weight", &R::min_exch_weight),
        EtfText<R>("day_subscription_limit", &R::day_subscription_limit),
        EtfText<R>("day_redemption_limit", &R::day_redemption_limit),
        EtfText<R>("subs_rede_flag", &R::subs_rede_flag),
        EtfText<R>("weight_of_share", &R::weight_of_share),
        EtfText<R>("start_subscription_date", &R::start_subscription_date),
        EtfText<R>("end_subscription_date", &R::end_subscription_date),
        EtfText<R>("confirm_subscription_date", &R::confirm_subscription_date),
        EtfText<R>("etf_sub_state", &R::etf_sub_state),
    }};
    return table;
}

const EtfRequestTable<ReqEtfBind>& ReqEtfBind::Table()
{
    using R = ReqEtfBind;
    // One code serves query, bind and unbind, told apart by oper_flag, so no single caption fits.
    // branch_id is the caller's to set here, whereas the trade flow request takes it from the
    // session.
    static const EtfRequestTable<R> table{"4530", nullptr, {
        EtfInt<R>("oper_flag", &R::oper_flag),
        EtfText<R>("branch_id", &R::branch_id),
        EtfText<R>("acct_no", &R::acct_no),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("acct_stock_no", &R::acct_stock_no),
        EtfText<R>("deposit_unit", &R::deposit_unit),
        EtfText<R>("etf_bind_flag", &R::etf_bind_flag),
    }};
    return table;
}

const EtfRequestTable<ReqEtfSubscribe>& ReqEtfSubscribe::Table()
{
    static const EtfRequestTable<ReqEtfSubscribe> table{"4550", "ETF认购", SubscriptionFields<ReqEtfSubscribe>()};
    return table;
}

// Hides the base record's Table(). The static type decides which one is used: a purchase handed on
// as a ReqEtfSubscribe reference would be encoded with the base's 21 fields and sent as 4550.
const EtfRequestTable<ReqEtfTrade>& ReqEtfTrade::Table()
{
    using R = ReqEtfTrade;
    // The lambda runs once, on the first call, and lets the table be extended before it becomes
    // const.
    static const EtfRequestTable<R> table = [] {
        EtfRequestTable<R> t{"4551", "ETF申购", {
            EtfInt<R>("oper_flag", &R::oper_flag, F::kZero),
            EtfText<R>("b_etf_trade_type", &R::b_etf_trade_type),
        }};
        // The 2 own fields plus the 21 shared ones make 23. The entries are copied with their fill
        // rules, so user id, bourse, mac and ip are supplied for a purchase as for a subscription.
        for (const EtfField<R>& field : SubscriptionFields<R>())
            t.fields.push_back(field);
        return t;
    }();
    return table;
}

const EtfRequestTable<ReqEtfRedeem>& ReqEtfRedeem::Table()
{
    using R = ReqEtfRedeem;
    // A redemption states its size in total_volume alone, without component codes or weights. Its
    // oper_flag stays the caller's, while a purchase has it set to 0.
    static const EtfRequestTable<R> table{"4552", "ETF赎回", {
        EtfInt<R>("oper_flag", &R::oper_flag),
        EtfText<R>("exch_date", &R::exch_date),
        EtfText<R>("acct_no", &R::acct_no),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("acct_stock_no", &R::acct_stock_no),
        EtfText<R>("deposit_unit", &R::deposit_unit),
        EtfText<R>("total_volume", &R::total_volume),
        EtfText<R>("trade_purpose_no", &R::trade_purpose_no),
        EtfText<R>("sys_trade_no", &R::sys_trade_no, F::kUserId),
        EtfText<R>("bourse_id", &R::bourse_id, F::kBourse),
        EtfText<R>("mac", &R::mac, F::kMac),
        EtfText<R>("ip", &R::ip, F::kIp),
    }};
    return table;
}

const EtfRequestTable<ReqEtfTradeFlow>& ReqEtfTradeFlow::Table()
{
    using R = ReqEtfTradeFlow;
    // acct_no and branch_id are replaced from the session, so whatever the caller puts there is
    // lost. The other four go out as given.
    static const EtfRequestTable<R> table{"4553", "ETF交易流水查询", {
        EtfText<R>("b_etf_trade_type", &R::b_etf_trade_type),
        EtfText<R>("acct_no", &R::acct_no, F::kTradingCode),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("acct_type", &R::acct_type),
        EtfText<R>("branch_id", &R::branch_id, F::kBranchId),
        EtfText<R>("grade_id", &R::grade_id),
    }};
    return table;
}

const std::vector<EtfField<RspEtfFundInfo>>& RspEtfFundInfo::Table()
{
    using R = RspEtfFundInfo;
    // The shared fund list sits between oper_flag and the table: 1 + 33 + 1 = 35 entries. Each is
    // looked up by its key, so their order does not affect the decoded record.
    static const std::vector<EtfField<R>> fields = [] {
        std::vector<EtfField<R>> f{EtfInt<R>("oper_flag", &R::oper_flag)};
        for (const EtfField<R>& field : FundFields<R>("exch_date"))
            f.push_back(field);
        // As a table entry it is cleared before it is read, so rows of an earlier answer do not
        // stay behind when the record is used again.
        f.push_back(EtfTable<R>("htm_result", &R::htm_result));
        return f;
    }();
    return fields;
}

const std::vector<EtfField<RspEtfBind>>& RspEtfBind::Table()
{
    using R = RspEtfBind;
    // Query, bind and unbind share this answer. Start from a fresh record: a text whose key is
    // missing from the answer is not reset by the decoder.
    static const std::vector<EtfField<R>> fields{
        EtfInt<R>("oper_flag", &R::oper_flag),
        EtfText<R>("acct_no", &R::acct_no),
        EtfText<R>("cust_name", &R::cust_name),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("acct_stock_no", &R::acct_stock_no),
        EtfText<R>("etf_bind_flag", &R::etf_bind_flag),
        EtfText<R>("etf_bind_rsp_code", &R::etf_bind_rsp_code),
        EtfText<R>("etf_bind_rsp_msg", &R::etf_bind_rsp_msg),
        EtfText<R>("deposit_unit", &R::deposit_unit),
        EtfTable<R>("htm_bind_list", &R::htm_bind_list),
    };
    return fields;
}

const std::vector<EtfField<RspEtfTrade>>& RspEtfTrade::Table()
{
    using R = RspEtfTrade;
    // Read for 4550, 4551 and 4552 alike.
    static const std::vector<EtfField<R>> fields{
        EtfText<R>("acct_no", &R::acct_no),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("local_serial_no", &R::local_serial_no),
    };
    return fields;
}

const std::vector<EtfField<RspEtfTradeFlow>>& RspEtfTradeFlow::Table()
{
    using R = RspEtfTradeFlow;
    // Only the single fields are copied into members here; the rows stay in htm_result, to be
    // fetched by row and key.
    static const std::vector<EtfField<R>> fields{
        EtfText<R>("exch_date", &R::exch_date),
        EtfText<R>("b_etf_trade_type", &R::b_etf_trade_type),
        EtfText<R>("acct_no", &R::acct_no),
        EtfText<R>("etf_id", &R::etf_id),
        EtfText<R>("acct_stock_no", &R::acct_stock_no),
        EtfText<R>("deposit_unit", &R::deposit_unit),
        EtfText<R>("prod_code1", &R::prod_code1),
        EtfText<R>("inst_code1", &R::inst_code1),
        EtfText<R>("weight1", &R::weight1),
        EtfText<R>("prod_code2", &R::prod_code2),
        EtfText<R>("inst_code2", &R::inst_code2),
        EtfText<R>("weight2", &R::weight2),
        EtfText<R>("prod_code3", &R::prod_code3),
        EtfText<R>("inst_code3", &R::inst_code3),
        EtfText<R>("weight3", &R::weight3),
        EtfText<R>("prod_code4", &R::prod_code4),
        EtfText<R>("inst_code4", &R::inst_code4),
        EtfText<R>("weight4", &R::weight4),
        EtfText<R>("prod_code5", &R::prod_code5),
        EtfText<R>("inst_code5", &R::inst_code5),
        EtfText<R>("weight5", &R::weight5),
        EtfText<R>("total_weight", &R::total_weight),
        EtfText<R>("total_volume", &R::total_volume),
        EtfText<R>("b_real_exch_fare", &R::b_real_exch_fare),
        EtfText<R>("m_real_exch_fare", &R::m_real_exch_fare),
        EtfText<R>("real_case_bal", &R::real_case_bal),
        EtfText<R>("local_serial_no", &R::local_serial_no),
        EtfText<R>("b_serial_no", &R::b_serial_no),
        EtfText<R>("trade_state", &R::trade_state),
        EtfTable<R>("htm_result", &R::htm_result),
    };
    return fields;
}

// ---- fund rows ---------------------------------------------------------------------------

const std::vector<EtfField<EtfFundInfo>>& EtfFundRowFields()
{
    // The rows carry their date as c_date; with the answer's exch_date here, each fund would end
    // up without a date.
    static const std::vector<EtfField<EtfFundInfo>> fields = FundFields<EtfFundInfo>("c_date");
    return fields;
}

void ReadFundRow(const CAlmRecordSet& records, size_t row, EtfFundInfo& fund)
{
    // All 33 members are assigned, so one fund object can serve for row after row without old
    // values showing through.
    for (const EtfField<EtfFundInfo>& field : EtfFundRowFields())
        fund.*field.text = records.GetString(row, field.key);
}
