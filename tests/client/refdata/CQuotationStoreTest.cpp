/*
 * Checks how quotations are decoded and merged: the compact Base64 form, named fields, quote
 * times, the rise and fall figures and the trading state of an instrument. The helpers build
 * compact packets byte by byte, Item making one value and Zip wrapping the bytes, and
 * DecodeZipQuotation turns them back into a QtCommon. Named packets go through OnQuotation into a
 * local store and are read with FindQuote, so no state passes from one test to another.
 */
#include "client/comm/CBroadcastPacket.h"
#include "client/refdata/CQuotationStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Plain Base64 with padding. Bytes go through unsigned char first, because a negative char would
// spread its sign bits over the whole group.
std::string Base64(const std::string& bytes)
{
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += {abc[v >> 18], abc[(v >> 12) & 63], abc[(v >> 6) & 63], abc[v & 63]};
    }
    // One byte left over gives two characters and two padding signs; two bytes give three
    // characters and one.
    if (bytes.size() - i == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {abc[v >> 18], abc[(v >> 12) & 63], '=', '='};
    } else if (bytes.size() - i == 2) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {abc[v >> 18], abc[(v >> 12) & 63], abc[(v >> 6) & 63], '='};
    }
    return out;
}

// One compact item: id, then the value in three bytes.
std::string Item(int id, unsigned value)
{
    // The upper six bits of the head are the id and the lower two the length code: 00 means three
    // value bytes and 11 six. Id 5 thus gives 0x14. The value follows with its highest byte first
    // and must fit 24 bits.
    return {static_cast<char>(id << 2), static_cast<char>((value >> 16) & 0xff), static_cast<char>((value >> 8) & 0xff),
            static_cast<char>(value & 0xff)};
}

CBroadcastPacket Zip(const std::string& bytes)
{
    CBroadcastPacket p;
    p.SetString("instID", "Au(T+D)");
    p.SetString("sZipBuff", Base64(bytes));
    return p;
}

} // namespace

TEST(CQuotationStore, CompactItemsAreScaledByKind)
{
    QtCommon q;
    // Head 0x14: id 5 (last), three value bytes 0x05 0xB8 0xD8 = 375000.
    EXPECT_EQ(CQuotationStore::DecodeZipQuotation(q, Zip(std::string("\x14\x05\xB8\xD8", 4) + Item(9, 3000) +
                                                          Item(11, 2999) + Item(37, 93015) + Item(0, 370000))),
              0);
    // Prices and lots arrive multiplied by 1000: 375000 reads as 375, and 2999 lots as 2, cut and
    // not rounded. The time 93015 is taken as it stands. The rise of 5 is not in the packet but
    // worked out as 375 - 370 after decoding.
    EXPECT_DOUBLE_EQ(q.last, 375);
    EXPECT_EQ(q.bid[0].lot, 3);
    EXPECT_EQ(q.bid[1].lot, 2);
    EXPECT_EQ(q.quoteTime, 93015);
    EXPECT_DOUBLE_EQ(q.lastSettle, 370);
    EXPECT_DOUBLE_EQ(q.upDown, 5);
    EXPECT_EQ(q.ins.prodCode, "Au(T+D)");
}

TEST(CQuotationStore, OversizedCompactValuesSaturate)
{
    // Head 0xEF: id 59 (quoteDate) with six value bytes; 0x27: id 9 (bidLot1) with six.
    const std::string six("\xFF\xFF\xFF\xFF\xFF\xFF", 6);
    QtCommon q;
    EXPECT_EQ(CQuotationStore::DecodeZipQuotation(q, Zip("\xEF" + six + "\x27" + six + Item(5, 400000))), 0);
    // Six bytes of 0xFF make 281474976710655. Even divided by 1000, as lots are, that is far above
    // the int32 maximum, so both fields stop there.
    EXPECT_EQ(q.quoteDate, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(q.bid[0].lot, std::numeric_limits<int32_t>::max());
    EXPECT_DOUBLE_EQ(q.last, 400) << "decoding goes on after them";
}

TEST(CQuotationStore, CompactTextBreakingOffKeepsWhatCameBefore)
{
    QtCommon q;
    // These start values make it visible which fields a broken packet leaves alone.
    q.upDown = 42;
    q.bid[0].price = 7;
    // The second item (bid1, three value bytes) is cut after its first byte.
    const std::string bytes = Item(5, 400000) + std::string("\x20\x01", 2);
    // Failure does not mean an untouched record: the items before the break have already been
    // written, as last shows.
    EXPECT_EQ(CQuotationStore::DecodeZipQuotation(q, Zip(bytes)), -1);
    EXPECT_DOUBLE_EQ(q.last, 400);
    EXPECT_DOUBLE_EQ(q.bid[0].price, 7) << "the cut item writes nothing";
    EXPECT_DOUBLE_EQ(q.upDown, 42) << "not recomputed after a break";
}

TEST(CQuotationStore, RiseAndFallBase)
{
    struct Case
    {
        double last, lastSettle, lastClose, upDown, rate;
    };
    // The base is lastSettle, or lastClose when that is 0. With neither, the rise is the price
    // itself and the rate stays 0, which avoids a division by zero. A last price of 0.5 counts as
    // no price and gives 0 for both.
    const Case cases[] = {{0.5, 400, 400, 0, 0}, {400, 0, 380, 20, 20.0 / 380 * 100}, {400, 0, 0, 400, 0},
                          {400, 390, 380, 10, 10.0 / 390 * 100}};
    for (const Case& c : cases) {
        QtCommon q;
        q.last = c.last;
        q.lastSettle = c.lastSettle;
        q.lastClose = c.lastClose;
        CQuotationStore::ComputeUpDown(q);
        EXPECT_DOUBLE_EQ(q.upDown, c.upDown);
        EXPECT_DOUBLE_EQ(q.upDownRate, c.rate);
    }
}

TEST(CQuotationStore, QuoteTimeTexts)
{
    int t = 7;
    CQuotationStore::ParseQuoteTime(t, "09:30:15");
    EXPECT_EQ(t, 93015);
    t = 7;
    // The leading zero does not make the number octal: the text reads as decimal 93015.
    CQuotationStore::ParseQuoteTime(t, "093015");
    EXPECT_EQ(t, 93015);
    t = 7;
    // A text without seconds is refused and the earlier value stays.
    CQuotationStore::ParseQuoteTime(t, "9:30");
    EXPECT_EQ(t, 7);
}

TEST(CQuotationStore, NamedQuotationsMergeOnlyTheFieldsTheyCarry)
{
    CQuotationStore store;
    CBroadcastPacket first;
    first.SetString("instID", "Ag(T+D)");
    first.SetString("last", "5720");
    first.SetString("high", "5730");
    // Levels count from 1 in field names and from 0 in the array, so askLot10 lands in ask[9].
    first.SetString("askLot10", "4");
    first.SetString("lastSettle", "5700");
    store.OnQuotation(first);
    CBroadcastPacket second;
    second.SetString("instID", "Ag(T+D)");
    second.SetString("last", "5725");
    store.OnQuotation(second);
    // Without an instrument id the packet has nowhere to go; last stays at 5725 below.
    CBroadcastPacket nameless;
    nameless.SetString("last", "1");
    store.OnQuotation(nameless);
    QtCommon q{InsInfo("Ag(T+D)")};
    ASSERT_TRUE(store.FindQuote(q));
    EXPECT_DOUBLE_EQ(q.last, 5725);
    EXPECT_DOUBLE_EQ(q.high, 5730);
    EXPECT_EQ(q.ask[9].lot, 4);
    // Worked out again after the merge, from the new last and the kept settlement price: 5725 -
    // 5700 = 25.
    EXPECT_DOUBLE_EQ(q.upDown, 25);
    EXPECT_EQ(q.ins.bourseId, "01");
}

TEST(CQuotationStore, NumbersThatAreNotFiniteStoreZero)
{
    CQuotationStore store;
    // 1e999 is a well-formed number but too large for a double, so it belongs with the infinities.
    for (const char* text : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "+INFINITY", "1e999", "abc", ""}) {
        CBroadcastPacket packet;
        packet.SetString("instID", "Au(T+D)");
        // A good quotation goes in first each round, so the zeros below are real overwrites, while
        // high, absent from the second packet, must survive.
        packet.SetString("last", "451.80");
        packet.SetString("high", "452");
        store.OnQuotation(packet);
        CBroadcastPacket odd;
        odd.SetString("instID", "Au(T+D)");
        odd.SetString("last", text);
        odd.SetString("bid1", text);
        odd.SetString("average", text);
        store.OnQuotation(odd);
        QtCommon q{InsInfo("Au(T+D)")};
        ASSERT_TRUE(store.FindQuote(q));
        EXPECT_EQ(q.last, 0) << text;
        EXPECT_EQ(q.bid[0].price, 0) << text;
        EXPECT_EQ(q.average, 0) << text;
        EXPECT_DOUBLE_EQ(q.high, 452) << text;
    }
}

TEST(CQuotationStore, StateSequenceRules)
{
    CQuotationStore store;
    auto update = [&](const std::string& state, const std::string& seq) {
        InstStateUpdate u;
        u.instID = "Au99.99";
        u.tradeState = state;
        u.SequenceNo = seq;
        return store.OnInstStateUpdate(u);
    };
    // A state without text is refused, even with a sequence number.
    EXPECT_EQ(update("", "1"), -1);
    EXPECT_EQ(update("2", ""), 0) << "a first state without sequence is stored";
    EXPECT_EQ(update("3", ""), 0) << "and replaced by another without";
    // A numbered state replaces an unnumbered one. From then on a repeated number and a missing
    // one are both refused, until 13 follows 12.
    EXPECT_EQ(update("4", "12"), 0);
    EXPECT_EQ(update("5", "12"), -1);
    EXPECT_EQ(update("5", ""), -1);
    EXPECT_EQ(update("6", "13"), 0);
    EXPECT_EQ(store.GetInstStateText("Au99.99"), "6");
    // Clearing the store forgets the states too, and an unknown instrument reads as an empty text.
    store.ClearAll();
    EXPECT_EQ(store.GetInstStateText("Au99.99"), "");
}
