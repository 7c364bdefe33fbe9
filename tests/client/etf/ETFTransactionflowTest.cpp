// The subscription, purchase and redemption panel with the trade flow: its
// start, trade kinds, fund choice with the binding check, estimates, checks,
// requests, funds and the reloads of the fund list.

#include "EtfTestSupport.h"
#include "tests/client/RefDataFixtures.h"
#include "tests/client/rfq/RfqBoxAnswerer.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/etf/ETFTransactionflow.h"
#include "client/etf/EtfBusMsg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"

#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <thread>

using namespace etftest;

namespace {

// The same ids key the rows of the 4510 fund list and of the 4530 binding list, so a fund takes
// its role from what both answers hold, or lack, for it.
constexpr const char* kBound = "518880";      // purchase and redemption; Au99.99, -, Au(T+D)
constexpr const char* kNotBound = "159934";   // purchase; no binding row
constexpr const char* kApplied = "518800";    // purchase; a bind under way
constexpr const char* kNoShare = "159937";    // purchase; no weight of one share
constexpr const char* kNoMinimum = "159812";  // purchase; no minimum weight
constexpr const char* kSubscribed = "518660"; // subscription around the trade date

// Loads the fake answers and the singletons the panel reads before a panel exists, because
// building one already sends the funds and flow queries. A test calls Build first, then drives the
// real widgets and reads the boxes and the recorded requests.
class EtfPanel : public EtfSession
{
protected:
    EtfPanel()
    {
        // This date lies within the subscription period 20240102 to 20240112 of kSubscribed, which
        // puts that fund in the subscription list.
        CGlobalMgr::Instance().SetExchDate("20240105");
        // The row of a fund open for purchase and redemption. The codes sit in places 1 and 3,
        // leaving a gap in place 2 that the tests of the labels and of the packing rely on.
        const std::map<std::string, std::string> trading = {
            {"etf_sub_state", "1"}, {"subs_rede_flag", "1"}, {"min_exch_weight", "1000"}, {"weight_of_share", "0.01"},
            {"prod_code1", "Au99.99"}, {"day_cash_balance1", "5"}, {"prod_code3", "Au(T+D)"},
            {"day_cash_balance3", "-3"}};
        // emplace leaves a key that is already there alone, so the changes win and trading fills
        // in the rest: with subs_rede_flag "2" passed in, the "1" of trading is dropped. An
        // overwriting insert would undo the changes.
        auto with = [&trading](std::map<std::string, std::string> changes) {
            for (const auto& entry : trading)
                changes.emplace(entry);
            return changes;
        };
        // By these flags five funds are open for a purchase and four for a redemption, since
        // kNotBound has subs_rede_flag "2"; kSubscribed, with both flags "0", is left for the
        // subscription. Changing a row shifts the counts the tests expect.
        Answer("4510", FundAnswer({
            FundRow(kBound, "华安黄金ETF", trading),
            FundRow(kNotBound, "易方达黄金ETF", with({{"subs_rede_flag", "2"}})),
            FundRow(kApplied, "国泰黄金ETF", trading),
            FundRow(kNoShare, "博时黄金ETF", with({{"weight_of_share", ""}})),
            FundRow(kNoMinimum, "前海开源黄金ETF", with({{"min_exch_weight", ""}})),
            FundRow(kSubscribed, "工银黄金ETF",
                    with({{"etf_sub_state", "0"}, {"subs_rede_flag", "0"}, {"start_subscription_date", "20240102"},
                          {"end_subscription_date", "20240112"}})),
        }));
        const std::string name = "金穗贵金属有限公司";
        // The operation key is the code and the oper_flag sent. The answer lists these rows
        // whichever fund was asked for; kNotBound has no row and kApplied has one with flag "2",
        // which gives two ways of not being bound.
        AnswerOperation("4530_1", BindAnswer({{kBound, "A880123456", "00101", "1", kCust, name},
                                              {kApplied, "A880123456", "00103", "2", kCust, name},
                                              {kNoShare, "A880123456", "00101", "1", kCust, name},
                                              {kNoMinimum, "A880123456", "00101", "1", kCust, name},
                                              {kSubscribed, "A880123456", "00101", "1", kCust, name}}));
        // The negative surplus sets the two fund fields apart: 1334.50 usable, and 1334.50 - 100 =
        // 1234.50 after the loss.
        Answer("1020", "#rsp_msg=ok#oper_flag=1#f_can_use_bal=1334.50#r_surplus=-100#");
        Answer("4553", "#rsp_msg=ok#htm_result=" +
                           TableText({"exch_date", "local_serial_no", "b_etf_trade_type", "etf_id", "total_weight"},
                                     {{"20240105", "E01", "022", kBound, "3000"}}) + "#");
        Answer("4551", "#rsp_msg=ok#local_serial_no=E2401050002#");
        Answer("4550", "#rsp_msg=ok#local_serial_no=E2401050001#");
        Answer("4552", "#rsp_msg=ok#local_serial_no=E2401050003#");
        // The contracts live in a singleton, so whatever is left in it is dropped first. The check
        // of a weight against its contract's unit needs both records, and the expected texts count
        // on 1000 g for Au99.99.
        CInstMgr::Instance().ClearInsts();
        AddInstRecord(InsInfo("Au99.99"), "00", 0.01, "Au99.99");
        AddInstRecord(InsInfo("Au(T+D)"), "02", 0.01, "Au99.99");
        // These entries turn the raw flag "1" and the kind "022" into the texts expected in the
        // binding field and the flow table.
        CCodeTableMgr::Instance().AddCode("b_etf_bind_flag", CodeItem{"1", "已绑定"});
        CCodeTableMgr::Instance().AddCode("b_etf_trade_type", CodeItem{"022", "申购"});
    }
    // The singletons outlive the fixture. The panel is a member and goes after this body, so it
    // still exists while the tables are emptied.
    ~EtfPanel() override
    {
        CCodeTableMgr::Instance().Clear();
        CInstMgr::Instance().ClearInsts();
    }

    void Build() { panel = std::make_unique<ETFTransactionflow>(); }

    // Selects by fund id and not by row, since the rows change with the trade kind. The panel
    // reacts to the change with its binding query, and a refusal turns up in boxes.
    void Choose(const char* fund) { panel->comboBox->SetCurrentByData(fund); }

    void Weigh(std::array<double, 5> weights)
    {
        for (int i = 0; i < 5; ++i)
            panel->spbProdCode[i]->setValue(weights[i]);
    }

    // Declared before panel and therefore destroyed after it, so the answerer outlasts the panel.
    // Its list keeps growing, which is why a test clears it before a step whose boxes it compares.
    RfqBoxAnswerer boxes;
    std::unique_ptr<ETFTransactionflow> panel;
};

TEST_F(EtfPanel, StartsOnPurchaseWithoutFundAfterTheFundsAndTheWholeFlow)
{
    Build();
    EXPECT_TRUE(panel->radioBuy->isChecked());
    EXPECT_EQ(panel->TradeType(), "022");
    EXPECT_FALSE(panel->btnOK->isEnabled());
    EXPECT_EQ(panel->comboBox->currentIndex(), -1);
    EXPECT_EQ(panel->comboBox->count(), 5) << "the funds open for a purchase";
    // isVisibleTo asks whether a field would show if the panel did. No test shows the panel, so
    // isVisible would be false for all fields and prove nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(panel->spbProdCode[i]->isVisibleTo(panel.get())) << "no weight field without its component";
    ASSERT_EQ(SentOf("1020").size(), 1u);
    const auto funds = SentOf("1020")[0];
    // One 1020 carries all the query switches, so a single answer fills both fund fields.
    for (const char* key : {"qry_cust_info", "qry_fund", "qry_storage", "qry_forward", "qry_defer", "qry_surplus"})
        EXPECT_EQ(Field(funds, key), "1") << key;
    EXPECT_EQ(Field(funds, "bourse_id"), "01");
    ASSERT_EQ(SentOf("4553").size(), 1u);
    // Both filters go out as empty keys, which asks for the flow of all funds and kinds.
    EXPECT_EQ(Field(SentOf("4553")[0], "etf_id"), "");
    EXPECT_EQ(Field(SentOf("4553")[0], "b_etf_trade_type"), "");
    EXPECT_EQ(panel->tableWidget->rowCount(), 1);
    EXPECT_EQ(panel->tableWidget->CellText(0, "b_etf_trade_type"), QStringLiteral("申购"));
    EXPECT_EQ(panel->leCanUseFund->text(), QStringLiteral("1,334.50"));
    EXPECT_EQ(panel->leSurplusFund->text(), QStringLiteral("1,234.50")) << "the balance after the loss";
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(EtfPanel, ABoundFundFillsTheBindingAndLabelsItsComponents)
{
    Build();
    Choose(kBound);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(panel->leStockNo->text(), QStringLiteral("A880123456"));
    EXPECT_EQ(panel->leBindFlag->text(), QStringLiteral("已绑定"));
    EXPECT_EQ(panel->leDepositUnitInfo->text(), QStringLiteral("00101"));
    EXPECT_EQ(panel->leDepositUnit->text(), QStringLiteral("00101"));
    EXPECT_TRUE(panel->btnOK->isEnabled());
    // Requests are recorded under the bare code, though the answer was registered as "4530_1".
    EXPECT_EQ(Field(SentOf("4530").back(), "acct_no"), kCust);
    // Places 1 and 3 of the fund row have a code, so slots 0 and 2 appear. The form keeps the gap;
    // the pairs are closed up when a purchase is sent.
    const bool shown[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->spbProdCode[i]->isVisibleTo(panel.get()), shown[i]);
        EXPECT_EQ(panel->spbProdCode[i]->isEnabled(), shown[i]);
        EXPECT_EQ(panel->spbProdCode[i]->suffix(), QStringLiteral(" 克"));
    }
    EXPECT_EQ(panel->lbProdCode[0]->text(), QStringLiteral("Au99.99"));
    EXPECT_EQ(panel->lbProdCode[2]->text(), QStringLiteral("Au(T+D)"));
}

TEST_F(EtfPanel, AFundNotBoundIsRefusedAndLeavesConfirmShut)
{
    Build();
    // The missing row and the row with flag "2" must end in the same refusal, with the weight
    // field shut as well as the button.
    for (const char* fund : {kNotBound, kApplied}) {
        SCOPED_TRACE(fund);
        boxes.boxes.clear();
        Choose(fund);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未绑定ETF不能参加交易！"});
        EXPECT_FALSE(panel->btnOK->isEnabled());
        EXPECT_FALSE(panel->spbProdCode[0]->isEnabled());
        EXPECT_FALSE(panel->spbProdCode[0]->isVisibleTo(panel.get()));
    }
    EXPECT_EQ(panel->leStockNo->text(), QStringLiteral("A880123456")) << "a row not bound still shows";
    // A failed binding query counts as not bound.
    AnswerOperation("4530_1", "#rsp_msg=系统繁忙#", "ETF99999");
    boxes.boxes.clear();
    // kBound had a good row in the answer just replaced, so this refusal can come from the failed
    // query alone.
    Choose(kBound);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"未绑定ETF不能参加交易！"});
    EXPECT_FALSE(panel->btnOK->isEnabled());
}

TEST_F(EtfPanel, TradeKindsClearTheChoiceAndRedemptionTakesWholeSharesInSlotOne)
{
    Build();
    Choose(kBound);
    Weigh({1000, 0, 2000, 0, 0});
    // Clicking a checked radio button still emits clicked, though not toggled. The entries must
    // survive it, so the form may be reset on a real change of kind but not on a mere click.
    panel->radioBuy->click();  // the kind already chosen
    EXPECT_EQ(ComboCurrentData(panel->comboBox), kBound);
    EXPECT_EQ(panel->spbProdCode[0]->value(), 1000);
    EXPECT_TRUE(panel->btnOK->isEnabled());

    panel->radioRed->click();
    EXPECT_EQ(panel->TradeType(), "024");
    EXPECT_EQ(panel->comboBox->currentIndex(), -1);
    EXPECT_TRUE(panel->leStockNo->text().isEmpty());
    EXPECT_TRUE(panel->leBindFlag->text().isEmpty());
    EXPECT_TRUE(panel->lbTips->text().isEmpty());
    EXPECT_FALSE(panel->btnOK->isEnabled());
    EXPECT_EQ(panel->FundInfo().etf_id, "");
    // Slot 0 now takes the share count: it gets its own label, loses the gram suffix and is open
    // before a fund is chosen, whereas the weight fields wait for the fund's components.
    EXPECT_EQ(panel->lbProdCode[0]->text(), QStringLiteral("赎回份额"));
    EXPECT_TRUE(panel->spbProdCode[0]->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->spbProdCode[0]->isEnabled());
    EXPECT_EQ(panel->spbProdCode[0]->suffix(), QString());
    EXPECT_EQ(panel->spbProdCode[0]->decimals(), 0) << "whole shares";
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(panel->spbProdCode[i]->isVisibleTo(panel.get())) << i;
    // The 2000 g entered for the purchase must be gone although the field is hidden now; a
    // leftover would be invisible to the user.
    EXPECT_EQ(panel->spbProdCode[2]->value(), 0);
    EXPECT_EQ(panel->comboBox->count(), 4) << "the funds open for a redemption";

    // Slot 0 has to turn back from shares to grams: two decimals and the suffix return, and its
    // label stays empty until a fund is chosen.
    panel->radioSub->click();
    EXPECT_EQ(panel->comboBox->count(), 1) << "one fund in its subscription period";
    EXPECT_EQ(panel->spbProdCode[0]->decimals(), 2);
    EXPECT_EQ(panel->spbProdCode[0]->suffix(), QStringLiteral(" 克"));
    EXPECT_TRUE(panel->lbProdCode[0]->text().isEmpty());
}

TEST_F(EtfPanel, EstimatesFollowTheWeightsAndShares)
{
    Build();
    Choose(kBound);
    Weigh({1000, 0, 2000, 0, 0});
    // 1000 + 2000 = 3000 g, and 3000 / 0.01 = 300000 shares. The redemption below goes the other
    // way: 100000 shares x 0.01 = 1000 g.
    EXPECT_EQ(panel->lbTips->text(), QStringLiteral("购买总重量为: 3000.00克, 预估总份额为: 300000.00, 预估现金差额为: 0.00元"));
    EXPECT_EQ(panel->TotalWeight(), 3000);
    EXPECT_EQ(panel->Volume(), 300000);

    panel->radioRed->click();
    Choose(kBound);
    // With no decimals the spin box itself rounds 100000.4 to 100000 as it takes the value, so the
    // estimate starts from whole shares.
    panel->spbProdCode[0]->setValue(100000.4);
    EXPECT_EQ(panel->spbProdCode[0]->value(), 100000) << "whole shares";
    EXPECT_EQ(panel->lbTips->text(), QStringLiteral("赎回总份额为: 100000, 预估总重量为: 1000.00克, 预估现金差额为: -3.00元"));
}

TEST_F(EtfPanel, ChecksComeInTheirOrder)
{
    struct Case
    {
        const char* what;
        const char* kind;  // the radio button
        const char* fund;
        std::array<double, 5> amounts;
        const char* unit;
        const char* text;
    };
    // One box is expected per row, so the first check that fails must end the click. 50000 shares
    // x 0.01 = 500 g, below the 1000 g minimum. 1500 g is a multiple neither of the contract unit
    // nor of the minimum weight, and the expected text shows that the unit is checked first.
    const Case cases[] = {
        {"no trading unit", "buy", kBound, {1000, 0, 0, 0, 0}, "", "交易单元不能为空"},
        {"no weight", "buy", kBound, {0, 0, 0, 0, 0}, "00101", "请输入有效重量"},
        {"no shares", "red", kBound, {0, 0, 0, 0, 0}, "00101", "请输入有效赎回份额"},
        {"no weight of one share", "buy", kNoShare, {1000, 0, 0, 0, 0}, "00101", "获取ETF基金信息失败！"},
        {"redemption below the minimum", "red", kBound, {50000, 0, 0, 0, 0}, "00101",
         "总重量(500克)小于最小赎回重量(1000克)"},
        {"a weight that is not a whole unit", "buy", kBound, {1500, 0, 0, 0, 0}, "00101",
         "重量不等于Au99.99合约最小交易单位(1000克)的整数倍"},
        {"no minimum weight", "buy", kNoMinimum, {1000, 0, 0, 0, 0}, "00101", "总重量不是最小重量的整数倍！"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (std::string(c.kind) == "red" ? panel->radioRed : panel->radioBuy)->click();
        Choose(c.fund);
        panel->spbProdCode[0]->setValue(c.amounts[0]);
        // Written after the fund is chosen, because that choice fills the field from the binding
        // row and would overwrite the empty text of the first case.
        panel->leDepositUnit->setText(QString::fromUtf8(c.unit));
        boxes.boxes.clear();
        // click() does nothing on a disabled button, so the button is opened by hand to make the
        // checks themselves run.
        panel->btnOK->setEnabled(true);
        panel->btnOK->click();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
    }

    // A contract the instrument table does not know, only when weighed; then
    // the minimum and its whole multiples.
    panel->radioBuy->click();
    Choose(kBound);
    // The panel takes a slot's contract from its label, so a new label text is enough to make the
    // contract unknown.
    panel->lbProdCode[2]->setText(QStringLiteral("Au(T+N)"));
    struct Weights
    {
        std::array<double, 5> weights;
        const char* text;
    };
    // The fractions guard against rounding: 2999.5 would round to 3000, and 3000.5 or 1000.99
    // would be cut to 3000 and 1000, yet all must fail. The unknown Au(T+N) goes unreported while
    // its slot weighs 0.
    for (const Weights& w : {Weights{{500, 0, 0, 0, 0}, "重量不等于Au99.99合约最小交易单位(1000克)的整数倍"},
                             Weights{{3000.5, 0, 0, 0, 0}, "重量不等于Au99.99合约最小交易单位(1000克)的整数倍"},
                             Weights{{3000.01, 0, 0, 0, 0}, "重量不等于Au99.99合约最小交易单位(1000克)的整数倍"},
                             Weights{{2999.5, 0, 0, 0, 0}, "重量不等于Au99.99合约最小交易单位(1000克)的整数倍"},
                             Weights{{1000.99, 0, 0, 0, 0}, "重量不等于Au99.99合约最小交易单位(1000克)的整数倍"},
                             Weights{{1000, 0, 1000, 0, 0}, "获取Au(T+N)合约信息失败！"}}) {
        Weigh(w.weights);
        boxes.boxes.clear();
        panel->btnOK->click();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{w.text});
    }
    // Au99.99 in 100 g units: 500 g passes the unit and stops at the minimum.
    CInstMgr::Instance().ClearInsts();
    InstRecord hundred;
    hundred.key = InsInfo("Au99.99");
    hundred.exch_unit = "100";
    CInstMgr::Instance().AddInst(hundred);
    // 1500 g is 15 whole units of 100 g and above the minimum, but 1.5 times 1000 g, so it stops
    // at the check for multiples of the minimum.
    for (const Weights& w : {Weights{{500, 0, 0, 0, 0}, "总重量(500克)小于最小申购重量(1000克)"},
                             Weights{{1500, 0, 0, 0, 0}, "总重量不是最小重量的整数倍！"},
                             Weights{{2000.5, 0, 0, 0, 0}, "重量不等于Au99.99合约最小交易单位(100克)的整数倍"}}) {
        Weigh(w.weights);
        boxes.boxes.clear();
        panel->btnOK->click();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{w.text});
    }
    EXPECT_TRUE(SentOf("4551").empty());
    EXPECT_TRUE(SentOf("4552").empty());
}

TEST_F(EtfPanel, APurchaseSendsTheWeighedComponentsPackedFromTheFirst)
{
    Build();
    Choose(kBound);
    Weigh({1000, 0, 2000, 0, 0});
    panel->btnOK->click();
    // The question comes first, then the result with the serial number taken from the 4551 answer.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "确认");
    EXPECT_EQ(boxes.boxes[0].text, "确认提交以下ETF申购:\n\t购买基金: 华安黄金ETF \n\t购买总重量: 3000克\n");
    EXPECT_EQ(boxes.boxes[1].text, "已申购, 申购流水号为: E2401050002, 请等待交易所的确认,请稍后查询");
    ASSERT_EQ(SentOf("4551").size(), 1u);
    const auto sent = SentOf("4551")[0];
    struct Pair
    {
        const char* key;
        const char* value;
    };
    // Slots 0 and 2 of the form go out as pairs 1 and 2. prod_code3 is therefore sent empty
    // although the third slot holds Au(T+D). The volume is 3000 / 0.01.
    for (const Pair& p : {Pair{"prod_code1", "Au99.99"}, Pair{"weight1", "1000"}, Pair{"prod_code2", "Au(T+D)"},
                          Pair{"weight2", "2000"}, Pair{"prod_code3", ""}, Pair{"weight3", ""}, Pair{"weight5", ""},
                          Pair{"total_weight", "3000"}, Pair{"total_volume", "300000"}, Pair{"etf_id", kBound},
                          Pair{"acct_no", kCust}, Pair{"acct_stock_no", "A880123456"}, Pair{"deposit_unit", "00101"},
                          Pair{"b_etf_trade_type", "022"}, Pair{"oper_flag", "0"}, Pair{"bourse_id", "01"}}) {
        EXPECT_EQ(Field(sent, p.key), p.value) << p.key;
    }
    // The first request of both codes came from Build; a trade that went through reloads them.
    EXPECT_EQ(SentOf("1020").size(), 2u) << "the funds again";
    EXPECT_EQ(SentOf("4553").size(), 2u) << "the whole flow again";
    EXPECT_EQ(ComboCurrentData(panel->comboBox), kBound) << "the form keeps its entries";

    // A fraction of a gram goes out as it stands; "取消" sends nothing.
    panel->spbProdCode[0]->setValue(1000.5);
    boxes.yes = false;
    boxes.boxes.clear();
    CInstMgr::Instance().ClearInsts();
    InstRecord half;
    // In units of 0.5 g, 1000.5 g is 2001 units. Slot 2 still holds 2000 g, so Au(T+D) needs a
    // record too, and the total becomes 3000.5 g.
    half.key = InsInfo("Au99.99");
    half.exch_unit = "0.5";
    CInstMgr::Instance().AddInst(half);
    half.key = InsInfo("Au(T+D)");
    CInstMgr::Instance().AddInst(half);
    Answer("4510", FundAnswer({FundRow(kBound, "华安黄金ETF", {{"min_exch_weight", "0.5"}, {"weight_of_share", "0.01"},
                                                                {"etf_sub_state", "1"}, {"subs_rede_flag", "1"}})}));
    // The new fund row counts once the cache has been refreshed; its minimum of 0.5 g divides
    // 3000.5 g into 6001 whole parts.
    CEtfInfoMgr::Instance().Refresh();
    panel->btnOK->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "确认提交以下ETF申购:\n\t购买基金: 华安黄金ETF \n\t购买总重量: 3000.5克\n");
    EXPECT_EQ(SentOf("4551").size(), 1u);
    boxes.yes = true;
    boxes.boxes.clear();
    panel->btnOK->click();
    ASSERT_EQ(SentOf("4551").size(), 2u);
    EXPECT_EQ(Field(SentOf("4551")[1], "weight1"), "1000.5");
}

TEST_F(EtfPanel, SubscriptionAndRedemptionAskAndSendWhatTheyAsked)
{
    Build();
    panel->radioSub->click();
    Choose(kSubscribed);
    Weigh({2000, 0, 0, 0, 0});
    panel->btnOK->click();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "确认提交以下ETF认购:\n\t购买基金: 工银黄金ETF \n\t购买总重量: 2000克\n");
    EXPECT_EQ(boxes.boxes[1].text, "已认购, 认购流水号为: E2401050001, 请等待交易所的确认,请稍后查询");
    ASSERT_EQ(SentOf("4550").size(), 1u);
    EXPECT_EQ(Field(SentOf("4550")[0], "weight1"), "2000");
    // Field gives "<absent>" for a key that was not sent, as distinct from a key with an empty
    // value.
    EXPECT_EQ(Field(SentOf("4550")[0], "b_etf_trade_type"), "<absent>");

    panel->radioRed->click();
    Choose(kBound);
    panel->spbProdCode[0]->setValue(100000);
    boxes.boxes.clear();
    panel->btnOK->click();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "确认赎回ETF基金: 518880 , 总份额为: 100000 ?\n");
    // The serial number in the 4552 answer is not shown, unlike for a subscription or a purchase.
    EXPECT_EQ(boxes.boxes[1].text, "已赎回,请等待交易所的确认,请稍后查询");
    ASSERT_EQ(SentOf("4552").size(), 1u);
    const auto sent = SentOf("4552")[0];
    EXPECT_EQ(Field(sent, "total_volume"), "100000");
    EXPECT_EQ(Field(sent, "exch_date"), "20240105");
    EXPECT_EQ(Field(sent, "acct_no"), kCust);
    // One from Build, one after the subscription and one after the redemption.
    EXPECT_EQ(SentOf("1020").size(), 3u);
    EXPECT_EQ(SentOf("4553").size(), 3u);
}

TEST_F(EtfPanel, FundsFollowTheAnswerTheBusAndTheFocus)
{
    Build();
    // A failed 1020 empties both fields.
    Answer("1020", "#rsp_msg=系统繁忙#", "ETF99999");
    panel->QueryCustomerFunds();
    EXPECT_TRUE(panel->leCanUseFund->text().isEmpty());
    EXPECT_TRUE(panel->leSurplusFund->text().isEmpty());

    // Bus 22 from another thread reaches the fields through a queued call.
    const FundSummary fund = CCustomInfoMgr::Instance().GetFund("01");
    const QString expected = QString::fromStdString(Util::FormatDouble(fund.can_use_bal, 2, true));
    // join ends the publishing before the next check, and this thread processes no events in
    // between, so a field still empty shows that the handler merely queued its work.
    std::thread([] { CMessageBus::Instance().Publish(BusMsgId::kFunds, 0, 0, 0); }).join();
    EXPECT_TRUE(panel->leCanUseFund->text().isEmpty()) << "nothing touched off the GUI thread";
    EXPECT_TRUE(WaitUntil([&] { return panel->leCanUseFund->text() == expected; }, 1000));

    // Focus on a weighed slot shows the contract's usable storage.
    Choose(kBound);
    // The marker proves that the text read below was written by the focus event and was not there
    // before.
    panel->leCanUseStor->setText(QStringLiteral("x"));
    QFocusEvent focus(QEvent::FocusIn);
    // sendEvent delivers the event at once, so the test needs no visible window holding the real
    // focus.
    QCoreApplication::sendEvent(panel->spbProdCode[2], &focus);
    EXPECT_EQ(panel->leCanUseStor->text(), QStringLiteral("0.00 千克"));
}

TEST_F(EtfPanel, QueryFiltersAndAReloadedFundListKeepsWeightsAndConfirm)
{
    Build();
    // These two boxes filter the flow query and are separate from comboBox, which picks the fund
    // to trade.
    panel->cmbEtfID->SetCurrentByData(kBound);
    panel->cmbTradeType->SetCurrentByData("022");
    panel->btnQry->click();
    ASSERT_EQ(SentOf("4553").size(), 2u);
    EXPECT_EQ(Field(SentOf("4553")[1], "etf_id"), kBound);
    EXPECT_EQ(Field(SentOf("4553")[1], "b_etf_trade_type"), "022");

    Choose(kBound);
    Weigh({1000, 0, 2000, 0, 0});
    // Published on the GUI thread and checked without waiting, so the panel must have handled the
    // reload by the time Publish returns.
    CMessageBus::Instance().Publish(EtfBusMsg::kFundsReloaded, 0, 0, 1);
    EXPECT_EQ(panel->comboBox->currentIndex(), -1);
    EXPECT_EQ(ComboCurrentData(panel->cmbEtfID), "");
    EXPECT_EQ(panel->spbProdCode[2]->value(), 2000);
    EXPECT_TRUE(panel->btnOK->isEnabled());
    // The panel still remembers the last fund's data although no fund is selected any more.
    EXPECT_EQ(panel->FundInfo().etf_id, kBound);
    boxes.boxes.clear();
    panel->btnOK->click();
    // The open button does not let an order through: with the choice emptied, confirm stops at the
    // fund data, before any question is asked.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"获取ETF基金信息失败！"});
}

} // namespace
