#pragma once
// Internal to the client: the request and answer records of physical pickup:
// "5101" (pickup applications: list, apply, cancel) and "5103" (the detail of
// one pickup sheet). Members are listed in the order their encoders set
// them; the wire keys and who sets each member are the tables of
// TakeGoodWire.cpp.
//
// A record starts with every text empty and every integer 0. The pickup
// operation writes acct_no, app_record and cust_id of "5101" from the
// session; callers leave them empty.

#include "client/comm/RecordSetAnswer.h"
#include "client/storage/StorageRecords.h"

#include <cstdint>
#include <string>

// "5101": oper_flag 1 lists, 2 applies, 3 cancels.
struct ReqTakeGood
{
    static constexpr int32_t kList = 1;
    static constexpr int32_t kApply = 2;
    static constexpr int32_t kCancel = 3;

    int32_t oper_flag = 0;
    std::string acct_no;
    std::string local_sheet_no;  // the key of a cancel
    std::string sheet_no;        // the exchange's number; never sent filled
    std::string cust_id;
    std::string variety_id;
    std::string app_amount;  // grams, as typed
    std::string city_code;
    std::string stor_id;
    std::string take_man;
    std::string cert_type_id;  // code type "cert_type"
    std::string cert_num;
    std::string app_pwd;     // masked in packet logs
    std::string app_record;  // the account number again
    std::string take_date;   // exchange trade date of the application
    std::string start_date;  // "yyyyMMdd"
    std::string end_date;
    std::string gold_forword;  // physical flow, code type "goods_flow"; the wire's spelling
    std::string take_mode;     // always empty
    std::string lend_check_no;
    std::string remark;
    std::string tel;
    std::string pickup_sourt;  // "1" ordinary pickup, "2" pickup of leased metal
};

// "5101": the pickup applications (htm_take_sheet_detail) in `records` and
// alm_take_man_list in `list`.
struct RspTakeGood : RecordSetListAnswer
{
};

// "5103": oper_flag 1 asks for the sheet sheet_no.
struct ReqTakeSheet
{
    int32_t oper_flag = 0;
    std::string local_sheet_no;
    std::string sheet_no;
    std::string acct_no;
    std::string cust_id;
    std::string start_date;
    std::string end_date;
};

// "5103": the sheet's record is the first child of alm_take_sheet_detail, a
// list of plain items addressed by position.
struct RspTakeSheet : StrRecord2
{
    CAlmList alm_take_sheet_detail;
};
