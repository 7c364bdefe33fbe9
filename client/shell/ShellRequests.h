// Internal: the requests the shell's windows send, each through the typed
// request template of the current communication handler. They block the
// calling (GUI) thread for the exchange.
#pragma once

#include <string>

struct BulletinReq;
struct BulletinRsp;
struct RiskDegreeRsp;
struct RiskNoticeRsp;

namespace ShellRequests {

constexpr const char* kBulletinCode = "8031";
constexpr const char* kRiskDegreeCode = "3099";
constexpr const char* kRiskNoticeCode = "3064";
// The server's "no notice" answer of "3064": a success without rows.
constexpr const char* kNoRiskNoticeCode = "99999991";

// "8031" under the given request name; 0 success, -1 failure.
int QueryBulletins(BulletinRsp& answer, const BulletinReq& request, const std::string& name, int mode);
// "3099"; 0 success, -1 failure.
int QueryRiskDegree(RiskDegreeRsp& answer, int mode);
// "3064" with oper_flag 2 and the customer id; 0 success, -1 failure.
int QueryRiskNotices(RiskNoticeRsp& answer, const std::string& custId, int mode);

} // namespace ShellRequests
