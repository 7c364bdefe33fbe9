#pragma once
// Internal to the client: the answer of "2012": the customer's codes at the
// exchange. Only the fields below are decoded.

#include "client/session/AnswerHead.h"

class CRspPacket;

struct CustInfoAnswer : AnswerHead
{
    std::string member_no;
    std::string member_id;
    std::string acct_no;
    std::string cust_id;
    std::string cust_abbr;
    std::string cust_name;
};

void UnpackAnswer(CustInfoAnswer& answer, const CRspPacket& rsp);
