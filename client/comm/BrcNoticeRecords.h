#pragma once
// Internal to the client: the records that the state and notice broadcasts are
// decoded into. Records published on the bus travel as a pointer in the first
// argument and live only until Publish returns: subscribers copy what they keep.

#include <string>

// Instrument trading state ("onRecv...InstStateUpdate").
struct InstStateUpdate
{
    std::string tradeState; // "tradeState"
    std::string SequenceNo; // "SequenceNo"
    std::string bourseId = "01";
    std::string instID;     // "instID"
};

// A new trade day ("onSysInit"); bus 32.
struct SysInitInfo
{
    std::string bourse_id;
    std::string old_exch_date;
    std::string new_exch_date;
};

// Exchange and member system state ("onSysStatChange"); not published.
struct SysStatInfo
{
    std::string sys_date;
    std::string exch_date;
    std::string m_sys_stat;
    std::string b_sys_stat;
};

// Forced logout ("onForceLogout"); bus 33.
struct ForceLogoutInfo
{
    std::string session_id;
    std::string hint_msg;
};

// A new member bulletin ("onNewMemberBulletin"); bus 120.
struct BulletinNotice
{
    std::string bulletin_id;
    std::string title;
};

// Risk notice of the customer ("onRiskNotify"); bus 64.
struct RiskNotice
{
    std::string acct_no;
    std::string risk_idx1;
    std::string risk_idx2;
    std::string call_margin;
    std::string exch_date;
    std::string notify_title;
    std::string notify_content;
};

// The customer's risk degree ("onCustRiskDegreeChange"); bus 63.
struct CustRiskDegree
{
    int oper_flag = 0;
    std::string risk_degree1;
    std::string risk_degree2;
    std::string risk_grade;
    std::string AcctNos;
};

// Market-sentiment figures of one product ("onWindVane"); bus 65. The figures
// are kept as texts, as sent.
struct WindVaneInfo
{
    std::string prod_code;
    std::string memo;
    std::string moreStorPer;
    std::string openMoreStorAvg;
    std::string haveMoreSotrAvg;
    std::string haveMoreStorPer;
    std::string nullStorPer;
    std::string openNullStorAvg;
    std::string haveNullStorAvg;
    std::string haveNullStorPer;
    std::string lookPer;
};
