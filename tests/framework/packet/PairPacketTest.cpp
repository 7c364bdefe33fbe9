#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/packet/CAlmTable.h"
#include "framework/packet/CBroadcastPacket.h"
#include "framework/packet/CKVBase.h"

namespace {

using Fields = std::map<std::string, std::string>;

Fields ToMap(const CPairPacket& p)
{
    return Fields(p.Fields().begin(), p.Fields().end());
}

struct ParseCase
{
    const char* text;
    int result;
    Fields fields;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class PairTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PairTextParse, ReadsFieldsByTheFormatRules)
{
    CKVBase p;
    EXPECT_EQ(p.Parse(GetParam().text), GetParam().result);
    EXPECT_EQ(ToMap(p), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairTextParse,
    ::testing::Values(
        ParseCase{"a=1#b=2", 0, {{"a", "1"}, {"b", "2"}}},
        ParseCase{"a=1#b=2#", 0, {{"a", "1"}, {"b", "2"}}},
        ParseCase{"#a=1#", 0, {{"a", "1"}}},
        ParseCase{"k=v=w#", 0, {{"k", "v=w"}}},
        ParseCase{" key\t=value #", 0, {{"key", "value "}}},
        ParseCase{"k=1#k=2#", 0, {{"k", "2"}}},
        ParseCase{"junk#a=1##noeq#", 0, {{"a", "1"}}},
        ParseCase{"###", -1, {}},
        ParseCase{"", -1, {}},
        ParseCase{"e=#=x#", 0, {{"e", ""}, {"", "x"}}},
        ParseCase{"a=1#tail", 0, {{"a", "1"}}}));

TEST(PairPacket, WritesFieldsInByteOrderOfKeys)
{
    CKVBase p;
    ASSERT_EQ(p.SetField("b", "3"), 0);
    ASSERT_EQ(p.SetField("A", "1"), 0);
    ASSERT_EQ(p.SetField("a", "2"), 0);
    EXPECT_EQ(p.JoinFields(), "A=1#a=2#b=3#");
    EXPECT_EQ(p.ToString("&", ":"), "A:1&a:2&b:3&");
}

TEST(PairPacket, WriterRefusesSeparatorsThatWouldInjectFields)
{
    CKVBase p;
    ASSERT_EQ(p.SetField("acct_no", "1001"), 0);
    // A "#" in a value would start a new field on the peer's side.
    EXPECT_EQ(p.SetField("memo", "x#acct_no=2002"), -1);
    EXPECT_EQ(p.SetField("a=b", "1"), -1);
    EXPECT_EQ(p.SetField("a#b", "1"), -1);
    EXPECT_EQ(p.SetField(static_cast<const char*>(nullptr), "1"), -1);
    EXPECT_EQ(p.SetField("k", static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(p.JoinFields(), "acct_no=1001#");
    // "=" in a value is harmless: the key ends at the first "=".
    EXPECT_EQ(p.SetField(" memo ", "a=b"), 0);
    EXPECT_EQ(p.GetValue("memo"), "a=b");
}

TEST(PairPacket, ParseWithOtherSeparatorsKeepsOnlyWritableFields)
{
    CKVBase p;
    EXPECT_EQ(p.Parse("a:1&b:x#c=1&c=d:2", "&", ':'), 0);
    EXPECT_EQ(ToMap(p), (Fields{{"a", "1"}}));
    EXPECT_EQ(p.JoinFields(), "a=1#");

    CKVBase multi;
    EXPECT_EQ(multi.Parse("b=2<>a=1<>junk<>c=x#y<>", "<>", '='), 0);
    EXPECT_EQ(multi.JoinFields(), "a=1#b=2#");
    EXPECT_EQ(multi.Parse("a=1", "", '='), -1);
}

TEST(PairPacket, FieldAccessTrimsWhereTheInterfaceSays)
{
    CKVBase p;
    p.SetField("key", "v");
    std::string out = "stale";
    EXPECT_EQ(p.GetField(" key\t", out), 0);
    EXPECT_EQ(out, "v");
    EXPECT_EQ(p.GetField("none", out), -1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(p.GetField(static_cast<const char*>(nullptr), out), -1);
    // TakeField and RemoveField take the key as given.
    EXPECT_EQ(p.TakeField(" key", out), -1);
    EXPECT_EQ(p.TakeField("key", out), 0);
    EXPECT_EQ(out, "v");
    EXPECT_EQ(p.FieldCount(), 0u);
    p.SetField("a", "1");
    p.SetField("b", "2");
    p.SetField("c", "3");
    EXPECT_EQ(p.RemoveField("zz"), -1);
    p.RemoveFields(std::vector<std::string>{"a", "c"});
    EXPECT_EQ(p.JoinFields(), "b=2#");
}

TEST(PairPacket, RoundTripsByteForByte)
{
    // GBK bytes, "=" inside values, empty values and the table separators.
    const std::string text = std::string("ApiName=onRecvRtnDeferMatch#") +
                             "alm_list=a\xA3\xFC" "b\xA1\xC4" "1\xA1\xA6" "2#" +
                             "empty=#msg=\xB3\xC9\xB9\xA6=ok#";
    CKVBase p;
    ASSERT_EQ(p.Parse(text), 0);
    EXPECT_EQ(p.JoinFields(), text);
}

TEST(PairPacket, GetTableReadsANestedField)
{
    CKVBase p;
    p.SetField("htm_server_list", "trans_ip\xA3\xFCtrans_port\xA1\xC4"
                                  "10.0.0.1\xA1\xA6" "8000\xA3\xFC"
                                  "10.0.0.2\xA1\xA6" "8001");
    CAlmTable table;
    EXPECT_EQ(p.GetTable("missing", table), -1);
    EXPECT_EQ(p.GetTable(static_cast<const char*>(nullptr), table), -1);
    ASSERT_EQ(p.GetTable("htm_server_list", table), 0);
    ASSERT_EQ(table.RowCount(), 2u);
    EXPECT_EQ(table.GetRow(1).at("trans_port"), "8001");
}

TEST(BroadcastPacket, EncodesLengthThenPairs)
{
    CBroadcastPacket p("x");
    int len = 0;
    const char* text = p.Encode(len);
    EXPECT_EQ(std::string(text, len), "00000010ApiName=x#");
    EXPECT_EQ(p.GetCmdID(), "x");
    EXPECT_EQ(p.Name(), "x");
}

TEST(BroadcastPacket, DecodeSkipsTheLengthAndKeepsEarlierFields)
{
    CBroadcastPacket p;
    p.SetField("keep", "1");
    p.SetField("ApiName", "old");
    const std::string text = "99999999ApiName=onRtnQuote#Ts_NodeID=node1#";
    EXPECT_EQ(p.Decode(text.data(), static_cast<int>(text.size())), 0);
    EXPECT_EQ(p.GetCmdID(), "onRtnQuote");
    EXPECT_EQ(p.RouteKey(), "node1");
    EXPECT_EQ(p.GetValue("keep"), "1");
}

TEST(BroadcastPacket, DecodeRefusesShortAndBadInput)
{
    CBroadcastPacket p;
    EXPECT_EQ(p.Decode("00000000", 8), -1);
    EXPECT_EQ(p.Decode("0000", 4), -1);
    EXPECT_EQ(p.Decode(nullptr, 40), -1);
    EXPECT_EQ(p.Decode("00000010ApiName=x#", -5), -1);
    // A NUL ends the text even inside the given length.
    const char withNul[] = "00000010a=1#\0b=2#";
    EXPECT_EQ(p.Decode(withNul, sizeof withNul - 1), 0);
    EXPECT_EQ(p.GetValue("b"), "");
    EXPECT_EQ(p.GetValue("a"), "1");
    EXPECT_EQ(p.FieldCount(), 1u);
}

TEST(BroadcastPacket, RoundTripsAndCopiesFlags)
{
    CBroadcastPacket p("onRtnQuote");
    p.SetField("instID", "Au(T+D)");
    p.SetField("last", "456.78");
    p.SetQuotation(true);
    p.SetPublicStream(true);
    int len = 0;
    const char* encoded = p.Encode(len);
    const std::string wire(encoded, static_cast<size_t>(len));
    EXPECT_EQ(wire.substr(0, 8), "00000046");
    EXPECT_EQ(wire.size(), 8u + 46u);

    CBroadcastPacket q;
    ASSERT_EQ(q.Decode(wire.data(), len), 0);
    int len2 = 0;
    const char* again = q.Encode(len2);
    EXPECT_EQ(std::string(again, static_cast<size_t>(len2)), wire);

    CBroadcastPacket copy(p);
    EXPECT_TRUE(copy.IsQuotation());
    EXPECT_TRUE(copy.IsPublicStream());
    EXPECT_EQ(copy.Name(), "onRtnQuote");
    EXPECT_FALSE(q.IsQuotation());
}

// The host gets the received text itself when it holds exactly the fields
// (in the sender's order, length digits made right); any other text, or a
// packet changed after decoding, is written again from the fields.
TEST(BroadcastPacket, EncodeGivesTheReceivedTextWhileItHoldsTheFields)
{
    struct Case
    {
        const char* received;
        const char* delivered;
    };
    const Case cases[] = {
        {"00000025last=1.5#ApiName=onQuote#", "00000025last=1.5#ApiName=onQuote#"},   // sender's order kept
        {"99999999last=1.5#ApiName=onQuote#", "00000025last=1.5#ApiName=onQuote#"},   // length made right
        {"00000025last=1.5#ApiName=onQuote", "00000025ApiName=onQuote#last=1.5#"},    // no last "#"
        {"00000027 last=1.5#ApiName=onQuote#", "00000025ApiName=onQuote#last=1.5#"},  // trimmed key
        {"00000029last=1#last=1.5#ApiName=q#", "00000019ApiName=q#last=1.5#"},        // repeated key
        {"00000027last=1.5##ApiName=onQuote#", "00000025ApiName=onQuote#last=1.5#"},  // empty piece
        {"00000029last=1.5#junk#ApiName=q#", "00000019ApiName=q#last=1.5#"},          // piece without "="
    };
    for (const Case& c : cases) {
        CBroadcastPacket p;
        const std::string text = c.received;
        ASSERT_EQ(p.Decode(text.data(), static_cast<int>(text.size())), 0) << c.received;
        int len = 0;
        const char* out = p.Encode(len);
        EXPECT_EQ(std::string(out, static_cast<size_t>(len)), c.delivered) << c.received;
    }

    // Any change after decoding writes the text again.
    const std::string text = "00000025last=1.5#ApiName=onQuote#";
    CBroadcastPacket changed;
    ASSERT_EQ(changed.Decode(text.data(), static_cast<int>(text.size())), 0);
    changed.SetField("last", "2");
    int len = 0;
    EXPECT_EQ(std::string(changed.Encode(len)), "00000023ApiName=onQuote#last=2#");
    CBroadcastPacket removed;
    ASSERT_EQ(removed.Decode(text.data(), static_cast<int>(text.size())), 0);
    removed.RemoveField("last");
    EXPECT_EQ(std::string(removed.Encode(len)), "00000016ApiName=onQuote#");
    // A packet that held fields before decoding is written from all of them.
    CBroadcastPacket earlier;
    earlier.SetField("keep", "1");
    ASSERT_EQ(earlier.Decode(text.data(), static_cast<int>(text.size())), 0);
    EXPECT_EQ(std::string(earlier.Encode(len)), "00000032ApiName=onQuote#keep=1#last=1.5#");
    // A copy carries the kept text along with the fields it stands for.
    CBroadcastPacket fresh;
    ASSERT_EQ(fresh.Decode(text.data(), static_cast<int>(text.size())), 0);
    CBroadcastPacket copy(fresh);
    EXPECT_EQ(std::string(copy.Encode(len)), text);
    copy.ClearFields();
    EXPECT_EQ(std::string(copy.Encode(len)), "00000000");
}

TEST(KVBase, HasNoWireFormOfItsOwn)
{
    CKVBase p;
    p.SetField("a", "1");
    int len = 42;
    EXPECT_EQ(p.Encode(len), nullptr);
    EXPECT_EQ(len, 42);
    EXPECT_EQ(p.Decode("x=1#", 4), 0);
    EXPECT_EQ(p.GetValue("x"), "");
    EXPECT_EQ(p.GetCmdID(), "");
    EXPECT_EQ(p.RouteKey(), "");
    EXPECT_EQ(p.Verify(1, 2), 0);
}

} // namespace

namespace {

// The field list is kept sorted and unique by merging; check it against a
// plain map over many mixed texts, including ones parsed into packets that
// already hold fields and lists long enough to leave the small-sort path.
TEST(PairPacket, ParsingKeepsMapSemanticsForAnyKeyOrder)
{
    unsigned state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 300; ++round) {
        Fields expected;
        CKVBase p;
        const int texts = 1 + next() % 3;
        for (int t = 0; t < texts; ++t) {
            std::string text;
            const int items = next() % 90;
            for (int i = 0; i < items; ++i) {
                std::string key = "k" + std::to_string(next() % 50);
                std::string value = std::to_string(next());
                text += key + "=" + value + "#";
                expected[key] = value;
            }
            p.Parse(text);
        }
        ASSERT_EQ(ToMap(p), expected) << "round " << round;
        std::string joined;
        for (const auto& [k, v] : expected)
            joined += k + "=" + v + "#";
        ASSERT_EQ(p.JoinFields(), joined);
    }
}

TEST(PairPacket, SetFieldsMergesAndRefusesLikeSetField)
{
    CKVBase p;
    p.SetField("b", "old");
    p.SetField("d", "4");
    CPairPacket::FieldList more = {{"c", "3"}, {" b ", "new"}, {"a", "1"}, {"x=y", "no"},
                                   {"e", "bad#"}, {"a", "2"}};
    EXPECT_EQ(p.SetFields(std::move(more)), -1);
    EXPECT_EQ(p.JoinFields(), "a=2#b=new#c=3#d=4#");
    EXPECT_EQ(p.GetFieldMap().size(), 4u);
}

} // namespace
