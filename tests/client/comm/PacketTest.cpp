/*
 * Covers the packet classes and small helpers of the communication layer without a connection.
 * Packets are filled, encoded to "#key=value#" text and decoded again, with malformed input and
 * missing fields in between. The remaining tests fix the key order of instruments, the judgement
 * of results, the tolerance compare and the passage of instrument keys through QVariant.
 */
#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CTradePacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommUtil.h"
#include "client/comm/InsInfo.h"
#include "tests/client/settings/CommaNumericLocale.h"

#include <gtest/gtest.h>

#include <map>

TEST(CTradePacket, EncodesInKeyOrderAndDecodesAtFirstEqualSign)
{
    CReqPacket empty;
    EXPECT_EQ(empty.Encode(), "#");
    CReqPacket p;
    p.SetString("b", "2");
    p.SetInt("a", 1);
    // Fields are written in key order, not in the order they were set.
    EXPECT_EQ(p.Encode(), "#a=1#b=2#");

    CRspPacket r;
    // The empty piece between "##" and the piece "c" without an equal sign are skipped, which
    // leaves two fields.
    EXPECT_EQ(r.Decode("#a=1##b=2=3#c#"), 0);
    EXPECT_EQ(r.Fields().size(), 2u);
    EXPECT_EQ(r.Value("a"), "1");
    EXPECT_EQ(r.Value("b"), "2=3");
    // Text without a single pair is an error.
    EXPECT_EQ(CRspPacket().Decode("#c##"), -1);
}

TEST(CTradePacket, AnswerCodeIsTrimmedAndHeaderTakesTheRequestCode)
{
    CRspPacket r;
    CallContext ctx;
    // Longer than the header's code: only the first four characters, "4061", are taken over.
    ctx.code = "4061x";
    EXPECT_EQ(r.SetAnswer("#rsp_msg=ok#", " 00000000\t", ctx), 0);
    EXPECT_EQ(r.GetRspCode(), "00000000");
    EXPECT_EQ(r.GetRspMsg(), "ok");
    EXPECT_EQ(r.HeadTransCode(), "4061");
    r.SetError("HJ1", "bad");
    EXPECT_EQ(r.GetRspCode(), "HJ1");
    EXPECT_EQ(r.GetRspMsg(), "bad");
}

TEST(CPairPacket, GettersAndNumberForms)
{
    CReqPacket p;
    p.SetString("acct_no", "123");
    p.SetDouble("price", 1.5);
    p.SetLong("big", 1234567890123L);
    p.SetString("word", "abc");
    EXPECT_EQ(p.Value("price"), "1.50000000");
    {
        // Qt sets the C library's number locale from the user's settings; the wire keeps ".".
        CommaNumericLocale comma;
        p.SetDouble("comma", 451.5);
        // Checked only if the comma locale could be switched on, as a machine may not have one.
        if (comma.active()) {
            EXPECT_EQ(p.Value("comma"), "451.50000000");
        }
    }
    std::string v;
    // GetString trims the name it is given; Value looks it up as it stands and finds nothing.
    EXPECT_EQ(p.GetString(" acct_no\t", v), 0);
    EXPECT_EQ(v, "123");
    EXPECT_EQ(p.Value(" acct_no "), "");
    EXPECT_EQ(p.GetString("nope", v), -1);
    // A missing string clears the output, while a missing number below leaves it at 9.
    EXPECT_EQ(v, "");
    int n = 9;
    EXPECT_EQ(p.GetInt("missing", n), -1);
    EXPECT_EQ(n, 9);
    // The field exists, so the call succeeds even though "abc" reads as 0.
    EXPECT_EQ(p.GetInt("word", n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(p.GetIntByName(nullptr, n), -1);
    double d = 0;
    EXPECT_EQ(p.GetDouble("price", d), 0);
    EXPECT_DOUBLE_EQ(d, 1.5);
}

TEST(CPairPacket, TableFieldsRoundTrip)
{
    CAlmList row;
    row.AddValue("Au99.99");
    row.AddValue("1");
    CAlmList list;
    list.AddChild(row);
    CReqPacket p;
    // The nested list is flattened to one field value, so its separators have to survive Encode
    // and Decode.
    p.SetList("alm_result", list);
    CRspPacket r;
    ASSERT_EQ(r.Decode(p.Encode()), 0);
    CAlmList back;
    ASSERT_EQ(r.GetList("alm_result", back), 0);
    EXPECT_EQ(back.GetChild(0).GetString(0), "Au99.99");
    CAlmRecordSet set;
    EXPECT_EQ(r.GetRecordSet("htm_none", set), -1);
}

TEST(CBroadcastPacket, LengthPrefixedText)
{
    CBroadcastPacket p;
    p.SetString("ApiName", "x");
    // The prefix is the length of the text after it, padded to eight digits: "#ApiName=x#" has 11
    // characters.
    EXPECT_EQ(p.Encode(), "00000011#ApiName=x#");
    CBroadcastPacket d;
    d.Decode("12345678");
    EXPECT_TRUE(d.Fields().empty());
    // The first eight characters are skipped without being read as a number.
    d.Decode("abcdefgh#ApiName=x#");
    EXPECT_EQ(d.GetApiName(), "x");
}

TEST(InsInfo, OrderedByProductAndBourseOnly)
{
    InsInfo a("Au(T+D)");
    a.instCode = "one";
    InsInfo b("Au(T+D)");
    b.instCode = "two";
    std::map<InsInfo, int> m;
    m[a] = 1;
    m[b] = 2;
    // The two keys differ only in instCode, which the order ignores, so the second assignment
    // overwrites the first.
    EXPECT_EQ(m.size(), 1u);
    InsInfo c("Au(T+D)");
    c.bourseId = "02";
    // With equal products the exchange decides: the default "01" sorts before "02".
    EXPECT_TRUE(a < c);
    EXPECT_EQ(InsInfo().bourseId, "01");
}

TEST(CommHandlerBase, ResultJudgementAndNotificationTable)
{
    EXPECT_EQ(CommHandlerBase::CheckResult(0, "00000000"), 0);
    EXPECT_EQ(CommHandlerBase::CheckResult(0, "000000"), 0);
    EXPECT_EQ(CommHandlerBase::CheckResult(-1, "00000000"), -1);
    // Seven zeros fail, since success is exactly eight or six zeros together with a result of 0.
    EXPECT_EQ(CommHandlerBase::CheckResult(0, "0000000"), -1);
    EXPECT_EQ(CommHandlerBase::CheckResult(0, ""), -1);
    // Mode 0 notifies on both outcomes, 1 on success only, 2 on failure only; 3 and the unlisted 9
    // stay silent.
    const struct { int judgement, mode; bool notify; } cases[] = {
        {0, 0, true}, {-1, 0, true}, {0, 1, true}, {-1, 1, false}, {0, 2, false}, {-1, 2, true},
        {0, 3, false}, {-1, 3, false}, {-1, 9, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommHandlerBase::NeedNotify(c.judgement, c.mode), c.notify) << c.judgement << " " << c.mode;
}

TEST(CommUtil, CompareDoubleWithTolerance)
{
    // The difference of 0.005 lies within the tolerance of 0.01 and counts as equal; 0.02 in the
    // next lines does not.
    EXPECT_EQ(CompareDouble(1.0, 1.005, 0.01), 0);
    EXPECT_EQ(CompareDouble(1.02, 1.0, 0.01), 1);
    EXPECT_EQ(CompareDouble(1.0, 1.02, 0.01), -1);
}

#include "client/comm/CommMetaTypes.h"

#include <QVariant>

TEST(CommMetaTypes, InstrumentKeysTravelThroughQVariant)
{
    // Has to run first, because looking up a type by name gives 0 until that name is registered.
    RegisterCommMetaTypes();
    EXPECT_NE(QMetaType::type("InsInfo"), 0);
    EXPECT_NE(QMetaType::type("WPARAM"), 0);
    EXPECT_NE(QMetaType::type("MYLPARAM"), 0);
    InsInfo key("Ag(T+D)");
    key.bourseId = "02";
    const InsInfo back = QVariant::fromValue(key).value<InsInfo>();
    EXPECT_EQ(back.prodCode, "Ag(T+D)");
    EXPECT_EQ(back.bourseId, "02");
}
