/*
 * Packs numbers into the binary item format, wraps them in Base64 inside a quote packet, and
 * checks the named text fields that CQtPreHandler writes back. TranslateZipPacket unpacks the
 * items and reports cut data, while PreHandle also removes the packed field and returns 0 even
 * when the data was cut. Items read before a failure stay in the packet. The later tests compare
 * price rounding with snprintf and check that new fields merge into key order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CQtPreHandler.h"
#include "framework/util/TextUtil.h"

namespace {

// One packed item: head byte = number * 4 + (length - 3), value big-endian.
std::string Item(int number, int length, uint64_t value)
{
    // The low two bits hold length - 3, so a length runs from 3 to 6 and a number up to 63.
    // Item(5, 3, 4000) gives 5 * 4 + 0 = 0x14, then 00 0F A0.
    std::string out(1, static_cast<char>(number * 4 + (length - 3)));
    for (int i = length - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Gives a packet with three fields, ApiName, instID and the packed one; the field counts below
// build on that.
CBroadcastPacket Quote(const std::string& items)
{
    CBroadcastPacket p("onRtnQuote");
    p.SetField("instID", "Au99.99");
    p.SetField(CQtPreHandler::kZipField, Base64Encode(items));
    return p;
}

struct ValueCase
{
    std::string items;
    const char* field;
    const char* text;
};

TEST(QtPreHandler, WritesEachItemInItsTextForm)
{
    // Raw values are thousandths, except quoteTime, which is padded to six digits. Prices keep two
    // decimals, so 987 becomes "0.99"; lots are rounded to whole numbers, so 987 becomes "1";
    // sequenceNo drops its fraction, so ...710655 ends in 710.
    const ValueCase cases[] = {
        {std::string("\x14\x00\x0F\xA0", 4), "last", "4.00"},
        {Item(9, 6, 5000), "bidLot1", "5"},
        {std::string("\x94") + Item(37, 3, 93005).substr(1), "quoteTime", "093005"},
        {Item(8, 3, 987), "bid1", "0.99"},
        {Item(19, 3, 987), "askLot1", "1"},
        {Item(0, 4, 456780), "lastSettle", "456.78"},
        {Item(58, 5, 12000), "askLot10", "12"},
        {Item(34, 6, 123456789012345ULL), "turnOver", "123456789012.35"},
        // A count beyond 32 bits is written whole.
        {Item(28, 6, 281474976710655ULL), "volume", "281474976710.66"},
        {Item(36, 6, 281474976710655ULL), "sequenceNo", "281474976710"},
    };
    for (const ValueCase& c : cases) {
        CBroadcastPacket p = Quote(c.items);
        EXPECT_EQ(CQtPreHandler::TranslateZipPacket(p), 0) << c.field;
        EXPECT_EQ(p.GetValue(c.field), c.text) << c.field;
        EXPECT_EQ(p.GetValue("instID"), "Au99.99");
    }
}

TEST(QtPreHandler, SkipsUnknownAndUnnamedItemsAndReadsOn)
{
    // The first four items write no field, but their head bytes still give the length to step
    // over. A wrong step would misread the last item, number 5.
    const std::string items = Item(60, 3, 1) + Item(33, 3, 1) + Item(38, 4, 1) +
                              Item(59, 3, 1) + Item(5, 3, 4000);
    CBroadcastPacket p = Quote(items);
    EXPECT_EQ(CQtPreHandler::TranslateZipPacket(p), 0);
    EXPECT_EQ(p.GetValue("last"), "4.00");
    // instID, ApiName, sZipBuff and last: nothing else was written.
    EXPECT_EQ(p.FieldCount(), 4u);
}

TEST(QtPreHandler, CutItemStopsWithFailureButKeepsEarlierItems)
{
    // Four bytes for the first item and seven for the second: 11 in all, so the cut text below has
    // 10.
    const std::string full = Item(5, 3, 4000) + Item(8, 6, 4100);
    // Exactly at the end: read.
    CBroadcastPacket exact = Quote(full);
    EXPECT_EQ(CQtPreHandler::TranslateZipPacket(exact), 0);
    EXPECT_EQ(exact.GetValue("bid1"), "4.10");
    // One byte short: the last item is not read.
    CBroadcastPacket cut = Quote(full.substr(0, full.size() - 1));
    EXPECT_EQ(CQtPreHandler::TranslateZipPacket(cut), -1);
    EXPECT_EQ(cut.GetValue("last"), "4.00");
    EXPECT_EQ(cut.GetValue("bid1"), "");
    // PreHandle still removes the packed field.
    EXPECT_EQ(CQtPreHandler::PreHandle(cut), 0);
    EXPECT_EQ(cut.GetValue(CQtPreHandler::kZipField), "");
    // ApiName, instID and the "last" read before the cut remain.
    EXPECT_EQ(cut.FieldCount(), 3u);
}

TEST(QtPreHandler, LineBreaksAreRemovedAndBrokenBase64StopsTheData)
{
    std::string b64 = Base64Encode(Item(5, 3, 4000) + Item(8, 3, 4100));
    b64.insert(4, "\r\n");
    CBroadcastPacket p("onRtnQuote");
    p.SetField(CQtPreHandler::kZipField, b64);
    EXPECT_EQ(CQtPreHandler::TranslateZipPacket(p), 0);
    EXPECT_EQ(p.GetValue("bid1"), "4.10");

    // A character outside the alphabet ends the data in the middle of an item.
    std::string broken = Base64Encode(Item(5, 3, 4000) + Item(8, 3, 4100));
    // The seven characters before the "*" carry 42 bits, which is five whole bytes: the complete
    // first item and the head byte of the second. The decoder has to hand over the partial group,
    // or "last" would be lost too.
    broken[7] = '*';
    CBroadcastPacket q("onRtnQuote");
    q.SetField(CQtPreHandler::kZipField, broken);
    EXPECT_EQ(CQtPreHandler::TranslateZipPacket(q), -1);
    EXPECT_EQ(q.GetValue("last"), "4.00");
}

TEST(QtPreHandler, PacketWithoutZipFieldPassesUnchanged)
{
    CBroadcastPacket p("onRtnQuote");
    p.SetField("last", "1.00");
    const std::string before = p.JoinFields();
    EXPECT_EQ(CQtPreHandler::PreHandle(p), 0);
    EXPECT_EQ(p.JoinFields(), before);
    // An empty packed field has no items; PreHandle still removes it.
    p.SetField(CQtPreHandler::kZipField, "");
    EXPECT_EQ(CQtPreHandler::TranslateZipPacket(p), 0);
    EXPECT_EQ(CQtPreHandler::PreHandle(p), 0);
    EXPECT_EQ(p.JoinFields(), before);
}

TEST(QtPreHandler, PricesHaveTheDigitsOfTwoDecimalFormatting)
{
    // Whole numbers of thousandths, rounded to hundredths: values half-way
    // between two hundredths (ending in 5) round as the double does.
    std::vector<uint64_t> raws = {0, 1, 4, 5, 6, 9, 10, 15, 25, 995, 1005, 999999, 1000005, 123456789,
                                  (1ULL << 24) - 1, (1ULL << 32) + 5, (1ULL << 40) - 5, (1ULL << 48) - 1};
    std::mt19937_64 rng(7);
    // Shifting by 16 to 55 leaves at most 48 bits, the most a six-byte item can hold, and spreads
    // the values over many sizes.
    for (int i = 0; i < 2000; ++i)
        raws.push_back(rng() >> (16 + rng() % 40));
    for (uint64_t raw : raws) {
        // The length must be large enough for the value, because Item drops any higher bytes.
        const int length = raw >> 40 ? 6 : raw >> 32 ? 6 : raw >> 24 ? 4 : 3;
        CBroadcastPacket p = Quote(Item(5, length, raw));
        ASSERT_EQ(CQtPreHandler::TranslateZipPacket(p), 0) << raw;
        char expected[64];
        // Dividing as a double decides the halves: 5 gives "0.01", but 15 also gives "0.01", since
        // 0.015 is stored slightly below the half. Rounding halves up in integers would give
        // "0.02" and fail here.
        std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(raw) / 1000);
        EXPECT_EQ(p.GetValue("last"), expected) << raw;
    }
}

TEST(QtPreHandler, ItemsReplaceFieldsOfTheirNameAndKeepTheRestInKeyOrder)
{
    // The items come as last, bid1, last, quoteTime, so they are neither sorted nor unique and
    // must be put in order before they join the existing fields.
    CBroadcastPacket p = Quote(Item(5, 3, 4000) + Item(8, 3, 3900) + Item(5, 3, 4100) + Item(37, 3, 93005));
    p.SetField("last", "1.00");
    p.SetField("zz", "kept");
    ASSERT_EQ(CQtPreHandler::PreHandle(p), 0);
    // A repeated item keeps its last value; the old "last" is replaced.
    EXPECT_EQ(p.JoinFields(), "ApiName=onRtnQuote#bid1=3.90#instID=Au99.99#last=4.10#quoteTime=093005#zz=kept#");
    // The length digits count the 79 bytes of pair text and leave out their own eight.
    int len = 0;
    const char* text = p.Encode(len);
    EXPECT_EQ(std::string(text, static_cast<size_t>(len)), "00000079" + p.JoinFields());
}

} // namespace
