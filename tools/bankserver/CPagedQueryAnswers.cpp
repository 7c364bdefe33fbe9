/*
 * Builds one page of a query's answer from the rows kept in its section of the answers file. Build
 * parses the request, finds the section, filters the rows, cuts out the page and picks the
 * columns, keeping nothing between calls. All comparing and splitting is done in UTF-8, and the
 * finished body is turned back to the code page of the answers at the end.
 */
#include "tools/bankserver/CPagedQueryAnswers.h"

#include "framework/packet/CKVBase.h"
#include "framework/packet/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// A request text: eight-digit length and 64-character header, "#", pairs.
constexpr std::size_t kBodyOffset = 73;
// Both separators are UTF-8, so a text must be converted before it is split. A UTF-8 character is
// never found inside another one, which makes a plain byte search enough.
const char* const kRowSep = "\xE2\x88\xA7";    // ∧
const char* const kValueSep = "\xEF\xBD\x9C";  // ｜
const char* const kDefaultMatch = "prod_code,variety_id,match_no,order_no";

// Empty parts are kept, so that each cell stays at its column's index: "a｜｜b" gives "a", "" and
// "b".
std::vector<std::string> Split(const std::string& text, const std::string& sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The pieces of a list that ends with its separator ("a∧b∧" is a, b).
std::vector<std::string> SplitList(const std::string& text, const std::string& sep)
{
    if (text.empty())
        return {};
    std::vector<std::string> parts = Split(text, sep);
    // Just one empty piece is dropped at the end: "a∧∧" still gives "a" and an empty piece.
    if (parts.back().empty())
        parts.pop_back();
    return parts;
}

std::string Utf8(std::string gbk)
{
    AnsiToUtf8(gbk);
    return gbk;
}

// An empty value counts as missing and gives the fallback too.
std::string Extra(const CAnswerBook::Answer& a, const char* key, const std::string& fallback)
{
    const auto it = a.extra.find(key);
    return it == a.extra.end() || it->second.empty() ? fallback : it->second;
}

// Text that does not start with a number gives 0, which Build treats as no page size, or as the
// first page.
int ToInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

}  // namespace

bool CPagedQueryAnswers::Build(const CAnswerBook& book, const std::string& requestText, CAnswerBook::Answer& answer,
                               const std::string& customer)
{
    CKVBase parsed;
    // A shorter text leaves no pairs, hence no query id, and Build returns false.
    if (requestText.size() > kBodyOffset)
        parsed.Parse(requestText.substr(kBodyOffset));
    std::map<std::string, std::string> request;
    for (const auto& [key, value] : parsed.GetFieldMap())
        request[key] = Utf8(value);
    auto field = [&request](const std::string& key) {
        const auto it = request.find(key);
        return it == request.end() ? std::string() : it->second;
    };

    CAnswerBook::Answer data;
    if (field("query_id").empty() || !book.Lookup(std::string(kCode) + " " + field("query_id"), data, customer))
        return false;
    const std::vector<std::string> columns = SplitList(Utf8(Extra(data, "fields", "")), kValueSep);
    std::map<std::string, std::size_t> position;
    // For a column named twice, emplace keeps the first position.
    for (std::size_t i = 0; i < columns.size(); ++i)
        position.emplace(columns[i], i);
    // Sets known by the column list alone: a row that is too short gives an empty cell of a known
    // column. Conditions on unknown columns are skipped, while an empty cell is compared.
    auto cell = [&](const std::vector<std::string>& row, const std::string& column, bool& known) {
        const auto it = position.find(column);
        known = it != position.end();
        return known && it->second < row.size() ? row[it->second] : std::string();
    };

    // The conditions: equal fields, then the date range on the date column.
    const std::string dateField = Extra(data, "date_field", "exch_date");
    const std::vector<std::string> matched = Split(Extra(data, "match", kDefaultMatch), ",");
    const std::string from = field("start_date");
    const std::string to = field("end_date");
    std::vector<std::vector<std::string>> rows;
    for (const std::string& rowText : SplitList(Utf8(Extra(data, "rows", "")), kRowSep)) {
        std::vector<std::string> row = Split(rowText, kValueSep);
        bool passes = true;
        for (const std::string& name : matched) {
            bool known = false;
            const std::string value = cell(row, name, known);
            if (known && !field(name).empty() && value != field(name))
                passes = false;
        }
        bool known = false;
        const std::string date = cell(row, dateField, known);
        // Both bounds are inclusive and compared as text, so dates must share one fixed-width form
        // with the year first. An empty date fails any start date but passes an end date.
        if (known && ((!from.empty() && date < from) || (!to.empty() && date > to)))
            passes = false;
        if (passes)
            rows.push_back(std::move(row));
    }

    std::vector<std::string> view = SplitList(field("alm_view_field"), kRowSep);
    if (view.empty())
        view = columns;
    const int total = static_cast<int>(rows.size());
    // Without a page size all rows go on one page; the minimum of 1 avoids a division by zero when
    // there are none.
    const int pageSize = ToInt(field("paginal_num")) > 0 ? ToInt(field("paginal_num")) : std::max(total, 1);
    const int pageCount = (total + pageSize - 1) / pageSize;
    // With 25 rows and size 10 there are (25 + 9) / 10 = 3 pages, and a request for page 7 gets
    // page 3. No rows means page 0, as clamp needs its upper bound not below the lower.
    const int page = pageCount == 0 ? 0 : std::clamp(ToInt(field("curr_page")), 1, pageCount);
    std::string result;
    // Page 3 of those 25 rows runs from index 20 to 24; page 0 gives an empty range.
    for (int r = std::max(page - 1, 0) * pageSize; r < std::min(page * pageSize, total); ++r) {
        for (std::size_t v = 0; v < view.size(); ++v) {
            bool known = false;
            // A column the section lacks still takes an empty cell, so the cells keep the order of
            // the view.
            result += (v ? kValueSep : "") + cell(rows[r], view[v], known);
        }
        result += kRowSep;
    }
    std::string body = std::string("rsp_msg=") + (total > 0 ? "查询成功" : "查询无数据") + "#oper_flag=1#paginal_num="
                       + std::to_string(pageSize) + "#page_count=" + std::to_string(pageCount)
                       + "#curr_page=" + std::to_string(page) + "#total_num=" + std::to_string(total)
                       + "#alm_result=" + result + "#";
    Utf8ToAnsi(body);
    // Only the code and mode come from the section; its other keys are left out of the answer.
    answer = CAnswerBook::Answer();
    answer.rspCode = data.rspCode;
    answer.mode = data.mode;
    answer.body = body;
    return true;
}
