#pragma once
// Internal to the client: whose deal a post-trade action may touch. An
// action names the customer by the session's codes (the gold trading code of
// "2012" and the own member id), never by what a table row says; a row whose
// customer code, or own member id where the window reads it, differs from
// the session's is another customer's deal and nothing is sent for it.

#include <string>

class QWidget;

struct PostTradeIdentity
{
    std::string custId;   // CGlobalMgr::GetCustId
    std::string memberId; // OtcMgr::GetMemberId; empty when the window reads no member id
};

// True, with the session's codes in `own`, when the row is the customer's:
// its customer code equals the session's and, when `rowMemberId` is given,
// its member id equals the own member id. A session that cannot name the
// customer (or the member, when asked) owns no row. May ask "2012" once.
bool OwnsDeal(const std::string& rowCustId, const std::string* rowMemberId, PostTradeIdentity& own);

// "该成交单不属于当前客户，不能操作！" titled "提示".
void ShowForeignDealBox(QWidget* parent);
