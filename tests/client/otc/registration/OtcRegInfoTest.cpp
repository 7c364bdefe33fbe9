// The detail dialogs of an offline registration: the parties from the
// customer's side, the confirmation pairs by their states, the three actions
// on the wire with their system messages, a confirmation that cannot go out
// twice, plain-text values, and the trade elements of each trade type.

#include <gtest/gtest.h>

#include "tests/client/otc/OtcTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/registration/COtcLendRegInfoDlg.h"
#include "client/otc/registration/COtcOptionRegInfo.h"
#include "client/otc/registration/COtcSfsRegInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/ui/ScreenFit.h"
#include "tests/client/ui/ScreenFitProbe.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <functional>
#include <iterator>
#include <memory>

namespace {

const char* const kCustId = "C000000001";  // the customer's code in "2012"
const char* const kMatchNo = "M28000001";
const char* const kButtons[] = {"m_BtnPass", "m_BtnNotPass", "m_BtnCancel", "m_BtnMemberPass", "m_BtnMemberNotPass"};

// The own and the counterparty keys of the party sections, row by row, with
// the buyer's and the seller's value labels.
struct PartyKeys
{
    const char* own;
    const char* counter;
    const char* buyerLabel;
    const char* sellerLabel;
};
const PartyKeys kParties[] = {
    {"member_no", "counter_member_no", "m_MemberNo", "m_Counter_MemberNo"},
    {"member_id", "counter_member_id", "m_MemberId", "m_Counter_MemberId"},
    {"cust_id", "counter_cust_id", "m_CustId", "m_Counter_CustId"},
    {"acct_abbr", "counter_acct_abbr", "m_AcctAbbr", "m_Counter_AcctAbbr"},
    {"trader_id", "counter_trader_id", "m_TraderId", "m_Counter_TraderId"},
    {"trade_role", "counter_trade_role", "m_TradeRole", "m_Counter_TradeRole"},
    {"broker_id", "counter_broker_id", "m_BrokerId", "m_Counter_BrokerId"},
    {"source_id", "counter_source", "m_SourceId", "m_Counter_Source"},
};

// A lending registration with both parties ("own:" and "counter:" values).
OtcRegFieldMap Registration()
{
    OtcRegFieldMap map = {{"match_no", kMatchNo}, {"prod_code", "AU9999.L"}, {"order_no", "OTC28000001"},
                          {"buyorsell", "拆入"}, {"otc_trade_type", "拆借"}, {"cust_confirm_state", "未确认"},
                          {"member_confirm_state", "未确认"}};
    for (const PartyKeys& p : kParties) {
        map[p.own] = std::string("own:") + p.own;
        map[p.counter] = std::string("counter:") + p.own;
    }
    return map;
}

using Factory = std::function<OtcBaseRegInfo*(const OtcRegFieldMap&)>;
struct Kind
{
    const char* name;
    Factory make;
};
const Kind kKinds[] = {
    {"lend", [](const OtcRegFieldMap& m) { return new COtcLendRegInfoDlg(nullptr, m); }},
    {"option", [](const OtcRegFieldMap& m) { return new COtcOptionRegInfo(nullptr, m); }},
    {"sfs", [](const OtcRegFieldMap& m) { return new COtcSfsRegInfo(nullptr, m); }},
};

// Sees the dialog's buttons whenever a request goes out.
class RegComm : public FakeCommHandler
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (onSend && ctx.code != "2012")
            onSend();
        return FakeCommHandler::SendAndReceive(rsp, req, ctx);
    }
    // The fields of the requests of a code, in order.
    std::vector<StrMap> Of(const std::string& code)
    {
        std::vector<StrMap> out;
        for (const Sent& s : RequestsOf(code))
            out.push_back(s.fields);
        return out;
    }
    std::function<void()> onSend;
};

class OtcRegInfo : public GuiTest
{
protected:
    OtcRegInfo()
    {
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        const char* const states[] = {"未确认", "确认通过", "确认不通过", "已撤销"};
        for (int i = 0; i < 4; ++i) {
            codes.AddCode("b_cust_confirm_state", {std::to_string(i), states[i]});
            codes.AddCode("b_m_confirm_state", {std::to_string(i), states[i]});
        }
        const char* const types[] = {"即期", "远期", "掉期", "拆借", "期权"};
        for (int i = 0; i < 5; ++i)
            codes.AddCode("b_otc_trade_type", {std::to_string(25 + i), types[i]});
        codes.AddCode("b_priceunit", {"1", "元/克"});
        codes.AddCode("b_priceunit", {"3", "元/千克"});
        comm.answers["2012"] = {0, "00000000", std::string("#rsp_msg=ok#oper_flag=7#cust_id=") + kCustId + "#"};
    }
    ~OtcRegInfo() override { CCodeTableMgr::Instance().Clear(); }

    static QString Text(QWidget* dialog, const char* label)
    {
        auto* found = dialog->findChild<QLabel*>(QString::fromUtf8(label));
        EXPECT_NE(found, nullptr) << label;
        return found ? found->text() : QString();
    }
    static QPushButton* Button(QWidget* dialog, const char* name)
    {
        return dialog->findChild<QPushButton*>(QString::fromUtf8(name));
    }
    // "cust member cancel": each enabled state as 0 or 1.
    static std::string Enabled(QWidget* dialog)
    {
        std::string out;
        for (const char* name : kButtons)
            out += Button(dialog, name)->isEnabled() ? '1' : '0';
        return out;
    }

    otctest::Session session;
    RegComm comm;
};

// "卖方" and "拆出" put the own side under the seller; anything else, a
// missing direction too, under the buyer. The trade purpose never appears.
TEST_F(OtcRegInfo, PartiesShowTheOwnSideByTheDirection)
{
    const struct
    {
        const char* buyOrSell;  // null: not in the map
        bool ownSells;
    } cases[] = {{"卖方", true}, {"拆出", true}, {"拆入", false}, {"买方", false}, {"-", false}, {nullptr, false}};
    for (const Kind& kind : kKinds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + (c.buyOrSell ? c.buyOrSell : "(none)"));
            OtcRegFieldMap map = Registration();
            if (c.buyOrSell)
                map["buyorsell"] = c.buyOrSell;
            else
                map.erase("buyorsell");
            std::unique_ptr<OtcBaseRegInfo> dialog(kind.make(map));
            dialog->show();
            for (const PartyKeys& p : kParties) {
                const QString own = QString("own:") + p.own;
                const QString counter = QString("counter:") + p.own;
                EXPECT_EQ(Text(dialog.get(), p.buyerLabel), c.ownSells ? counter : own) << p.own;
                EXPECT_EQ(Text(dialog.get(), p.sellerLabel), c.ownSells ? own : counter) << p.own;
            }
            EXPECT_EQ(Text(dialog.get(), "m_MatchNo"), kMatchNo);
            EXPECT_EQ(Text(dialog.get(), "m_OrderNo"), "OTC28000001");
            EXPECT_EQ(Text(dialog.get(), "m_BuyOrSell"), c.buyOrSell ? c.buyOrSell : "-");
            EXPECT_FALSE(dialog->findChild<QWidget*>("label_21")->isVisible());
            EXPECT_FALSE(dialog->findChild<QWidget*>("cmbTradePurpose")->isVisible());
        }
}

// Each pair follows its own state turned back into its code: "0", "1" and
// "2" enable it, also as bare texts; "3", "-", a missing key or an unknown
// text disable it. Cancelling is always possible.
TEST_F(OtcRegInfo, ConfirmationStatesEnableTheirPairs)
{
    const struct
    {
        const char* cust;  // null: not in the map
        const char* member;
        const char* enabled;  // pass, not pass, cancel, member pass, member not pass
    } cases[] = {
        {"未确认", "确认通过", "11111"}, {"确认不通过", "已撤销", "11100"}, {"0", "3", "11100"},
        {"3", "2", "00111"},         {nullptr, nullptr, "00100"},   {"-", "1", "00111"},
        {"待复核", "未确认", "00111"},
    };
    for (const Kind& kind : kKinds)
        for (const auto& c : cases) {
            OtcRegFieldMap map = Registration();
            map.erase("cust_confirm_state");
            map.erase("member_confirm_state");
            if (c.cust)
                map["cust_confirm_state"] = c.cust;
            if (c.member)
                map["member_confirm_state"] = c.member;
            std::unique_ptr<OtcBaseRegInfo> dialog(kind.make(map));
            EXPECT_EQ(Enabled(dialog.get()), c.enabled)
                << kind.name << " " << (c.cust ? c.cust : "(none)") << " / " << (c.member ? c.member : "(none)");
        }
}

// Customer pass and refusal send "I413" naming no customer, member pass and
// refusal "I414" oper_flag 1 with the session's customer code, cancelling
// "I412"; all with the account, the deal number and the trade-type code,
// each adding one system message captioned by the trade-type group.
TEST_F(OtcRegInfo, ActionsSendTheirRequestsAndSayTheOutcome)
{
    const struct
    {
        const char* button;
        const char* code;
        const char* confirmFlag;  // null: the request has no such key
        const char* custId;
        const char* message;
    } cases[] = {
        {"m_BtnPass", "I413", "1", "", "拆借线下登记通过成功"},
        {"m_BtnNotPass", "I413", "0", "", "拆借线下登记不通过成功"},
        {"m_BtnMemberPass", "I414", "1", kCustId, "拆借会员线下登记通过成功"},
        {"m_BtnMemberNotPass", "I414", "0", kCustId, "拆借会员线下登记不通过成功"},
        {"m_BtnCancel", "I412", nullptr, nullptr, "拆借线下登记撤销成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        comm.sent.clear();
        MessageWatch messages;
        std::unique_ptr<OtcBaseRegInfo> dialog(new COtcLendRegInfoDlg(nullptr, Registration()));
        Button(dialog.get(), c.button)->click();
        const std::vector<StrMap> sent = comm.Of(c.code);
        ASSERT_EQ(sent.size(), 1u);
        const StrMap& fields = sent[0];
        EXPECT_EQ(fields.at("oper_flag"), "1");
        EXPECT_EQ(fields.at("acct_no"), otctest::kUserId);
        EXPECT_EQ(fields.at("match_no"), kMatchNo);
        EXPECT_EQ(fields.at("otc_trade_type"), "28");
        if (c.confirmFlag)
            EXPECT_EQ(fields.at("otc_confirm_flag"), c.confirmFlag);
        else
            EXPECT_EQ(fields.count("otc_confirm_flag"), 0u);
        if (c.custId)
            EXPECT_EQ(fields.at("cust_id"), c.custId);
        for (const char* empty : {"exch_date", "member_id", "prod_code", "registe_state"})
            if (fields.count(empty))
                EXPECT_EQ(fields.at(empty), "") << empty;
        ASSERT_EQ(messages.Added().size(), 1u);
        EXPECT_EQ(messages.Added()[0].content, c.message);
        EXPECT_EQ(messages.Added()[0].title, "提示信息：ok");
        EXPECT_EQ(comm.Of("I412").size() + comm.Of("I413").size() + comm.Of("I414").size(), 1u);
    }
}

// The shown trade type goes out as its code; a text the code table does not
// know goes out unchanged, and only the codes "25" to "29" name a group.
TEST_F(OtcRegInfo, TheShownTradeTypeGoesOutAsItsCode)
{
    const struct
    {
        const char* shown;  // null: not in the map
        const char* sent;
        const char* message;
    } cases[] = {
        {"拆借", "28", "拆借线下登记通过成功"}, {"远期", "26", "即远掉线下登记通过成功"},
        {"29", "29", "期权线下登记通过成功"},   {"现货", "现货", "线下登记通过成功"},
        {nullptr, "-", "线下登记通过成功"},
    };
    for (const auto& c : cases) {
        comm.sent.clear();
        MessageWatch messages;
        OtcRegFieldMap map = Registration();
        if (c.shown)
            map["otc_trade_type"] = c.shown;
        else
            map.erase("otc_trade_type");
        map.erase("match_no");
        std::unique_ptr<OtcBaseRegInfo> dialog(new COtcSfsRegInfo(nullptr, map));
        dialog->CustConfirm("1");
        ASSERT_EQ(comm.Of("I413").size(), 1u);
        EXPECT_EQ(comm.Of("I413")[0].at("otc_trade_type"), c.sent);
        EXPECT_EQ(comm.Of("I413")[0].at("match_no"), "-") << "a map without a deal number sends \"-\"";
        ASSERT_EQ(messages.Added().size(), 1u);
        EXPECT_EQ(messages.Added()[0].content, c.message);
    }
}

// While a request is out the five buttons are disabled and a further press
// sends nothing; an accepted confirmation disables its pair for good, a
// refused one leaves every button as it was, so the user may try again.
TEST_F(OtcRegInfo, AConfirmationCannotGoOutTwice)
{
    OtcRegFieldMap map = Registration();
    map["cust_confirm_state"] = "已撤销";
    map["otc_trade_type"] = "期权";
    std::unique_ptr<OtcBaseRegInfo> dialog(new COtcOptionRegInfo(nullptr, map));
    ASSERT_EQ(Enabled(dialog.get()), "00111");
    std::vector<std::string> whileOut;
    comm.onSend = [&] {
        whileOut.push_back(Enabled(dialog.get()));
        dialog->MemberConfirm("1");  // a press that arrives while the request is out
    };

    MessageWatch messages;
    comm.answers["I414"] = {0, "ERR4140", ""};
    Button(dialog.get(), "m_BtnMemberNotPass")->click();
    EXPECT_EQ(Enabled(dialog.get()), "00111") << "a refused request changes nothing";
    comm.answers.erase("I414");
    Button(dialog.get(), "m_BtnMemberNotPass")->click();
    EXPECT_EQ(Enabled(dialog.get()), "00100") << "the member's decision is with the exchange";
    Button(dialog.get(), "m_BtnMemberNotPass")->click();
    Button(dialog.get(), "m_BtnMemberPass")->click();

    const std::vector<StrMap> sent = comm.Of("I414");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("otc_confirm_flag"), "0");
    EXPECT_EQ(sent[1].at("otc_confirm_flag"), "0");
    EXPECT_EQ(whileOut, (std::vector<std::string>{"00000", "00000"}));
    ASSERT_EQ(messages.Added().size(), 2u);
    EXPECT_EQ(messages.Added()[0].content, "期权会员线下登记不通过失败");
    EXPECT_EQ(messages.Added()[0].title, "提示信息：refused");
    EXPECT_EQ(messages.Added()[1].content, "期权会员线下登记不通过成功");

    // Cancelling stays possible, and leaves the pairs as they were.
    Button(dialog.get(), "m_BtnCancel")->click();
    EXPECT_EQ(comm.Of("I412").size(), 1u);
    EXPECT_EQ(Enabled(dialog.get()), "00100");
}

// A registration's texts are never read as rich text.
TEST_F(OtcRegInfo, ValuesAreShownAsPlainText)
{
    OtcRegFieldMap map = Registration();
    const std::string markup = "<b>粗体</b><img src=x>";
    for (const char* key : {"remark", "match_no", "counter_acct_abbr", "stor_id", "exe_type", "lend_type"})
        map[key] = markup;
    for (const Kind& kind : kKinds) {
        std::unique_ptr<OtcBaseRegInfo> dialog(kind.make(map));
        EXPECT_EQ(Text(dialog.get(), "m_Remark").toStdString(), markup) << kind.name;
        EXPECT_EQ(Text(dialog.get(), "m_MatchNo").toStdString(), markup) << kind.name;
        int values = 0;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            const QString name = label->objectName();
            if (!name.startsWith("m_") || name.endsWith("_t"))
                continue;  // captions
            ++values;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << kind.name << " " << name.toStdString();
        }
        EXPECT_GE(values, 25 + 20) << kind.name;  // the parties' 20 and the trade elements
    }
}

// The lending elements read their keys whole: without the lending keys all
// 25 values show "-"; separate "due_date" and "annualrate" keys are not the
// list's composite columns.
TEST_F(OtcRegInfo, LendingDetailReadsTheCompositeColumnsWhole)
{
    OtcRegFieldMap map = Registration();
    map.erase("otc_trade_type");
    map["due_date"] = "20240405";
    map["annualrate"] = "2.45";
    std::unique_ptr<QWidget> bare(new COtcLendRegInfoDlg(nullptr, map));
    EXPECT_EQ(bare->windowTitle(), "拆借线下交易登记信息");
    EXPECT_EQ(bare->findChildren<QLabel*>(QStringLiteral("m_Remark")).size(), 1);
    int dashes = 0;
    for (QLabel* label : bare->findChildren<QLabel*>())
        dashes += label->text() == "-";
    EXPECT_EQ(dashes, 25);
    EXPECT_EQ(Text(bare.get(), "m_DueDate"), "-");
    EXPECT_EQ(Text(bare.get(), "m_Annualrate"), "-");
    EXPECT_EQ(Text(bare.get(), "label_71"), "还金仓库名称：：");

    map["due_date/settle_accouts_date"] = "20240405";
    map["SpotPrice/annualrate/optionMoney"] = "2.45";
    map["price_unit"] = "元/克";
    map["remark"] = "";
    std::unique_ptr<QWidget> full(new COtcLendRegInfoDlg(nullptr, map));
    EXPECT_EQ(Text(full.get(), "m_DueDate"), "20240405");
    EXPECT_EQ(Text(full.get(), "m_Annualrate"), "2.45");
    EXPECT_EQ(Text(full.get(), "m_PriceUint"), "元/克");
    EXPECT_EQ(Text(full.get(), "m_Remark"), "");
}

// The option's price unit is its instrument's, by its description; the bare
// code without one, nothing without the instrument.
TEST_F(OtcRegInfo, OptionDetailShowsTheInstrumentsPriceUnit)
{
    comm.answers["I101"] = {0, "00000000",
                            "#rsp_msg=ok#oper_flag=1#htm_prodcode=" +
                                TableText({"prod_code", "otc_trade_type", "price_unit"},
                                          {{"AU9999.O", "29", "3"}, {"AG9999.O", "29", "9"}}) +
                                "#"};
    ASSERT_TRUE(OtcInstList::Instance().Load());
    const struct
    {
        const char* prodCode;  // null: not in the map
        const char* unit;
    } cases[] = {{"AU9999.O", "元/千克"}, {"AG9999.O", "9"}, {"PT9995.O", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        OtcRegFieldMap map = Registration();
        map["otc_trade_type"] = "期权";
        map["price"] = "452.00";
        map["SpotPrice/annualrate/optionMoney"] = "3.20";
        if (c.prodCode)
            map["prod_code"] = c.prodCode;
        else
            map.erase("prod_code");
        std::unique_ptr<QWidget> dialog(new COtcOptionRegInfo(nullptr, map));
        EXPECT_EQ(dialog->windowTitle(), "期权线下交易登记信息");
        EXPECT_EQ(Text(dialog.get(), "m_PriceUint"), c.unit) << (c.prodCode ? c.prodCode : "(none)");
        EXPECT_EQ(Text(dialog.get(), "m_Price"), "452.00");
        EXPECT_EQ(Text(dialog.get(), "m_OptionMoney"), "3.20");
        EXPECT_EQ(Text(dialog.get(), "m_ExeType"), "-");
    }
    comm.answers["I101"] = {0, "00000000", "#rsp_msg=ok#oper_flag=1#htm_prodcode=#"};
    OtcInstList::Instance().Load();
}

// Spot, forward and swap: the far leg shows for a spot deal too, empty or
// "-"; the near price is the composite column, the unit of the trade
// "exch_unit", the price unit the map's raw code by its description.
TEST_F(OtcRegInfo, SpotForwardSwapDetailShowsBothLegs)
{
    const char* const farLeg[] = {"m_Remote_Price", "m_Remote_Period", "m_Remote_DueDate", "m_Remote_RefPriceType",
                                  "m_Remote_RefPriceDate", "m_Remote_RefPrice", "m_Remote_RefPriceUpdown",
                                  "m_Remote_RefPriceInfo", "m_Remote_StorId"};
    const char* const farKeys[] = {"remot_price", "remot_period", "remot_due_date", "remot_ref_price_type",
                                   "remot_ref_price_date", "remot_ref_price", "remot_ref_price_up_down",
                                   "remot_other_ref_price_info", "remote_stor_id"};
    OtcRegFieldMap map = Registration();
    map["otc_trade_type"] = "即期";
    map["price"] = "";
    map["SpotPrice/annualrate/optionMoney"] = "452.30";
    map["inst_unit"] = "1000";
    map["exch_unit"] = "1";
    map["price_unit"] = "3";
    map["remot_stor_id"] = "S01";
    std::unique_ptr<QWidget> missing(new COtcSfsRegInfo(nullptr, map));
    missing->show();
    EXPECT_EQ(missing->windowTitle(), "即远掉线下交易登记信息");
    EXPECT_TRUE(missing->findChild<QWidget*>("m_Remote_Price")->isVisible());
    for (const char* label : farLeg)
        EXPECT_EQ(Text(missing.get(), label), "-") << label;
    EXPECT_EQ(Text(missing.get(), "m_Price"), "452.30");
    EXPECT_EQ(Text(missing.get(), "m_InstUint"), "1");
    EXPECT_EQ(Text(missing.get(), "m_PriceUint"), "元/千克");
    EXPECT_EQ(Text(missing.get(), "label_108"), "附加条件:");

    for (const char* key : farKeys)
        map[key] = "";
    map["remote_stor_id"] = "S02";
    map["price_unit"] = "7";
    std::unique_ptr<QWidget> empty(new COtcSfsRegInfo(nullptr, map));
    for (size_t i = 0; i + 1 < std::size(farLeg); ++i)
        EXPECT_EQ(Text(empty.get(), farLeg[i]), "") << farLeg[i];
    EXPECT_EQ(Text(empty.get(), "m_Remote_StorId"), "S02");
    EXPECT_EQ(Text(empty.get(), "m_PriceUint"), "7");
}

// Each detail on a screen smaller than it (the test's 800x600): inside the
// screen, its buttons, both parties' last lines and its lowest line, the
// remark, scrolled whole into view; the spot, forward and swap detail's far
// leg too. A screen with room for a detail leaves it as its form sizes it.
TEST_F(OtcRegInfo, EachDetailOpensInsideASmallScreenAndScrollsToItsLowestLine)
{
    const struct
    {
        const char* kind;
        std::vector<const char*> parts;
    } cases[] = {
        {"lend", {"label_47"}},
        {"option", {"label_88"}},
        {"sfs", {"label_108", "label_94", "m_Remote_StorId"}},
    };
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<OtcBaseRegInfo> roomy(kind.make(Registration()));
        roomy->layout()->activate();  // no smaller than the form's smallest
        const QSize formSize = roomy->size();
        EXPECT_FALSE(ScreenFit::FitInto(*roomy, QRect(0, 0, 1920, 1040)));
        EXPECT_EQ(roomy->size(), formSize);
        EXPECT_EQ(ScreenFit::FormScrollArea(*roomy), nullptr);

        std::unique_ptr<OtcBaseRegInfo> dialog(kind.make(Registration()));
        dialog->show();
        ASSERT_TRUE(WaitUntil([&] { return dialog->isVisible(); }, 1000));
        EXPECT_TRUE(screenfit::InsideScreen(*dialog));
        std::vector<const char*> parts = {"m_BtnPass", "m_BtnMemberNotPass", "m_BuyOrSell", "m_Counter_Source"};
        for (const auto& c : cases)
            if (std::string(c.kind) == kind.name)
                parts.insert(parts.end(), c.parts.begin(), c.parts.end());
        for (const char* name : parts)
            EXPECT_TRUE(screenfit::ShowsWhole(dialog->findChild<QWidget*>(QString::fromLatin1(name)), name));
    }
}

} // namespace
