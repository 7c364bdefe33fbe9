#include "tools/bankserver/CStorageAnswers.h"

#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CDemoAccounts.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

const char* const kRuleName = "storage";
constexpr int kTradingLink = 2;
const char* const kStorageCodes[] = {"5034", "5035", "5036", "5037", "5105", "5106", "5107", "5108", "5109",
                                     "5101", "5103"};
// The queries besides oper_flag 1 (a detail or list query of every code):
// what a pledge can still cancel, what a lend can still return; and the
// pickup sheet.
const std::pair<const char*, const char*> kQueryFlags[] = {{"5106", "8"}, {"5109", "9"}};
const char* const kSheetCode = "5103";

// The applications that name their declaring party, with the field of its side.
struct Declared
{
    const char* code;
    const char* sideField;
};
const Declared kDeclared[] = {{"5035", "impawn_flag"}, {"5037", "lend_flag"}, {"5106", "impawn_flag"}};

std::string Gbk(std::string text)
{
    Utf8ToAnsi(text);
    return text;
}

std::string Get(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// The customer information ("2012") as the customer who sent `request`
// receives it (with the demo accounts, his own); false without the section.
bool CustomerCodes(CAnswerBook& book, const CDemoAccounts* accounts, const CShortLinkServer::Received& request,
                   CAnswerBook::Answer& customer)
{
    if (!book.Lookup("2012", customer, request.customer))
        return false;
    if (accounts)
        accounts->Rewrite(request, customer);
    return true;
}

// An add or a modify (oper_flag "2", "3") of a lend, pledge or pledge cancel
// declares for the logged-in customer: acct_no is his account number, and the
// declaring side's member id and customer code ("1" the out_ fields, "2" the
// in_ fields) are his member id and gold trading code, as the customer
// information ("2012") of the answers file gives them (with the demo
// accounts, as the customer who sent the request receives it). Anything else
// is refused with the id named. Without those ids in the file nothing is
// checked.
bool RefuseForeignIds(CAnswerBook& book, const CDemoAccounts* accounts, const CShortLinkServer::Received& request,
                      CAnswerBook::Answer& answer)
{
    const auto declared = std::find_if(std::begin(kDeclared), std::end(kDeclared),
                                       [&](const Declared& d) { return request.code == d.code; });
    if (declared == std::end(kDeclared))
        return false;
    const auto fields = CShortLinkServer::RequestFields(request);
    const std::string oper = Get(fields, "oper_flag");
    CAnswerBook::Answer customer;
    if ((oper != "2" && oper != "3") || !CustomerCodes(book, accounts, request, customer))
        return false;
    const std::string side = Get(fields, declared->sideField);
    const std::string prefix = side == "1" ? "out_" : side == "2" ? "in_" : std::string();
    const struct
    {
        std::string sent;
        std::string own;
        const char* what;
    } ids[] = {
        {Get(fields, "acct_no"), CAnswerBook::BodyField(customer.body, "acct_no"), "申报方客户号与登录客户不符"},
        // Without a side there is no declaring side to compare.
        {prefix.empty() ? std::string() : Get(fields, prefix + "member_id"),
         prefix.empty() ? std::string() : CAnswerBook::BodyField(customer.body, "member_id"),
         "申报方席位代码与登录客户不符"},
        {prefix.empty() ? std::string() : Get(fields, prefix + "cust_id"),
         prefix.empty() ? std::string() : CAnswerBook::BodyField(customer.body, "cust_id"),
         "申报方客户代码与登录客户不符"},
    };
    for (const auto& id : ids) {
        if (id.own.empty() || id.sent == id.own)
            continue;
        answer = CAnswerBook::Answer();
        answer.rspCode = "HJ" + request.code + "02";
        answer.body = "rsp_msg=" + Gbk(id.what) + "#";
        return true;
    }
    return false;
}

// A kept kind of application: its code, its list's code, table (of the list
// and of the detail query alike), local number and state columns, the prefix
// of its local numbers, its side field, the columns of the counterparty's
// seat and member, and its detail list and weight.
struct KeptKind
{
    const char* application;
    const char* list;
    const char* table;
    const char* number;
    const char* state;
    const char* prefix;
    const char* sideField;
    const char* seatColumn;
    const char* memberColumn;
    const char* details;
    const char* weight;
};
const KeptKind kKeptKinds[] = {
    {"5037", "5036", "htm_lend_flow_detail", "local_lend_no", "lend_stat", "L", "lend_flag", "op_member_id",
     "op_member_no", "alm_lend_flow_detail", "lend_std_amt"},
    {"5035", "5034", "htm_impawn_flow_detail", "local_impawn_no", "impawn_stat", "P", "impawn_flag", "op_seat_id",
     "op_member_id", "alm_impawn_flow_detail", "impawn_std_amt"},
};
// A detail line of an application's detail list: an empty item, account,
// warehouse, variety, weight.
constexpr size_t kDetailItems = 5;
constexpr size_t kMemberLength = 4;  // a seat id begins with its member's
constexpr size_t kShownDecimals = 2;
// What a submit and a revoke make of a kept application's state.
const std::pair<const char*, const char*> kStateAfter[] = {{"5", "3"}, {"6", "4"}};

const KeptKind* KindOf(const std::string& code, const char* KeptKind::*field)
{
    for (const KeptKind& kind : kKeptKinds)
        if (code == kind.*field)
            return &kind;
    return nullptr;
}

// The row of an application as its list shows it, from the request's fields.
CAlmTable::Row ListRow(const KeptKind& kind, const std::map<std::string, std::string>& fields,
                       const std::string& customerName)
{
    CAlmTable::Row row(fields.begin(), fields.end());
    const bool outDeclares = Get(fields, kind.sideField) == "1";
    const std::string seat = Get(fields, outDeclares ? "in_member_id" : "out_member_id");
    row[kind.seatColumn] = seat;
    row[kind.memberColumn] = seat.substr(0, kMemberLength);
    std::string& ownName = row[outDeclares ? "out_cust_name" : "in_cust_name"];
    if (ownName.empty())
        ownName = customerName;
    row["check_stat"] = "1";
    // The loan amount travels with 8 decimals and is listed with 2.
    const auto loan = row.find("loan_bal");
    if (loan != row.end() && loan->second.find('.') != std::string::npos)
        loan->second = loan->second.substr(0, loan->second.find('.') + 1 + kShownDecimals);
    return row;
}

// The detail rows of an application as its detail query lists them, from
// the request's detail list (or its single warehouse, variety and weight
// when the list is empty).
std::vector<CAlmTable::Row> DetailRows(const KeptKind& kind, const std::map<std::string, std::string>& fields)
{
    std::vector<CAlmTable::Row> rows;
    for (const auto& items : CAnswerBook::ListRows(Get(fields, kind.details)))
        if (items.size() >= kDetailItems)
            rows.push_back({{"acct_no", items[1]}, {"stor_id", items[2]}, {"variety_id", items[3]}, {kind.weight, items[4]}});
    if (rows.empty() && !Get(fields, "stor_id").empty())
        rows.push_back({{"acct_no", Get(fields, "acct_no")},
                        {"stor_id", Get(fields, "stor_id")},
                        {"variety_id", Get(fields, "variety_id")},
                        {kind.weight, Get(fields, kind.weight)}});
    return rows;
}

}  // namespace

CStorageAnswers::CStorageAnswers(CBankServer& bank, const std::string& refuseFile)
    : m_bank(bank), m_refuseFile(refuseFile)
{
    bank.Link(kTradingLink).SetNamedAnswerRule(
        kRuleName, [this](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            return Answer(request, answer);
        });
}

CStorageAnswers::~CStorageAnswers()
{
    m_bank.Link(kTradingLink).SetNamedAnswerRule(kRuleName, nullptr);
}

bool CStorageAnswers::IsStorageCode(const std::string& code)
{
    return std::find(std::begin(kStorageCodes), std::end(kStorageCodes), code) != std::end(kStorageCodes);
}

bool CStorageAnswers::IsQuery(const std::string& code, const std::string& operFlag)
{
    return code == kSheetCode || operFlag == "1" ||
           std::any_of(std::begin(kQueryFlags), std::end(kQueryFlags),
                       [&](const auto& query) { return code == query.first && operFlag == query.second; });
}

bool CStorageAnswers::Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    if (!IsStorageCode(request.code))
        return false;
    if (!m_refuseFile.empty() && !IsQuery(request.code, Get(CShortLinkServer::RequestFields(request), "oper_flag")) &&
        access(m_refuseFile.c_str(), F_OK) == 0) {
        unlink(m_refuseFile.c_str());
        if (!m_bank.Answers().Lookup(request.code + " refused", answer)) {
            answer = CAnswerBook::Answer();
            answer.rspCode = "HJ" + request.code + "99";
            answer.body = "rsp_msg=" + Gbk("仓储业务请求被拒绝") + "#";
        }
        return true;
    }
    CDemoAccounts* accounts = m_accounts.load();
    if (RefuseForeignIds(m_bank.Answers(), accounts, request, answer))
        return true;
    // What the customer's storage does not hold the accounts refuse; what
    // they accept freezes its weight there.
    if (accounts && accounts->StorageApplication(request, answer))
        return true;
    Keep(request);
    if (Details(request, answer))
        return true;
    // Everything else by oper_flag from the answers file.
    return ListWithKept(request, answer);
}

void CStorageAnswers::Keep(const CShortLinkServer::Received& request)
{
    const KeptKind* kind = KindOf(request.code, &KeptKind::application);
    if (!kind)
        return;
    const auto fields = CShortLinkServer::RequestFields(request);
    const std::string oper = Get(fields, "oper_flag");
    CAnswerBook::Answer customer;
    CustomerCodes(m_bank.Answers(), m_accounts.load(), request, customer);
    const std::string customerName = CAnswerBook::BodyField(customer.body, "cust_name");
    std::lock_guard<std::mutex> guard(m_lock);
    if (oper == "2") {
        Kept kept{request.code, request.customer, ListRow(*kind, fields, customerName), DetailRows(*kind, fields),
                  false};
        kept.row[kind->number] = kind->prefix + Get(fields, "o_date") + std::to_string(9000 + ++m_serial);
        kept.row[kind->state] = "1";
        m_kept.push_back(std::move(kept));
        return;
    }
    const auto found = FindKept(request, kind->number);
    if (found == m_kept.end())
        return;
    const std::string number = Get(fields, kind->number);
    if (oper == "3") {
        const std::string state = found->row[kind->state];
        found->row = ListRow(*kind, fields, customerName);
        found->row[kind->number] = number;
        found->row[kind->state] = state;
        found->details = DetailRows(*kind, fields);
    } else if (oper == "4") {
        m_kept.erase(found);
    } else {
        for (const auto& [operation, state] : kStateAfter)
            if (oper == operation)
                found->row[kind->state] = state;
    }
}

std::vector<CStorageAnswers::Kept>::iterator CStorageAnswers::FindKept(const CShortLinkServer::Received& request,
                                                                       const char* numberField)
{
    const std::string number = Get(CShortLinkServer::RequestFields(request), numberField);
    return std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) {
        return !number.empty() && k.code == request.code && k.customer == request.customer &&
               Get(k.row, numberField) == number;
    });
}

bool CStorageAnswers::Details(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const KeptKind* kind = KindOf(request.code, &KeptKind::application);
    const auto fields = CShortLinkServer::RequestFields(request);
    const std::string number = Get(fields, kind ? kind->number : "");
    if (!kind || Get(fields, "oper_flag") != "1" || number.empty())
        return false;
    CAnswerBook& book = m_bank.Answers();
    // The file's applications have detail sections of their own.
    const std::string section = request.code + "_1";
    if (book.Lookup(section + " " + number, answer, request.customer))
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = FindKept(request, kind->number);
    if (!book.Lookup(section, answer, request.customer))
        return false;
    // The section's own fields as the customer receives them; the rows are
    // his as he declared them.
    if (CDemoAccounts* accounts = m_accounts.load())
        accounts->Rewrite(request, answer);
    answer.forCustomer = true;
    CAlmTable names;
    names.Parse(CAnswerBook::BodyField(answer.body, kind->table));
    // An application the stand-in does not know has no details.
    const std::vector<CAlmTable::Row> none;
    const auto& rows = found == m_kept.end() ? none : found->details;
    answer.body = CAnswerBook::SetBodyField(answer.body, kind->table,
                                            CAnswerBook::TableText(names.Names(), rows));
    return true;
}

bool CStorageAnswers::ListWithKept(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const KeptKind* kind = KindOf(request.code, &KeptKind::list);
    if (!kind || Get(CShortLinkServer::RequestFields(request), "oper_flag") != "1")
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto his = [&](const Kept& k) { return k.code == kind->application && k.customer == request.customer; };
    if (std::none_of(m_kept.begin(), m_kept.end(), his) ||
        !m_bank.Answers().Lookup(request.code + "_1", answer, request.customer))
        return false;
    // The file's rows as the customer receives them, then his own as he
    // declared them.
    if (CDemoAccounts* accounts = m_accounts.load())
        accounts->Rewrite(request, answer);
    answer.forCustomer = true;
    std::string table = CAnswerBook::BodyField(answer.body, kind->table);
    CAlmTable names;
    names.Parse(table);
    // The rows go before the table's closing separator, each in the
    // client's form: a separator after every cell and after the row.
    std::string rows;
    for (Kept& kept : m_kept) {
        if (!his(kept))
            continue;
        // The bank reviews an entered application once it has been listed.
        if (kept.listed && kept.row[kind->state] == "1" && kept.row["check_stat"] == "1") {
            kept.row[kind->state] = "2";
            kept.row["check_stat"] = "2";
        }
        kept.listed = true;
        for (const std::string& name : names.Names())
            rows.append(Get(kept.row, name)).append(CAlmTable::kCellSep);
        rows.append(CAlmTable::kItemSep);
    }
    const std::string_view end = CAlmTable::kPartSep;
    const bool closed = table.size() >= end.size() && table.compare(table.size() - end.size(), end.size(), end) == 0;
    table.insert(closed ? table.size() - end.size() : table.size(), rows);
    answer.body = CAnswerBook::SetBodyField(answer.body, kind->table, table);
    return true;
}
