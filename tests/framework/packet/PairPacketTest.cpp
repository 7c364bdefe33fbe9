#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>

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

// The host always gets the pair text of the fields, keys in ascending byte
// order: a received text that is already that text is handed back as it came
// (length digits made right); any other text, or a packet changed after
// decoding, is written again from the fields.
TEST(BroadcastPacket, EncodeGivesTheFieldsInKeyOrderAndTheReceivedTextWhenItIsThat)
{
    struct Case
    {
        const char* received;
        const char* delivered;
    };
    const Case cases[] = {
        {"00000025ApiName=onQuote#last=1.5#", "00000025ApiName=onQuote#last=1.5#"},   // in key order: as it came
        {"99999999ApiName=onQuote#last=1.5#", "00000025ApiName=onQuote#last=1.5#"},   // length made right
        {"00000025last=1.5#ApiName=onQuote#", "00000025ApiName=onQuote#last=1.5#"},   // sender's order: written
        {"00000012b=2#a=1#B=3#", "00000012B=3#a=1#b=2#"},                            // byte order, upper case first
        // Keys rising, but the text is not the fields' text: written again.
        {"00000026ApiName=q#last=1#last=1.5#", "00000019ApiName=q#last=1.5#"},        // repeated key
        {"00000024ApiName=onQuote#last=1.5", "00000025ApiName=onQuote#last=1.5#"},    // no last "#"
        {"00000026ApiName=onQuote# last=1.5#", "00000025ApiName=onQuote#last=1.5#"},  // trimmed key
        {"00000026ApiName=onQuote##last=1.5#", "00000025ApiName=onQuote#last=1.5#"},  // empty piece
        {"00000024ApiName=q#junk#last=1.5#", "00000019ApiName=q#last=1.5#"},          // piece without "="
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
    const std::string text = "00000025ApiName=onQuote#last=1.5#";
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

namespace {

// The pair-text rules written plainly: items at `sep`, cut at the first
// `kv`, key trimmed, the last of equal keys wins; with other separators than
// "#" and "=", items that could not be written back are skipped.
int ReferenceParse(const std::string& text, const std::string& sep, char kv, Fields& fields)
{
    if (text.empty())
        return -1;
    const bool checked = !(sep == "#" && kv == '=');
    int result = -1;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(sep, pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(pos, end - pos);
        pos = end + sep.size();
        const size_t eq = piece.find(kv);
        if (eq == std::string::npos)
            continue;
        std::string key = piece.substr(0, eq);
        while (!key.empty() && (key.front() == ' ' || key.front() == '\t'))
            key.erase(0, 1);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.pop_back();
        const std::string value = piece.substr(eq + 1);
        if (checked && (key.find_first_of("=#") != std::string::npos ||
                        value.find('#') != std::string::npos))
            continue;
        fields[key] = value;
        result = 0;
    }
    return result;
}

std::string Joined(const Fields& fields)
{
    std::string out;
    for (const auto& [k, v] : fields)
        out += k + "=" + v + "#";
    return out;
}

// Texts of every length around the 64-byte blocks the parser reads at once,
// made of separators, blanks, a GBK byte and letters, parsed into packets
// empty and not.
TEST(PairPacket, ParseAgreesWithThePlainRulesAtEveryLength)
{
    const char alphabet[] = {'a', 'b', 'k', '=', '#', ' ', '\t', '\xB3', ';', ':'};
    struct Seps
    {
        const char* sep;
        char kv;
    };
    const Seps seps[] = {{"#", '='}, {";", ':'}, {"##", '='}};
    std::mt19937 rng(7);
    for (const Seps& s : seps) {
        for (size_t len = 0; len <= 200; ++len) {
            for (int round = 0; round < 8; ++round) {
                std::string text(len, 'a');
                for (char& c : text)
                    c = alphabet[rng() % sizeof alphabet];
                Fields expected;
                CKVBase p;
                if (round % 2 == 1) {
                    p.SetField("k", "old");
                    expected["k"] = "old";
                }
                const int want = ReferenceParse(text, s.sep, s.kv, expected);
                ASSERT_EQ(p.Parse(text, s.sep, s.kv), want) << '"' << text << '"';
                ASSERT_EQ(ToMap(p), expected) << '"' << text << '"';
                ASSERT_EQ(p.JoinFields(), Joined(expected)) << '"' << text << '"';
            }
        }
    }
}

// Keys that differ only past their eighth byte, that are prefixes of one
// another, that hold a zero byte or GBK bytes, or blanks to trim.
const std::string kKeys[] = {"a",
                             "ab",
                             std::string("ab\0", 3),
                             "abcdefgh",
                             "abcdefgh1",
                             "abcdefgh2",
                             "abcdefghij_long_key",
                             "\xB3\xC9\xBD\xBB",
                             "",
                             "Zeta",
                             "quoteTime",
                             "quoteTimeX"};

// Every writer and reader mixed at random against a plain map: values grow
// and shrink (so the store regrows, is written in place and is compacted),
// texts repeat keys in any order, fields are taken and removed, packets are
// copied and moved.
TEST(PairPacket, EditsKeepMapSemanticsAcrossStoreGrowth)
{
    std::mt19937 rng(2024);
    const auto key = [&rng] { return kKeys[rng() % std::size(kKeys)]; };
    const auto value = [&rng] {
        const size_t len = rng() % 4 == 0 ? 200 + rng() % 2000 : rng() % 24;
        std::string v(len, 'v');
        for (char& c : v)
            c = static_cast<char>('0' + rng() % 40); // never "#"
        return v;
    };
    for (int round = 0; round < 25; ++round) {
        Fields expected;
        CKVBase p;
        for (int step = 0; step < 150; ++step) {
            const unsigned op = rng() % 8;
            if (op <= 1) {
                const std::string k = key();
                const std::string v = value();
                ASSERT_EQ(p.SetField((rng() % 3 == 0 ? " " + k + "\t" : k), v), 0);
                expected[k] = v;
            } else if (op <= 3) {
                std::string text;
                const int items = 1 + static_cast<int>(rng() % 50);
                for (int i = 0; i < items; ++i) {
                    const std::string k = key();
                    const std::string v = value();
                    text += (rng() % 4 == 0 ? "  " + k : k) + "=" + v + "#";
                    expected[k] = v;
                }
                ASSERT_EQ(p.Parse(text), 0);
            } else if (op == 4) {
                CPairPacket::FieldList list;
                for (int i = 0; i < 5; ++i) {
                    const std::string k = key();
                    const std::string v = value();
                    list.emplace_back(k, v);
                    expected[k] = v;
                }
                ASSERT_EQ(p.SetFields(std::move(list)), 0);
            } else if (op == 5) {
                const std::string k = key();
                std::string taken;
                const auto it = expected.find(k);
                ASSERT_EQ(p.TakeField(k, taken), it == expected.end() ? -1 : 0);
                if (it != expected.end()) {
                    EXPECT_EQ(taken, it->second);
                    expected.erase(it);
                }
            } else if (op == 6) {
                const std::string k = key();
                ASSERT_EQ(p.RemoveField(k), expected.erase(k) == 1 ? 0 : -1);
            } else if (rng() % 2 == 0) {
                CKVBase copy(p);
                p = std::move(copy);
            } else {
                CKVBase copy;
                copy = p;
                p.ClearFields();
                p = copy;
            }
            ASSERT_EQ(p.FieldCount(), expected.size()) << "round " << round << " step " << step;
            ASSERT_EQ(p.JoinFields(), Joined(expected)) << "round " << round << " step " << step;
            for (const std::string& k : kKeys) {
                std::string_view found;
                const auto it = expected.find(k);
                ASSERT_EQ(p.FindField(k, found), it != expected.end());
                if (it != expected.end()) {
                    ASSERT_EQ(found, it->second);
                }
            }
        }
    }
}

// Writing a packet's own fields back into it: the views point into storage
// that the write may move.
TEST(PairPacket, WritesFromItsOwnFieldsSafely)
{
    CKVBase p;
    p.SetField("nested", "x:1;y:2");
    p.SetField("short", "s");
    for (int i = 0; i < 200; ++i) {
        std::string_view v;
        ASSERT_TRUE(p.FindField("short", v));
        // Each copy is longer than the value it replaces: it is stored anew.
        ASSERT_EQ(p.SetField("copy" + std::to_string(i), v), 0);
        // The view is stale now: the fields changed.
        ASSERT_TRUE(p.FindField("short", v));
        ASSERT_EQ(p.SetField(std::string_view("short"), std::string(v) + "s"), 0);
    }
    EXPECT_EQ(p.GetValue("copy199"), std::string(200, 's'));
    EXPECT_EQ(p.GetValue("short"), std::string(201, 's'));

    const CPairPacket::FieldRange fields = p.Fields();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it->first == "nested") {
            // Key and value are views of p itself.
            ASSERT_EQ(p.SetField(it->second, it->first), 0);
            break;
        }
    }
    EXPECT_EQ(p.GetValue("x:1;y:2"), "nested");
    std::string_view nested;
    ASSERT_TRUE(p.FindField("nested", nested));
    ASSERT_EQ(p.Parse(nested, ";", ':'), 0);
    EXPECT_EQ(p.GetValue("x"), "1");
    EXPECT_EQ(p.GetValue("y"), "2");
    EXPECT_EQ(p.GetValue("nested"), "x:1;y:2");
}

} // namespace
