// Internal: the records of the statement requests: "6005" (report template),
// "6007" (report data) and "2201" (statement affirmation), with their
// encoders and decoders for the send template.
#pragma once

#include <string>

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrRecord2.h"

class CReqPacket;
class CRspPacket;

struct RptTemplateReq
{
    int oper_flag = 1;
    std::string report_id;
    std::string c_rdlc_ver;  // always sent empty
};

struct RptTemplateRsp : StrRecord2
{
    int oper_flag = 0;
    std::string report_id;
    std::string report_name;
    int cell_num = 0;
    int cell_inv_width = 0;
    int cell_inv_height = 0;
    std::string s_rdlc_ver;
    CAlmList alm_data_source;  // the only member read further
    CAlmList alm_options;
};

struct RptDataReq
{
    int oper_flag = 1;
    std::string exch_date;  // "yyyyMMdd" for a day, "yyyyMM" for a month
    CAlmList alm_ds_list;
};

// The data sets of one statement. A month key fills the set of its day key.
struct RptDataRsp : StrRecord2
{
    int oper_flag = 0;
    CAlmRecordSet Title;
    CAlmRecordSet Risk;
    CAlmRecordSet Fund;
    CAlmRecordSet FundDetail;
    CAlmRecordSet Storage;
    CAlmRecordSet Forward;
    CAlmRecordSet Defer;
    CAlmRecordSet Surplus;
    CAlmRecordSet MatchFlow;
    CAlmRecordSet FundInOutFlow;
    CAlmRecordSet Rfq;
};

struct StmtAffirmReq
{
    int oper_flag = 1;  // 1 asks for the affirmation state, 2 affirms
    std::string acct_no;
    std::string affirm_date;
    std::string bourse_id;
    std::string is_all_check;
};

struct StmtAffirmRsp : StrRecord2
{
    int oper_flag = 0;
    std::string affirm_date;
    std::string no_affirm_rpt_num;
    std::string compare_flag;
};

void PackRequest(const RptTemplateReq& req, CReqPacket& packet);
void UnpackAnswer(RptTemplateRsp& answer, const CRspPacket& packet);
void PackRequest(const RptDataReq& req, CReqPacket& packet);
void UnpackAnswer(RptDataRsp& answer, const CRspPacket& packet);
void PackRequest(const StmtAffirmReq& req, CReqPacket& packet);
void UnpackAnswer(StmtAffirmRsp& answer, const CRspPacket& packet);

namespace StatementQuery {

constexpr const char* kTemplateCode = "6005";
constexpr const char* kDataCode = "6007";
constexpr const char* kAffirmCode = "2201";
constexpr const char* kDayReportId = "RptAcctSettleCollectTrader";
constexpr const char* kMonthReportId = "RptAcctSettleCollectMonthTrader";

// "6005" for the report's template, then "6007" for its data sets of the
// date text, both under `operation` with a system message on failure only.
// 0 when both succeeded; a failed "6005" sends no "6007".
int Fetch(RptDataRsp& data, const std::string& reportId, const std::string& dateText,
          const std::string& operation);

}  // namespace StatementQuery
