#pragma once
// Internal to the client: the directory of OTC participants for the OTC
// windows (members, seats, the seats of one member, the user's own trader,
// all from "I111"), the period lists and public quotes the public-quote
// windows read, and the receiver of the OTC post-trade K-code broadcasts,
// which become notices on bus 145.
//
// The directory runs on the GUI thread and has no lock; the notices run on
// the broadcast receiver thread and touch no table. It keeps its own member
// and seat tables, apart from OtcMgr's; the periods it answers are OtcMgr's
// (never loaded from here). Nothing feeds the public-quote table: the quote
// broadcast has no field layout, so the table stays empty.

#include "client/otc/refdata/OtcParticipantTables.h"
#include "client/otc/refdata/OtcPublicQuote.h"

#include <map>
#include <string>
#include <vector>

class CPairPacket;
struct OtcPushNotice;

class COtcDataMgr
{
public:
    static COtcDataMgr& Instance();

    // Loads the members once while there are none.
    std::string GetMemberAbbr(const std::string& memberNo);
    // "会员信息查询" naming the customer (gold trading code, member id,
    // account); sent on every call. False when the request failed.
    bool QueryMembers();
    // "席位信息查询", every seat; sent on every call.
    bool QuerySeats();
    std::string GetSeatAbbr(const std::string& seatId);
    // An empty member number: `out` becomes the whole seat table; otherwise
    // the member's seats are put into `out`, the rest of it kept. Never loads.
    void GetSeatsOfMember(std::map<std::string, OtcSeatInfo>& out, const std::string& memberNo) const;
    // Each loads the own trader while its value is empty.
    std::string GetOwnTraderId();
    std::string GetOwnTraderName();
    // "交易员信息查询" of the own trader (oper_flag 7); when the answer names
    // a trader without name, the traders of its seat (oper_flag 3) name him.
    void LoadOwnTrader();
    // OtcMgr's periods of the type (none loaded here), then "BROKEN" unless
    // the type is "25". Always true.
    bool GetPeriods(const std::string& tradeType, std::vector<std::string>& out) const;
    // Copies the kept quote of the record's rowText over it; untouched when
    // there is none.
    void GetPublicQuote(OtcPublicQuote& quote) const;

    // A K-code broadcast: the notice with its headline and text on bus 145
    // (wparam the notice, flag 1), synchronously on the calling thread.
    void OnKCodeNotice(const CPairPacket& packet) const;
    // The headline and text of a decoded notice.
    static void BuildNotice(OtcPushNotice& notice);

    // Forgets the directory (tests: the manager lives for the program).
    void Clear();

private:
    COtcDataMgr() = default;

    OtcParticipantTables m_participants;
    std::map<std::string, OtcPublicQuote> m_publicQuotes; // by row text
    std::string m_ownTraderId;
    std::string m_ownTraderName;
};
