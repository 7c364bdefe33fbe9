/*
 * Reads the authentication answer into its record: the head first, then the session texts, one
 * server list as a record set and the other as a list.
 */
#include "client/session/AuthAnswer.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void UnpackAnswer(AuthAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    rsp.GetString("session_id", answer.session_id);
    rsp.GetString("session_key", answer.session_key);
    rsp.GetRecordSet("htm_server_list", answer.htm_server_list);
    rsp.GetList("htm_more_login_list", answer.htm_more_login_list);
    rsp.GetString("user_pwd", answer.user_pwd);
}
