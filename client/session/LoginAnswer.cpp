/*
 * Decodes the login answer into one record. After the head and the flag, two local tables pair
 * packet keys with members of the answer, and one loop for each table does the reading. Texts and
 * lists that the packet lacks are passed over, so the record keeps what it held before.
 */
#include "client/session/LoginAnswer.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void UnpackAnswer(LoginAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    // The table stores pointers into `answer`, so it is valid for this call only. A new text field
    // needs just one more row here, besides its member in the record.
    const struct {
        const char* key;
        std::string* field;
    } texts[] = {
        {"check_code", &answer.check_code},         {"member_id", &answer.member_id},
        {"member_name", &answer.member_name},       {"branch_id", &answer.branch_id},
        {"branch_name", &answer.branch_name},       {"acct_type", &answer.acct_type},
        {"user_id", &answer.user_id},               {"user_name", &answer.user_name},
        {"sys_date", &answer.sys_date},             {"exch_date", &answer.exch_date},
        {"exch_time", &answer.exch_time},           {"last_exch_date", &answer.last_exch_date},
        {"version", &answer.version},               {"m_sys_stat", &answer.m_sys_stat},
        {"b_sys_stat", &answer.b_sys_stat},         {"first_login", &answer.first_login},
        {"need_change_pwd", &answer.need_change_pwd}, {"last_login_date", &answer.last_login_date},
        {"last_login_time", &answer.last_login_time}, {"last_lan_ip", &answer.last_lan_ip},
        {"last_www_ip", &answer.last_www_ip},       {"exist_login", &answer.exist_login},
        {"comp_stat", &answer.comp_stat},           {"auto_entry_menu_id", &answer.auto_entry_menu_id},
        {"more_login_msg", &answer.more_login_msg}, {"trade_time_out", &answer.trade_time_out},
        {"qjbpassword_flag", &answer.qjbpassword_flag},
    };
    // The presence test comes first, so an absent key leaves the member as it was.
    for (const auto& t : texts)
        if (rsp.Has(t.key))
            rsp.GetString(t.key, *t.field);
    rsp.GetIntByName("no_affirm_rpt_num", answer.no_affirm_rpt_num);
    // The same scheme for the fields that hold whole lists; they need a table of their own because
    // the member type differs.
    const struct {
        const char* key;
        CAlmList* list;
    } lists[] = {
        {"alm_menu_info", &answer.alm_menu_info},
        {"alm_cust_type_id", &answer.alm_cust_type_id},
        {"alm_take_man_list", &answer.alm_take_man_list},
        {"alm_role_list", &answer.alm_role_list},
        {"alm_code_table_list", &answer.alm_code_table_list},
        {"alm_prod_code_list", &answer.alm_prod_code_list},
        {"alm_variety_list", &answer.alm_variety_list},
        {"alm_city_code_list", &answer.alm_city_code_list},
        {"alm_fare_type_list", &answer.alm_fare_type_list},
        {"alm_query_list", &answer.alm_query_list},
        {"alm_report_list", &answer.alm_report_list},
        {"alm_noread_bulletin_list", &answer.alm_noread_bulletin_list},
        {"five_login_info", &answer.five_login_info},
        {"alm_delivery_quota", &answer.alm_delivery_quota},
    };
    for (const auto& l : lists) {
        if (!rsp.Has(l.key))
            continue;
        // Emptied only once the key is known to be present: unpacking twice into one record starts
        // the list afresh, while an absent list keeps its earlier rows.
        l.list->Clear();
        rsp.GetList(l.key, *l.list);
    }
}
