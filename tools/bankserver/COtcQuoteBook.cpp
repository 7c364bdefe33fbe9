/*
 * Answers the "I401" requests of link 2 by laying a customer's quotes, held in memory, over the
 * sections of the answers file. The constructor registers Answer as a named rule and the
 * destructor takes it away. Answer first looks up the section of the request's oper_flag as a
 * template, then gets the customer's quotes from BookOf and lists, adds to or drops from them
 * before the body is joined again. The books and the counter of adds are shared by all requests
 * and touched only under m_lock.
 */
#include "tools/bankserver/COtcQuoteBook.h"

#include "framework/packet/CKVBase.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CTradeFrame.h"

#include <algorithm>
#include <cstdio>

namespace {

const char kRule[] = "otcquotes";
const char kCode[] = "I401";
// The body field that holds the quote table: BookOf reads the first rows from it and a query
// writes it anew.
const char kList[] = "htm_open_price_list";
constexpr int kTradeLink = 2;
// "报价不存在或已撤销" in GBK, as answers travel.
const char kNoSuchQuote[] = "\xb1\xa8\xbc\xdb\xb2\xbb\xb4\xe6\xd4\xda\xbb\xf2\xd2\xd1\xb3\xb7\xcf\xfa";
const char kNoSuchQuoteCode[] = "ERR4015";

// The fields that name one quote in a cancel.
const char* const kKeys[] = {"order_no",       "local_order_no", "client_serial_no", "prod_code", "otc_trade_type",
                             "option_type",    "option_delta",   "bs",               "period"};
// What an add takes from the request: (quote field, request field).
const std::pair<const char*, const char*> kAddedFields[] = {
    {"client_serial_no", "client_serial_no"}, {"prod_code", "prod_code"},     {"otc_trade_type", "otc_trade_type"},
    {"option_type", "option_type"},           {"option_delta", "option_delta"}, {"bs", "bs"},
    {"period", "period"},                     {"price", "price"},             {"bid_valid_time", "valid_time"}};

CKVBase Body(const std::string& text)
{
    CKVBase body;
    body.Parse(text);
    return body;
}

// A column the row lacks reads as empty; find is used because operator[] would insert it.
std::string Field(const CAlmTable::Row& row, const char* key)
{
    const auto it = row.find(key);
    return it == row.end() ? std::string() : it->second;
}

} // namespace

COtcQuoteBook::COtcQuoteBook(CBankServer& bank) : m_bank(bank)
{
    bank.Link(kTradeLink).SetNamedAnswerRule(
        kRule, [this](const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) {
            return Answer(request, answer);
        });
}

COtcQuoteBook::~COtcQuoteBook()
{
    // The rule holds this object's address, so it must go before the object does.
    m_bank.Link(kTradeLink).SetNamedAnswerRule(kRule, nullptr);
}

bool COtcQuoteBook::Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer)
{
    if (request.code != kCode)
        return false;
    const tradeframe::Fields fields = tradeframe::RequestFields(request.text);
    const std::string operFlag = tradeframe::Value(fields, "oper_flag");
    // A flag without a section ends here, before any book is made. The lookup also fills the
    // answer's code and mode, which stay as they are unless a cancel is refused.
    if (!m_bank.Answers().Lookup(std::string(kCode) + "_" + operFlag, answer, request.customer))
        return false;
    std::lock_guard<std::mutex> g(m_lock);
    // The reference stays good while other customers' books are added, as a std::map does not move
    // its elements. An oper_flag other than 1, 4 and 5 leaves the quotes alone.
    Book& book = BookOf(request.customer);
    CKVBase body = Body(answer.body);
    if (operFlag == "1") {
        body.SetField(kList, ListText(book, tradeframe::Value(fields, "prod_code")));
    } else if (operFlag == "4") {
        CAlmTable::Row quote;
        // The order matters: the section's values come first, the request's overwrite them, and
        // the fresh numbers and time come last.
        for (const std::string& name : book.names)
            quote[name] = body.GetValue(name);
        for (const auto& [field, from] : kAddedFields)
            quote[field] = tradeframe::Value(fields, from);
        char number[32];
        // Counted up before use, so the first add gets "QN00000001" and "OTCQN00000001". Eight
        // digits are a minimum width: a larger number grows longer and is not cut.
        std::snprintf(number, sizeof number, "%08u", ++m_added);
        quote["local_order_no"] = std::string("QN") + number;
        quote["order_no"] = std::string("OTCQN") + number;
        quote["e_exch_time"] = tradeframe::NowHms();
        for (const auto& [name, value] : quote)
            body.SetField(name, value);
        book.quotes.push_back(quote);
    } else if (operFlag == "5") {
        bool all = true;
        // With every key empty, the test below matches each quote, and an empty book is then no
        // reason to refuse.
        for (const char* key : kKeys)
            all = all && tradeframe::Value(fields, key).empty();
        // An empty key matches anything: a request that fills just "prod_code" and "bs" drops each
        // quote equal in both, whatever its order numbers.
        const auto named = [&fields](const CAlmTable::Row& quote) {
            for (const char* key : kKeys) {
                const std::string value = tradeframe::Value(fields, key);
                if (!value.empty() && value != Field(quote, key))
                    return false;
            }
            return true;
        };
        const size_t before = book.quotes.size();
        book.quotes.erase(std::remove_if(book.quotes.begin(), book.quotes.end(), named), book.quotes.end());
        // An unchanged size means that nothing matched. The early return keeps the refusal text
        // from being replaced by the joined section.
        if (!all && book.quotes.size() == before) {
            answer.rspCode = kNoSuchQuoteCode;
            answer.body = std::string("rsp_msg=") + kNoSuchQuote + "#oper_flag=5#";
            return true;
        }
    }
    answer.body = body.JoinFields();
    return true;
}

// Looks without creating a book, so it gives 0 for a customer until his first answered "I401",
// even if the file has rows for him.
size_t COtcQuoteBook::Count(const std::string& customer) const
{
    std::lock_guard<std::mutex> g(m_lock);
    const auto found = m_books.find(customer);
    return found == m_books.end() ? 0 : found->second.quotes.size();
}

COtcQuoteBook::Book& COtcQuoteBook::BookOf(const std::string& customer)
{
    const auto found = m_books.find(customer);
    if (found != m_books.end())
        return found->second;
    Book& book = m_books[customer];
    CAnswerBook::Answer first;
    // The starting rows come from the list section even when the first request is an add or a
    // cancel. If the lookup fails, the empty book stays and the file is not read again for this
    // customer.
    if (!m_bank.Answers().Lookup(std::string(kCode) + "_1", first, customer))
        return book;
    CAlmTable table;
    table.Parse(Body(first.body).GetValue(kList));
    book.names = table.Names();
    for (size_t i = 0; i < table.RowCount(); ++i)
        book.quotes.push_back(table.GetRow(i));
    return book;
}

// Writes the column names, then the rows with their cells in the same order, so that names and
// cells line up. Separators end their items instead of standing between them; without matching
// quotes the names and both part separators remain.
std::string COtcQuoteBook::ListText(const Book& book, const std::string& prodCode)
{
    std::string text;
    for (const std::string& name : book.names)
        text.append(name).append(CAlmTable::kItemSep);
    text.append(CAlmTable::kPartSep);
    for (const CAlmTable::Row& quote : book.quotes) {
        if (!prodCode.empty() && Field(quote, "prod_code") != prodCode)
            continue;
        for (const std::string& name : book.names)
            text.append(Field(quote, name.c_str())).append(CAlmTable::kCellSep);
        text.append(CAlmTable::kItemSep);
    }
    return text.append(CAlmTable::kPartSep);
}
