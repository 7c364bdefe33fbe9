/*
 * Caches seats and members in two maps, filled from reference-query answers. Both kinds of row
 * pass through Merge, which is driven by a table of row keys and member pointers. QueryMembers and
 * AskSeats send the requests; GetSeatAbbr loads by itself when needed, while MemberAbbr and
 * FindSeat just read, so their callers have to load first.
 */
#include "client/otc/refdata/OtcParticipantTables.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"

#include <utility>
#include <vector>

namespace {

constexpr int kSeatsKind = 2;
constexpr int kMembersKind = 4;
const char* const kMembersCaption = "会员信息查询";
const char* const kSeatsCaption = "席位信息查询";

template <class Rec>
using RowFields = std::vector<std::pair<const char*, std::string Rec::*>>;

const RowFields<OtcSeatInfo>& SeatFields()
{
    using R = OtcSeatInfo;
    static const RowFields<R> fields = {{"brokerstate", &R::brokerstate},   {"seattype", &R::seattype},
                                        {"seateabbr", &R::seateabbr},       {"member_no", &R::member_no},
                                        {"bidmemberabbrid", &R::bidmemberabbrid}, {"member_id", &R::member_id},
                                        {"seatabbr", &R::seatabbr}};
    return fields;
}

const RowFields<OtcMemberInfo>& MemberFields()
{
    using R = OtcMemberInfo;
    static const RowFields<R> fields = {{"brokerstate", &R::brokerstate}, {"member_no", &R::member_no},
                                        {"member_type", &R::member_type}, {"membereabbr", &R::membereabbr},
                                        {"platetype", &R::platetype},     {"memberabbr", &R::memberabbr}};
    return fields;
}

// Every row into the table under its key column, existing entries overwritten.
template <class Rec>
void Merge(std::map<std::string, Rec>& table, const CAlmRecordSet& rows, const char* keyColumn,
           const RowFields<Rec>& fields)
{
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        // operator[] creates the record for a new key and returns the held one otherwise. The
        // field tables list all members of their structs, so nothing of an older entry survives.
        // Keys absent from the answer keep their records.
        Rec& rec = table[rows.GetString(r, keyColumn)];
        for (const auto& field : fields)
            rec.*field.second = rows.GetString(r, field.first);
    }
}

} // namespace

bool OtcParticipantTables::QueryMembers(ReqI111 request)
{
    // Set on the by-value copy, so the caller's request is unchanged.
    request.oper_flag = kMembersKind;
    RspI111 answer;
    if (OtcRequestApi::QueryReferenceInfo(answer, request, kMembersCaption, CommHandlerBase::kNotifyFailure) != 0)
        return false;
    Merge(m_members, answer.htm, "member_no", MemberFields());
    return true;
}

bool OtcParticipantTables::AskSeats(const std::string& seatId, const std::string& caption)
{
    ReqI111 request;
    request.oper_flag = kSeatsKind;
    request.seatID = seatId;
    RspI111 answer;
    if (OtcRequestApi::QueryReferenceInfo(answer, request, caption, CommHandlerBase::kNotifyFailure) != 0)
        return false;
    Merge(m_seats, answer.htm, "member_id", SeatFields());
    return true;
}

bool OtcParticipantTables::QuerySeats()
{
    if (!AskSeats(std::string(), kSeatsCaption))
        return false;
    // A flag and not a test for entries: an answer without rows counts as loaded, and a seat
    // fetched singly does not pass for the full list.
    m_seatsLoaded = true;
    return true;
}

std::string OtcParticipantTables::GetSeatAbbr(const std::string& seatId)
{
    // AskSeats takes an empty id as a request for all seats, so it must not get that far.
    if (seatId.empty())
        return {};
    if (!m_seatsLoaded)
        QuerySeats();
    auto it = m_seats.find(seatId);
    if (it != m_seats.end())
        return it->second.seatabbr;
    // With "S9" in no answer, the first call sends a single-seat request and records the id; the
    // next call stops at this test. A failed request returns before the insert, so it is not
    // recorded.
    if (m_unknownSeats.count(seatId) || !AskSeats(seatId, std::string()))
        return {};
    it = m_seats.find(seatId);
    if (it != m_seats.end())
        return it->second.seatabbr;
    m_unknownSeats.insert(seatId);
    return {};
}

std::string OtcParticipantTables::MemberAbbr(const std::string& memberNo) const
{
    auto it = m_members.find(memberNo);
    return it == m_members.end() ? std::string() : it->second.memberabbr;
}

bool OtcParticipantTables::FindSeat(const std::string& seatId, OtcSeatInfo& seat) const
{
    auto it = m_seats.find(seatId);
    if (it == m_seats.end())
        return false;
    // The search is finished before this assignment, which matters because `seatId` may refer to
    // `seat.member_id` itself, as in OtcMgr::FillSeatInfo.
    seat = it->second;
    return true;
}

void OtcParticipantTables::Clear()
{
    m_seats.clear();
    m_members.clear();
    // Reset together with the map; otherwise GetSeatAbbr would skip the full load and ask seat by
    // seat.
    m_seatsLoaded = false;
    m_unknownSeats.clear();
}
