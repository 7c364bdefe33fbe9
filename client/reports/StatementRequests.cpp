/*
 * Translates the statement records to and from packets and runs the two requests that fetch a
 * statement. Each PackRequest writes a record's members under the server's key names, and the
 * matching UnpackAnswer reads the answer back. Fetch ties them together: the template answer names
 * the data sources, and these go into the data request whose answer fills the record sets. Day and
 * month statements share the same sets, so code that uses them need not know which layout was
 * sent.
 */
#include "client/reports/StatementRequests.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"

namespace {

// A present key replaces its set: a month key read after the day key of the
// same row wins, and rows of two layouts are never mixed in one set.
void ReadSet(const CRspPacket& packet, const char* key, CAlmRecordSet& set)
{
    // An absent key leaves the set as it is. This is what lets the day and month keys be read one
    // after the other into the same set.
    if (!packet.Has(key))
        return;
    set.Clear();
    packet.GetRecordSet(key, set);
}

}  // namespace

void PackRequest(const RptTemplateReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("report_id", req.report_id);
    packet.SetString("c_rdlc_ver", req.c_rdlc_ver);
}

void UnpackAnswer(RptTemplateRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    packet.GetIntByName("oper_flag", answer.oper_flag);
    packet.GetString("report_id", answer.report_id);
    packet.GetString("report_name", answer.report_name);
    packet.GetIntByName("cell_num", answer.cell_num);
    packet.GetIntByName("cell_inv_width", answer.cell_inv_width);
    packet.GetIntByName("cell_inv_height", answer.cell_inv_height);
    packet.GetString("s_rdlc_ver", answer.s_rdlc_ver);
    packet.GetList("alm_data_source", answer.alm_data_source);
    packet.GetList("alm_options", answer.alm_options);
}

void PackRequest(const RptDataReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("exch_date", req.exch_date);
    // The list goes out just as the template answer delivered it; see Fetch.
    packet.SetList("alm_ds_list", req.alm_ds_list);
}

void UnpackAnswer(RptDataRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    packet.GetIntByName("oper_flag", answer.oper_flag);
    ReadSet(packet, "Title", answer.Title);
    ReadSet(packet, "AcctSettleRisk", answer.Risk);
    ReadSet(packet, "AcctSettleFund", answer.Fund);
    ReadSet(packet, "AcctSettleFundDetail", answer.FundDetail);
    ReadSet(packet, "AcctSettleStorage", answer.Storage);
    ReadSet(packet, "AcctSettleForward", answer.Forward);
    ReadSet(packet, "AcctSettleDefer", answer.Defer);
    ReadSet(packet, "AcctSettleSurplus", answer.Surplus);
    ReadSet(packet, "AcctSettleMatchFlow", answer.MatchFlow);
    ReadSet(packet, "AcctSettleFundInOutFlow", answer.FundInOutFlow);
    ReadSet(packet, "AcctSettleRfq", answer.Rfq);
    // The month keys must stay below the day keys, since the later key wins. Forward, MatchFlow
    // and FundInOutFlow have no month key here and are filled from their day keys only.
    ReadSet(packet, "TitleMonth", answer.Title);
    ReadSet(packet, "AcctSettleRiskMonth", answer.Risk);
    ReadSet(packet, "AcctSettleFundMonth", answer.Fund);
    ReadSet(packet, "AcctSettleFundDetailMonth", answer.FundDetail);
    ReadSet(packet, "AcctSettleStorageMonth", answer.Storage);
    ReadSet(packet, "AcctSettleDeferMonth", answer.Defer);
    ReadSet(packet, "AcctSettleSurplusMonth", answer.Surplus);
    ReadSet(packet, "AcctSettleRfqMonth", answer.Rfq);
}

void PackRequest(const StmtAffirmReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("affirm_date", req.affirm_date);
    packet.SetString("is_all_check", req.is_all_check);
    packet.SetString("bourse_id", req.bourse_id);
}

void UnpackAnswer(StmtAffirmRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    packet.GetIntByName("oper_flag", answer.oper_flag);
    packet.GetString("affirm_date", answer.affirm_date);
    packet.GetString("no_affirm_rpt_num", answer.no_affirm_rpt_num);
    packet.GetString("compare_flag", answer.compare_flag);
}

namespace StatementQuery {

int Fetch(RptDataRsp& data, const std::string& reportId, const std::string& dateText,
          const std::string& operation)
{
    // Looked up once, so both requests go through the same handler.
    CommHandlerBase& handler = CommHandlerBase::Current();
    RptTemplateReq templateReq;
    templateReq.report_id = reportId;
    RptTemplateRsp templateRsp;
    // On a failure here data has not been touched yet and the result is always -1, whereas a
    // failure of the second request returns that request's own code.
    if (handler.SendTypedRequest(templateRsp, templateReq, kTemplateCode, operation,
                                 CommHandlerBase::kNotifyFailure, 0) != 0)
        return -1;
    RptDataReq dataReq;
    dataReq.exch_date = dateText;
    dataReq.alm_ds_list = templateRsp.alm_data_source;
    return handler.SendTypedRequest(data, dataReq, kDataCode, operation, CommHandlerBase::kNotifyFailure, 0);
}

}  // namespace StatementQuery
