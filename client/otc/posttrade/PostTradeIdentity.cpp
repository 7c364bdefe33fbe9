/*
 * Compares a row's customer code, and its member id if given, with the session's, logging each
 * refusal. The caller uses the codes in the out parameter only after a true result.
 */
#include "client/otc/posttrade/PostTradeIdentity.h"

#include "client/otc/refdata/OtcMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

#include <QString>

bool OwnsDeal(const std::string& rowCustId, const std::string* rowMemberId, PostTradeIdentity& own)
{
    own = PostTradeIdentity();
    own.custId = CGlobalMgr::Instance().GetCustId();
    // The empty test matters: without it, a row without a code would match a session without one.
    if (own.custId.empty() || rowCustId != own.custId) {
        FWLOG(E_WARNING, "post-trade: deal of customer [%s] refused, the session's is [%s]", rowCustId.c_str(),
              own.custId.c_str());
        return false;
    }
    if (!rowMemberId)
        return true;
    // Fetched after the customer check, so a row refused there causes no member lookup.
    own.memberId = OtcMgr::Instance().GetMemberId();
    if (own.memberId.empty() || *rowMemberId != own.memberId) {
        FWLOG(E_WARNING, "post-trade: deal of member [%s] refused, the session's is [%s]", rowMemberId->c_str(),
              own.memberId.c_str());
        return false;
    }
    return true;
}

void ShowForeignDealBox(QWidget* parent)
{
    ShowInfoBox(parent, QStringLiteral("该成交单不属于当前客户，不能操作！"), QStringLiteral("提示"));
}
