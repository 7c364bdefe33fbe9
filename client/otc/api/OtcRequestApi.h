#pragma once
// Internal to the client: the OTC request facade. One operation per OTC
// transaction code; each writes the values its code's description marks as
// the facade's (oper_flag 1, the account, a new client serial number, the
// bourse, the gold trading code) over the caller's, sends the record through
// the communication core's typed-request template and decodes the answer.
//
// Every operation: (answer, written; request, read and partly written;
// caption; notification mode 0 success and failure, 2 failure only) -> 0 when
// the exchange completed with "00000000" or "000000", else -1. The outcome is
// reported as one system message (kind 10, pop-up) as the mode asks; nothing
// else is shown. Runs on the calling thread and blocks it for the exchange.

#include "client/otc/api/OtcRecords.h"

#include <string>

class OtcRequestApi
{
public:
    static int MaintainPublicQuote(RspI401& answer, ReqI401& request, const std::string& caption, int mode);
    static int SendSfsInquiry(RspI402& answer, ReqI402& request, const std::string& caption, int mode);
    static int ReplySfsInquiry(RspI403& answer, ReqI403& request, const std::string& caption, int mode);
    static int SendSwapInquiry(RspI404& answer, ReqI404& request, const std::string& caption, int mode);
    static int ReplySwapInquiry(RspI405& answer, ReqI405& request, const std::string& caption, int mode);
    static int SendLendInquiry(RspI406& answer, ReqI406& request, const std::string& caption, int mode);
    static int ReplyLendInquiry(RspI407& answer, ReqI407& request, const std::string& caption, int mode);
    static int SendOptionInquiry(RspI408& answer, ReqI408& request, const std::string& caption, int mode);
    static int ReplyOptionInquiry(RspI409& answer, ReqI409& request, const std::string& caption, int mode);
    static int EndInquiry(RspI410& answer, ReqI410& request, const std::string& caption, int mode);
    static int AcceptOrRefuseReply(RspI411& answer, ReqI411& request, const std::string& caption, int mode);
    static int CancelReply(RspI426& answer, ReqI426& request, const std::string& caption, int mode);
    static int QueryReferenceInfo(RspI111& answer, ReqI111& request, const std::string& caption, int mode);
    static int CancelReg(RspI412& answer, ReqI412& request, const std::string& caption, int mode);
    static int CustConfirmReg(RspI413& answer, ReqI413& request, const std::string& caption, int mode);
    static int QueryOrConfirmReg(RspI414& answer, ReqI414& request, const std::string& caption, int mode);
    static int SubmitSfsReg(RspI415& answer, ReqI415& request, const std::string& caption, int mode);
    static int SubmitOptionReg(RspI415& answer, ReqI416& request, const std::string& caption, int mode);
    static int SubmitLendReg(RspI415& answer, ReqI417& request, const std::string& caption, int mode);
    static int ApplyDealCancel(RspI418& answer, ReqI418& request, const std::string& caption, int mode);
    static int ApplyBrokerSupplement(OtcPlainAnswer& answer, ReqI419& request, const std::string& caption, int mode);
    static int ApplyOptionExercise(OtcPlainAnswer& answer, ReqI420& request, const std::string& caption, int mode);
    static int ApplyOptionClosePosition(RspI421& answer, ReqI421& request, const std::string& caption, int mode);
    static int ApplyLendParaModify(RspI422& answer, ReqI422& request, const std::string& caption, int mode);
    static int ApplyLendActiveReturn(OtcPlainAnswer& answer, ReqI424& request, const std::string& caption, int mode);
    static int ApplyDefaultDeclaration(RspI425& answer, ReqI425& request, const std::string& caption, int mode);
    // Names the customer by the gold trading code; while the session lacks
    // it, "2012" goes out first. Without it nothing is sent and the result
    // is -1 ("2012" reported its failure).
    static int QueryMatchFlow(RspI427& answer, ReqI427& request, const std::string& caption, int mode);
    static int ApplyRefPriceChange(RspI429& answer, ReqI429& request, const std::string& caption, int mode);
    static int ApplyWarehouseAdjust(RspI429& answer, ReqI430& request, const std::string& caption, int mode);
    static int QueryPriceCurve(RspI501& answer, ReqI501& request, const std::string& caption, int mode);

    // The next client serial number: the session generator's next value, its
    // first two characters dropped (once) when it is longer than 16. Each
    // call uses one value.
    static std::string MakeClientSerialNo();
};
