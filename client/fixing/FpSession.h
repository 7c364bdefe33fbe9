#pragma once
// Internal to the client: the session values the fixing-price requests carry,
// taken in one place.

#include <string>

namespace FpSession {

// The logged-in user's teller id, sent as "sys_trade_no" and as F301's
// "report_teller_id": the session identifier the session keeps (the value the
// paged queries send as "login_teller_id").
std::string TellerId();
// The customer's gold trading code, sent as "acct_no" and compared with the
// "AcctNo" of the pushes to recognise the customer's own declarations.
std::string CustCode();
// "01" as the session normalises it.
std::string BourseId();

} // namespace FpSession
