// The registration list over the shipped column file: the "I414" groups a
// query asks, the rows of all groups together newest first with the frozen
// columns in step, the composite columns and weights by trade type, the
// customer's own side, the instrument combo, the detail dialog of a row and
// the bus messages that empty the list.

#include <gtest/gtest.h>

#include "tests/client/otc/OtcTestSupport.h"
#include "tests/client/otc/registration/RegListTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/registration/COtcLendRegInfoDlg.h"
#include "client/otc/registration/COtcOptionRegInfo.h"
#include "client/otc/registration/COtcSfsRegInfo.h"
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <thread>

namespace {

// The customer's two ids: the login id and the gold trading code ("2012").
const char* const kOwn = otctest::kUserId;
const char* const kOwnCode = "1000000009";
const char* const kOther = "1000000777";
const char* const kThird = "1000000888";

// A registration between `cust` (who submitted it, as buyer "b" or seller
// "s") and `counter`; the party fields name their side ("o:" first party,
// "c:" counterparty).
OtcRegRecord Reg(const std::string& matchNo, const std::string& type, const std::string& time,
                 const std::string& cust = kOther, const std::string& counter = kThird, const std::string& bs = "b")
{
    OtcRegRecord r = {{"match_no", matchNo}, {"order_no", "O" + matchNo}, {"otc_trade_type", type},
                      {"bs", bs}, {"buyorsell", bs}, {"cust_confirm_state", "0"}, {"member_confirm_state", "0"},
                      {"cust_id", cust}, {"counter_cust_id", counter}, {"price_unit", "1"},
                      {"exch_unit", "1000"}, {"match_weight", "1000"}};
    r[type == "25" || type == "26" || type == "27" ? "otc_reg_confirm_time" : "otcregconfirmtime"] = time;
    for (const char* key : {"member_no", "member_id", "acct_abbr", "trader_id", "trade_role", "broker_id"}) {
        r[key] = std::string("o:") + key;
        r[std::string("counter_") + key] = std::string("c:") + key;
    }
    r["source_id"] = "o:source";
    r["counter_source"] = "c:source";
    return r;
}

std::string Answer(int operFlag, const std::vector<OtcRegRecord>& regs)
{
    std::vector<std::vector<std::string>> rows;
    for (const OtcRegRecord& r : regs) {
        rows.emplace_back();
        for (const std::string& f : reglist::Fields())
            rows.back().push_back(r.count(f) ? r.at(f) : std::string());
    }
    return reglist::Answer(operFlag, reglist::Fields(), rows);
}

class RegList : public GuiTest
{
protected:
    RegList() : m_exeDir(CSysConfig::Instance().m_exeDir)
    {
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        reglist::AddCodeTables();
        codes.AddCode("b_price_type", {"1", "固定价格"});
        codes.AddCode("b_opt_price_type", {"1", "期权参考价"});
        comm.answers["2012"] = {0, "00000000", std::string("#rsp_msg=ok#oper_flag=7#cust_id=") + kOwnCode + "#"};
        comm.answers["I101"] = {0, "00000000",
                                "#rsp_msg=ok#oper_flag=1#htm_prodcode="
                                    + TableText({"prod_code", "otc_trade_type", "price_unit"},
                                                {{"AU9999.S", "25", "1"}, {"AG9999.F", "26", "3"},
                                                 {"AU9999.L", "28", "1"}, {"AU9999.O", "29", "1"}})
                                    + "#"};
        OtcInstList::Instance().Load();
        list = std::make_unique<QpRegInfoFlowDlgEx>();
        list->resize(900, 500);
    }
    ~RegList() override
    {
        list.reset();
        comm.answers["I101"] = {0, "00000000", "#rsp_msg=ok#oper_flag=1#htm_prodcode=#"};
        OtcInstList::Instance().Load();
        CCodeTableMgr::Instance().Clear();
        CSysConfig::Instance().m_exeDir = m_exeDir;
    }

    void AnswerGroups(const std::vector<OtcRegRecord>& sfs, const std::vector<OtcRegRecord>& lend,
                      const std::vector<OtcRegRecord>& option)
    {
        comm.byOperation["I414_2"] = {0, "00000000", Answer(2, sfs)};
        comm.byOperation["I414_3"] = {0, "00000000", Answer(3, lend)};
        comm.byOperation["I414_4"] = {0, "00000000", Answer(4, option)};
    }
    QComboBox* Combo(const char* name) { return list->findChild<QComboBox*>(name); }
    void ChooseType(const char* code) { Combo("m_TradeType")->setCurrentIndex(Combo("m_TradeType")->findData(code)); }
    void Query() { list->findChild<QPushButton*>("m_BtnQuery")->click(); }
    GtTableWidget* Table() { return list->Table(); }
    std::string Cell(int row, const std::string& id) { return Table()->GetCellText(row, id); }
    std::vector<std::string> Column(GtTableWidget* table, const std::string& id)
    {
        std::vector<std::string> texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts.push_back(table->GetCellText(r, id));
        return texts;
    }
    std::vector<std::string> Flags()
    {
        std::vector<std::string> flags;
        for (const auto& s : comm.RequestsOf("I414"))
            flags.push_back(s.fields.at("oper_flag") + ":" + s.fields.at("otc_trade_type"));
        return flags;
    }
    int RowOf(const std::string& matchNo) { return Table()->FindRow(0, "match_no", matchNo); }

    otctest::Session session;
    FakeCommHandler comm;
    std::unique_ptr<QpRegInfoFlowDlgEx> list;

private:
    std::string m_exeDir;
};

// The empty type asks the three groups in order, a type only its own; the
// match number goes as typed and the state as its code. Nothing is asked
// before "查询".
TEST_F(RegList, AQueryAsksTheGroupsOfTheChosenType)
{
    EXPECT_EQ(Table()->rowCount(), 0);
    EXPECT_TRUE(comm.RequestsOf("I414").empty());
    EXPECT_EQ(Table()->ColumnIdAt(0), "match_no");
    EXPECT_EQ(Table()->ColumnIdAt(1), "order_no");
    EXPECT_EQ(list->FrozenTable()->columnCount(), 2);
    EXPECT_EQ(Combo("m_TradeType")->count(), 6);
    EXPECT_EQ(Combo("m_ComfirmState")->count(), 5);

    const struct
    {
        const char* type;
        std::vector<std::string> asked;
    } cases[] = {
        {"", {"2:", "3:", "4:"}}, {"26", {"2:26"}}, {"28", {"3:28"}}, {"29", {"4:29"}},
    };
    list->findChild<QLineEdit*>("m_MatchNo")->setText(" M2 ");
    Combo("m_ComfirmState")->setCurrentIndex(Combo("m_ComfirmState")->findData("2"));
    for (const auto& c : cases) {
        comm.sent.clear();
        ChooseType(c.type);
        Query();
        EXPECT_EQ(Flags(), c.asked) << c.type;
        for (const auto& s : comm.RequestsOf("I414")) {
            EXPECT_EQ(s.fields.at("match_no"), " M2 ");
            EXPECT_EQ(s.fields.at("registe_state"), "2");
            EXPECT_EQ(s.fields.at("acct_no"), kOwn);
            EXPECT_EQ(s.fields.at("cust_id"), "");
        }
    }
}

// The rows of all groups stand together, newest confirmation first whatever
// the group's time field; the frozen columns follow the sort; a second
// query shows each registration once.
TEST_F(RegList, RowsOfAllGroupsStandTogetherNewestFirst)
{
    AnswerGroups({Reg("S1", "25", "2026-12-17 09:00:00"), Reg("S2", "27", "2026-12-17 11:00:00")},
                 {Reg("L1", "28", "2026-12-17 10:00:00")}, {Reg("P1", "29", "2026-12-17 12:00:00")});
    list->show();
    Query();
    Query();
    const std::vector<std::string> order = {"P1", "S2", "L1", "S1"};
    EXPECT_EQ(Column(Table(), "match_no"), order);
    EXPECT_EQ(Cell(0, "otc_reg_confirm_time"), "2026-12-17 12:00:00");
    EXPECT_TRUE(WaitUntil([&] { return Column(list->FrozenTable(), "match_no") == order; }, 2000));
    EXPECT_EQ(Column(list->FrozenTable(), "order_no"), (std::vector<std::string>{"OP1", "OS2", "OL1", "OS1"}));
}

// A failed group stops the query: the rows before it stay as received, the
// next group is not asked, one system message names the group.
TEST_F(RegList, AFailedGroupStopsTheQuery)
{
    AnswerGroups({Reg("S1", "25", "2026-12-17 09:00:00"), Reg("S2", "26", "2026-12-17 11:00:00")}, {}, {});
    comm.byOperation["I414_3"] = {0, "ERR4140", "#rsp_msg=维护中#"};
    MessageWatch messages;
    Query();
    EXPECT_EQ(Flags(), (std::vector<std::string>{"2:", "3:"}));
    EXPECT_EQ(Column(Table(), "match_no"), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Column(list->FrozenTable(), "match_no"), (std::vector<std::string>{"S1", "S2"}));
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].content, "拆借登记查询失败");
}

// The composite columns take the field of the trade type; "price" is the
// option's strike only; "ref_price_type" is described by the option's or
// the other types' table.
TEST_F(RegList, CompositeColumnsFollowTheTradeType)
{
    const struct
    {
        const char* type;
        const char* composite;  // "SpotPrice/annualrate/optionMoney"
        const char* due;        // "due_date/settle_accouts_date"
        const char* price;
        const char* refPriceType;
    } cases[] = {
        {"25", "price", "due", "", "固定价格"},
        {"27", "price", "due", "", "固定价格"},
        {"28", "rate", "due", "", "固定价格"},
        {"29", "premium", "settle", "price", "期权参考价"},
        {"30", "", "due", "", "固定价格"},
    };
    for (const auto& c : cases) {
        OtcRegRecord r = {{"otc_trade_type", c.type},     {"price", "price"},  {"annualrate", "rate"},
                          {"option_money", "premium"},    {"due_date", "due"}, {"settle_accouts_date", "settle"},
                          {"otc_reg_confirm_time", "sfs"}, {"otcregconfirmtime", "other"}, {"ref_price_type", "1"}};
        const bool sfs = std::string(c.type) == "25" || std::string(c.type) == "27";
        EXPECT_EQ(OtcRegList::ColumnValue(r, "SpotPrice/annualrate/optionMoney"), c.composite) << c.type;
        EXPECT_EQ(OtcRegList::ColumnValue(r, "due_date/settle_accouts_date"), c.due) << c.type;
        EXPECT_EQ(OtcRegList::ColumnValue(r, "otc_reg_confirm_time"), sfs ? "sfs" : "other") << c.type;
        EXPECT_EQ(OtcRegList::ColumnValue(r, "price"), c.price) << c.type;
        EXPECT_EQ(OtcRegList::ColumnValue(r, "ref_price_type"), c.refPriceType) << c.type;
        EXPECT_EQ(OtcRegList::ColumnValue(r, "missing"), "") << c.type;
    }
}

// Weights of price unit "3" come in kilograms and show in grams, the
// decimals kept; other units pass unchanged.
TEST_F(RegList, KilogramWeightsShowInGrams)
{
    const struct
    {
        const char* weight;
        const char* grams;
    } cases[] = {{"2.5", "2500"}, {"12", "12000"}, {" -0.0015", "-1.5"}, {"2.5kg", "2500"}, {"0.0004", "0.4"},
                 {"abc", "0"},    {"", "0"},       {"-", "0"},           {".5", "500"},    {"007.000", "7000"}};
    for (const auto& c : cases) {
        EXPECT_EQ(OtcRegList::KilogramsToGrams(c.weight), c.grams) << c.weight;
        EXPECT_EQ(OtcRegList::ColumnValue({{"price_unit", "3"}, {"match_weight", c.weight}}, "match_weight"), c.grams);
        EXPECT_EQ(OtcRegList::ColumnValue({{"price_unit", "1"}, {"match_weight", c.weight}}, "match_weight"),
                  c.weight);
    }
}

// The customer's side goes into the plain columns, whichever of his ids the
// row carries (his login id or his trading code), and the id it carries is
// shown: as the counterparty the sides swap and his direction is the
// opposite of the submitter's ("bs"), as the first party it is the
// submitter's; a row without "bs" makes the counterparty sell or lend out
// and the first party buy or borrow. A registration of others shows as
// received; with both ids his the counterparty's view wins.
TEST_F(RegList, RowsShowTheCustomersOwnSide)
{
    const struct
    {
        const char* matchNo;
        const char* type;
        const char* cust;
        const char* counter;
        const char* bs;  // the submitter's; "-": the row carries no direction
        bool swapped;
        const char* side;
    } cases[] = {
        {"A", "28", kOther, kOwn, "b", true, "拆出"},     {"B", "28", kOther, kOwnCode, "s", true, "拆入"},
        {"C", "26", kOther, kOwn, "s", true, "买方"},     {"D", "26", kOther, kOwnCode, "b", true, "卖方"},
        {"E", "28", kOwn, kOther, "b", false, "拆入"},    {"F", "28", kOwnCode, kOther, "s", false, "拆出"},
        {"G", "29", kOwnCode, kOther, "b", false, "买方"}, {"H", "25", kOwn, kOther, "s", false, "卖方"},
        {"I", "25", kOther, kThird, "b", false, "b"},     {"J", "27", kOwn, kOwnCode, "s", true, "买方"},
        {"K", "26", kOther, kOwn, "-", true, "卖方"},     {"L", "28", kOther, kOwn, "-", true, "拆出"},
    };
    std::vector<OtcRegRecord> regs;
    for (const auto& c : cases) {
        regs.push_back(Reg(c.matchNo, c.type, "t", c.cust, c.counter, c.bs));
        if (std::string(c.bs) == "-")
            regs.back()["bs"] = regs.back()["buyorsell"] = "";
    }
    comm.byOperation["I414_2"] = {0, "00000000", Answer(2, regs)};
    ChooseType("25");
    Query();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matchNo);
        const int row = RowOf(c.matchNo);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(row, "buyorsell"), c.side);
        const char* own = c.swapped ? "c:" : "o:";
        const char* counter = c.swapped ? "o:" : "c:";
        for (const char* key : {"member_no", "member_id", "acct_abbr", "trader_id", "trade_role", "broker_id"}) {
            EXPECT_EQ(Cell(row, key), std::string(own) + key);
            EXPECT_EQ(Cell(row, std::string("counter_") + key), std::string(counter) + key);
        }
        EXPECT_EQ(Cell(row, "source_id"), std::string(own) + "source");
        EXPECT_EQ(Cell(row, "counter_source"), std::string(counter) + "source");
        EXPECT_EQ(Cell(row, "cust_id"), c.swapped ? c.counter : c.cust) << "the id the row carries";
        EXPECT_EQ(Cell(row, "counter_cust_id"), c.swapped ? c.cust : c.counter);
    }
}

// The detail of a registration in which the customer, as the counterparty,
// buys puts him under "买方信息".
TEST_F(RegList, TheDetailShowsTheCounterpartyBuyingAsBuyer)
{
    comm.byOperation["I414_2"] = {0, "00000000", Answer(2, {Reg("C", "26", "t", kOther, kOwnCode, "s")})};
    ChooseType("26");
    Query();
    ASSERT_EQ(Table()->rowCount(), 1);
    OtcRegFieldMap fields;
    std::vector<std::string> ids;
    Table()->AppendColumnIds(ids);
    for (const std::string& id : ids)
        fields[id] = Table()->GetCellText(0, id);
    COtcSfsRegInfo detail(list.get(), fields);
    const auto label = [&](const char* name) { return detail.findChild<QLabel*>(name)->text().toStdString(); };
    EXPECT_EQ(label("m_BuyOrSell"), "买方");
    EXPECT_EQ(label("m_CustId"), kOwnCode) << "the buyer's customer code";
    EXPECT_EQ(label("m_MemberNo"), "c:member_no");
    EXPECT_EQ(label("m_Counter_CustId"), kOther) << "the submitter sells";
}

// Without the trading code ("2012" refused) the customer is still known by
// his login id; rows of other ids show as received, one with an empty
// counterparty too, and the code is asked once a query.
TEST_F(RegList, WithoutTheTradingCodeTheLoginIdStillNamesTheCustomer)
{
    comm.answers["2012"] = {0, "ERR2012", ""};
    AnswerGroups({Reg("S1", "25", "1", kOwn, ""), Reg("S2", "26", "2", "", kOwnCode)},
                 {Reg("L1", "28", "3", kOwnCode, ""), Reg("L2", "28", "4", kOther, kOwn)}, {});
    Query();
    ASSERT_EQ(Table()->rowCount(), 4);
    EXPECT_EQ(Cell(RowOf("S1"), "buyorsell"), "买方");
    EXPECT_EQ(Cell(RowOf("L2"), "buyorsell"), "拆出");
    EXPECT_EQ(Cell(RowOf("L2"), "member_no"), "c:member_no");
    for (const char* received : {"S2", "L1"}) {
        EXPECT_EQ(Cell(RowOf(received), "buyorsell"), "b") << received;
        EXPECT_EQ(Cell(RowOf(received), "member_no"), "o:member_no") << received;
    }
    EXPECT_EQ(comm.RequestsOf("2012").size(), 1u);
    Query();
    EXPECT_EQ(comm.RequestsOf("2012").size(), 2u);
}

// The registrations of the stand-in and of the demo data under their own
// login's code tables: a direction the own side does not rewrite and an
// exercise type show their descriptions, never the bare code.
TEST_F(RegList, ShippedRegistrationsShowDirectionAndExerciseTypeByDescription)
{
    for (const bool standIn : {true, false}) {
        SCOPED_TRACE(standIn ? "stand-in" : "demo");
        ASSERT_TRUE(otctest::LoadShippedCodeTables(standIn));
        for (const char* group : {"I414_2", "I414_3", "I414_4"})
            comm.byOperation[group] = {0, "00000000", otctest::ShippedAnswer(standIn, group)};
        Query();
        ASSERT_GT(Table()->rowCount(), 0);
        int exercised = 0;
        for (int row = 0; row < Table()->rowCount(); ++row) {
            SCOPED_TRACE(Cell(row, "match_no"));
            EXPECT_EQ(std::string("bs").find(Cell(row, "buyorsell")), std::string::npos);
            EXPECT_FALSE(Cell(row, "buyorsell").empty());
            const std::string exeType = Cell(row, "exe_type");
            exercised += !exeType.empty();
            EXPECT_TRUE(exeType.empty() || exeType.find_first_not_of("0123456789") != std::string::npos) << exeType;
        }
        EXPECT_GT(exercised, 0) << "an option registration names its exercise type";
    }
}

// 即期 fills the instruments of the spot group once, so 掉期 keeps the
// choice; 拆借 and 期权 fill their own; the empty type empties the combo and
// a query then sends no instrument.
TEST_F(RegList, TheTradeTypeChoosesTheInstruments)
{
    QComboBox* insts = Combo("m_ProdCode");
    EXPECT_EQ(insts->count(), 0);
    ChooseType("25");
    ASSERT_EQ(insts->count(), 2);  // the empty item and the spot instrument
    insts->setCurrentIndex(1);
    ChooseType("27");
    EXPECT_EQ(insts->currentData().toString(), "AU9999.S");
    Query();
    EXPECT_EQ(comm.RequestsOf("I414").back().fields.at("prod_code"), "AU9999.S");
    ChooseType("28");
    EXPECT_EQ(insts->itemData(1).toString(), "AU9999.L");
    ChooseType("");
    EXPECT_EQ(insts->count(), 0);
    Query();
    EXPECT_EQ(comm.RequestsOf("I414").back().fields.at("prod_code"), "");
    ChooseType("26");
    EXPECT_EQ(insts->count(), 2) << "after another type the spot instruments come back";
}

// A double click opens the detail of the row's trade type window-modal: the
// spot/forward/swap detail with the raw price unit and trade unit, the
// lending detail with the cell texts, the option detail with the premium's
// payment date; another type opens nothing and closing asks nothing.
TEST_F(RegList, ADoubleClickOpensTheDetailOfTheRow)
{
    OtcRegRecord forward = Reg("F1", "26", "4", kOwn, kOther);
    forward["price_unit"] = "3";
    forward["exch_unit"] = "15";
    forward["match_weight"] = "2.5";
    OtcRegRecord lend = Reg("L1", "28", "3", kOwn, kOther);
    lend["price_unit"] = "3";
    OtcRegRecord option = Reg("P1", "29", "2", kOwn, kOther);
    option["option_pay_date"] = "20261218";
    AnswerGroups({forward, Reg("X1", "30", "1")}, {lend}, {option});
    Query();
    const size_t asked = comm.RequestsOf("I414").size();

    const struct
    {
        const char* matchNo;
        const char* dialog;  // class name; null: none opens
        const char* label;
        const char* text;
        bool onOverlay;
    } cases[] = {
        {"F1", "COtcSfsRegInfo", "m_PriceUint", "元/千克", false},
        {"F1", "COtcSfsRegInfo", "m_InstUint", "15", true},
        {"L1", "COtcLendRegInfoDlg", "m_PriceUint", "元/千克", false},
        {"P1", "COtcOptionRegInfo", "m_OptionPayDate", "20261218", false},
        {"X1", nullptr, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.matchNo) + (c.onOverlay ? " overlay" : ""));
        const int row = RowOf(c.matchNo);
        ASSERT_GE(row, 0);
        std::string opened, shown;
        bool windowModal = false;
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened = modal->metaObject()->className();
            windowModal = modal->windowModality() == Qt::WindowModal && modal->parentWidget() == list.get();
            if (auto* label = modal->findChild<QLabel*>(QString::fromUtf8(c.label ? c.label : "")))
                shown = label->text().toStdString();
            modal->close();
        });
        list->updateFrozenColTxt();
        GtTableWidget* table = c.onOverlay ? list->FrozenTable() : Table();
        emit table->itemDoubleClicked(table->item(row, 0));
        if (!c.dialog) {
            WaitMs(100);
            EXPECT_EQ(opened, "");
            continue;
        }
        EXPECT_EQ(opened, c.dialog);
        EXPECT_TRUE(windowModal);
        EXPECT_EQ(shown, c.text);
        if (std::string(c.matchNo) == "F1")
            EXPECT_EQ(Cell(row, "match_weight"), "2500");
    }
    EXPECT_EQ(comm.RequestsOf("I414").size(), asked);
}

// Bus 32 and 135 empty the list, from the broadcast thread too, and ask
// nothing.
TEST_F(RegList, BusMessagesEmptyTheList)
{
    AnswerGroups({Reg("S1", "25", "1")}, {}, {});
    for (int msg : {32, 135}) {
        SCOPED_TRACE(msg);
        Query();
        ASSERT_EQ(Table()->rowCount(), 1);
        const size_t asked = comm.RequestsOf("I414").size();
        std::thread([msg] { CMessageBus::Instance().Publish(msg, 0, 0, 1); }).join();
        EXPECT_EQ(Table()->rowCount(), 1) << "emptied on the GUI thread only";
        EXPECT_TRUE(WaitUntil([&] { return Table()->rowCount() == 0; }, 1000));
        EXPECT_EQ(list->FrozenTable()->rowCount(), 0);
        EXPECT_EQ(comm.RequestsOf("I414").size(), asked);
    }
    Query();
    CMessageBus::Instance().Publish(135, 0, 0, 1);
    EXPECT_EQ(Table()->rowCount(), 0) << "on the GUI thread at once";
}

} // namespace
