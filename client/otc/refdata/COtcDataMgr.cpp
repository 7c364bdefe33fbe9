/*
 * Answers lookups about members, seats and the user's own trader, and turns broadcast packets into
 * titled notices for the message bus. The lookups read kept values; for a member's name and the
 * own trader an empty cache sends a request first, so a plain getter can cost a round trip. The
 * notice path uses none of these caches: a packet is decoded into a local record, a fixed table
 * supplies the title and detail wording, and the record is published. After Clear the own trader
 * is requested again at the next lookup.
 */
#include "client/otc/refdata/COtcDataMgr.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CPairPacket.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/otc/refdata/OtcPushNotice.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"

namespace {

constexpr int kOwnTraderKind = 7;
constexpr int kSeatTradersKind = 3;
const char* const kTraderCaption = "交易员信息查询";

// One part of a notice's detail: a push field, shown raw or as the
// description of its code in a code table.
struct Detail
{
    // A pointer to member, so that a table row can name which string of a notice to show;
    // DetailValue applies it to the notice at hand.
    std::string OtcPushNotice::*field;
    const char* codeType; // nullptr: the raw value
};

// The K-codes in the order they are compared. A detail adds "]，", a line
// feed, the label, the value and "]" to "成交单编号：[matchNo"; a second part
// follows the first after its own label, on the same line.
struct KCode
{
    const char* code;
    const char* title;
    const char* label; // nullptr: no detail
    Detail first;
    const char* secondLabel; // nullptr: no second part
    Detail second;
};

using N = OtcPushNotice;
// The labels carry the brackets: a label opens one, and a second label closes the first before
// opening its own. K252 with clientID A and a state described as B ends in "还金状态：[A]，申请修改状态：[B]".
const KCode kKCodes[] = {
    {"K032", "推送询价即远掉交易撤销成功信息", nullptr, {}, nullptr, {}},
    {"K072", "推送补录询价交易经纪机构匹配信息", "补录经纪机构代码：[", {&N::brokerID, nullptr}, nullptr, {}},
    {"K162", "推送询价期权交易行权申请信息", "行权状态：[", {&N::optionExerciseStatus, "b_oe_status"}, nullptr, {}},
    {"K252", "推送拆借交易还金参数修改信息", "还金状态：[", {&N::clientID, nullptr}, "]，申请修改状态：[",
     {&N::wareParamModifyState, "b_opo_state"}},
    {"K282", "推送询价拆借交易当日主动还金信息", "成交单状态：[", {&N::returnWareState, "b_returnstate"}, nullptr, {}},
    {"K312", "推送询价拆借交易撤销信息", nullptr, {}, nullptr, {}},
    {"K452", "推送违约操作信息", "操作标志：[", {&N::otcPortOperationFlag, "b_oper_flag_cancel"}, nullptr, {}},
    {"K502", "推送询价交易借金过户信息", "借金状态：[", {&N::lendState, "b_lendstate"}, nullptr, {}},
    {"K542", "推送询价期权交易平仓成功信息", nullptr, {}, nullptr, {}},
    {"K412", "推送即远掉交易再次清算成功信息", "成交单状态：[", {&N::otcMatchTicketState, "b_omt_state"}, nullptr, {}},
    {"K472", "推送询价期权权利金再次清算消息", "成交单状态：[", {&N::otcMatchTicketState, "b_omt_state"}, nullptr, {}},
    {"K512", "推送询价拆借交易利息再次清算消息", "成交单状态：[", {&N::otcMatchTicketState, "b_omt_state"}, nullptr, {}},
    {"K482", "推送询价期权交易撤销成功消息", nullptr, {}, nullptr, {}},
    {"K422", "推送即远掉交易日期修改信息", nullptr, {}, nullptr, {}},
    {"K572", "推送即远掉白银调整指定仓库信息", nullptr, {}, nullptr, {}},
    {"K612", "推送即远掉调整手工输入参考价格信息", nullptr, {}, nullptr, {}},
    {"K492", "推送询价期权交易日期要素修改消息", nullptr, {}, nullptr, {}},
    {"K662", "推送期权白银调整指定仓库信息", nullptr, {}, nullptr, {}},
    {"K532", "推送询价拆借交易日期要素修改消息", nullptr, {}, nullptr, {}},
};

std::string DetailValue(const OtcPushNotice& notice, const Detail& detail)
{
    const std::string& value = notice.*detail.field;
    return detail.codeType ? CCodeTableMgr::Instance().GetCodeDesc(detail.codeType, value) : value;
}

} // namespace

void OtcPushNotice::Decode(OtcPushNotice& notice, const CPairPacket& packet)
{
    // Packet keys paired with the fields they fill. BuildNotice sees only what is filled here, so
    // a detail on a further field needs a row in this table as well as in kKCodes.
    static const std::pair<const char*, std::string OtcPushNotice::*> kFields[] = {
        {"ApiName", &N::ApiName},
        {"matchNo", &N::matchNo},
        {"otcMatchTicketState", &N::otcMatchTicketState},
        {"brokerID", &N::brokerID},
        {"optionExerciseStatus", &N::optionExerciseStatus},
        {"clientID", &N::clientID},
        {"wareParamModifyState", &N::wareParamModifyState},
        {"returnWareState", &N::returnWareState},
        {"otcPortOperationFlag", &N::otcPortOperationFlag},
        {"lendState", &N::lendState},
    };
    for (const auto& field : kFields)
        packet.GetString(field.first, notice.*field.second);
}

COtcDataMgr& COtcDataMgr::Instance()
{
    static COtcDataMgr manager;
    return manager;
}

std::string COtcDataMgr::GetMemberAbbr(const std::string& memberNo)
{
    // Once members are loaded, an unknown number sends no request; while the table is still empty,
    // each call asks again.
    if (!m_participants.HasMembers())
        QueryMembers();
    return m_participants.MemberAbbr(memberNo);
}

bool COtcDataMgr::QueryMembers()
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    ReqI111 request;
    request.clientID = session.GetCustId();
    request.seatID = session.GetCustMemberId();
    request.acct_no = session.CopyCustId();
    return m_participants.QueryMembers(request);
}

bool COtcDataMgr::QuerySeats()
{
    return m_participants.QuerySeats();
}

std::string COtcDataMgr::GetSeatAbbr(const std::string& seatId)
{
    return m_participants.GetSeatAbbr(seatId);
}

void COtcDataMgr::GetSeatsOfMember(std::map<std::string, OtcSeatInfo>& out, const std::string& memberNo) const
{
    if (memberNo.empty()) {
        out = m_participants.Seats();
        return;
    }
    // The table is keyed by seat, so a member's seats are found by walking all of it. An entry
    // already in the result under the same seat id is overwritten.
    for (const auto& seat : m_participants.Seats())
        if (seat.second.member_no == memberNo)
            out[seat.first] = seat.second;
}

std::string COtcDataMgr::GetOwnTraderId()
{
    if (m_ownTraderId.empty())
        LoadOwnTrader();
    return m_ownTraderId;
}

std::string COtcDataMgr::GetOwnTraderName()
{
    // A name that could not be found stays empty, so the next call asks again, even when the id is
    // already known.
    if (m_ownTraderName.empty())
        LoadOwnTrader();
    return m_ownTraderName;
}

void COtcDataMgr::LoadOwnTrader()
{
    ReqI111 request;
    request.oper_flag = kOwnTraderKind;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    RspI111 answer;
    if (OtcRequestApi::QueryReferenceInfo(answer, request, kTraderCaption, CommHandlerBase::kNotifyFailure) == 0) {
        m_ownTraderId = answer.traderID;
        m_ownTraderName = answer.traderName;
    }
    // Finished when the name is known; without an id there is nothing to look for in the seat's
    // trader list.
    if (!m_ownTraderName.empty() || m_ownTraderId.empty())
        return;
    // The same request object goes out again with another kind and the seat from the first answer;
    // the account number set above stays in it.
    request.oper_flag = kSeatTradersKind;
    request.seatID = answer.seatID;
    RspI111 traders;
    if (OtcRequestApi::QueryReferenceInfo(traders, request, kTraderCaption, CommHandlerBase::kNotifyFailure) != 0)
        return;
    // Rows are matched by trader id. The loop runs to the end, so with several matching rows the
    // last one gives the name.
    for (std::size_t r = 0; r < traders.htm.RowCount(); ++r)
        if (traders.htm.GetString(r, "trader_id") == m_ownTraderId)
            m_ownTraderName = traders.htm.GetString(r, "trader_name");
}

bool COtcDataMgr::GetPeriods(const std::string& tradeType, std::vector<std::string>& out) const
{
    OtcMgr::Instance().CopyPeriods(tradeType, out);
    // The entry is added even when no periods were copied, so a list that is not empty does not
    // show that the periods were loaded.
    if (tradeType != "25")
        out.push_back(OtcMgr::kBroken);
    return true;
}

void COtcDataMgr::GetPublicQuote(OtcPublicQuote& quote) const
{
    // A lookup with find, because the method is const and a miss must not create an entry.
    auto it = m_publicQuotes.find(quote.rowText);
    if (it != m_publicQuotes.end())
        quote = it->second;
}

void COtcDataMgr::BuildNotice(OtcPushNotice& notice)
{
    for (const KCode& k : kKCodes) {
        // The comparison is exact and the first match ends the method; a code outside the table
        // falls through to the generic title below, with the code itself as text.
        if (notice.ApiName != k.code)
            continue;
        notice.title = k.title;
        notice.text = "成交单编号：[" + notice.matchNo;
        if (!k.label) {
            // Codes without a detail end here: match number 123 gives "成交单编号：[123]" and no second
            // line.
            notice.text += "]";
            return;
        }
        notice.text += "]，\n";
        notice.text += k.label + DetailValue(notice, k.first);
        if (k.secondLabel)
            notice.text += k.secondLabel + DetailValue(notice, k.second);
        notice.text += "]";
        return;
    }
    notice.title = "未知消息类型";
    notice.text = "ApiName: " + notice.ApiName;
}

void COtcDataMgr::OnKCodeNotice(const CPairPacket& packet) const
{
    OtcPushNotice notice;
    OtcPushNotice::Decode(notice, packet);
    BuildNotice(notice);
    // The bus receives the address of a local record, which is gone once this method returns; a
    // receiver that needs the notice later has to copy it.
    CMessageBus::Instance().Publish(OtcBusMsg::kPushNotice, reinterpret_cast<WPARAM>(&notice), 0, 1);
}

void COtcDataMgr::Clear()
{
    m_participants.Clear();
    m_publicQuotes.clear();
    m_ownTraderId.clear();
    m_ownTraderName.clear();
}
