/*
 * Keeps a running account for each demo customer and turns answers written for one customer, the
 * owner, into answers for whoever asks. The constructor builds the id maps from the answer book
 * and installs its rules on the short links and the broadcast link; the destructor takes them off.
 * An account is read from the book at first use, changed by fills, transfers, storage applications
 * and fund trades, and written back into a "1020" body by FundAnswer. m_lock guards the accounts
 * and the reference data, and the methods ending in Locked are called with it held; the id maps
 * are only read after construction.
 */
#include "tools/bankserver/CDemoAccounts.h"

#include "framework/packet/CAlmTable.h"
#include "framework/packet/CKVBase.h"
#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CUserBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string_view>

namespace {

const char* const kRuleName = "account";
const char* const kFundCode = "1020";
const char* const kCustCodeCode = "2012";
const char* const kLoginCode = "8001";
const char* const kFeeCode = "2040";
const char* const kInstCode = "1002";
const char* const kEtfFundSection = "4510_1";
// The fund fields a trade moves.
const char* const kCurrent = "f_curr_bal";
const char* const kUsable = "f_can_use_bal";
const char* const kWithdrawable = "f_can_get_bal";
const char* const kMargin = "f_posi_margin";
const char* const kFundFields[] = {kCurrent, kUsable, kWithdrawable, kMargin};
// The ids and names of a customer that the owner's become: account number,
// gold trading code, names and short names (Chinese and English), bank account.
const char* const kIdentityKeys[] = {"acct_no",   "cust_id",      "user_name",    "cust_name", "cust_abbr",
                                     "c_cust_abbr", "cust_abbr_en", "cust_name_en", "bank_acct"};
// Fee and margin rates of "2040" by fare type.
const char* const kSpotBuyFee = "101";
const char* const kSpotSellFee = "102";
const char* const kDeferFee = "103";
const char* const kLongMargin = "105";
const char* const kShortMargin = "125";
const char* const kMoneyMode = "1";
const char* const kKiloVariety = "2";  // priced per kilogram, weighed in grams
constexpr double kGramsPerKilo = 1000;
// Slack for comparing amounts that were parsed from text or divided, so that a rounding error of a
// double does not refuse exactly what is held.
constexpr double kEpsilon = 1e-6;

// Takes its text by value because the conversion works in place. The literals here are UTF-8,
// while the answer bodies are handled as GBK.
std::string Gbk(std::string text)
{
    Utf8ToAnsi(text);
    return text;
}

std::string FieldOf(const std::map<std::string, std::string>& fields, const std::string& key)
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// A missing field and a text that is no number both give 0, so the account arithmetic needs no
// check for absent columns.
double Number(const std::map<std::string, std::string>& fields, const std::string& key)
{
    return std::atof(FieldOf(fields, key).c_str());
}

// Account amounts are kept as these texts and not as doubles, so each movement is rounded to two
// decimals before the next one reads it.
std::string Money(double value)
{
    if (value > -0.005 && value < 0.005)
        value = 0;  // no "-0.00"
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Whole(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// The pairs of an answer body ("k=v#k=v#").
std::map<std::string, std::string> BodyPairs(const std::string& body)
{
    CKVBase pairs;
    pairs.Parse(body);
    return pairs.GetFieldMap();
}

// The fields that name the customer an answer is for, as the file writes
// them for the owner: his account number, gold trading code, names and short
// names, bank account, also where a record names him as the other side (a registration or
// a confirmation that another seat began). The file's value of one of them
// that is the owner's becomes the asking customer's; no other field and no
// other value changes (a remark, a counterparty, a name of another).
const char* const kOwnIdFields[] = {
    // account number
    "acct_no", "c_acct_no", "user_id", "acctno", "opacctno", "in_acct_no", "out_acct_no", "sys_trade_no",
    "report_teller_id",
    // gold trading code
    "cust_id", "c_cust_id", "clientid", "clientID", "opclientid", "in_cust_id", "out_cust_id", "counter_cust_id",
    // names and short names
    "user_name", "cust_name", "in_cust_name", "out_cust_name", "cust_abbr", "c_cust_abbr", "acct_abbr",
    "counter_acct_abbr", "acct_abbr_en", "counter_acct_abbr_en",
    // bank account
    "c_account_no", "bank_acct"};
const char* const kPagedCode = "6002";
const char* const kPagedRows = "alm_result";

bool IsOwnIdField(const std::string& name)
{
    return std::any_of(std::begin(kOwnIdFields), std::end(kOwnIdFields), [&](const char* f) { return name == f; });
}

// The pieces of a GBK text between its separators, a separator counting only
// where a character starts; joined again with the separator they give the
// text back as it was.
std::vector<std::string> SplitGbk(const std::string& text, std::string_view sep)
{
    // Starting with one empty piece makes the split exact: "a#" gives "a" and "", which JoinGbk
    // turns back into "a#", and an empty text gives one empty piece. The separator must not be
    // empty, or the loop would never advance.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, sep.size(), sep) == 0) {
            parts.emplace_back();
            i += sep.size();
            continue;
        }
        // A byte from 0x81 up starts a two-byte character. Taking both bytes at once keeps a
        // separator from matching the second byte of one character, or that byte together with the
        // first byte of the next. A lone lead byte at the end counts as one byte, so nothing is
        // read past the text.
        const size_t width = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        parts.back().append(text, i, width);
        i += width;
    }
    return parts;
}

std::string JoinGbk(const std::vector<std::string>& parts, std::string_view sep)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text.append(i ? std::string(sep) : std::string()).append(parts[i]);
    return text;
}

using IdMap = std::map<std::string, std::string>;

// A value of the field `name` as the customer of `ids` (owner's text -> his) receives it.
void RewriteCell(const std::string& name, std::string& value, const IdMap& ids)
{
    if (!IsOwnIdField(name))
        return;
    // Only a value equal to the owner's text as a whole is replaced; a longer text that merely
    // contains it stays.
    const auto own = ids.find(value);
    if (own != ids.end())
        value = own->second;
}

// Rows of cells by position (`rowSep` between rows, `cellSep` between or
// after cells), the cells named by `names` in order.
std::string RewriteRows(const std::string& text, const std::vector<std::string>& names, std::string_view rowSep,
                        std::string_view cellSep, const IdMap& ids)
{
    std::vector<std::string> rows = SplitGbk(text, rowSep);
    for (std::string& row : rows) {
        std::vector<std::string> cells = SplitGbk(row, cellSep);
        // Bounded by both counts: a row may have fewer cells than there are names, and a separator
        // after the last cell leaves an empty extra piece that has no name. Such pieces pass
        // through unchanged.
        for (size_t c = 0; c < cells.size() && c < names.size(); ++c)
            RewriteCell(names[c], cells[c], ids);
        row = JoinGbk(cells, cellSep);
    }
    return JoinGbk(rows, rowSep);
}

// A value that holds a table (its column names, "∧", rows of cells) with its
// rows rewritten by column; any other value as it stands.
std::string RewriteTable(const std::string& value, const IdMap& ids)
{
    std::vector<std::string> parts = SplitGbk(value, CAlmTable::kPartSep);
    // A table needs a heading and at least one part after it, a heading free of cell separators,
    // and a cell separator somewhere in the value.
    if (parts.size() < 2 || SplitGbk(parts[0], CAlmTable::kCellSep).size() > 1 ||
        value.find(CAlmTable::kCellSep) == std::string::npos)
        return value;  // no table: a plain value or a list of positional items
    // The item separator has two uses in a table: between the column names of the heading, and
    // between the rows in the parts that follow.
    const std::vector<std::string> names = SplitGbk(parts[0], CAlmTable::kItemSep);
    for (size_t i = 1; i < parts.size(); ++i)
        parts[i] = RewriteRows(parts[i], names, CAlmTable::kItemSep, CAlmTable::kCellSep, ids);
    return JoinGbk(parts, CAlmTable::kPartSep);
}

// A body ("k=v#k=v#") with its own-id fields, the cells of its tables and,
// given `pagedColumns`, the items of a paged query's rows rewritten.
std::string RewriteBody(const std::string& body, const IdMap& ids, const std::vector<std::string>& pagedColumns)
{
    std::vector<std::string> pairs = SplitGbk(body, "#");
    for (std::string& pair : pairs) {
        const size_t eq = pair.find('=');
        // A piece without "=" is kept as it is. The empty piece after the final "#" comes this way
        // too, which keeps the closing "#" of the body when the pieces are joined.
        if (eq == std::string::npos)
            continue;
        const std::string name = pair.substr(0, eq);
        std::string value = pair.substr(eq + 1);
        // Paged rows have no heading, and their separators differ from a table's: the part
        // separator stands between rows and the item separator between cells. Without known
        // columns the value is treated like any other.
        if (name == kPagedRows && !pagedColumns.empty())
            value = RewriteRows(value, pagedColumns, CAlmTable::kPartSep, CAlmTable::kItemSep, ids);
        else
            value = RewriteTable(value, ids);
        // Runs after the table step, for a field whose whole value is one of the owner's ids, such
        // as a plain "acct_no".
        RewriteCell(name, value, ids);
        pair = name + "=" + value;
    }
    return JoinGbk(pairs, "#");
}

// The open and position average prices of a position side (fields
// "<side>_open_avg_price", "<side>_posi_avg_price") after `lots` more at
// `price` join the `held` ones.
void AddToAverages(std::map<std::string, std::string>& row, const std::string& side, double held, double lots,
                   double price)
{
    // With nothing added the averages stay, and the division below cannot meet a zero sum when
    // nothing was held either.
    if (lots <= 0)
        return;
    for (const char* kind : {"_open_avg_price", "_posi_avg_price"}) {
        const std::string field = side + kind;
        // Weighted by lots: 2 held at 500.00 and 1 more at 530 give (2 * 500 + 530) / 3 = 510.00.
        // `held` must be the amount before the new lots are added to the row.
        row[field] = Money((held * Number(row, field) + lots * price) / (held + lots));
    }
}

// The refusal of a request the account does not hold (storage or money short).
CAnswerBook::Answer Shortage(const std::string& code, const std::string& text)
{
    CAnswerBook::Answer answer;
    // The code is built around the request's own: a refused "5101" gives "HJ510102".
    answer.rspCode = "HJ" + code + "02";
    answer.body = "rsp_msg=" + Gbk(text) + "#";
    return answer;
}

// The names are returned beside the rows because a row is a map and loses the column order, which
// is needed to write the table back as text. Earlier contents of both outputs are replaced.
void ParseTable(const std::string& text, std::vector<std::string>& names, std::vector<std::map<std::string, std::string>>& rows)
{
    CAlmTable table;
    table.Parse(text);
    names = table.Names();
    rows.clear();
    for (size_t i = 0; i < table.RowCount(); ++i)
        rows.push_back(table.GetRow(i));
}

}  // namespace

// Gives the first row whose key matches, or null. The pointer leads into `rows`, so it must not be
// used after Get has appended a row to the same table.
CDemoAccounts::Fields* CDemoAccounts::Table::Find(const std::string& keyField, const std::string& key)
{
    for (Fields& row : rows)
        if (FieldOf(row, keyField) == key)
            return &row;
    return nullptr;
}

CDemoAccounts::Fields& CDemoAccounts::Table::Get(const std::string& keyField, const std::string& key)
{
    if (Fields* row = Find(keyField, key))
        return *row;
    Fields row;
    // A new row gets "0" in each column, so sums can start from it and no cell is missing when the
    // table is written out. The reference returned holds only until another row is appended.
    for (const std::string& name : names)
        row[name] = "0";
    row[keyField] = key;
    rows.push_back(row);
    return rows.back();
}

// The steps depend on each other: the customers and their ids come first, then the owner is chosen
// among them, then the maps from the owner's texts to each customer's are built, and only then are
// the rules installed that use all of these.
CDemoAccounts::CDemoAccounts(CBankServer& bank) : m_bank(bank)
{
    CAnswerBook& book = m_bank.Answers();
    const std::string prefix = kCustomerPrefix;
    for (const std::string& section : book.SectionsStartingWith(prefix)) {
        const std::string login = section.substr(prefix.size());
        CAnswerBook::Answer entry;
        if (login.empty() || !book.Lookup(section, entry))
            continue;
        Customer& customer = m_customers[login];
        customer.ids = entry.extra;
        m_ids[login] = login;
        for (const char* key : {"acct_no", "cust_id"}) {
            const std::string id = FieldOf(customer.ids, key);
            if (id.empty())
                continue;
            // The login, the account number and the trading code lead to the same login. Empty ids
            // are skipped above, so an absent request field, looked up as an empty text, finds
            // nobody. If two customers share an id, the later one gets it.
            m_ids[id] = login;
            // The bank may run without a user book; the id map here is filled either way.
            if (CUserBook* users = m_bank.Users())
                users->AddAlias(id, login);
        }
    }
    // Without customer sections no rule is installed and m_owner stays empty. The destructor tests
    // the same condition.
    if (m_customers.empty())
        return;
    // The owner: the customer of the shared "2012" answer.
    const std::string named = CAnswerBook::BodyField(book.Find(kCustCodeCode, 2).body, "acct_no");
    // The first customer is the fallback when the shared answer names no account number or one
    // that no customer has.
    m_owner = m_customers.begin()->first;
    for (const auto& [login, customer] : m_customers)
        if (!named.empty() && FieldOf(customer.ids, "acct_no") == named)
            m_owner = login;
    const Customer& owner = m_customers.at(m_owner);
    for (const auto& [login, customer] : m_customers) {
        if (login == m_owner)
            continue;
        IdMap& ids = m_ownIds[login];
        // emplace keeps the first entry for a text, so the login mapping stands even if another id
        // of the owner reads the same. Likewise, when two of his names are equal, the key listed
        // earlier in kIdentityKeys decides. The owner himself gets no map.
        ids.emplace(m_owner, login);
        for (const char* key : kIdentityKeys) {
            const std::string from = FieldOf(owner.ids, key);
            const std::string to = FieldOf(customer.ids, key);
            // An empty `from` would put this customer's value into every empty id field, and an
            // empty `to` would blank the owner's value instead of replacing it.
            if (!from.empty() && !to.empty() && from != to)
                ids.emplace(from, to);
        }
    }
    // The rules capture `this`, so they must be gone before the object is; the destructor runs
    // over the same four links.
    for (int link = 1; link <= 4; ++link) {
        CShortLinkServer& server = m_bank.Link(link);
        server.SetNamedAnswerRule(kRuleName, [this, link](const CShortLinkServer::Received& request,
                                                          CAnswerBook::Answer& answer) {
            return Answer(link, request, answer);
        });
        server.SetAnswerFilter([this](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            Rewrite(request, answer);
        });
        server.SetCustomerRule([this](const CShortLinkServer::Received& request) { return CustomerOf(request); });
    }
    // A broadcast link is a customer's when its login names one of his ids;
    // one of anybody else gets every push.
    if (m_bank.Settings().broadcast)
        m_bank.Broadcast().SetUserRule([this](const std::string& id) {
            const auto it = m_ids.find(id);
            return it == m_ids.end() ? std::string() : it->second;
        });
}

CDemoAccounts::~CDemoAccounts()
{
    if (m_customers.empty())
        return;
    for (int link = 1; link <= 4; ++link) {
        m_bank.Link(link).SetNamedAnswerRule(kRuleName, nullptr);
        m_bank.Link(link).SetAnswerFilter(nullptr);
        m_bank.Link(link).SetCustomerRule(nullptr);
    }
    if (m_bank.Settings().broadcast)
        m_bank.Broadcast().SetUserRule(nullptr);
}

// The user id in the message header decides when it is known; only otherwise are the request's
// fields looked at, and the owner is the last resort.
std::string CDemoAccounts::CustomerOf(const CShortLinkServer::Received& request) const
{
    const auto head = m_ids.find(CShortLinkServer::HeaderUserId(request));
    if (head != m_ids.end())
        return head->second;
    return CustomerOf(CShortLinkServer::RequestFields(request));
}

// Reads the book directly and uses no id map or account, so the login must be the one in the
// section name; an account number or trading code finds nothing here. An unknown login or key
// gives an empty text.
std::string CDemoAccounts::CustomerValue(const CAnswerBook& answers, const std::string& login, const char* key)
{
    CAnswerBook::Answer entry;
    if (login.empty() || !answers.Lookup(kCustomerPrefix + login, entry))
        return std::string();
    const auto found = entry.extra.find(key);
    return found == entry.extra.end() ? std::string() : found->second;
}

// The first of the three fields that holds a known id decides, even if a later one names somebody
// else. An unknown id falls back to the owner, so the result is empty only when there are no
// customers at all.
std::string CDemoAccounts::CustomerOf(const Fields& fields) const
{
    for (const char* key : {"user_id", "acct_no", "cust_id"}) {
        const auto it = m_ids.find(FieldOf(fields, key));
        if (it != m_ids.end())
            return it->second;
    }
    return m_owner;
}

// True means the answer has been filled in, which includes a refusal; false leaves it untouched.
bool CDemoAccounts::Answer(int link, const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    if (request.code == kFundCode) {
        answer = FundAnswer(CustomerOf(request), link);
        return true;
    }
    if (request.code == "4550" || request.code == "4551" || request.code == "4552")
        return EtfTrade(link, request, answer);
    if (request.code == "4553")
        return EtfFlow(link, request, answer);
    return false;
}

void CDemoAccounts::Rewrite(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) const
{
    if (answer.forCustomer)
        return;
    // Set before the owner test, so an answer goes through the rewriting at most once, whichever
    // customer it is for. A second pass could replace a text that the first one had just put in.
    answer.forCustomer = true;
    const std::string customer = CustomerOf(request);
    const auto ids = m_ownIds.find(customer);
    // The owner has no map, and his answers stay as the book has them.
    if (ids == m_ownIds.end())
        return;
    // A paged query's rows are items by position: the columns asked for, or
    // those of its section.
    std::vector<std::string> paged;
    if (request.code == kPagedCode) {
        const Fields fields = CShortLinkServer::RequestFields(request);
        const std::string view = FieldOf(fields, "alm_view_field");
        CAnswerBook::Answer data;
        // The two column lists are written differently: the request's own list uses the part
        // separator, the "fields" entry of the query's section the item separator. If neither is
        // there, `paged` stays empty and the rows are not rewritten by position.
        if (!view.empty())
            paged = SplitGbk(view, CAlmTable::kPartSep);
        else if (m_bank.Answers().Lookup(std::string(kPagedCode) + " " + FieldOf(fields, "query_id"), data, customer))
            paged = SplitGbk(FieldOf(data.extra, "fields"), CAlmTable::kItemSep);
    }
    answer.body = RewriteBody(answer.body, ids->second, paged);
}

// Creates the account at its first use and returns the same one from then on, so movements add up
// for the life of this object and later changes of the book's start values do not reach it.
CDemoAccounts::Account& CDemoAccounts::AccountLocked(const std::string& customer)
{
    auto found = m_accounts.find(customer);
    if (found != m_accounts.end())
        return found->second;
    Account& account = m_accounts[customer];
    CAnswerBook& book = m_bank.Answers();
    CAnswerBook::Answer start;
    book.Lookup(kFundCode, start);
    std::string body = start.body;
    const auto entry = m_customers.find(customer);
    const std::string section = entry == m_customers.end() ? std::string() : FieldOf(entry->second.ids, "account");
    CAnswerBook::Answer own;
    // The customer's section is laid over the shared "1020" body field by field, so it needs to
    // hold only what differs. Without a section of his own, or with one that is not found, he
    // starts with the shared figures.
    if (!section.empty() && section != kFundCode && book.Lookup(section, own))
        for (const auto& [field, value] : BodyPairs(own.body))
            body = CAnswerBook::SetBodyField(body, field, value);
    // This body stays at the starting state. Movements go to the funds and tables below, and
    // FundAnswer lays those over it.
    account.body = body;
    for (const char* field : kFundFields)
        account.funds[field] = CAnswerBook::BodyField(body, field);
    ParseTable(CAnswerBook::BodyField(body, "htm_td_info"), account.td.names, account.td.rows);
    ParseTable(CAnswerBook::BodyField(body, "htm_t5_info"), account.t5.names, account.t5.rows);
    ParseTable(CAnswerBook::BodyField(body, "hlm_stor_info"), account.storage.names, account.storage.rows);
    return account;
}

void CDemoAccounts::LoadReferenceLocked()
{
    if (m_referenceLoaded)
        return;
    // Set before the lookups, so a section the book does not have is not searched for again at
    // each fill.
    m_referenceLoaded = true;
    CAnswerBook& book = m_bank.Answers();
    CAnswerBook::Answer answer;
    std::vector<std::string> names;
    std::vector<Fields> rows;
    if (book.Lookup(kInstCode, answer)) {
        ParseTable(CAnswerBook::BodyField(answer.body, "htm_prod_code"), names, rows);
        for (const Fields& row : rows) {
            Instrument& inst = m_instruments[FieldOf(row, "prod_code")];
            inst.measure = Number(row, "measure_unit");
            // The measure is the weight of a lot in grams and the multiplier is what a price is
            // multiplied by. A lot of 1000 grams priced per kilogram has multiplier 1; priced per
            // gram it has 1000.
            inst.multiplier = FieldOf(row, "variety_type") == kKiloVariety ? inst.measure / kGramsPerKilo : inst.measure;
            inst.market = FieldOf(row, "market_id");
            inst.variety = FieldOf(row, "variety_id");
        }
    }
    // Product, -, fare type, -, mode, note, rate.
    if (book.Lookup(kFeeCode, answer))
        for (const auto& items : CAnswerBook::ListRows(CAnswerBook::BodyField(answer.body, "alm_b_fare_list")))
            if (items.size() > 6 && items[4] == kMoneyMode)
                m_rates[{items[0], items[2]}] = std::atof(items[6].c_str());
    if (book.Lookup(kEtfFundSection, answer)) {
        ParseTable(CAnswerBook::BodyField(answer.body, "htm_result"), names, rows);
        for (const Fields& row : rows)
            m_funds[FieldOf(row, "etf_id")] = row;
    }
}

// A product without a rate for this fare type counts as 0: the fill still goes through, without
// fee or margin.
double CDemoAccounts::RateLocked(const std::string& prod, const std::string& fareType) const
{
    const auto it = m_rates.find({prod, fareType});
    return it == m_rates.end() ? 0 : it->second;
}

// Withdrawable money moves by the usable amount, not by the current one. Negative amounts take
// money away, and nothing stops at zero here, so a caller that must refuse has to check first.
void CDemoAccounts::MoveBalanceLocked(Account& account, double current, double usable)
{
    account.funds[kCurrent] = Money(std::atof(account.funds[kCurrent].c_str()) + current);
    account.funds[kUsable] = Money(std::atof(account.funds[kUsable].c_str()) + usable);
    account.funds[kWithdrawable] = Money(std::atof(account.funds[kWithdrawable].c_str()) + usable);
}

bool CDemoAccounts::TakeStorageLocked(Account& account, const std::string& variety, double grams, bool withdrawable,
                                      bool freeze)
{
    // Everything is checked before the first cell changes, so a false return leaves the row as it
    // was.
    Fields* row = account.storage.Find("s_variety_id", variety);
    if (!row || Number(*row, "s_can_use_amt") + kEpsilon < grams ||
        (withdrawable && Number(*row, "s_can_get_amt") + kEpsilon < grams))
        return false;
    (*row)["s_can_use_amt"] = Whole(Number(*row, "s_can_use_amt") - grams);
    (*row)["s_can_get_amt"] = Whole(std::max(0.0, Number(*row, "s_can_get_amt") - grams));
    // Frozen metal still belongs to the customer: it leaves the usable amount but stays in the
    // current one. Without freezing it leaves the storage altogether.
    if (freeze)
        (*row)["s_app_froz_amt"] = Whole(Number(*row, "s_app_froz_amt") + grams);
    else
        (*row)["s_curr_amt"] = Whole(Number(*row, "s_curr_amt") - grams);
    return true;
}

void CDemoAccounts::AddStorageLocked(Account& account, const std::string& variety, double grams, double price)
{
    Fields& row = account.storage.Get("s_variety_id", variety);
    const double held = Number(row, "s_curr_amt");
    // Weighted by grams: 1000 held at 500.00 and 1000 more at 520 give 510.00. A price of 0 means
    // the metal has no purchase price, and the unit cost stays. `held` is read before the current
    // amount is raised below.
    if (price > 0 && held + grams > 0)
        row["s_unit_cost"] = Money((held * Number(row, "s_unit_cost") + grams * price) / (held + grams));
    row["s_curr_amt"] = Whole(held + grams);
    // Metal that came in today may be sold, not yet taken out.
    row["s_can_use_amt"] = Whole(Number(row, "s_can_use_amt") + grams);
}

// Books a fill by the instrument's market: "00" moves money and storage, "01" moves forward
// positions only, and "02" moves positions, margin and money. An unknown product, customer or
// market, or a fill without a usable price, changes no figure.
void CDemoAccounts::ApplyFill(const Fields& order, int lots)
{
    const std::string deli = FieldOf(order, "deli_flag");
    if (lots <= 0 || (!deli.empty() && deli != "0"))
        return;  // delivery and middle-position applications move no account here
    const std::string customer = CustomerOf(order);
    if (customer.empty())
        return;
    std::lock_guard<std::mutex> g(m_lock);
    LoadReferenceLocked();
    const std::string prod = FieldOf(order, "prod_code");
    const auto inst = m_instruments.find(prod);
    if (inst == m_instruments.end())
        return;
    Account& account = AccountLocked(customer);
    const bool buy = FieldOf(order, "bs") == "b";
    double price = Number(order, "entr_price");
    if (price <= 0)
        if (const Fields* row = account.td.Find("td_prod_code", prod))
            price = Number(*row, "td_last_settle_price");  // a market order: at the last settlement
    if (price <= 0)
        return;
    const double unit = inst->second.multiplier;
    const std::string market = inst->second.market;
    if (market == "00") {
        const std::string& variety = inst->second.variety;
        double n = lots;
        if (!buy) {
            const Fields* row = account.storage.Find("s_variety_id", variety);
            const double held = row ? Number(*row, "s_can_use_amt") : 0;
            // A sale is cut down to the whole lots that the storage covers: 2500 grams at 1000 a
            // lot give 2, even if 5 were filled. The slack keeps a quotient just below a whole
            // number from losing a lot. With no whole lot nothing is booked, neither metal nor
            // money.
            n = inst->second.measure > 0 ? std::min(n, std::floor(held / inst->second.measure + kEpsilon)) : 0;
            if (n <= 0 || !TakeStorageLocked(account, variety, n * inst->second.measure, false, false))
                return;
        }
        const double money = price * unit * n;
        const double fee = money * RateLocked(prod, buy ? kSpotBuyFee : kSpotSellFee);
        // The fee raises what a buyer pays and lowers what a seller gets. No margin is involved,
        // so current and usable money move by the same amount.
        const double moved = buy ? -(money + fee) : money - fee;
        MoveBalanceLocked(account, moved, moved);
        if (buy)
            AddStorageLocked(account, variety, n * inst->second.measure, price);
        return;
    }
    if (market == "01") {
        // Forward: a buy covers a short position first, then goes long.
        Fields& row = account.t5.Get("t5_prod_code", prod);
        const std::string own = buy ? "long" : "short";
        const std::string other = buy ? "short" : "long";
        // With 3 short, a buy of 5 covers 3 and opens 2 long; a sale does the same the other way
        // round. No money moves in this branch.
        const double covered = std::min<double>(lots, Number(row, "t5_" + other + "_amt"));
        row["t5_" + other + "_amt"] = Whole(Number(row, "t5_" + other + "_amt") - covered);
        row["t5_can_use_" + other] = Whole(std::max(0.0, Number(row, "t5_can_use_" + other) - covered));
        const double opened = lots - covered;
        // The averages come before the amount is raised, since they need the lots held until now.
        // If the whole fill went into covering, `opened` is 0 and they stay.
        AddToAverages(row, "t5_" + own, Number(row, "t5_" + own + "_amt"), opened, price);
        row["t5_" + own + "_amt"] = Whole(Number(row, "t5_" + own + "_amt") + opened);
        row["t5_can_use_" + own] = Whole(Number(row, "t5_can_use_" + own) + opened);
        row["t5_day_open_" + own] = Whole(Number(row, "t5_day_open_" + own) + opened);
        return;
    }
    if (market != "02")
        return;
    // Only "1" closes; a missing or different flag opens.
    const bool open = FieldOf(order, "offset_flag") != "1";
    // An open buy and a closing buy (of a short position) are both "b".
    const bool longSide = open ? buy : !buy;
    const std::string side = longSide ? "long" : "short";
    Fields& row = account.td.Get("td_prod_code", prod);
    const double held = Number(row, "td_" + side + "_amt");
    const double margin = Number(row, "td_" + side + "_margin");
    const double fee = price * unit * lots * RateLocked(prod, kDeferFee);
    if (open) {
        // Long and short sides have margin rates of their own, taken on the full value of the lots
        // at the fill price.
        const double added = price * unit * lots * RateLocked(prod, longSide ? kLongMargin : kShortMargin);
        AddToAverages(row, "td_" + side, held, lots, price);
        row["td_" + side + "_amt"] = Whole(held + lots);
        row["td_can_use_" + side] = Whole(Number(row, "td_can_use_" + side) + lots);
        row["td_day_open_" + side] = Whole(Number(row, "td_day_open_" + side) + lots);
        row["td_" + side + "_margin"] = Money(margin + added);
        account.funds[kMargin] = Money(std::atof(account.funds[kMargin].c_str()) + added);
        // Margin is set aside and not spent: with 1000 margin and a fee of 10, the current balance
        // falls by 10 and the usable one by 1010.
        MoveBalanceLocked(account, -fee, -(added + fee));
        return;
    }
    // No more is closed than the side holds. The return below also protects the division by
    // `held`, which is above 0 from there on.
    const double closed = std::min<double>(lots, held);
    if (closed <= 0)
        return;
    // Margin is released in proportion: 3000 on 3 lots, 1 of them closed, frees 1000.
    const double released = margin * closed / held;
    const double average = Number(row, "td_" + side + "_posi_avg_price");
    // A long side gains when the price is above its average, a short side when it is below. With
    // average 500, price 510, multiplier 1000 and 2 lots closed, the long side makes 20000 and the
    // short side loses as much.
    const double profit = (longSide ? price - average : average - price) * unit * closed;
    // Charged on the lots really closed; the fee worked out above covers all lots of the fill and
    // serves the opening case.
    const double closeFee = price * unit * closed * RateLocked(prod, kDeferFee);
    row["td_" + side + "_amt"] = Whole(held - closed);
    row["td_can_use_" + side] = Whole(std::max(0.0, Number(row, "td_can_use_" + side) - closed));
    row["td_day_cov_" + side] = Whole(Number(row, "td_day_cov_" + side) + closed);
    // Lots opened today can never exceed what is left, so older lots count as closed first: 5
    // held, 4 of them opened today, 3 closed leaves 2, and the day's figure drops to 2.
    row["td_day_open_" + side] = Whole(std::min(Number(row, "td_day_open_" + side), held - closed));
    row["td_" + side + "_margin"] = Money(margin - released);
    account.funds[kMargin] = Money(std::atof(account.funds[kMargin].c_str()) - released);
    // The released margin goes back to the usable money only, because it never left the current
    // balance. Profit or loss, less the fee, moves both.
    MoveBalanceLocked(account, profit - closeFee, released + profit - closeFee);
}

// A positive amount pays in and a negative one takes out. Only taking out can be refused, measured
// against the withdrawable balance: with 100.00 there, -150 fails, nothing moves and `refusal`
// gets the text. An empty customer means the owner.
bool CDemoAccounts::Transfer(const std::string& customer, double amount, std::string& refusal)
{
    std::lock_guard<std::mutex> g(m_lock);
    Account& account = AccountLocked(customer.empty() ? m_owner : customer);
    if (amount < 0 && -amount > std::atof(account.funds[kWithdrawable].c_str()) + kEpsilon) {
        refusal = Gbk("可取资金不足");
        return false;
    }
    MoveBalanceLocked(account, amount, amount);
    return true;
}

// True means refused, with the answer filled in. False covers both a request that does not concern
// storage and one whose metal has just been frozen; the answer is then untouched.
bool CDemoAccounts::StorageApplication(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    if (m_customers.empty())
        return false;
    const Fields fields = CShortLinkServer::RequestFields(request);
    if (FieldOf(fields, "oper_flag") != "2")
        return false;
    // (variety, grams) of the application, and whether it needs withdrawable storage.
    std::vector<std::pair<std::string, double>> lines;
    bool pickup = false;
    if (request.code == "5101") {
        if (!FieldOf(fields, "lend_check_no").empty())
            return false;  // leased metal: not the customer's storage
        pickup = true;
        lines.emplace_back(FieldOf(fields, "variety_id"), Number(fields, "app_amount"));
    } else if (request.code == "5035" || (request.code == "5037" && FieldOf(fields, "lend_flag") == "1")) {
        const bool pledge = request.code == "5035";
        // Detail rows: an empty item, account, warehouse, variety, weight.
        for (const auto& items : CAnswerBook::ListRows(FieldOf(fields, pledge ? "alm_impawn_flow_detail" : "alm_lend_flow_detail")))
            if (items.size() > 4)
                lines.emplace_back(items[3], std::atof(items[4].c_str()));
        // Without usable detail rows the variety and total weight of the request itself stand in
        // as a single line.
        if (lines.empty())
            lines.emplace_back(FieldOf(fields, "variety_id"),
                               Number(fields, pledge ? "impawn_std_amt" : "lend_std_amt"));
    } else {
        return false;
    }
    std::lock_guard<std::mutex> g(m_lock);
    Account& account = AccountLocked(CustomerOf(request));
    // An application counts as a whole: if its second line falls short, this copy undoes what the
    // first line has already frozen.
    const Table before = account.storage;
    for (const auto& [variety, grams] : lines) {
        if (grams <= 0)
            continue;
        // A pickup also needs withdrawable metal, so metal that came in today does not cover it;
        // pledging and lending need only the usable amount. In each case the metal is frozen and
        // stays in the current amount.
        if (!TakeStorageLocked(account, variety, grams, pickup, true)) {
            account.storage = before;
            answer = Shortage(request.code, pickup ? "可提库存不足" : "可用库存不足");
            return true;
        }
    }
    return false;
}

std::string CDemoAccounts::FlowDateLocked() const
{
    // Using the date of the login answer gives recorded trades the same day that clients are told;
    // the machine's local date serves only when that answer has none.
    const std::string date = CAnswerBook::BodyField(m_bank.Answers().Find(kLoginCode, 1).body, "exch_date");
    if (!date.empty())
        return date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// Always returns true, with either the refusal of a shortage or the book's answer carrying the new
// serial number. "4552" brings metal into the storage, the other two codes take it out.
bool CDemoAccounts::EtfTrade(int link, const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const Fields fields = CShortLinkServer::RequestFields(request);
    const std::string customer = CustomerOf(request);
    std::lock_guard<std::mutex> g(m_lock);
    LoadReferenceLocked();
    Account& account = AccountLocked(customer);
    const auto who = m_customers.find(customer);
    Fields trade = {{"exch_date", FlowDateLocked()},
                    {"acct_no", who == m_customers.end() ? FieldOf(fields, "acct_no") : FieldOf(who->second.ids, "acct_no")},
                    {"etf_id", FieldOf(fields, "etf_id")},
                    {"acct_stock_no", FieldOf(fields, "acct_stock_no")},
                    {"deposit_unit", FieldOf(fields, "deposit_unit")},
                    {"total_volume", FieldOf(fields, "total_volume")},
                    {"b_real_exch_fare", "0.00"},
                    {"m_real_exch_fare", "0.00"},
                    {"real_case_bal", "0.00"},
                    {"trade_state", Gbk("已受理")}};
    // Kept so that a shortage in a later component can give back what earlier ones took.
    const Table before = account.storage;
    if (request.code == "4552") {
        trade["b_etf_trade_type"] = "024";
        const auto fund = m_funds.find(FieldOf(fields, "etf_id"));
        const std::string prod = fund == m_funds.end() ? std::string() : FieldOf(fund->second, "prod_code1");
        const auto inst = m_instruments.find(prod);
        // Weight per share times shares: 0.01 at a volume of 300000 gives 3000 grams. For an
        // unknown fund it is 0; no metal moves then, but the trade is still recorded.
        const double grams = fund == m_funds.end() ? 0 : Number(fund->second, "weight_of_share") * Number(fields, "total_volume");
        if (inst != m_instruments.end() && grams > 0) {
            // Passed without a price, so the unit cost of the metal already held stays as it is.
            AddStorageLocked(account, inst->second.variety, grams, 0);
            trade["prod_code1"] = prod;
            trade["inst_code1"] = prod;
            trade["weight1"] = Whole(grams);
        }
        trade["total_weight"] = Whole(grams);
    } else {
        trade["b_etf_trade_type"] = request.code == "4550" ? "020" : "022";
        trade["total_weight"] = FieldOf(fields, "total_weight");
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            const std::string prod = FieldOf(fields, "prod_code" + n);
            const double grams = Number(fields, "weight" + n);
            // An unused component slot is skipped and does not end the loop, so gaps between the
            // numbered fields do no harm.
            if (prod.empty() || grams <= 0)
                continue;
            const auto inst = m_instruments.find(prod);
            // The metal leaves the storage outright, without freezing, and need not be
            // withdrawable. A product that is not in the instrument table gets the same refusal as
            // a shortage; no trade is recorded and no serial number is used up.
            if (inst == m_instruments.end() || !TakeStorageLocked(account, inst->second.variety, grams, false, false)) {
                account.storage = before;
                answer = Shortage(request.code, "可用库存不足");
                return true;
            }
            trade["prod_code" + n] = prod;
            trade["inst_code" + n] = prod;
            trade["weight" + n] = FieldOf(fields, "weight" + n);
        }
    }
    char serial[48];
    // The counter is shared by all customers and advanced under m_lock, so two trades of a run do
    // not get the same number.
    std::snprintf(serial, sizeof serial, "ETF%s%04u", trade["exch_date"].c_str(), 2000 + m_nextSerial++);
    trade["local_serial_no"] = serial;
    account.etfTrades.push_back(trade);
    // An answer that fits the request's fields comes first, then the general one for the code. The
    // serial is put in afterwards, so the client sees the number under which EtfFlow lists the
    // trade.
    if (!m_bank.Link(link).FindByFields(request, answer))
        answer = m_bank.Answers().Find(request.code, link, request.customer);
    answer.body = CAnswerBook::SetBodyField(answer.body, "local_serial_no", serial);
    answer.body = CAnswerBook::SetBodyField(answer.body, "etf_id", FieldOf(fields, "etf_id"));
    return true;
}

bool CDemoAccounts::EtfFlow(int link, const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    const Fields fields = CShortLinkServer::RequestFields(request);
    if (!m_bank.Link(link).FindByFields(request, answer))
        answer = m_bank.Answers().Find(request.code, link, request.customer);
    std::vector<std::string> names;
    std::vector<Fields> rows;
    ParseTable(CAnswerBook::BodyField(answer.body, "htm_result"), names, rows);
    // Without column names there is no table to add rows to, so the book's answer goes out as it
    // is.
    if (names.empty())
        return true;
    std::lock_guard<std::mutex> g(m_lock);
    // The run's trades after the file's, narrowed as asked.
    for (const Fields& trade : AccountLocked(CustomerOf(request)).etfTrades) {
        const std::string fund = FieldOf(fields, "etf_id");
        const std::string kind = FieldOf(fields, "b_etf_trade_type");
        // An empty filter lets every trade pass; two given filters must both match. Only this
        // run's trades are tested here, not the rows that came with the answer.
        if ((fund.empty() || FieldOf(trade, "etf_id") == fund) && (kind.empty() || FieldOf(trade, "b_etf_trade_type") == kind))
            rows.push_back(trade);
    }
    answer.body = CAnswerBook::SetBodyField(answer.body, "htm_result", CAnswerBook::TableText(names, rows));
    return true;
}

// The book's answer supplies everything but the body, which is replaced by the account's starting
// body with the present balances and tables laid over it. Fields that no movement touches
// therefore keep their starting values. An empty customer means the owner.
CAnswerBook::Answer CDemoAccounts::FundAnswer(const std::string& customer, int link)
{
    CAnswerBook::Answer answer = m_bank.Answers().Find(kFundCode, link);
    std::lock_guard<std::mutex> g(m_lock);
    const Account& account = AccountLocked(customer.empty() ? m_owner : customer);
    std::string body = account.body;
    for (const auto& [field, value] : account.funds)
        body = CAnswerBook::SetBodyField(body, field, value);
    body = CAnswerBook::SetBodyField(body, "htm_td_info", CAnswerBook::TableText(account.td.names, account.td.rows));
    body = CAnswerBook::SetBodyField(body, "htm_t5_info", CAnswerBook::TableText(account.t5.names, account.t5.rows));
    body = CAnswerBook::SetBodyField(body, "hlm_stor_info",
                                     CAnswerBook::TableText(account.storage.names, account.storage.rows));
    answer.body = body;
    return answer;
}
