#pragma once
// Internal to the client: a cache of OTC members and seats, filled by the
// reference query "I111" (kinds 4 and 2). OtcMgr and COtcDataMgr each keep
// one of their own; neither reads the other's. No lock: the GUI thread alone
// uses them. Entries once loaded stay; later answers overwrite by key.

#include <map>
#include <set>
#include <string>

struct ReqI111;

// One OTC seat, from an "I111" seat row.
struct OtcSeatInfo
{
    std::string brokerstate;
    std::string seattype;
    std::string seateabbr;
    std::string member_no; // the member that owns the seat
    std::string bidmemberabbrid;
    std::string member_id; // the seat id, the key of the seat tables
    std::string seatabbr;  // the name shown to users
};

// One OTC member, from an "I111" member row.
struct OtcMemberInfo
{
    std::string brokerstate;
    std::string member_no; // the key of the member tables
    std::string member_type;
    std::string membereabbr;
    std::string platetype;
    std::string memberabbr; // the name shown to users
};

class OtcParticipantTables
{
public:
    // "会员信息查询": the request's fields as the caller set them, oper_flag 4;
    // the rows are merged by "member_no". False when the request failed.
    bool QueryMembers(ReqI111 request);
    // "席位信息查询": every seat (oper_flag 2, all fields empty).
    bool QuerySeats();
    // The seat's name: loads all seats until a load succeeded, then asks for
    // a seat it does not hold (oper_flag 2 with that seat, no caption). Only
    // the asked seat's own entry answers: empty when no row carries it. A seat
    // the server answered without its row is not asked again until Clear: an
    // order naming unknown seats would otherwise cost a round trip per seat
    // each time it is shown. A failed request is asked again next time.
    std::string GetSeatAbbr(const std::string& seatId);

    std::string MemberAbbr(const std::string& memberNo) const;
    bool FindSeat(const std::string& seatId, OtcSeatInfo& seat) const;
    bool HasMembers() const { return !m_members.empty(); }
    bool HasSeats() const { return !m_seats.empty(); }
    const std::map<std::string, OtcSeatInfo>& Seats() const { return m_seats; }

    void Clear();

private:
    bool AskSeats(const std::string& seatId, const std::string& caption);

    std::map<std::string, OtcSeatInfo> m_seats;     // by member_id (the seat id)
    std::map<std::string, OtcMemberInfo> m_members; // by member_no
    bool m_seatsLoaded = false;                     // the list of all seats was answered
    std::set<std::string> m_unknownSeats;           // asked, and no row named them
};
