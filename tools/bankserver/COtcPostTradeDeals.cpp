/*
 * Answers deal queries and deal applications on both the query and the trading link, so that an
 * accepted application shows up in the customer's next query. Each customer gets a book of deal
 * tables, loaded from the answers file on first use and changed only in memory after that. A
 * request passes from the link rule to Answer, which takes the lock, fetches the book and hands
 * over to the query, option, warehouse or general application path. An application finds the
 * customer's own deal, changes its row and then takes its reply text from the answers file. A
 * false result means the request was not answered here.
 */
#include "tools/bankserver/COtcPostTradeDeals.h"

#include "framework/packet/CKVBase.h"
#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/CTradeFrame.h"

#include <cstdlib>

using tradeframe::Value;

namespace {

// The constructor installs the rule and the destructor takes it away under this one name, so both
// must use the same text.
const char kRule[] = "otcdeals";
// The deal query travels on the query link, the applications on the trading link.
const int kLinks[] = {2, 3};
// The query kinds whose deals are kept: 1 deals open to cancellation, 2
// spot/forward/swap deals open for a broker entry, 3 deals open to a default
// declaration, 6 lending deals whose return parameters may change, 7 lending
// deals open to an active return, 9 spot/forward/swap deals with manual
// reference prices, 4 and 5 option deals open to an exercise and a close-out,
// 8 silver deals open to a warehouse adjustment.
const int kKeptKinds[] = {1, 2, 3, 6, 7, 9, 4, 5, 8};
const char kDealQuery[] = "I427";
const char kActiveReturn[] = "I424";
const char kRefPriceChange[] = "I429";
const char kParaModify[] = "I422";
const char kDealCancel[] = "I418";
const char kDefaultDeclaration[] = "I425";
const char kBrokerEntry[] = "I419";
const int kCancelKind = 1;
const int kBrokerEntryKind = 2;
const int kDefaultKind = 3;
const int kParaModifyKind = 6;
const int kActiveReturnKind = 7;
const int kRefPriceKind = 9;
// In the cancellation query this value only splits lending deals from the rest; it is not matched
// one to one against the other trade types.
const char kLendTradeType[] = "28";
// The return varieties a lending deal may change to, by id.
const std::map<std::string, std::string> kReturnVarieties = {{"201", "Au99.99"}, {"202", "Au99.95"}, {"208", "Ag99.99"}};
const char kOptionExercise[] = "I420";
const char kOptionClose[] = "I421";
const int kExerciseKind = 4;
const int kCloseKind = 5;
const char kWarehouseAdjust[] = "I430";
const int kWarehouseKind = 8;
// The option trade type; the warehouse query's "25" stands for spot,
// forward and swap deals alike.
const char kOptionTradeType[] = "29";
// "000000" as a server sends it in the eight-character code field.
const std::string kShortSuccess("000000\0\0", 8);

// Strips spaces only. Blank text comes back empty, which the queries read as "no filter". For "
// A12 " first is 2 and the last letter is at 4, so 4 - 2 + 1 = 3 characters are kept.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of a kind as a table value: names, then rows, in the client's form.
std::string TableText(const std::vector<std::string>& names, const std::vector<const CAlmTable::Row*>& rows)
{
    // Every name, cell, row and part is closed by its separator, the last one included, so an
    // empty list still yields the names and an empty second part.
    std::string text;
    for (const std::string& name : names)
        text.append(name).append(CAlmTable::kItemSep);
    text.append(CAlmTable::kPartSep);
    for (const CAlmTable::Row* row : rows) {
        for (const std::string& name : names) {
            // A row without this column still writes its separator; otherwise the later cells
            // would slide under the wrong names.
            const auto cell = row->find(name);
            if (cell != row->end())
                text.append(cell->second);
            text.append(CAlmTable::kCellSep);
        }
        text.append(CAlmTable::kItemSep);
    }
    return text.append(CAlmTable::kPartSep);
}

// The body with the value of `key` replaced (the pair added when missing).
std::string WithValue(const std::string& body, const std::string& key, const std::string& value)
{
    // The key must stand at the start or right after "#", so "match_no" does not hit inside
    // "cef_match_no". In "a=1#b=2#" with key "b" and value "9", "#b=" is found at 3, the value
    // starts at 6 and ends at 7, giving "a=1#b=9#". The new value must not contain "#", which
    // would end it early.
    const std::string pair = key + "=";
    size_t start = std::string::npos;
    if (body.compare(0, pair.size(), pair) == 0)
        start = 0;
    else if ((start = body.find("#" + pair)) != std::string::npos)
        ++start;
    // The added pair brings no leading "#", so the body has to be empty or already end in one.
    if (start == std::string::npos)
        return body + pair + value + "#";
    const size_t valueAt = start + pair.size();
    const size_t end = body.find('#', valueAt);
    return body.substr(0, valueAt) + value + (end == std::string::npos ? std::string("#") : body.substr(end));
}

// A state text as the kept rows hold their texts: GBK.
std::string Gbk(std::string text)
{
    // The text is converted in place, which is why it is taken by value.
    Utf8ToAnsi(text);
    return text;
}

} // namespace

// The rules capture this object, so it must stay in place while they are installed, and the bank
// must outlive it because the destructor uses it again.
COtcPostTradeDeals::COtcPostTradeDeals(CBankServer& bank) : m_bank(bank)
{
    for (int link : kLinks)
        bank.Link(link).SetNamedAnswerRule(
            kRule, [this](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
                return Answer(request, answer);
            });
}

COtcPostTradeDeals::~COtcPostTradeDeals()
{
    for (int link : kLinks)
        m_bank.Link(link).SetNamedAnswerRule(kRule, nullptr);
}

// The caller must hold m_lock. A book is built once per customer and then reused, so later changes
// to the answers file do not reach it, and moved deals keep their state for the life of this
// object.
COtcPostTradeDeals::Book& COtcPostTradeDeals::BookOf(const std::string& customer)
{
    const auto found = m_books.find(customer);
    if (found != m_books.end())
        return found->second;
    Book& book = m_books[customer];
    CAnswerBook& answers = m_bank.Answers();
    // The code is what OwnDeal compares with a request's "cust_id". A request without a customer
    // uses the demo customer's book; a customer whose section gives no code has his applications
    // refused.
    book.code = customer.empty() ? kDemoCustomer : CDemoAccounts::CustomerValue(answers, customer, "cust_id");
    for (int kind : kKeptKinds) {
        Kind kept;
        // Sections are named by query code and kind, "I427_1" for the deals open to cancellation.
        // A kind without a section is passed over here.
        if (!answers.Lookup(std::string(kDealQuery) + "_" + std::to_string(kind), kept.section, customer))
            continue;
        CKVBase body;
        body.Parse(kept.section.body);
        CAlmTable table;
        table.Parse(Value(body.GetFieldMap(), "htm_match_flow"));
        kept.names = table.Names();
        for (size_t n = 0; n < table.RowCount(); ++n)
            kept.rows.push_back(table.GetRow(n));
        // Names the match number of the deal whose accepted applications are answered with the
        // short success code; see Accepted.
        kept.answer000000 = Value(kept.section.extra, "answer_000000");
        book.kinds[kind] = std::move(kept);
    }
    return book;
}

// Returns a copy, so the rows can be read after the lock is released. It takes m_lock itself and
// may load the book, so it must not be called with the lock held.
std::vector<CAlmTable::Row> COtcPostTradeDeals::Deals(int kind, const std::string& customer)
{
    std::lock_guard<std::mutex> g(m_lock);
    const Book& book = BookOf(customer);
    const auto found = book.kinds.find(kind);
    return found == book.kinds.end() ? std::vector<CAlmTable::Row>() : found->second.rows;
}

bool COtcPostTradeDeals::Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const bool option = request.code == kOptionExercise || request.code == kOptionClose;
    const bool warehouse = request.code == kWarehouseAdjust;
    // Other codes leave before the request is parsed or the lock taken, so unrelated traffic on
    // the two links does not wait here.
    if (request.code != kDealQuery && request.code != kActiveReturn && request.code != kRefPriceChange &&
        request.code != kParaModify && request.code != kDealCancel && request.code != kDefaultDeclaration &&
        request.code != kBrokerEntry && !option && !warehouse)
        return false;
    const Fields fields = tradeframe::RequestFields(request.text);
    // Held until the answer is complete: BookOf and the functions called below rely on it, and a
    // query on one link sees a deal either before or after an application on the other, not
    // halfway.
    std::lock_guard<std::mutex> g(m_lock);
    Book& book = BookOf(request.customer);
    if (request.code == kDealQuery)
        return AnswerQuery(book, fields, answer);
    if (option)
        return AnswerOptionApplication(book, request.code, fields, answer);
    if (warehouse)
        return AnswerWarehouseAdjust(book, fields, answer);
    return AnswerApplication(book, request.code, fields, answer);
}

bool COtcPostTradeDeals::AnswerQuery(const Book& book, const Fields& request, CAnswerBook::Answer& answer)
{
    // A missing or non-numeric "oper_flag" turns into 0, which is no kept kind, so it takes the
    // false return below.
    const auto kind = book.kinds.find(std::atoi(Value(request, "oper_flag").c_str()));
    if (kind == book.kinds.end())
        return false; // by oper_flag from the answers file
    const std::string matchNo = Trim(Value(request, "match_no"));
    const std::string prodCode = Value(request, "prod_code");
    const std::string state = Value(request, "entr_state");
    const std::string exeType = Value(request, "exe_type");
    // The close-out and warehouse kinds keep their application state in columns of their own; the
    // state filter has to read the column the matching application writes.
    const char* stateColumn = kind->first == kCloseKind       ? "otc_port_operation_state"
                              : kind->first == kWarehouseKind ? "otc_entr_stat"
                                                              : "entr_stat";
    // The default declarations narrow by trade type and declaration type
    // too; the cancellations list one trade type: lending ("28") or spot,
    // forward and swap together, and so do the warehouse adjustments for
    // "25" (options "29").
    const std::string tradeType = Value(request, "otc_trade_type");
    const std::string entrType = Value(request, "entr_type");
    const std::string cefMatchNo = Trim(Value(request, "cef_match_no"));
    const bool byLending = kind->first == kCancelKind;
    const bool byOption = kind->first == kWarehouseKind;
    std::vector<const CAlmTable::Row*> listed;
    for (const CAlmTable::Row& row : kind->second.rows) {
        const auto cell = [&row](const char* name) {
            const auto found = row.find(name);
            return found == row.end() ? std::string() : found->second;
        };
        // A deal nobody has applied for may have no state at all. It counts as "0", so a query for
        // state "0" lists it and one for "1" does not.
        const std::string rowState = cell(stateColumn).empty() ? "0" : cell(stateColumn);
        // All filters must hold together, and an empty one lets every row through. Cells are
        // compared exactly; only the two match numbers of the request were trimmed.
        if ((!matchNo.empty() && cell("match_no") != matchNo) || (!prodCode.empty() && cell("prod_code") != prodCode) ||
            (!state.empty() && rowState != state) || (!exeType.empty() && cell("exe_type") != exeType) ||
            (!entrType.empty() && cell("entr_type") != entrType) ||
            (!cefMatchNo.empty() && cell("cfets_match_no") != cefMatchNo))
            continue;
        // For cancellations with "25" asked, a "26" row compares false with false and stays, while
        // a "28" row compares true with false and is dropped. Kinds other than cancellation and
        // warehouse need the same type, so there "26" is dropped for "25".
        if (!tradeType.empty() &&
            (byLending  ? (cell("otc_trade_type") == kLendTradeType) != (tradeType == kLendTradeType)
             : byOption ? (cell("otc_trade_type") == kOptionTradeType) != (tradeType == kOptionTradeType)
                        : cell("otc_trade_type") != tradeType))
            continue;
        // Points into the book's own rows, which holds only while the lock is kept and no row is
        // added or removed; the text is built before either can happen.
        listed.push_back(&row);
    }
    // The stored section is copied first and only the copy gets the filtered table, so the next
    // query starts from the full section again. With no matching deal the answer still goes out,
    // with names and no rows.
    answer = kind->second.section;
    answer.body = WithValue(answer.body, "htm_match_flow", TableText(kind->second.names, listed));
    return true;
}

// An empty match number finds nothing; without that check it would equal a row that has no
// "match_no". The first row with the number wins, and the pointer leads into the book, so changes
// through it last.
CAlmTable::Row* COtcPostTradeDeals::FindDeal(Book& book, int kind, const std::string& matchNo)
{
    const auto found = book.kinds.find(kind);
    if (found == book.kinds.end() || matchNo.empty())
        return nullptr;
    for (CAlmTable::Row& row : found->second.rows)
        if (row["match_no"] == matchNo)
            return &row;
    return nullptr;
}

CAlmTable::Row* COtcPostTradeDeals::OwnDeal(Book& book, int kind, const Fields& request)
{
    CAlmTable::Row* deal = FindDeal(book, kind, Value(request, "match_no"));
    // The request's customer, the deal's customer and the book's code must all agree. The test for
    // an empty code keeps a request without "cust_id" from matching a deal without one.
    if (!deal || book.code.empty() || Value(request, "cust_id") != book.code || (*deal)["cust_id"] != book.code)
        return nullptr;
    return deal;
}

// The query kind whose deals an application moves, and whether it moves
// one: the synchronisations and any other operation are answered by
// oper_flag from the answers file.
int COtcPostTradeDeals::MovingKind(const std::string& code, const std::string& operFlag)
{
    // Kinds start at 1, which leaves 0 free to mean that no deal moves.
    if (code == kActiveReturn)
        return operFlag == "1" ? kActiveReturnKind : 0;
    if (code == kRefPriceChange)
        return operFlag == "2" || operFlag == "3" ? kRefPriceKind : 0;
    if (code == kParaModify)
        return operFlag == "1" || operFlag == "3" ? kParaModifyKind : 0;
    if (code == kDealCancel)
        return operFlag == "1" || operFlag == "2" ? kCancelKind : 0;
    if (code == kDefaultDeclaration)
        return operFlag == "1" || operFlag == "2" ? kDefaultKind : 0;
    if (code == kBrokerEntry)
        return operFlag == "1" ? kBrokerEntryKind : 0;
    return 0;
}

// Relies on MovingKind having admitted the operation: the second branch for the same code
// therefore stands for "3" without testing it, and must stay below the branch that tests for the
// application.
void COtcPostTradeDeals::Move(const std::string& code, const Fields& request, CAlmTable::Row& deal)
{
    const std::string operFlag = Value(request, "oper_flag");
    if (code == kActiveReturn) {
        deal["return_ware_state"] = "1";
    } else if (code == kRefPriceChange && operFlag == "2") {
        // An application names the new prices; a withdrawal leaves the deal
        // "取消申请", open to a new application.
        const bool apply = Value(request, "apply_flag") == "1";
        // Any "apply_flag" other than "1" counts as a withdrawal and drops the prices asked for,
        // so a later confirmation cannot take them over.
        deal["entr_stat"] = apply ? "1" : "3";
        deal["new_refprice"] = apply ? Value(request, "new_ref_price") : std::string();
        deal["new_re_refprice"] = apply ? Value(request, "new_remot_ref_price") : std::string();
    } else if (code == kRefPriceChange) {
        // Agreement takes over the prices asked for; any other flag keeps the old ones. With
        // "ref_price" 500 and "new_refprice" 505, "0" leaves 505, "1" leaves 500. A price not
        // asked for stays as it was.
        if (Value(request, "cmnfirm_flag") == "0") {
            if (!deal["new_refprice"].empty())
                deal["ref_price"] = deal["new_refprice"];
            if (!deal["new_re_refprice"].empty())
                deal["remot_ref_price"] = deal["new_re_refprice"];
        }
        // Clearing comes after the copy above, which reads these cells. Either outcome leaves the
        // deal open to a new application.
        deal["entr_stat"] = "0";
        deal["new_refprice"].clear();
        deal["new_re_refprice"].clear();
    } else if (code == kParaModify && operFlag == "1") {
        // An application names the new variety and warehouse; a withdrawal
        // leaves the deal "取消申请".
        const bool apply = Value(request, "otc_port_operation_flag") == "1";
        deal["entr_stat"] = apply ? "1" : "3";
        deal["new_varietyid"] = apply ? Value(request, "variety_id") : std::string();
        deal["new_storeid"] = apply ? Value(request, "stor_id") : std::string();
    } else if (code == kParaModify) {
        if (Value(request, "otc_port_operation_flag") == "0") {
            // The application stored an id, while the deal shows a name: "202" becomes "Au99.95".
            // An id outside the table leaves the variety unchanged; the warehouse is copied as it
            // is.
            const auto variety = kReturnVarieties.find(deal["new_varietyid"]);
            if (variety != kReturnVarieties.end())
                deal["variety_id"] = variety->second;
            if (!deal["new_storeid"].empty())
                deal["back_stor_id"] = deal["new_storeid"];
        }
        deal["entr_stat"] = "0";
        deal["new_varietyid"].clear();
        deal["new_storeid"].clear();
    } else if (code == kDealCancel) {
        // Both operations are treated alike here; "cancel_flag" alone decides, "1" giving state
        // "1" and any other value "2".
        deal["entr_stat"] = Value(request, "cancel_flag") == "1" ? "1" : "2";
    } else if (code == kBrokerEntry) {
        // The deal's application state is left alone, so a state filter lists it as before.
        deal["broker_id"] = Value(request, "broker_id");
    } else if (code == kDefaultDeclaration) {
        const bool declare = operFlag == "1";
        deal["entr_stat"] = declare ? "1" : "0";
        deal["apply_stat"] = declare ? "1" : "0";
    }
}

bool COtcPostTradeDeals::AnswerApplication(Book& book, const std::string& code, const Fields& request,
                                           CAnswerBook::Answer& answer) const
{
    // Decided before the deal is looked up, so an operation that moves nothing returns false
    // rather than a refusal, and the book stays unchanged.
    const int kind = MovingKind(code, Value(request, "oper_flag"));
    if (kind == 0)
        return false;
    CAlmTable::Row* deal = OwnDeal(book, kind, request);
    if (!deal)
        return Refuse(code, answer);
    Move(code, request, *deal);
    Accepted(book, kind, code, request, answer);
    return true;
}

void COtcPostTradeDeals::Accepted(const Book& book, int kind, const std::string& code, const Fields& request,
                                  CAnswerBook::Answer& answer) const
{
    // The section for the exact operation comes first, such as "I418_2" for a cancellation with
    // "oper_flag" 2, then the general one for the code.
    if (!m_bank.Answers().Lookup(code + "_" + Value(request, "oper_flag"), answer))
        answer = m_bank.Answers().Find(code, 2);
    const auto found = book.kinds.find(kind);
    // Callers come here only after OwnDeal found a deal, so the match number is not empty and
    // cannot equal an "answer_000000" that was never set.
    if (found != book.kinds.end() && Value(request, "match_no") == found->second.answer000000)
        answer.rspCode = kShortSuccess;
}

// Returns true because a refusal is an answer too; false would hand the request on.
bool COtcPostTradeDeals::Refuse(const std::string& code, CAnswerBook::Answer& answer) const
{
    if (!m_bank.Answers().Lookup(code + " refused", answer)) {
        answer = CAnswerBook::Answer();
        // Built from the code without its first letter: "I418" gives "ERR4180".
        answer.rspCode = "ERR" + code.substr(1) + "0";
        answer.body = "rsp_msg=deal refused#";
    }
    return true;
}

bool COtcPostTradeDeals::AnswerOptionApplication(Book& book, const std::string& code, const Fields& request,
                                                 CAnswerBook::Answer& answer) const
{
    const std::string operFlag = Value(request, "oper_flag");
    const bool close = code == kOptionClose;
    const int kind = close ? kCloseKind : kExerciseKind;
    if (close && operFlag == "1") {
        // The synchronisation: withdrawn close-outs of the customer read
        // "not applied" again.
        const std::string matchNo = Trim(Value(request, "match_no"));
        // Only state "3" is reset, so an application still waiting for its answer survives the
        // synchronisation. Without a match number all withdrawn close-outs of the customer are
        // reset.
        for (CAlmTable::Row& row : book.kinds[kind].rows)
            if (row["cust_id"] == book.code && row["otc_port_operation_state"] == "3" &&
                (matchNo.empty() || row["match_no"] == matchNo))
                row["otc_port_operation_state"] = "0";
        return m_bank.Answers().Lookup(code + "_" + operFlag, answer);
    }
    // A close-out has two operations that move a deal, "2" and "3", the exercise only "2".
    if (close ? operFlag != "2" && operFlag != "3" : operFlag != "2")
        return false; // the exercise synchronisation, from the answers file
    CAlmTable::Row* deal = OwnDeal(book, kind, request);
    if (!deal)
        return Refuse(code, answer);
    if (!close) {
        (*deal)["option_exercise_status"] = Gbk("已申请行权");
    } else {
        // "1" applies with a premium, "2" withdraws, "3" agrees, "4" refuses.
        const std::string flag = Value(request, "opt_cov_flag");
        if (flag == "1")
            (*deal)["clos_position_amount"] = Value(request, "clos_position_amount");
        // Agreement and refusal both bring the state back to "0"; the payment text written here is
        // what tells an agreed close-out apart. A withdrawal gives "3", which stays until the
        // synchronisation, and keeps the premium.
        if (flag == "3")
            (*deal)["clos_position_payment_state"] = Gbk("已平仓");
        (*deal)["otc_port_operation_state"] = flag == "1" ? "1" : flag == "2" ? "3" : "0";
    }
    Accepted(book, kind, code, request, answer);
    return true;
}

bool COtcPostTradeDeals::AnswerWarehouseAdjust(Book& book, const Fields& request, CAnswerBook::Answer& answer) const
{
    const std::string operFlag = Value(request, "oper_flag");
    const std::string code = kWarehouseAdjust;
    if (operFlag == "1") {
        // The synchronisation: withdrawn applications of the customer's deals
        // of the trade type read "not applied" again.
        const std::string matchNo = Trim(Value(request, "match_no"));
        // Splits options from everything else: "29" resets option deals only, while "25" or an
        // absent type resets the others.
        const bool options = Value(request, "otc_trade_type") == kOptionTradeType;
        for (CAlmTable::Row& row : book.kinds[kWarehouseKind].rows)
            if (row["cust_id"] == book.code && row["otc_entr_stat"] == "3" &&
                (row["otc_trade_type"] == kOptionTradeType) == options && (matchNo.empty() || row["match_no"] == matchNo)) {
                row["otc_entr_stat"] = "0";
                row["entr_stat"] = "0";
                // A withdrawal leaves the warehouses asked for on the deal, so they are dropped
                // here, where it becomes open again.
                row["new_store_id"].clear();
                row["new_re_store_id"].clear();
            }
        return m_bank.Answers().Lookup(code + "_" + operFlag, answer);
    }
    if (operFlag != "2" && operFlag != "3")
        return false;
    CAlmTable::Row* deal = OwnDeal(book, kWarehouseKind, request);
    // Besides belonging to the customer, the deal must be held under the seat the request names;
    // the null test has to come first, as the second half reads the deal.
    if (!deal || Value(request, "seat_id") != (*deal)["member_id"])
        return Refuse(code, answer);
    CAlmTable::Row& row = *deal;
    if (operFlag == "2") {
        // "1" applies for the warehouses named, "2" withdraws (the
        // warehouses asked for stay on the deal).
        const bool apply = Value(request, "entr_flag") == "1";
        row["otc_entr_stat"] = apply ? "1" : "3";
        row["entr_stat"] = apply ? "1" : "3";
        if (apply) {
            row["new_store_id"] = Value(request, "new_store_id");
            row["new_re_store_id"] = Value(request, "new_re_store_id");
        }
    } else {
        // "0" agrees: the deal moves to the warehouses asked for; "1" refuses.
        if (Value(request, "cmnfirm_flag") == "0") {
            // Runs before the clearing below, which would otherwise wipe the values to copy. A
            // warehouse that was not asked for keeps its old value, so the local and the remote
            // one can change separately.
            if (!row["new_store_id"].empty())
                row["stor_id"] = row["new_store_id"];
            if (!row["new_re_store_id"].empty())
                row["remote_stor_id"] = row["new_re_store_id"];
        }
        row["otc_entr_stat"] = "0";
        row["op_entr_stat"] = "0";
        row["new_store_id"].clear();
        row["new_re_store_id"].clear();
    }
    Accepted(book, kWarehouseKind, code, request, answer);
    return true;
}
