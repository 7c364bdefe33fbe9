/*
 * Feeds hand-made bus packets to the quotation store and checks what it keeps and what it
 * publishes. Most tests build a packet with MakeBrc, pass it to a receive method and then look the
 * line up by its key, while a BusRecorder counts the notifications. Two static helpers of the
 * store, the compact-buffer decoder and the order-book update, are also called directly. The store
 * is a singleton that nothing resets between tests, so a new test needs instrument ids and numbers
 * that no other test relies on.
 */
#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/rfq/RfqTestSupport.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"

#include "framework/util/TextUtil.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

std::string Zip(std::initializer_list<int> bytes)
{
    // Collected as raw bytes and then turned into the Base64 text that the sZipBuff field carries.
    // The parameter is a list of int because a constant such as 0x80 would be a narrowing error
    // where char is signed.
    std::string raw;
    for (int b : bytes)
        raw += static_cast<char>(b);
    return Base64Encode(raw);
}

// Each test uses lines of its own instrument: the store lives for the program.
RfqStdQuote StdOf(const std::string& inst, const std::string& due, const std::string& far = "")
{
    // The key goes in through the same object that brings the stored line back. A miss records a
    // failure but does not stop the test, so the caller's own checks still run.
    RfqStdQuote q;
    q.key.instID = inst;
    q.key.dueDate = due;
    q.key.farDueDate = far;
    EXPECT_TRUE(QuoteMgrRfq::GetInstance().GetStdQuote(q)) << inst << " " << due << " [" << far << "]";
    return q;
}

// Absence is a legitimate answer here, so unlike StdOf this records no failure. The caller's out
// is overwritten even when no line was found.
bool HasUnStd(const std::string& inst, const std::string& due, const std::string& far, RfqUnStdQuote* out = nullptr)
{
    RfqUnStdQuote q;
    q.key.instID = inst;
    q.key.dueDate = due;
    q.key.farDueDate = far;
    const bool found = QuoteMgrRfq::GetInstance().GetUnStdQuote(q);
    if (out)
        *out = q;
    return found;
}

TEST(QuoteMgrRfqKeys, BlanksOfTheFarDateByKind)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    store.OnRecvStdQuotation(MakeBrc({{"instID", "K1"}, {"dueDate", "20261217"}, {"farDueDate", " "},
                                      {"farTernorName", " "}, {"ternorName", "TODAY"}}));
    // A far date and a far tenor of a single blank count as not sent, so the line is found under
    // an empty far date.
    RfqStdQuote q = StdOf("K1", "20261217", "");
    EXPECT_EQ(q.key.farTernorName, "");
    EXPECT_EQ(q.key.StdLineText(), "K1 TODAY");
    // The tenor decides before the date: TODAY gives s, although a near date without a tenor gives
    // f in the next test.
    EXPECT_EQ(q.key.TradeType(), "s");

    // The quotation handler strips blanks and tabs at both ends, so this line is keyed by
    // 20270117.
    store.OnRecvUnStdQuotation(MakeBrc({{"instID", "K2"}, {"dueDate", "20261217"}, {"farDueDate", " \t20270117 "},
                                        {"sequenceNo", "1"}}));
    EXPECT_TRUE(HasUnStd("K2", "20261217", "20270117"));
    store.OnRecvUnStdMatch(MakeBrc({{"instID", "K2"}, {"dueDate", "20261217"}, {"farDueDate", " 20270117 "},
                                    {"sequenceNo", "1"}}));
    // The match handler leaves the far date as it came, so its line must be looked up with both
    // blanks in place.
    EXPECT_TRUE(HasUnStd("K2", "20261217", " 20270117 "));

    // Nothing without instrument and dates.
    BusRecorder bus({RfqBusMsg::kStdQuote, RfqBusMsg::kUnStdQuote, RfqBusMsg::kUnStdMatch});
    store.OnRecvStdQuotation(MakeBrc({{"instNo", "1"}, {"lastPrice", "1"}}));
    store.OnRecvUnStdQuotation(MakeBrc({{"instNo", "1"}, {"sequenceNo", "9"}}));
    store.OnRecvUnStdMatch(MakeBrc({{"instNo", "1"}, {"sequenceNo", "9"}}));
    // An instrument number alone makes no key, so none of the three handlers publishes.
    EXPECT_TRUE(bus.calls.empty());
}

TEST(QuoteMgrRfqKeys, LineTextsAndTradeTypes)
{
    const struct
    {
        // The values stand in the order instrument id, an id left at 01 throughout, near date, far
        // date, near tenor, far tenor, instrument number.
        RfqQuoteKey key;
        // A near leg alone gives f by date, and by tenor s for TOM but f for 1M. Near and far
        // together give w. A far leg without a near one, or a missing instrument, gives an empty
        // type.
        const char* type;
    } cases[] = {
        {{"AU", "01", "20261217", "", "", "", ""}, "f"},
        {{"AU", "01", "20261217", "20270117", "", "", ""}, "w"},
        {{"AU", "01", "", "20270117", "", "", ""}, ""},
        {{"", "01", "20261217", "", "", "", ""}, ""},
        {{"AU", "01", "", "", "TOM", "", ""}, "s"},
        {{"AU", "01", "", "", "1M", "", ""}, "f"},
        {{"AU", "01", "", "", "SPOT", "1M", ""}, "w"},
        {{"AU", "01", "", "", "", "1M", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key.TradeType(), c.type) << c.key.instID << c.key.dueDate << c.key.ternorName;
    RfqQuoteKey swap{"AU", "01", "20261217", "20270117", "SPOT", "1M", "1001"};
    EXPECT_EQ(swap.StdLineText(), "AU SPOT-1M");
    EXPECT_EQ(swap.UnStdLineText(), "AU 20261217-20270117");
    RfqQuoteKey other = swap;
    other.ternorName = "X";
    other.instNo = "9";
    // Tenor and instrument number are no part of a key's identity: changing both leaves the keys
    // matching and neither sorts before the other, so a map treats them as one line.
    EXPECT_TRUE(swap.Matches(other));
    EXPECT_FALSE(swap < other || other < swap);
}

TEST(QuoteMgrRfqStd, PlainFieldsChangeAndState)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    // The state message carries the instrument's number in instID. The quotations below name the
    // same number in instNo, which is how they get state 5.
    store.OnRecvInstState(MakeBrc({{"instID", "2001"}, {"instState", "5"}}));
    BusRecorder bus({RfqBusMsg::kStdQuote});
    std::string seen;
    // The bus hands over the quote's address in WPARAM. Each call overwrites seen, so it ends with
    // the last number published.
    bus.hook = [&seen](int, WPARAM w, LPARAM, int) {
        seen = reinterpret_cast<const RfqStdQuote*>(w)->sequenceNo;
    };
    const struct
    {
        const char* last;
        const char* settle;
        // The change is last minus settle, and the rate is that change over the settle: 404 - 400
        // = 4 and 4 / 400 = 0.01. A settle of 0.5 gives rate 0, not 1.0 / 0.5 = 2. Without a
        // settle both are the missing mark.
        double upDown;
        double rate;
    } cases[] = {
        {"1.5", "0.5", 1.0, 0.0},
        {"2", "1", 1.0, 1.0},  // a last settle of exactly 1 is a rate's base
        {"404", "400", 4.0, 0.01},
        {"404", nullptr, kRfqNoPrice, kRfqNoPrice},
    };
    int seq = 5;
    for (const auto& c : cases) {
        BrcFields fields = {{"instID", "S1"},   {"dueDate", "20261217"}, {"instNo", "2001"},
                            {"instState", "9"}, {"lastPrice", c.last},   {"sequenceNo", std::to_string(seq--)},
                            {"bidPrice1", "403.5"}, {"bidLot1", "7.9"}, {"askLot2", "-3.9"}};
        if (c.settle)
            fields.push_back({"lastSettle", c.settle});
        // Cleared so that the case without lastSettle cannot be answered from the 400 of the case
        // before it.
        store.ClearStdQuotes();
        store.OnRecvStdQuotation(MakeBrc(fields));
        const RfqStdQuote q = StdOf("S1", "20261217");
        EXPECT_NEAR(q.upDown, c.upDown, 1e-9) << c.last;
        EXPECT_NEAR(q.upDownRate, c.rate, 1e-9) << c.last;
        EXPECT_EQ(q.instState, "5");  // the state map's, not the packet's
        // Lots are cut towards zero: 7.9 becomes 7 and -3.9 becomes -3, not -4.
        EXPECT_EQ(q.bid[0].lots, 7);
        EXPECT_EQ(q.ask[1].lots, -3);
        EXPECT_DOUBLE_EQ(q.bid[0].price, 403.5);
        // A price that was not sent reads as missing, not as zero.
        EXPECT_TRUE(IsRfqMissing(q.ask[0].price));
    }
    // Lower sequence numbers are stored all the same.
    EXPECT_EQ(bus.Count(RfqBusMsg::kStdQuote), 4);
    EXPECT_EQ(seen, "2");
}

// In the buffer a header byte holds the field number in its upper six bits and the value length
// minus three in its lower two. The value follows, high byte first, with the top bit as its sign.
// So 0x20 is field 8 with three bytes, and 0x03E8 is 1000, or 1.0 at three decimals.
TEST(QuoteMgrRfqStd, CompactBuffer)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    BusRecorder bus({RfqBusMsg::kStdQuote});
    // Field 8 (bidPrice5), three value bytes, sign bit set: -1000 -> -1.0.
    store.OnRecvStdQuotation(
        MakeBrc({{"instID", "Z1"}, {"dueDate", "20261217"}, {"sZipBuff", Zip({0x20, 0x80, 0x03, 0xE8})}}));
    EXPECT_DOUBLE_EQ(StdOf("Z1", "20261217").bid[4].price, -1.0);

    // lastPrice 450.5, then header 0x21 (field 8, four bytes) with only three:
    // decoding stops, what came before stays, the line is stored and published.
    store.OnRecvStdQuotation(MakeBrc({{"instID", "Z2"},
                                      {"dueDate", "20261217"},
                                      {"quoteTime", "093000"},
                                      {"sZipBuff", Zip({0x00, 0x06, 0xDF, 0xC4, 0x21, 0x80, 0x03, 0xE8})}}));
    RfqStdQuote q = StdOf("Z2", "20261217");
    // 0x06DFC4 is 450500, which is 450.5 at three decimals.
    EXPECT_DOUBLE_EQ(q.lastPrice, 450.5);
    EXPECT_TRUE(IsRfqMissing(q.bid[4].price));
    EXPECT_EQ(q.quoteTime, "093000");
    EXPECT_EQ(bus.Count(RfqBusMsg::kStdQuote), 2);

    // Lots, volumes, weight, turnover and the settle prices; CR/LF inside the text.
    RfqStdQuote r;
    // The divisor depends on the field: 1000 for lots, Posi and prices, 1000000 for singleWeight,
    // 100000 for turnOver. An unknown field is skipped by its length and does not fail the
    // decoding.
    std::string zip = Zip({24 << 2, 0x00, 0x1B, 0x58,             // bidLot1 7 (7000)
                           44 << 2, 0x00, 0x27, 0x10,             // Posi 10
                           46 << 2, 0x0F, 0x42, 0x40,             // singleWeight 1.0
                           (47 << 2) | 1, 0x00, 0x98, 0x96, 0x80, // turnOver 10000000/100000 = 100
                           (50 << 2) | 1, 0x00, 0x06, 0x1A, 0x80, // lastSettle 400.0
                           63 << 2, 0x00, 0x00, 0x01});           // ignored
    // Four Base64 characters hold three bytes, so this break falls inside the first four-byte
    // entry and the decoder has to step over it.
    zip.insert(4, "\r\n");
    EXPECT_TRUE(QuoteMgrRfq::DecodeStdZip(r, zip));
    EXPECT_EQ(r.bid[0].lots, 7);
    EXPECT_DOUBLE_EQ(r.Posi, 10);
    EXPECT_DOUBLE_EQ(r.singleWeight, 1.0);
    EXPECT_DOUBLE_EQ(r.turnOver, 100);
    EXPECT_DOUBLE_EQ(r.lastSettle, 400.0);
    // The missing mark of the turnover is kept as the mark, not scaled.
    EXPECT_TRUE(QuoteMgrRfq::DecodeStdZip(r, Zip({(47 << 2) | 2, 0x14, 0xB2, 0x30, 0xCA, 0xC0})));
    // Length code 2 means five bytes. 0x14B230CAC0 is 88888888000, the mark at three decimals;
    // divided by 100000 it would be 888888.88 and no longer equal the mark.
    EXPECT_DOUBLE_EQ(r.turnOver, 88888888.0);
    EXPECT_FALSE(QuoteMgrRfq::DecodeStdZip(r, Zip({0x20, 0x80})));
}

TEST(QuoteMgrRfqUnStd, BookChanges)
{
    RfqBookLevel start[10];
    // Level i gets volume 10 + i as well, so a level that moved can be told by its volume too.
    for (int i = 0; i < 10; ++i)
        start[i] = {10 + i, 5.0 - 0.1 * i};  // 5.0 ... 4.1
    // Empty levels become -1, which lets a whole book be compared as one list.
    auto prices = [](const RfqBookLevel (&b)[10]) {
        std::vector<double> p;
        for (const auto& l : b)
            p.push_back(l.Empty() ? -1 : l.price);
        return p;
    };
    auto copy = [&start](RfqBookLevel (&b)[10]) { std::copy(std::begin(start), std::end(start), b); };

    RfqBookLevel book[10];
    copy(book);
    QuoteMgrRfq::ApplyBookChange(book, true, 4.05, 7);  // worse than all ten: nothing
    EXPECT_EQ(prices(book), prices(start));

    copy(book);
    QuoteMgrRfq::ApplyBookChange(book, true, 5.5, 7);  // best: level 1, 4.1 dropped
    EXPECT_DOUBLE_EQ(book[0].price, 5.5);
    EXPECT_EQ(book[0].volume, 7);
    EXPECT_DOUBLE_EQ(book[1].price, 5.0);
    EXPECT_NEAR(book[9].price, 4.2, 1e-9);

    copy(book);
    // Volume 0 deletes a level and the ones below move up. The price is taken from the book
    // because 5.0 - 0.1 * 5 need not equal a written 4.5 exactly.
    QuoteMgrRfq::ApplyBookChange(book, true, book[5].price, 0);  // 4.5 removed
    EXPECT_NEAR(book[4].price, 4.6, 1e-9);
    EXPECT_NEAR(book[5].price, 4.4, 1e-9);
    EXPECT_TRUE(book[9].Empty());

    copy(book);
    QuoteMgrRfq::ApplyBookChange(book, true, book[2].price, 99);  // known price: new volume
    EXPECT_EQ(book[2].volume, 99);
    QuoteMgrRfq::ApplyBookChange(book, true, 4.75, 0);  // unknown price, zero: nothing
    // 4.75 would belong at index 3, between 4.8 and 4.7. The old volume 13 there shows that
    // nothing was shifted.
    EXPECT_EQ(book[3].volume, 13);

    // Ask side: lowest first, into empty levels.
    RfqBookLevel ask[10];
    QuoteMgrRfq::ApplyBookChange(ask, false, 6.0, 1);
    // 5.5 is better than 6.0 on this side and pushes it to index 1; 7.0 then goes behind both.
    QuoteMgrRfq::ApplyBookChange(ask, false, 5.5, 2);
    QuoteMgrRfq::ApplyBookChange(ask, false, 7.0, 3);
    EXPECT_EQ(prices(ask), (std::vector<double>{5.5, 6.0, 7.0, -1, -1, -1, -1, -1, -1, -1}));
}

TEST(QuoteMgrRfqUnStd, SequenceNumbersMatchesAndChanges)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    BusRecorder bus({RfqBusMsg::kUnStdQuote, RfqBusMsg::kUnStdMatch});
    // All quotations go to one line, so each number is measured against the last one that line
    // took.
    auto quote = [&store](const std::string& seq, BrcFields more) {
        BrcFields f = {{"instID", "U1"}, {"dueDate", "20261217"}, {"instNo", "3001"}, {"sequenceNo", seq}};
        f.insert(f.end(), more.begin(), more.end());
        store.OnRecvUnStdQuotation(MakeBrc(f));
    };
    quote("10", {{"buyOrSell", "b"}, {"price", "450.5"}, {"quantity", "3"}, {"tradeType", "f"}});
    // The first entry is field 0, price 450.5. Header 0x04 is field 1 with three bytes, and 0x0BB8
    // is 3000, so the volume is 3.
    quote("11", {{"buyOrSell", "s"}, {"sZipBuff", Zip({0x00, 0x06, 0xDF, 0xC4, 0x04, 0x00, 0x0B, 0xB8})}});
    RfqUnStdQuote line;
    ASSERT_TRUE(HasUnStd("U1", "20261217", "", &line));
    EXPECT_DOUBLE_EQ(line.bid[0].price, 450.5);
    EXPECT_EQ(line.bid[0].volume, 3);
    EXPECT_DOUBLE_EQ(line.ask[0].price, 450.5);
    EXPECT_EQ(line.ask[0].volume, 3);
    EXPECT_EQ(line.tradeType, "f");
    EXPECT_EQ(bus.Count(RfqBusMsg::kUnStdQuote), 2);

    quote("11", {{"buyOrSell", "b"}, {"price", "451"}, {"quantity", "1"}});  // same number: dropped
    quote("12", {{"buyOrSell", "b"}});                                       // no change: books alone
    quote("13", {{"buyOrSell", "x"}, {"price", "452"}, {"quantity", "1"}});  // no side: books alone
    EXPECT_EQ(bus.Count(RfqBusMsg::kUnStdQuote), 4);
    ASSERT_TRUE(HasUnStd("U1", "20261217", "", &line));
    // A packet without a usable change still moves the line's number and plain fields on and is
    // published; only the books stay as they were.
    EXPECT_EQ(line.sequenceNo, "13");
    EXPECT_DOUBLE_EQ(line.bid[0].price, 450.5);
    EXPECT_TRUE(line.bid[1].Empty());
    EXPECT_EQ(line.buyOrSell, "x");

    // A match numbered 100 makes a quotation numbered 90 stale.
    store.OnRecvUnStdMatch(MakeBrc({{"instID", "U1"}, {"dueDate", "20261217"}, {"sequenceNo", "100"},
                                    {"matchPrice", "450.75"}, {"tradeVolume", "4"}}));
    store.OnRecvUnStdMatch(MakeBrc({{"instID", "U1"}, {"dueDate", "20261217"}, {"sequenceNo", "100"}}));
    // The second match repeats number 100 and is dropped, so the price and volume of the first one
    // remain.
    EXPECT_EQ(bus.Count(RfqBusMsg::kUnStdMatch), 1);
    quote("90", {{"buyOrSell", "b"}, {"price", "460"}, {"quantity", "1"}});
    EXPECT_EQ(bus.Count(RfqBusMsg::kUnStdQuote), 4);
    ASSERT_TRUE(HasUnStd("U1", "20261217", "", &line));
    EXPECT_EQ(line.sequenceNo, "100");
    EXPECT_DOUBLE_EQ(line.matchPrice, 450.75);
    EXPECT_EQ(line.tradeVolume, 4);
    quote("101", {{"buyOrSell", "b"}, {"price", "460"}, {"quantity", "1"}});
    EXPECT_EQ(bus.Count(RfqBusMsg::kUnStdQuote), 5);

    // The books survive clearing the standard lines and states.
    store.ClearStdQuotes();
    store.ClearInstStates();
    ASSERT_TRUE(HasUnStd("U1", "20261217", "", &line));
    EXPECT_DOUBLE_EQ(line.bid[0].price, 460);
    EXPECT_EQ(store.GetUnStdQuotes().count(line.key), 1u);
}

TEST(QuoteMgrRfqState, StoredAndPublishedWithTheInstrumentId)
{
    // Packets carry only the number; this table turns 4001 into AU_F1M and knows nothing of 4999.
    InstMgrRfq::Instance().Fill([] {
        CAlmRecordSet set;
        set.Parse(rfqtest::InstTable({{"AU_F1M", "4001", "一月远期", "1000"}}));
        return set;
    }());
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    BusRecorder bus({RfqBusMsg::kInstState});
    std::vector<RfqInstStateChange> seen;
    // The change is copied during the call, so the checks below do not depend on the published
    // object still existing.
    bus.hook = [&seen](int, WPARAM w, LPARAM, int) { seen.push_back(*reinterpret_cast<RfqInstStateChange*>(w)); };
    store.OnRecvInstState(MakeBrc({{"instID", "4001"}, {"instState", "2"}}));
    store.OnRecvInstState(MakeBrc({{"instID", "4999"}, {"instState", "3"}}));
    store.OnRecvInstState(MakeBrc({{"instID", "4001"}}));
    store.OnRecvInstState(MakeBrc({{"instState", "3"}}));
    // A message without a state or without a number is dropped, so four messages give two
    // publications.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].instId, "AU_F1M");
    EXPECT_EQ(seen[0].instState, "2");
    EXPECT_EQ(seen[1].instNo, "4999");
    // An unknown number is still stored and published, only with an empty instrument id.
    EXPECT_EQ(seen[1].instId, "");
    EXPECT_EQ(store.GetInstState("4999"), "3");
    EXPECT_EQ(store.GetInstState("4001"), "2");
}

// Subscribers are called after the lock is released: another thread can read
// the store from inside the publication.
TEST(QuoteMgrRfqBus, PublishedAfterTheLockIsReleased)
{
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    BusRecorder bus({RfqBusMsg::kStdQuote, RfqBusMsg::kUnStdQuote, RfqBusMsg::kUnStdMatch, RfqBusMsg::kInstState});
    int readsDone = 0;
    bus.hook = [&](int, WPARAM, LPARAM, int) {
        // Shared with the thread, because after a timeout the detached thread may outlive this
        // callback and still set the promise.
        auto done = std::make_shared<std::promise<void>>();
        auto ready = done->get_future();
        // Detached and waited for with a limit, since joining would hang the test if the lock were
        // still held. A read on the publishing thread itself would prove nothing with a lock that
        // its owner can take again.
        std::thread([done, &store] {
            RfqStdQuote q;
            store.GetStdQuote(q);
            store.GetUnStdQuotes();
            store.GetInstState("1");
            done->set_value();
        }).detach();
        // Adds 1 when the reads finished within five seconds and 0 on a timeout, so the total of 4
        // needs a success from every receive method.
        readsDone += ready.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };
    store.OnRecvStdQuotation(MakeBrc({{"instID", "L1"}, {"dueDate", "20261217"}}));
    store.OnRecvUnStdQuotation(MakeBrc({{"instID", "L1"}, {"dueDate", "20261217"}, {"sequenceNo", "1"}}));
    store.OnRecvUnStdMatch(MakeBrc({{"instID", "L1"}, {"dueDate", "20261217"}, {"sequenceNo", "1"}}));
    store.OnRecvInstState(MakeBrc({{"instID", "1"}, {"instState", "1"}}));
    EXPECT_EQ(readsDone, 4);
}

}  // namespace
