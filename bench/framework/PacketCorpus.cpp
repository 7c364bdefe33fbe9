/*
 * Builds the benchmark input texts from random words and prices drawn from a seeded generator.
 * Each public function starts its own generator, so its text does not depend on which others ran
 * before. The helpers take that generator by reference and advance it, so adding, removing or
 * moving one draw changes what the later draws in the same text produce. Words, prices and tables
 * are joined into a body first, and the length digits or the answer header are put in front last.
 */
#include "PacketCorpus.h"

#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "framework/util/TextUtil.h"

namespace bench {

namespace {

// The five public functions add 0 to 4 to this seed, which gives each text its own sequence of
// draws.
constexpr unsigned kSeed = 20230105;

// kPart stands between the column names and the rows, kItem between names and also between rows,
// and kCell between the cells of a row. The reference parser spells out the same bytes, so both
// must change together.
const char* const kPart = "\xA1\xC4";
const char* const kItem = "\xA3\xFC";
const char* const kCell = "\xA1\xA6";
// A few GBK words that stand in instrument and place names ("黄金", "白银", "上海").
const char* const kGbkWords[] = {"\xBB\xC6\xBD\xF0", "\xB0\xD7\xD2\xF8", "\xC9\xCF\xBA\xA3"};

// Gives 300.00 to 499.99, with two decimals in every case.
std::string Price(std::mt19937& rng)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%02u", static_cast<unsigned>(300 + rng() % 200),
                  static_cast<unsigned>(rng() % 100));
    return buf;
}

std::string Word(std::mt19937& rng, size_t len)
{
    static const char kAlnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    // The sizeof counts the terminating zero, hence the minus one. With letters and digits only, a
    // word cannot contain a '#', a '=' or a table separator.
    for (size_t i = 0; i < len; ++i)
        s += kAlnum[rng() % (sizeof kAlnum - 1)];
    return s;
}

// The digits count the body without themselves: a body of 1020 bytes gets "00001020" in front.
std::string WithLength(const std::string& body)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%08zu", body.size());
    return digits + body;
}

std::string Table(std::mt19937& rng, int rows, int columns)
{
    std::string text;
    for (int c = 0; c < columns; ++c) {
        if (c)
            text += kItem;
        text += "col_" + Word(rng, 6);
    }
    text += kPart;
    for (int r = 0; r < rows; ++r) {
        if (r)
            text += kItem;
        for (int c = 0; c < columns; ++c) {
            if (c)
                text += kCell;
            // With 8 columns, 1 and 5 hold GBK words, 2 and 6 hold prices, and the others hold
            // words of 3 to 10 characters.
            if (c % 4 == 1)
                text += kGbkWords[rng() % 3];
            else if (c % 4 == 2)
                text += Price(rng);
            else
                text += Word(rng, 3 + rng() % 8);
        }
    }
    return text;
}

std::string AnswerHead(const char* transCode)
{
    // With a four-character code the pieces add up to 61 bytes, padding blanks included. The
    // benchmarks cut the body at kBodyOffset, so changing the width of any piece shifts the body
    // away from that point.
    return std::string("00000000") + "00000042" + "1" + transCode + "1" + "03" + "2 " +
           "1000123456" + "    " + "B00000000001" + "00000000" + "#";
}

} // namespace

std::string QuoteBroadcastText()
{
    std::mt19937 rng(kSeed);
    // Keys in byte order, as the library writes every broadcast.
    std::map<std::string, std::string> fields = {
        {"ApiName", "onRtnSpotQuotation"}, {"instID", "Au99.99"}, {"name", kGbkWords[0]},
        {"quoteDate", "20230105"},         {"quoteTime", "093005"}};
    const char* const prices[] = {"lastSettle", "lastClose", "open",     "high",
                                  "low",        "last",      "close",    "settle",
                                  "highLimit",  "lowLimit",  "average",  "upDown",
                                  "upDownRate", "turnOver"};
    for (const char* f : prices)
        fields[f] = Price(rng);
    for (int i = 1; i <= 10; ++i) {
        fields["bid" + std::to_string(i)] = Price(rng);
        fields["bidLot" + std::to_string(i)] = std::to_string(rng() % 5000);
        fields["ask" + std::to_string(i)] = Price(rng);
        fields["askLot" + std::to_string(i)] = std::to_string(rng() % 5000);
    }
    fields["volume"] = std::to_string(rng() % 1000000);
    size_t size = 0;
    for (const auto& kv : fields)
        size += kv.first.size() + kv.second.size() + 2;
    // Each filler pair adds 18 bytes (8 for the key, 8 for the value, 2 for the marks), so the
    // count stops between 1016 and 1033; the length digits bring the text to about 1 KB.
    while (size < 1016) {
        std::string key = "ext_" + Word(rng, 4);
        std::string value = Word(rng, 8);
        size += key.size() + value.size() + 2;
        fields[key] = value;
    }
    std::string body;
    for (const auto& kv : fields)
        body += kv.first + "=" + kv.second + "#";
    return WithLength(body);
}

std::string LoginAnswerText()
{
    std::mt19937 rng(kSeed + 1);
    std::string body = "rsp_msg=" + std::string("\xB3\xC9\xB9\xA6") + "#";
    for (int i = 0; i < 120; ++i)
        body += "fld_" + Word(rng, 6) + "=" + Word(rng, 4 + rng() % 20) + "#";
    const char* const tables[] = {"alm_code_table", "alm_variety", "alm_inst_list",
                                  "alm_stor_list", "htm_fee_list", "htm_server_list"};
    size_t perTable = (500 * 1024 - body.size()) / 6;
    for (const char* name : tables) {
        std::string value;
        int rows = 10;
        // Each try draws a whole new table with twice the rows until it reaches half its share. At
        // about 62 bytes a row, 640 rows are still too short and 1280 are enough.
        do {
            value = Table(rng, rows, 8);
            rows = rows * 2;
        } while (value.size() < perTable / 2);
        // Cutting at the last kItem drops whole rows, so a shortened table still ends with a
        // complete one.
        while (value.size() > perTable)
            value.resize(value.rfind(kItem));
        body += std::string(name) + "=" + value + "#";
    }
    return AnswerHead("8001") + body;
}

std::string NestedTableText(int rows)
{
    std::mt19937 rng(kSeed + 2);
    return Table(rng, rows, 8);
}

std::string ZipBuffText()
{
    std::mt19937 rng(kSeed + 3);
    std::string bytes;
    for (int number = 0; number < 59; ++number) {
        const int length = 3 + static_cast<int>(rng() % 4);
        unsigned long long value = rng() % 900000000ULL;
        if (number == 37)
            value = 93005;
        // The low two bits hold the length minus 3 and the upper six the item number: item 37 with
        // 4 bytes gives 37 * 4 + 1 = 149. The value follows with its highest byte first; a 3-byte
        // item keeps just the low 24 bits.
        bytes += static_cast<char>(number * 4 + length - 3);
        for (int i = length - 1; i >= 0; --i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return Base64Encode(bytes);
}

std::string TradeAnswerText()
{
    std::mt19937 rng(kSeed + 4);
    std::string body = "rsp_msg=" + std::string("\xB3\xC9\xB9\xA6") + "#";
    const char* const fields[] = {"acct_no", "order_no", "local_order_no", "prod_code",
                                  "bs", "offset_flag", "entr_price", "entr_amount",
                                  "exch_date", "exch_time", "entr_stat", "cust_id",
                                  "market_id", "b_froz_amt", "remain_amount", "term_type"};
    for (const char* f : fields)
        body += std::string(f) + "=" + Word(rng, 4 + rng() % 12) + "#";
    return AnswerHead("4061") + body;
}

} // namespace bench
