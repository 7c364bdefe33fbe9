#pragma once
// Internal to the client: the request and answer records of the lend,
// lend-return, pledge and pledge-cancel transactions ("5034" to "5037",
// "5105" to "5109"). Members are listed in the order their encoders set them;
// what goes on the wire, under which key and as what, is the field table of
// each record (StorageWireTables.h), not this declaration.
//
// A record starts with every text empty and every integer 0. ip, mac and
// sys_trade_no are written by the request operations from the session;
// callers leave them empty.

#include "client/comm/CAlmList.h"
#include "client/comm/RecordSetAnswer.h"

#include <cstdint>
#include <string>

// ---- list queries (every text a filter; empty means no filter) --------------

// "5034": pledge applications.
struct Req5034
{
    int32_t oper_flag = 0;
    std::string impawn_no;
    std::string local_impawn_no;
    std::string impawn_stat;  // code type "apply_stat"
    std::string check_stat;   // code type "check_stat"
    std::string start_date;   // "yyyyMMdd"
    std::string end_date;
    std::string in_cust_id;   // pledgee
    std::string out_cust_id;  // pledgor
};

// "5105": pledge-cancel applications.
struct Req5105
{
    int32_t oper_flag = 0;
    std::string impawn_check_no;
    std::string c_local_impawn_no;
    std::string c_impawn_stat;
    std::string check_stat;
    std::string start_date;
    std::string end_date;
    std::string impawn_flag;  // declaring side, code type "impawn_flag"
    std::string c_impawn_no;
    std::string in_cust_id;
    std::string out_cust_id;
};

// "5036": lend applications.
struct Req5036
{
    int32_t oper_flag = 0;
    std::string lend_type;  // code type "lend_type"
    std::string lend_no;
    std::string lend_stat;  // code type "apply_stat"
    std::string local_lend_no;
    std::string start_date;
    std::string end_date;
    std::string in_cust_id;   // borrower
    std::string out_cust_id;  // lender
    std::string check_stat;
};

// "5107": lend flows the customer can take delivery of.
struct Req5107
{
    int32_t oper_flag = 0;
    std::string lend_type;
    std::string lend_no;
    std::string local_lend_no;
    std::string start_date;
    std::string end_date;
    std::string in_cust_id;
    std::string out_cust_id;
};

// "5108": lend-return applications.
struct Req5108
{
    int32_t oper_flag = 0;
    std::string lend_check_no;
    std::string c_local_lend_no;
    std::string c_lend_stat;
    std::string check_stat;
    std::string start_date;
    std::string end_date;
    std::string in_cust_id;   // returning side
    std::string out_cust_id;  // receiving side
};

// ---- applications ----------------------------------------------------------

// The review stamp of an application: its review state, and who declared and
// who reviewed it, from where (code type "term_type") and when. Every
// application record carries it; its table says where on the wire.
struct ApplicationReview
{
    std::string check_stat;
    std::string o_term_type;
    std::string o_teller_id;
    std::string o_date;
    std::string c_term_type;
    std::string c_teller_id;
    std::string c_date;
};

// oper_flag of the applications: 1 detail query, 2 add, 3 modify, 4 delete,
// 5 submit, 6 revoke; "5106" revokes with 9 and lists its cancellable lines
// with 8, "5109" lists its returnable varieties with 9.

// "5035": a pledge application.
struct Req5035 : ApplicationReview
{
    int32_t oper_flag = 0;
    std::string local_impawn_no;
    std::string impawn_no;
    std::string impawn_flag;
    std::string out_cust_id;
    std::string in_cust_id;
    std::string contact_no;
    std::string loan_no;
    // Loan amount in yuan as decimal text; goes out with 8 decimals, never
    // through a binary double.
    std::string loan_bal;
    std::string due_date;
    std::string impawn_stat;
    int32_t count = 0;  // detail rows
    std::string stor_id;
    std::string variety_id;
    int32_t impawn_std_amt = 0;  // grams
    std::string start_date;
    std::string trade_purpose_no;
    std::string out_member_id;
    std::string in_member_id;
    std::string out_acct_no;
    std::string in_acct_no;
    std::string days_count;
    std::string acct_no;
    std::string ip;
    std::string mac;
    std::string sys_trade_no;
    CAlmList alm_impawn_flow_detail;
};

// "5106": a pledge-cancel application.
struct Req5106 : ApplicationReview
{
    int32_t oper_flag = 0;
    std::string c_local_impawn_no;
    std::string c_impawn_no;
    std::string impawn_check_no;  // the pledge being cancelled
    std::string impawn_flag;
    std::string out_cust_id;
    std::string in_cust_id;
    std::string c_impawn_stat;
    int32_t count = 0;
    std::string stor_id;
    std::string out_member_id;
    std::string in_member_id;
    std::string acct_no;
    std::string in_acct_no;
    std::string out_acct_no;
    std::string variety_id;
    int32_t c_impawn_amt = 0;  // grams
    std::string sys_trade_no;
    std::string ip;
    std::string mac;
    CAlmList alm_impawn_flow_detail_cancel;
};

// "5037": a lend application.
struct Req5037 : ApplicationReview
{
    int32_t oper_flag = 0;
    std::string local_lend_no;
    std::string lend_no;
    std::string lend_type;
    std::string lend_flag;  // declaring side, code type "lend_flag"
    std::string in_acct_no;
    std::string out_acct_no;
    std::string out_cust_id;
    std::string out_cust_name;
    std::string in_cust_name;
    std::string in_cust_id;
    std::string contact_no;
    std::string start_date;
    std::string due_date;
    std::string lend_stat;
    int32_t count = 0;
    std::string stor_id;
    std::string variety_id;
    int32_t lend_std_amt = 0;  // grams
    std::string lend_bal;
    std::string lend_rate;  // annual lend rate
    int32_t days = 0;
    std::string out_member_id;
    std::string in_member_id;
    std::string notional_principal;
    std::string acct_no;
    std::string trade_purpose_no;
    std::string releaseapplyno;  // lend pre-application number
    std::string ip;
    std::string mac;
    CAlmList alm_lend_flow_detail;
};

// "5109": a lend-return application.
struct Req5109 : ApplicationReview
{
    int32_t oper_flag = 0;
    std::string c_local_lend_no;
    std::string c_lend_no;
    std::string lend_check_no;  // the lend being returned
    std::string lend_type;
    std::string lend_flag;
    std::string out_cust_id;
    std::string in_cust_id;
    std::string c_lend_stat;
    int32_t count = 0;
    std::string stor_id;
    std::string variety_id;
    int32_t c_lend_amt = 0;  // grams
    std::string ip;
    std::string mac;
    std::string out_member_id;
    std::string in_member_id;
    std::string acct_no;
    std::string interest;
    CAlmList alm_lend_flow_detail_cancel;
};

// ---- answers ------------------------------------------------------------------

// "5106" and "5109": the table and the list of cancellable or returnable lines.
struct RecordSetListAnswer : RecordSetAnswer
{
    CAlmList list;
};

// "5107": the lend flows and the customer's lend figures.
struct Rsp5107 : RecordSetAnswer
{
    std::string acct_no;
    std::string op_member_no;
    std::string op_member_id;
    std::string notional_principal;
    std::string relend_amt;
    std::string relend_froz;
    std::string can_relend_amt;
    std::string change_amt;
    std::string change_froz;
    std::string can_change_amt;
};
