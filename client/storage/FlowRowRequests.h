#pragma once
// Internal to the client: the requests the flow lists' row buttons send
// straight away, without a form: submit ("提交"), revoke ("撤销") and delete
// ("删除") of a lend, lend-return, pledge or pledge-cancel application, each
// built fresh from the clicked row's fields.
//
// The account (acct_no) of every such request is the logged-in customer's
// own, never the row's; a field the request does not name stays empty. The
// two parties' seats follow the row's declaring side: with "1" the other
// side (the row's op_member_id for lend kinds, op_seat_id for pledge kinds)
// is the in party and the customer's own member id the out party, with "2"
// the other way round. Submit and revoke count every other side as "2";
// deleting a pledge leaves both seats empty for it.
//
// Submit and revoke of lend, pledge and pledge-cancel applications first ask
// for the application's declared rows and go out only when that query
// succeeds. Every request reports a failure as a system message (and
// nothing on success). GUI thread; each request blocks until answered.

#include <map>
#include <string>

namespace FlowRowRequests {

using RowFields = std::map<std::string, std::string>;

enum class Result {
    kDone,          // the server accepted the request
    kRefused,       // the request failed or was refused
    kDetailFailed,  // the declared rows could not be asked: nothing else went out
};

// Submit, or revoke with `revoke`, the application of a row of the list
// kind (FlowButtons::ListKind); kRefused for another kind.
Result SubmitOrRevoke(int listKind, const RowFields& row, bool revoke);
// Deletes the application of a row; false when refused or for another kind.
bool Delete(int listKind, const RowFields& row);

// The title of the delete question of a list kind; null for another kind.
const char* DeleteTitle(int listKind);

// The row's number as the actions read one: the decimal number at the start
// of the text, as text ("1234.5万" gives "1234.5"); empty when the text does
// not start with one. Never goes through a binary double.
std::string LeadingNumber(const std::string& text);

}  // namespace FlowRowRequests
