/*
 * Turns a typed request record into one exchange with the server under the transaction code held
 * in the record type's own description. The public operations are thin: each hands its arguments
 * to Send, which first overwrites the fields the facade owns and then calls the current
 * communication handler. The request and answer types alone decide which code goes out and how the
 * answer is read, so no operation names a code itself. The account, the trading code and the
 * serial numbers come from the shared session objects.
 */
#include "client/otc/api/OtcRequestApi.h"

#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommLog.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"

#include <type_traits>

namespace {

// The length is tested once, not in a loop: 16 characters pass unchanged, 18 become 16, and 19
// become 17, which is still above this limit.
constexpr std::size_t kSerialNoMaxLength = 16;
constexpr std::size_t kSerialNoDropped = 2;
constexpr const char* kOtcBourseId = "01";

// Writes the facade's values over the caller's: "oper_flag" first, then the
// texts, in the description's order. False, with nothing sent, when the
// code names the customer by the gold trading code and the session could not
// get it ("2012" failed and said so): a query naming no customer would list
// nothing or another's deals.
template <class Req>
bool SetFacadeValues(Req& request)
{
    // The description holds pointers to members of Req, so this one template can fill any request
    // record without knowing its field names.
    const auto& fields = Req::Desc().fields;
    // The null test on the member pointer has to come first, since a description entry may have no
    // number member to write through.
    for (const auto& field : fields)
        if (field.number && field.setBy == OtcSet::OperFlag1)
            request.*field.number = 1;
    for (const auto& field : fields) {
        if (!field.text)
            continue;
        // A reference into the caller's record: the assignments below change the request itself,
        // not a copy.
        std::string& value = request.*field.text;
        switch (field.setBy) {
        case OtcSet::AcctNo:
            value = CGlobalMgr::Instance().CopyCustId();
            break;
        case OtcSet::Serial:
            // Each field marked Serial draws its own value, and a value drawn here is used up even
            // if a later field stops the request.
            value = OtcRequestApi::MakeClientSerialNo();
            break;
        case OtcSet::Bourse:
            value = CGlobalMgr::NormalizeBourseId(kOtcBourseId);
            break;
        case OtcSet::CustId:
            // Only this case can stop the request; the account written under AcctNo is not tested
            // for being empty.
            value = CGlobalMgr::Instance().GetCustId();
            if (value.empty()) {
                CommLog::Log("OtcRequestApi", __LINE__, CommLog::kWarning, -1,
                             "请求[%s]未取得客户黄金交易编码，未发送", Req::Desc().code);
                // Fields handled before this one keep their new values, so the caller's record may
                // come back partly rewritten.
                return false;
            }
            break;
        // Texts with another mark keep what the caller put there.
        default:
            break;
        }
    }
    return true;
}

template <class Rsp, class Req>
int Send(Rsp& answer, Req& request, const std::string& caption, int mode)
{
    // Rejects a wrong pairing at compile time. Answer types can be shared, so the request's type,
    // not the answer's, identifies the code.
    static_assert(std::is_same<Rsp, typename Req::Answer>::value, "the answer record of the request's code");
    // On this path the answer record is left exactly as the caller passed it.
    if (!SetFacadeValues(request))
        return -1;
    return CommHandlerBase::Current().SendTypedRequest(answer, request, Req::Desc().code, caption, mode, 0);
}

} // namespace

std::string OtcRequestApi::MakeClientSerialNo()
{
    std::string serial = CTradeHandler::Instance().GetNextSerialNo();
    // Characters go from the front, so the end of the generator's value is kept.
    if (serial.size() > kSerialNoMaxLength)
        serial.erase(0, kSerialNoDropped);
    return serial;
}

int OtcRequestApi::MaintainPublicQuote(RspI401& a, ReqI401& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::SendSfsInquiry(RspI402& a, ReqI402& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::ReplySfsInquiry(RspI403& a, ReqI403& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::SendSwapInquiry(RspI404& a, ReqI404& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::ReplySwapInquiry(RspI405& a, ReqI405& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::SendLendInquiry(RspI406& a, ReqI406& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::ReplyLendInquiry(RspI407& a, ReqI407& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::SendOptionInquiry(RspI408& a, ReqI408& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::ReplyOptionInquiry(RspI409& a, ReqI409& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::EndInquiry(RspI410& a, ReqI410& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::AcceptOrRefuseReply(RspI411& a, ReqI411& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::CancelReply(RspI426& a, ReqI426& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::QueryReferenceInfo(RspI111& a, ReqI111& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::CancelReg(RspI412& a, ReqI412& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::CustConfirmReg(RspI413& a, ReqI413& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::QueryOrConfirmReg(RspI414& a, ReqI414& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::SubmitSfsReg(RspI415& a, ReqI415& r, const std::string& c, int m) { return Send(a, r, c, m); }
// The three registration requests, ReqI415 to ReqI417, share RspI415 as their answer, yet each
// goes out under its own code.
int OtcRequestApi::SubmitOptionReg(RspI415& a, ReqI416& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::SubmitLendReg(RspI415& a, ReqI417& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::ApplyDealCancel(RspI418& a, ReqI418& r, const std::string& c, int m) { return Send(a, r, c, m); }
// OtcPlainAnswer also serves ReqI420 and ReqI424.
int OtcRequestApi::ApplyBrokerSupplement(OtcPlainAnswer& a, ReqI419& r, const std::string& c, int m)
{
    return Send(a, r, c, m);
}
int OtcRequestApi::ApplyOptionExercise(OtcPlainAnswer& a, ReqI420& r, const std::string& c, int m)
{
    return Send(a, r, c, m);
}
int OtcRequestApi::ApplyOptionClosePosition(RspI421& a, ReqI421& r, const std::string& c, int m)
{
    return Send(a, r, c, m);
}
int OtcRequestApi::ApplyLendParaModify(RspI422& a, ReqI422& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::ApplyLendActiveReturn(OtcPlainAnswer& a, ReqI424& r, const std::string& c, int m)
{
    return Send(a, r, c, m);
}
int OtcRequestApi::ApplyDefaultDeclaration(RspI425& a, ReqI425& r, const std::string& c, int m)
{
    return Send(a, r, c, m);
}
int OtcRequestApi::QueryMatchFlow(RspI427& a, ReqI427& r, const std::string& c, int m) { return Send(a, r, c, m); }
int OtcRequestApi::ApplyRefPriceChange(RspI429& a, ReqI429& r, const std::string& c, int m) { return Send(a, r, c, m); }
// Shares RspI429 with ApplyRefPriceChange; the code sent still comes from ReqI430.
int OtcRequestApi::ApplyWarehouseAdjust(RspI429& a, ReqI430& r, const std::string& c, int m)
{
    return Send(a, r, c, m);
}
int OtcRequestApi::QueryPriceCurve(RspI501& a, ReqI501& r, const std::string& c, int m) { return Send(a, r, c, m); }
