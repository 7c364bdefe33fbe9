/*
 * Plays the fixing market on the trading link: answers requests whose codes start with "F" and
 * broadcasts the matching pushes. Requests arrive through a named rule that leads to Decide, which
 * builds the answer from live state or takes it from the answer book. PollOnce then reads the
 * recorded frames, turns accepted requests into pushes and plays the script lines that are due.
 * Remember folds pushes into games, prices and declarations, and the login pushes and the F302 and
 * F407 answers read from these. m_lock guards that shared state.
 */
#include "tools/bankserver/CFixingFeed.h"

#include "framework/packet/CKVBase.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sys/time.h>
#include <unistd.h>

namespace {

// A request text: eight-digit length and 64-character header, "#", pairs.
const std::size_t kBodyOffset = 73;
// The code fills bytes 52 to 59 of an answer and the pairs start at 61, so one byte lies between
// them.
const std::size_t kAnswerCodeOffset = 52;
const std::size_t kAnswerCodeLength = 8;
const std::size_t kAnswerBodyOffset = 61;
const int kTradingLink = 2;

// A text that ends at or before the offset gives an empty map, so callers need no length check of
// their own.
std::map<std::string, std::string> Pairs(const std::string& text, std::size_t offset)
{
    CKVBase fields;
    if (text.size() > offset)
        fields.Parse(text.substr(offset));
    return fields.GetFieldMap();
}

// A missing key and an empty value look the same to the caller. Looking up with find keeps the map
// const and adds no entry.
std::string Value(const std::map<std::string, std::string>& fields, const char* key)
{
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// An answer shorter than 60 bytes cannot hold the whole code and counts as refused.
bool Accepted(const std::string& answer)
{
    return answer.size() >= kAnswerCodeOffset + kAnswerCodeLength &&
           answer.compare(kAnswerCodeOffset, kAnswerCodeLength, "00000000") == 0;
}

// Steady time has no calendar meaning. Only differences from m_startMs are used, so setting the
// machine's clock does not disturb the script.
long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The result must fit 32 bytes with its terminator. The longest format used here gives 17
// characters, as in "20240105-09:30:00".
std::string LocalTime(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// The search goes on behind the inserted text, so a replacement that itself contains `from` is not
// replaced again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// The three characters after the "F" are not checked; a code without an entry simply finds no
// answer in Decide.
bool IsFixingCode(const std::string& code)
{
    return code.size() == 4 && code[0] == 'F';
}

// The list separators of a nested value, in GBK as answers travel: "｜"
// between items, "∧" after each row.
const char* const kItemSep = "\xa3\xfc";
const char* const kRowSep = "\xa1\xc4";
// "ˇ" between the cells of a table's row.
const char* const kCellSep = "\xa1\xa6";

// Also reads game and round numbers. Empty text or text without leading digits gives 0.
int Lots(const std::string& text)
{
    return std::atoi(text.c_str());
}

} // namespace

// The start time is taken after the script is loaded, so the script's offsets do not include the
// loading. Both callbacks are registered last, when the state they read is set up. With no script
// loaded, requests are still answered and only the timed pushes are absent.
CFixingFeed::CFixingFeed(CBankServer& bank, CBrcServer& brc, const std::string& scriptPath,
                         const std::string& switchPath)
    : m_bank(bank), m_brc(brc), m_switchPath(switchPath)
{
    if (!scriptPath.empty())
        LoadScript(scriptPath);
    m_startMs = NowMs();
    m_brc.SetLoginPushes("fixing", [this] { return CurrentGames(); });
    m_bank.Link(kTradingLink).SetNamedAnswerRule("fixing", [this](const CShortLinkServer::Received& request,
                                                                  CAnswerBook::Answer& answer) {
        return IsFixingCode(request.code) && Decide(request.code, request.text, request.customer, answer);
    });
}

// Both registered callbacks hold `this`, so they are replaced with null before the members they
// use are destroyed.
CFixingFeed::~CFixingFeed()
{
    Stop();
    m_brc.SetLoginPushes("fixing", nullptr);
    m_bank.Link(kTradingLink).SetNamedAnswerRule("fixing", nullptr);
}

std::string CFixingFeed::ServerTime()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    char buf[40];
    // tm counts years from 1900 and months from 0, hence the additions. Microseconds are cut, not
    // rounded, to three digits: 123999 gives ".123".
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(tv.tv_usec / 1000));
    return buf;
}

// Each step is a line "<milliseconds> <pairs>", with the offset counted from the start of a cycle.
// Steps play in file order and are not sorted, so offsets should rise down the file. Returns -1
// and keeps the present script when the file cannot be opened. Parsing fills local variables, so
// the lock is held only for the exchange.
int CFixingFeed::LoadScript(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return -1;
    std::vector<Step> steps;
    int cycle = 0;
    std::string line;
    while (std::getline(in, line)) {
        // A file with CRLF line ends would otherwise leave the "\r" in the last value of the
        // pairs.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // rfind from position 0 tests the prefix only; 9 is the length of "cycle_ms=".
        if (line.rfind("cycle_ms=", 0) == 0) {
            cycle = std::atoi(line.c_str() + 9);
            continue;
        }
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        steps.push_back({std::atoi(line.substr(0, space).c_str()), line.substr(space + 1)});
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_script = std::move(steps);
    // Without a positive cycle_ms the cycle ends one second after the last line: a last offset of
    // 4000 gives a cycle of 5000.
    m_cycleMs = cycle > 0 ? cycle : (m_script.empty() ? 0 : m_script.back().offsetMs + 1000);
    // m_next is an index into the script just replaced, so it must go back to the start with it.
    m_next = 0;
    m_cycle = 0;
    return 0;
}

// The first source that has an answer wins: the switch file's refusal, the answers built from live
// state, the book's entry for code and oper_flag, then its entry for the code alone. False means
// that none had one.
bool CFixingFeed::Decide(const std::string& code, const std::string& text, const std::string& customer,
                         CAnswerBook::Answer& answer)
{
    CAnswerBook& book = m_bank.Answers();
    const bool switchable = code == "F401" || code == "F402" || code == "F405" || code == "F406";
    // The switch file works once: it is removed on use, so the next request is answered normally.
    // Codes outside these four leave it in place.
    if (switchable && !m_switchPath.empty() && access(m_switchPath.c_str(), F_OK) == 0) {
        unlink(m_switchPath.c_str());
        // The book may word the refusal under a key such as "F401 refused". Otherwise the code is
        // derived: "F401" gives "ERR4010".
        if (!book.Lookup(code + " refused", answer)) {
            answer = CAnswerBook::Answer();
            answer.rspCode = "ERR" + code.substr(1) + "0";
            answer.body = "rsp_msg=交易所拒绝#";
        }
        return true;
    }
    // Set before the lookups below, so that an entry using this variable gets the time of this
    // request.
    book.SetVariable("fp_server_time", ServerTime());
    if (code == "F407" && AnswerOrderFlow(text, answer))
        return true;
    if (code == "F302" && AnswerFixingPrice(text, answer))
        return true;
    // For F401 with oper_flag 1 the key "F401_1" is tried first, then plain "F401".
    const std::string flag = Value(Pairs(text, kBodyOffset), "oper_flag");
    if (!flag.empty() && book.Lookup(code + "_" + flag, answer, customer))
        return true;
    if (book.Lookup(code, answer, customer))
        return true;
    return false;
}

// One lock covers both steps, because CatchUp, PlayScript, Push and Remember take none themselves
// and the mutex is not recursive. Requests come first, so a scripted push due in the same poll
// already finds their declarations.
void CFixingFeed::PollOnce()
{
    std::lock_guard<std::mutex> g(m_lock);
    CatchUp();
    PlayScript();
}

// Works from recorded frames because it needs the answer as well as the request: the answer tells
// whether the request was accepted and which order number it was given.
void CFixingFeed::CatchUp()
{
    std::size_t seen = m_seen;
    const std::vector<CShortLinkServer::Received> frames = m_bank.Link(kTradingLink).ReceivedFramesAfter(seen);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const CShortLinkServer::Received& r = frames[i];
        if (!IsFixingCode(r.code) || !Accepted(r.answer))
            continue;
        const std::map<std::string, std::string> req = Pairs(r.text, kBodyOffset);
        if (r.code == "F401" || r.code == "F402") {
            const std::map<std::string, std::string> ans = Pairs(r.answer, kAnswerBodyOffset);
            std::string orderNo = Value(ans, "order_no");
            // A "{" means that a placeholder in the answer was left unfilled. The number is then
            // made up from the sequence: 7 gives "FP100007".
            if (orderNo.empty() || orderNo.find('{') != std::string::npos)
                orderNo = "FP" + std::to_string(100000 + m_orderSeq);
            // Counts every accepted declaration, including those whose answer brought its own
            // number.
            ++m_orderSeq;
            CBrcServer::Fields push{{"ApiName", "onRecvRspFpAgEntrStatus"},
                                    {"OrderNo", orderNo},
                                    {"LocalOrderNo", Value(ans, "local_order_no")},
                                    {"entryType", Value(req, "order_type") == "2" ? "2" : "1"},
                                    {"cancelType", ""},
                                    {"cancelFlag", "0"},
                                    {"entryPhase", "1"},
                                    {"MemberID", "001600"},
                                    {"AcctNo", Value(req, "acct_no")},
                                    {"ProdCode", Value(req, "prod_code")},
                                    {"GameID", Value(req, "game_id")},
                                    {"RoundID", Value(req, "round_id")},
                                    {"buyOrSell", r.code == "F401" ? "b" : "s"},
                                    {"price", Value(req, "price")},
                                    {"quantity", Value(req, "entr_amount")},
                                    {"applyDate", m_bank.Calendar().TradeDate()},
                                    {"applyTime", LocalTime("%H:%M:%S")},
                                    {"cashFrozen", "0"},
                                    {"TraderID", Value(req, "sys_trade_no")}};
            // Kept before it goes out: a statistics query may follow the push at once.
            Remember(push);
            m_brc.Broadcast(push);
        } else if (r.code == "F405") {
            // One request may close several declarations; each open one with the same side and
            // product gets its own cancel push.
            const std::string bs = Value(req, "bs");
            for (auto& [no, d] : m_declarations) {
                if (!d.open || Value(d.fields, "buyOrSell") != bs || Value(d.fields, "ProdCode") != Value(req, "prod_code"))
                    continue;
                // The record is closed here directly, so this push need not go through Remember.
                // It stays in the map, and the open flag keeps it from being cancelled twice.
                d.open = false;
                m_brc.Broadcast({{"ApiName", "onRecvRtnFpAgOrderCancel"},
                                 {"MemberID", Value(d.fields, "MemberID")},
                                 {"AcctNo", Value(d.fields, "AcctNo")},
                                 {"ProdCode", Value(d.fields, "ProdCode")},
                                 {"EntrPhase", Value(d.fields, "entryPhase")},
                                 {"GameID", Value(d.fields, "GameID")},
                                 {"RoundID", Value(d.fields, "RoundID")},
                                 {"Bs", bs},
                                 {"CancelAmount", Value(d.fields, "quantity")},
                                 {"EntrPrice", Value(d.fields, "price")},
                                 {"Status", "d"}});
            }
        }
    }
    m_seen = seen;
}

// Due times are counted from m_startMs and not from the previous push, so late polls add no drift.
// A late poll sends all overdue steps in order.
void CFixingFeed::PlayScript()
{
    if (m_script.empty() || m_cycleMs <= 0)
        return;
    const long long elapsed = NowMs() - m_startMs;
    while (true) {
        // With a cycle of 5000, the step at offset 1500 in cycle 2 is due 11500 ms after the
        // start.
        const long long due = m_cycle * m_cycleMs + m_script[m_next].offsetMs;
        if (elapsed < due)
            return;
        Push(m_script[m_next].pairs);
        if (++m_next == m_script.size()) {
            m_next = 0;
            ++m_cycle;
        }
    }
}

// Placeholders are filled at sending, so a repeated script line carries fresh times. {date} is the
// served trade date, while {now} takes both day and time from the machine's clock, so the two days
// may differ.
int CFixingFeed::Push(const std::string& pairs)
{
    std::string text = pairs;
    ReplaceAll(text, "{now}", LocalTime("%Y%m%d-%H:%M:%S"));
    ReplaceAll(text, "{date}", m_bank.Calendar().TradeDate());
    ReplaceAll(text, "{hms}", LocalTime("%H:%M:%S"));
    CKVBase fields;
    fields.Parse(text);
    const std::map<std::string, std::string> push = fields.GetFieldMap();
    Remember(push);
    return m_brc.Broadcast(push);
}

// Expects m_lock to be held. Pushes with any other ApiName leave the state unchanged.
void CFixingFeed::Remember(const std::map<std::string, std::string>& push)
{
    const std::string api = Value(push, "ApiName");
    const std::string prod = Value(push, "ProdCode");
    if (api == "onRecvRtnFpInitPrice" || api == "onRecvRtnFpAgGameStat" || api == "onRecvRtnFpAgRoundQuotation") {
        GameState& game = m_games[prod];
        // A push of another game starts that game's record afresh.
        if (game.game != Value(push, "GameID"))
            game = GameState{Value(push, "GameID"), {}, {}, {}, {}};
        if (api == "onRecvRtnFpInitPrice") {
            game.initPrice = push;
            // The game is played (again): its price and those of the games
            // after it are not known yet.
            auto& prices = m_prices[prod];
            // Keys are numbers, so game 10 sorts after game 9. With games 1 to 3 known, a new
            // initial price for game 2 removes 2 and 3, keeps 1, and the next line adds 2 again
            // without a fixing price.
            prices.erase(prices.lower_bound(Lots(game.game)), prices.end());
            prices[Lots(game.game)].initPrice = Value(push, "InitPrice");
        } else if (api == "onRecvRtnFpAgGameStat") {
            game.round = Value(push, "RoundID");
            game.state = push;
        } else {
            // Quotations add up until a push with another GameID resets the record, whereas the
            // price and state above keep only the latest push.
            game.rounds.push_back(push);
        }
    } else if (api == "onRecvRtnFpQuotation") {
        GamePrice& price = m_prices[prod][Lots(Value(push, "GameID"))];
        // A quotation's initial price only fills a gap, for instance when no initial price push
        // came before it; the fixing price is always overwritten.
        if (price.initPrice.empty())
            price.initPrice = Value(push, "InitPrice");
        price.fixingPrice = Value(push, "Price");
    } else if (api == "onRecvRspFpAgEntrStatus") {
        // A push with a known order number replaces that record and opens it again.
        m_declarations[Value(push, "OrderNo")] = {push, true};
    } else if (api == "onRecvRtnFpAgOrderCancel") {
        // The match uses no order number, so one push closes every open declaration that agrees in
        // all six fields. Some keys differ between the two pushes: entryPhase against EntrPhase,
        // buyOrSell against Bs.
        for (auto& [no, d] : m_declarations) {
            const auto& f = d.fields;
            if (d.open && Value(f, "AcctNo") == Value(push, "AcctNo") && Value(f, "ProdCode") == prod &&
                Value(f, "GameID") == Value(push, "GameID") && Value(f, "RoundID") == Value(push, "RoundID") &&
                Value(f, "entryPhase") == Value(push, "EntrPhase") && Value(f, "buyOrSell") == Value(push, "Bs"))
                d.open = false;
        }
    }
}

// Takes m_lock itself, so it must not be called with the lock held. For each product the order is
// initial price, state, then quotations as they arrived; what has not been pushed yet is left out.
std::vector<CFixingFeed::Pushed> CFixingFeed::CurrentGames()
{
    std::vector<Pushed> pushes;
    std::lock_guard<std::mutex> g(m_lock);
    for (const auto& [prod, game] : m_games) {
        if (!game.initPrice.empty())
            pushes.push_back(game.initPrice);
        if (!game.state.empty())
            pushes.push_back(game.state);
        pushes.insert(pushes.end(), game.rounds.begin(), game.rounds.end());
    }
    return pushes;
}

// Dates are "yyyyMMdd" text, so comparing them as strings follows the calendar. With trade date
// 20240105, a request for 20240104 returns false and is left to the answer book, while 20240108
// gets a table with headings only.
bool CFixingFeed::AnswerFixingPrice(const std::string& text, CAnswerBook::Answer& answer)
{
    const std::map<std::string, std::string> req = Pairs(text, kBodyOffset);
    const std::string date = Value(req, "exch_date");
    const std::string& tradeDate = m_bank.Calendar().TradeDate();
    if (!date.empty() && date < tradeDate)
        return false;
    const std::string prod = Value(req, "prod_code");
    std::string rows;
    std::string lastFixed;
    if (date.empty() || date == tradeDate) {
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& [code, games] : m_prices) {
            if (!prod.empty() && code != prod)
                continue;
            for (const auto& [game, price] : games) {
                rows += code + kCellSep + std::to_string(game) + kCellSep + price.initPrice + kCellSep +
                        price.fixingPrice + kCellSep + kItemSep;
                // Ends as the last fixing price in map order, by product and then game number.
                // Without a prod_code it therefore comes from the last product that has one.
                if (!price.fixingPrice.empty())
                    lastFixed = price.fixingPrice;
            }
        }
    }
    // The row separator stands only after the headings and after the whole body; rows in between
    // are parted by the item separator. is_settle_price is "1" only when a fixing price was found.
    answer = CAnswerBook::Answer();
    answer.body = std::string("rsp_msg=ok#oper_flag=1#fp_price=") + lastFixed + "#is_settle_price=" +
                  (lastFixed.empty() ? "" : "1") + "#htm_fp_price=prod_code" + kItemSep + "game_id" + kItemSep +
                  "init_price" + kItemSep + "fp_price" + kItemSep + kRowSep + rows + kRowSep + "#";
    return true;
}

// Flag "1" lists the customer's open declarations and "2" sums their lots. Any other flag, or a
// product with no game state pushed yet, returns false, and Decide turns to the answer book.
bool CFixingFeed::AnswerOrderFlow(const std::string& text, CAnswerBook::Answer& answer)
{
    const std::map<std::string, std::string> req = Pairs(text, kBodyOffset);
    const std::string prod = Value(req, "ProdCode");
    const std::string acct = Value(req, "acct_no");
    const std::string flag = Value(req, "oper_flag");
    std::lock_guard<std::mutex> g(m_lock);
    auto state = m_games.find(prod);
    if (state == m_games.end() || state->second.state.empty() || (flag != "1" && flag != "2"))
        return false;
    std::string list;
    if (flag == "1") {
        // One item of 21 positions per open declaration of the customer.
        for (const auto& [no, d] : m_declarations) {
            const auto& f = d.fields;
            if (!d.open || Value(f, "AcctNo") != acct || Value(f, "ProdCode") != prod)
                continue;
            // The reader goes by position, so the empty strings must stay: they hold places 10, 11
            // and 15 to 18.
            const std::string items[21] = {Value(f, "applyDate"), no, Value(f, "LocalOrderNo"), prod,
                                           Value(f, "GameID"), Value(f, "RoundID"), Value(f, "buyOrSell"),
                                           Value(f, "price"), Value(f, "quantity"), "", "", Value(f, "cancelFlag"),
                                           Value(f, "TraderID"), Value(f, "applyTime"), "", "", "", "",
                                           Value(f, "entryPhase"), Value(f, "entryType"), Value(f, "MemberID")};
            for (const std::string& item : items)
                list += item + kItemSep;
            list += kRowSep;
        }
    } else {
        // Lots of the current and the last round of the current game:
        // market buy, market sell, supplementary buy, supplementary sell.
        const std::string game = Value(req, "GameID").empty() ? state->second.game : Value(req, "GameID");
        const int round = Lots(state->second.round);
        int counts[8] = {};
        for (const auto& [no, d] : m_declarations) {
            const auto& f = d.fields;
            if (!d.open || Value(f, "AcctNo") != acct || Value(f, "ProdCode") != prod || Value(f, "GameID") != game)
                continue;
            const int r = Lots(Value(f, "RoundID"));
            // With current round 5, round 5 fills slots 0 to 3 and round 4 fills slots 4 to 7;
            // other rounds are skipped.
            const int base = r == round ? 0 : (r == round - 1 ? 4 : -1);
            if (base < 0)
                continue;
            // A supplementary sell in the last round lands in slot 4 + 2 + 1 = 7.
            const int slot = base + (Value(f, "entryPhase") == "2" ? 2 : 0) + (Value(f, "buyOrSell") == "s" ? 1 : 0);
            // A decrease ("2") takes lots away.
            counts[slot] += Value(f, "entryType") == "2" ? -Lots(Value(f, "quantity")) : Lots(Value(f, "quantity"));
        }
        // The row holds eleven items: date, product and game, then the eight sums, which are
        // written even when they are zero.
        list = m_bank.Calendar().TradeDate() + kItemSep + prod + kItemSep + game + kItemSep;
        for (int c : counts)
            list += std::to_string(c) + kItemSep;
        list += kRowSep;
    }
    answer = CAnswerBook::Answer();
    answer.body = "rsp_msg=ok#oper_flag=" + flag + "#htm_orderInfoData=" + list + "#";
    return true;
}
