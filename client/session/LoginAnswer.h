/*
 * Holds the login answer as one flat record: who logged in, server state and dates as text, and
 * the reference lists as CAlmList tables. UnpackAnswer fills a record that the caller owns from a
 * received CRspPacket, on top of the head fields inherited from AnswerHead.
 */
#pragma once
// Internal to the client: the answer of "8001": who logged in, the trade day
// and the reference lists that the post-login initialisation reads.

#include "client/comm/CAlmList.h"
#include "client/session/AnswerHead.h"

// A forward declaration is enough because the packet is only named by reference here.
class CRspPacket;

struct LoginAnswer : AnswerHead
{
    std::string check_code;
    std::string member_id;
    std::string member_name;
    std::string branch_id;
    std::string branch_name;
    std::string acct_type;
    std::string user_id;
    std::string user_name;
    std::string sys_date;
    std::string exch_date;
    std::string exch_time;
    std::string last_exch_date;
    std::string version;
    std::string m_sys_stat;
    std::string b_sys_stat;
    std::string first_login;
    std::string need_change_pwd;
    std::string last_login_date;
    std::string last_login_time;
    std::string last_lan_ip;
    std::string last_www_ip;
    std::string exist_login;
    // The only plain number declared in this record, so it needs its own initialiser; without one
    // it would be indeterminate until unpacked, while the strings start empty by themselves.
    int32_t no_affirm_rpt_num = 0;  // unconfirmed statements
    std::string comp_stat;
    std::string auto_entry_menu_id;
    std::string more_login_msg;
    std::string trade_time_out;
    CAlmList alm_menu_info;
    CAlmList alm_cust_type_id;
    CAlmList alm_take_man_list;
    CAlmList alm_role_list;
    CAlmList alm_code_table_list;
    CAlmList alm_prod_code_list;
    CAlmList alm_variety_list;
    CAlmList alm_city_code_list;
    CAlmList alm_fare_type_list;
    CAlmList alm_query_list;
    CAlmList alm_report_list;
    CAlmList alm_noread_bulletin_list;
    CAlmList five_login_info;
    CAlmList alm_delivery_quota;
    std::string qjbpassword_flag;
};

void UnpackAnswer(LoginAnswer& answer, const CRspPacket& rsp);
