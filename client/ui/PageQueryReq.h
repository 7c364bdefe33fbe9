// Internal: the generic paged query "6002": request and answer records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/comm/CAlmList.h"
#include "client/comm/StrRecord2.h"

class CReqPacket;
class CRspPacket;

struct PageQueryReq
{
    // Written first, so a condition named like a fixed field is overwritten by it.
    std::vector<std::pair<std::string, std::string>> conditions;
    int oper_flag = 1;
    std::string login_branch_id;
    std::string login_teller_id;
    int paginal_num = 0;
    int curr_page = 1;  // from 1
    std::string query_id;
    CAlmList alm_view_field;
    std::string member_id;
    std::string acct_no;
};

struct PageQueryRsp : StrRecord2
{
    int oper_flag = 0;
    int paginal_num = 0;
    int page_count = 0;
    int curr_page = 0;
    int total_num = 0;
    // One child list per row, its items in the order of alm_view_field.
    CAlmList alm_result;
};

void PackRequest(const PageQueryReq& req, CReqPacket& packet);
void UnpackAnswer(PageQueryRsp& answer, const CRspPacket& packet);

// Sends the request with the condition pairs as text fields; the send
// template's result (0 success, -1 failure).
int SendPageRequest(PageQueryRsp& answer, PageQueryReq& request, const std::string& code,
                    const std::vector<std::pair<std::string, std::string>>& conditions,
                    const std::string& operation, int mode, int level);
