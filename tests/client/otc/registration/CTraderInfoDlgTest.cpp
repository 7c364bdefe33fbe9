// The offline registration entry dialog: its modes, the own side, the
// counterparty lookup ("I111" kinds 1, 5 and 3), the checks of each
// submission in their order, the requests "I415", "I416" and "I417" on the
// wire, the notices, and the clearing after an accepted registration.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/InquiryTestSupport.h"

#include "client/otc/page/EPInquiryRegistration.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/registration/CTraderInfoDlg.h"
#include "client/otc/registration/CTraderInfoDlgForm.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/NumberLineEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include <memory>

namespace {

// Ten characters for the customer and six for the seat are the lengths the lookup insists on; the
// seat is one of the three in the fixture's seat answer.
constexpr const char* kCounterCust = "2000000017";
constexpr const char* kCounterSeat = "001700";

// Fixture that prepares contracts, periods, seats, members and the answers of the counterparty
// lookup, then drives a dialog through its widgets by name. A test makes a dialog, fills it with
// the helpers, clicks a button, and reads the recorded requests, the boxes and the notices.
class RegEntry : public inquirytest::FormFixture
{
protected:
    RegEntry()
    {
        // The exchange date has to stand before a dialog is made: the date fields start with it
        // and the spot and lending requests carry it.
        CGlobalMgr::Instance().SetExchDate("20240105");
        // The own customer, member and seat that the dialogs show in their disabled fields.
        comm.Set("2012", "#rsp_msg=ok#oper_flag=7#cust_id=1000000001#member_id=001600#member_no=0016#"
                         "cust_abbr=金穗贵金属#");
        // AG.W and Ag.W differ in the case of one letter, for the warehouse rule that must not
        // depend on it. The list "X,Y,1" names the reference price types added as codes below.
        comm.Set("I101_1", otctest::FormInstAnswer({{"AU.S", "25", "1", "Au99.99", "1000", "g", "", "X,Y,1", ""},
                                                    {"AU.W", "27", "1", "Au99.99", "1000", "g", "", "X,Y,1", ""},
                                                    {"AG.W", "27", "3", "Ag99.99", "15", "kg", "", "X,Y,1", ""},
                                                    {"Ag.W", "27", "3", "Ag99.99", "15", "kg", "", "X,Y,1", ""},
                                                    {"AU.L", "28", "1", "Au99.99", "1000", "g", "", "", ""},
                                                    {"AU.O", "29", "1", "Au99.99", "1000", "g", "1", "1,2", "AU.S"}}));
        // The dates come back as due or settlement dates in the requests: SPOT of type 25 as
        // 20240109, 1M of types 28 and 29 as 20240205.
        comm.Set("I301_1", otctest::PeriodAnswer({{"25", "SPOT", "20240109"},
                                                  {"27", "1M", "20240205"},
                                                  {"27", "3M", "20240405"},
                                                  {"28", "1M", "20240205"},
                                                  {"29", "1M", "20240205"}}));
        // Emptied first, so that the contracts and periods held are the ones answered above.
        OtcMgr::Instance().Clear();
        OtcMgr::Instance().LoadAll();
        comm.Set("I111_4", otctest::RefAnswer({"member_no", "memberabbr"},
                                              {{"0016", "示范银行"}, {"0017", "甲银行"}, {"0021", "乙银行"}}));
        comm.Set("I111_2", otctest::RefAnswer({"member_id", "member_no", "seatabbr"}, {{"001600", "0016", "示范银行"},
                                                                                  {"001700", "0017", "甲银行"},
                                                                                  {"002100", "0021", "乙银行"}}));
        // The seat and member caches are held before any lookup.
        OtcMgr::Instance().QuerySeats(true);
        OtcMgr::Instance().QueryMembers(true);
        comm.Set("I111_7", "#rsp_msg=ok#oper_flag=7#seatID=001600#traderID=T0016001#traderName=王明#htm=#");
        comm.Set("I111_1", "#rsp_msg=ok#oper_flag=1#clientAbbr=华东金业#htm=#");
        comm.Set("I111_5", otctest::RefAnswer({"broker_id", "broker_name"}, {{"B01", "一部"}, {"B02", "二部"}}));
        comm.Set("I111_3", otctest::RefAnswer({"trader_id", "trader_name"}, {{"T01", "赵强"}, {"T02", "孙丽"}}));
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        // The codes match the reference price types the contracts list. The type picked later
        // decides which reference inputs a registration sends.
        codes.AddCode("b_price_type", CodeItem{"X", "手工输入"});
        codes.AddCode("b_price_type", CodeItem{"Y", "其他价格"});
        codes.AddCode("b_price_type", CodeItem{"1", "上金所收盘价"});
    }

    // Makes a dialog for a trade type and points the widget helpers at its form. The helpers work
    // on the dialog made last and must not be used once that dialog is destroyed.
    std::unique_ptr<CTraderInfoDlg> Make(const char* mode)
    {
        auto dialog = std::make_unique<CTraderInfoDlg>(nullptr, mode);
        m_ui = &dialog->Ui();
        return dialog;
    }

    // Finds a widget by its form name. The check is EXPECT, as ASSERT cannot be used in a function
    // that returns a value, so a wrong name is reported before the caller touches the pointer.
    template <class W = QWidget>
    W* Get(const char* name)
    {
        W* widget = m_ui->Get<W>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Text(const char* name) { return Get<QLineEdit>(name)->text(); }
    void SetText(const char* name, const char* text) { Get<QLineEdit>(name)->setText(QString::fromUtf8(text)); }
    // The data behind the current entry, the code and not the text shown.
    std::string Data(const char* name) { return ComboCurrentData(Get<QComboBox>(name)); }
    // Picks an entry by its code. The entry has to be offered already, so a trade type is chosen
    // before its contract and a contract before its period.
    void Choose(const char* name, const char* data)
    {
        auto* combo = Get<QComboBox>(name);
        const int index = combo->findData(QString::fromUtf8(data));
        ASSERT_GE(index, 0) << name << " " << data;
        combo->setCurrentIndex(index);
    }
    void Click(const char* name) { Get<QPushButton>(name)->click(); }

    // Seat, then customer code, as the user enters them.
    void LookUp(const char* seat, const char* cust)
    {
        // Setting text in code does not emit editingFinished, so the helper emits it for the
        // customer field. The seat has to be in place by then, because that signal starts the
        // lookup, which sends the seat along.
        SetText("m_EditCouSeatNo", seat);
        SetText("m_EditCouCustId", cust);
        emit Get<QLineEdit>("m_EditCouCustId")->editingFinished();
    }
    // A counterparty found, a direction and the counterparty's first broker
    // and trader picked.
    void FillParties(const char* bs)
    {
        // The lookup leaves both lists without a selection, so picking index 0 afterwards is a
        // real change and fills in the broker code B01 and the trader code T01.
        LookUp(kCounterSeat, kCounterCust);
        Choose("m_ComBs", bs);
        Get<QComboBox>("m_ComCouBrockerName")->setCurrentIndex(0);
        Get<QComboBox>("m_ComCouTraderName")->setCurrentIndex(0);
    }
    // Without the counterparty seat's name and member the lending
    // registration stops at its member check and sends nothing.
    void ExpectStopsWithoutTheSeatsMember()
    {
        for (const char* name : {"m_EditCouSeatName", "m_EditCouMemberNo", "m_EditCouMemberName"})
            EXPECT_EQ(Text(name), "") << name;
        // Has to exist before the click, since the box is shown, answered and recorded while the
        // click is being handled.
        BoxAnswerer boxes;
        Click("tab4_m_Send");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"对手方会员代码不能为空！"});
        EXPECT_TRUE(comm.Of("I417").empty());
    }
    // The kinds of the "I111" requests in the order they were sent, so a comparison checks the
    // sequence as well as the set.
    std::vector<std::string> ReferenceKinds()
    {
        std::vector<std::string> kinds;
        for (const auto& sent : comm.Of("I111"))
            kinds.push_back(sent.fields.at("oper_flag"));
        return kinds;
    }

    // Borrowed from the dialog of the latest Make, never owned.
    const CTraderInfoDlgForm* m_ui = nullptr;
};

TEST_F(RegEntry, EachModeShowsThePartiesAndItsTradeElementsWithTheOwnSideFilledIn)
{
    const struct
    {
        const char* mode;
        const char* title;
        const char* elements;
        const char* firstDirection;
    } modes[] = {
        {"25", "即远掉线下交易登记", "即远掉登记提交要素", "买"},
        {"29", "期权线下交易登记", "期权登记提交要素", "买"},
        {"28", "拆借线下交易登记", "拆借登记提交要素", "拆入"},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // Dropped in each pass, so the count of broker queries below belongs to this one dialog.
        comm.sent.clear();
        auto dialog = Make(m.mode);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(m.title));
        ASSERT_EQ(m_ui->tabWidget->count(), 2);
        EXPECT_EQ(m_ui->tabWidget->currentIndex(), 0);
        EXPECT_EQ(m_ui->tabWidget->tabText(0), "交易双方基础信息");
        EXPECT_EQ(m_ui->tabWidget->tabText(1), QString::fromUtf8(m.elements));
        EXPECT_EQ(Data("m_ComProdcode"), m.mode);
        // The trade type is given by the mode and is not open to the user.
        EXPECT_FALSE(Get("m_ComProdcode")->isEnabled());
        auto* bs = Get<QComboBox>("m_ComBs");
        ASSERT_EQ(bs->count(), 2);
        EXPECT_EQ(bs->itemText(0), QString::fromUtf8(m.firstDirection));
        // No direction is preselected; the user has to pick one.
        EXPECT_EQ(bs->currentIndex(), -1);
        EXPECT_TRUE(Get("cmbTradePurpose")->isHidden());
        EXPECT_TRUE(Get("label_91")->isHidden());
        EXPECT_TRUE(Get("m_EditCouSeatNo")->isEnabled());

        // What a new dialog shows before any input, drawn from the "2012" answer, the seat and
        // member caches and the own trader answer. The broker code is empty because no own broker
        // is picked yet.
        const std::pair<const char*, const char*> own[] = {
            {"m_EditOwnMemberNo", "0016"},     {"m_EditOwnMemberName", "示范银行"},
            {"m_EditOwnMemberId", "001600"},   {"m_EditOwnSeatName", "示范银行"},
            {"m_EditOwnCustId", "1000000001"}, {"m_EditOwnCustName", "金穗贵金属"},
            {"m_EditTraderId", "T0016001"},    {"m_EditBrokerId", ""},
        };
        for (const auto& [name, text] : own) {
            EXPECT_EQ(Text(name), QString::fromUtf8(text)) << name;
            EXPECT_FALSE(Get(name)->isEnabled()) << name;
        }
        EXPECT_EQ(Get<QComboBox>("m_ComOwnTraderName")->currentText(), "[T0016001]王明");
        auto* brokers = Get<QComboBox>("m_ComOwnBrockerName");
        ASSERT_EQ(brokers->count(), 2);
        EXPECT_EQ(brokers->itemText(1), "[B02]二部");
        EXPECT_EQ(brokers->currentIndex(), -1);
        ASSERT_EQ(comm.Of("I111", "5").size(), 1u);
        // The query for the own brokers carries an empty client, while the one for a
        // counterparty's brokers carries that customer's code.
        EXPECT_EQ(comm.Of("I111", "5")[0].fields.at("clientID"), "");
        // Picking a broker writes its code into the disabled field beside the list.
        brokers->setCurrentIndex(1);
        EXPECT_EQ(Text("m_EditBrokerId"), "B02");

        Click("m_BtnNextStep");
        EXPECT_EQ(m_ui->tabWidget->currentIndex(), 1);
        // Each mode shows its own page of trade elements, and each of these pages has a back
        // button under a different name.
        Click(std::string(m.mode) == "25" ? "m_BtnLastStep"
                                          : std::string(m.mode) == "29" ? "tab3_m_BtnLastStep" : "tab4_m_LastStep");
        EXPECT_EQ(m_ui->tabWidget->currentIndex(), 0);
    }
}

TEST_F(RegEntry, LotsTakeDigitsOnlyAndTheAdjustmentsAMinusSign)
{
    auto dialog = Make("28");
    for (const char* name : {"m_EditTradevolume", "tab3_m_volume", "tab4_m_Volume"}) {
        // Typed key by key so that the input filter sees each character. The minus, the point and
        // the letter are refused and 1, 5 and 2 remain, hence "152".
        QTest::keyClicks(Get<NumberLineEdit>(name), "-1.5a2");
        EXPECT_EQ(Text(name), "152") << name;
    }
    for (const char* name : {"m_EditRefPriceUpdown", "m_EditReRefUpDown", "tab3_m_RefPriceUpDown"}) {
        // A disabled field takes no key input, so it is enabled before typing.
        Get(name)->setEnabled(true);
        QTest::keyClicks(Get<NumberLineEdit>(name), "-1.5");
        EXPECT_EQ(Text(name), "-1.5") << name;
    }
    QTest::keyClicks(Get<NumberLineEdit>("tab4_m_BasePrice"), "-4.5");
    EXPECT_EQ(Text("tab4_m_BasePrice"), "4.5") << "other numbers keep the default";
    EXPECT_EQ(Data("tab4_m_LendType"), "1");
    EXPECT_FALSE(Get("tab4_m_LendType")->isEnabled());
    // Both dates start at the exchange date the fixture set.
    EXPECT_EQ(Get<CusDateEdit>("tab4_m_ValueDate")->DateText("yyyyMMdd"), "20240105");
    EXPECT_EQ(Get<CusDateEdit>("tab4_m_TradeDate")->DateText("yyyyMMdd"), "20240105");
}

TEST_F(RegEntry, TheLookupAsksCustomerBrokersAndTradersAndLeavesNoPickedCode)
{
    auto dialog = Make("25");
    // Drops what the dialog asked for its own side on opening, so that the lookup's requests stand
    // alone.
    comm.sent.clear();
    LookUp(kCounterSeat, kCounterCust);
    // The customer is asked first, then the brokers, then the traders. Seat and member names come
    // from the caches, so no request of kind 2 or 4 appears.
    EXPECT_EQ(ReferenceKinds(), (std::vector<std::string>{"1", "5", "3"}));
    const auto sent = comm.Of("I111");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].fields.at("clientID"), kCounterCust);
    EXPECT_EQ(sent[0].fields.at("seatID"), kCounterSeat);
    EXPECT_EQ(sent[0].fields.at("acct_no"), "");
    EXPECT_EQ(sent[1].fields.at("clientID"), kCounterCust);
    EXPECT_EQ(sent[1].fields.at("seatID"), kCounterSeat);
    // Traders belong to the seat, so their query leaves the client empty; the broker query above
    // names both client and seat.
    EXPECT_EQ(sent[2].fields.at("clientID"), "");
    EXPECT_EQ(sent[2].fields.at("seatID"), kCounterSeat);

    EXPECT_EQ(Text("m_EditCouCustName"), "华东金业");
    EXPECT_EQ(Text("m_EditCouSeatName"), "甲银行");
    EXPECT_EQ(Text("m_EditCouMemberNo"), "0017");
    EXPECT_EQ(Text("m_EditCouMemberName"), "甲银行");
    auto* brokers = Get<QComboBox>("m_ComCouBrockerName");
    auto* traders = Get<QComboBox>("m_ComCouTraderName");
    ASSERT_EQ(brokers->count(), 2);
    EXPECT_EQ(brokers->itemText(0), "[B01]一部");
    EXPECT_EQ(traders->itemText(1), "[T02]孙丽");
    // The lists are filled but nothing is picked, so the code fields stay empty until the user
    // chooses.
    EXPECT_EQ(brokers->currentIndex(), -1);
    EXPECT_EQ(traders->currentIndex(), -1);
    EXPECT_EQ(Text("m_EditCouBrokerId"), "");
    EXPECT_EQ(Text("m_EditCouTraderId"), "");
    // The first picks are B02 and T01, so the second lookup below has codes to remove.
    brokers->setCurrentIndex(1);
    traders->setCurrentIndex(0);
    EXPECT_EQ(Text("m_EditCouBrokerId"), "B02");
    EXPECT_EQ(Text("m_EditCouTraderId"), "T01");

    // A second lookup empties the picked codes again, even when the seat has
    // no traders at all.
    comm.Set("I111_3", otctest::RefAnswer({"trader_id", "trader_name"}, {}));
    // This seat belongs to member 0021, so the member code has to change from 0017 along with the
    // lists.
    LookUp("002100", kCounterCust);
    EXPECT_EQ(Text("m_EditCouBrokerId"), "");
    EXPECT_EQ(Text("m_EditCouTraderId"), "");
    EXPECT_EQ(traders->count(), 0);
    EXPECT_EQ(Text("m_EditCouMemberNo"), "0021");

    // The member code is the lookup's alone.
    EXPECT_FALSE(Get("m_EditCouMemberNo")->isEnabled());
    // Finishing the member field by hand changes nothing, as its value comes from the seat.
    emit Get<QLineEdit>("m_EditCouMemberNo")->editingFinished();
    EXPECT_EQ(Text("m_EditCouMemberNo"), "0021");
}

TEST_F(RegEntry, ACustomerCodeNotOfTenCharactersOrASeatNotOfSixStopsTheLookup)
{
    // The lengths tried are 9 and 11 for the customer and 5 and 0 for the seat, and no case has
    // both wrong. A wrong customer length is handled silently, a wrong seat length with a box.
    const struct
    {
        const char* seat;
        const char* cust;
        const char* box; // null: no box, the customer name and brokers emptied
    } cases[] = {
        {kCounterSeat, "200000001", nullptr},
        {kCounterSeat, "20000000170", nullptr},
        {"00170", kCounterCust, "对手方席位必须为6位！"},
        {"", kCounterCust, "对手方席位必须为6位！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seat) + " " + c.cust);
        auto dialog = Make("25");
        // A complete counterparty goes in first, so the checks can tell what a stopped lookup
        // removes from what it keeps.
        FillParties("b");
        comm.sent.clear();
        BoxAnswerer boxes;
        LookUp(c.seat, c.cust);
        EXPECT_TRUE(comm.Of("I111").empty());
        EXPECT_EQ(Text("m_EditCouTraderId"), "T01") << "the traders stay";
        EXPECT_EQ(Get<QComboBox>("m_ComCouTraderName")->count(), 2);
        // With a wrong seat the box is all that happens to these fields: the customer name and the
        // picked broker stay. With a wrong customer code both are emptied.
        if (c.box) {
            ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.box});
            EXPECT_EQ(boxes.boxes[0].title, "提示");
            EXPECT_EQ(Text("m_EditCouCustName"), "华东金业");
            EXPECT_EQ(Text("m_EditCouBrokerId"), "B01");
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(Text("m_EditCouCustName"), "");
            EXPECT_EQ(Get<QComboBox>("m_ComCouBrockerName")->count(), 0);
            EXPECT_EQ(Text("m_EditCouBrokerId"), "");
        }
    }
}

TEST_F(RegEntry, AFailedQueryStopsTheLookupAndKeepsWhatTheLaterStepsWouldWrite)
{
    // One case for each step of the lookup. A step writes its result after its own query
    // succeeded, and a failure ends the chain: with "I111_5" refused the customer name is already
    // new, while the old broker list stays and the traders are never asked.
    const struct
    {
        const char* refused;
        std::vector<std::string> kinds;
        const char* custName;
        int brokers; // 2 refilled from the answer, 1 the earlier list
    } cases[] = {
        {"I111_1", {"1"}, "甲客户", 1},
        {"I111_5", {"1", "5"}, "华东金业", 1},
        {"I111_3", {"1", "5", "3"}, "华东金业", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        auto dialog = Make("28");
        // Earlier values put in by hand, one for each step, to see which of them are overwritten.
        SetText("m_EditCouCustName", "甲客户");
        Get<CmbData>("m_ComCouBrockerName")->AddItem("[B00]旧", "B00");
        Get<CmbData>("m_ComCouTraderName")->AddItem("[T00]旧", "T00");
        // Refuse replaces the stored answer, so the answers are copied here and put back at the
        // end of the pass for the next case.
        const auto answers = comm.answers;
        comm.Refuse(c.refused);
        comm.sent.clear();
        MessageWatch messages;
        LookUp(kCounterSeat, kCounterCust);
        EXPECT_EQ(ReferenceKinds(), c.kinds);
        EXPECT_EQ(Text("m_EditCouCustName"), QString::fromUtf8(c.custName));
        // The answer has two brokers and the list put in by hand has one, so the count shows
        // whether the list was refilled.
        EXPECT_EQ(Get<QComboBox>("m_ComCouBrockerName")->count(), c.brokers);
        // The traders are asked last, so the old entry survives in all three cases.
        EXPECT_EQ(Get<QComboBox>("m_ComCouTraderName")->itemText(0), "[T00]旧");
        ASSERT_EQ(messages.Added().size(), 1u) << "the failure only";
        comm.answers = answers;
    }
}

// A seat the cache lacks takes nothing of the previous counterparty: without
// a member code the registration stops before anything goes out.
TEST_F(RegEntry, ASeatTheCacheLacksEmptiesThePreviousCounterpartysSeatAndMember)
{
    auto dialog = Make("28");
    FillParties("b");
    ASSERT_EQ(Text("m_EditCouMemberNo"), "0017");
    comm.sent.clear();
    // This seat is not among the three in the fixture's seat answer.
    LookUp("003300", kCounterCust);
    EXPECT_EQ(ReferenceKinds(), (std::vector<std::string>{"1", "5", "3"})) << "brokers and traders still asked";
    EXPECT_EQ(Text("m_EditCouSeatNo"), "003300");
    ExpectStopsWithoutTheSeatsMember();
}

// A seat typed after the lookup never goes out with the previous seat's
// member: the seat's name and member go at once, and leaving the seat field
// looks the counterparty up again (its brokers and traders too).
TEST_F(RegEntry, ASeatTypedAfterTheLookupTakesItsOwnMember)
{
    auto dialog = Make("28");
    FillParties("b");
    ASSERT_EQ(Text("m_EditCouMemberNo"), "0017");
    Choose("tab4_m_ProdName", "AU.L");
    // The trade elements are filled in completely, so the missing member is the one thing that can
    // stop the first click on send, and the second click can go through.
    const std::pair<const char*, const char*> elements[] = {
        {"tab4_m_Volume", "2"}, {"tab4_m_BasePrice", "452.30"}, {"tab4_m_AnnualDate", "2.60"}};
    for (const auto& [name, text] : elements)
        SetText(name, text);
    Choose("tab4_m_Base", "1");
    Choose("tab4_m_Period", "1M");
    Choose("tab4_m_ClearType", "0");
    Choose("tab4_m_Warehouse", "S01");

    comm.sent.clear();
    QLineEdit* seat = Get<QLineEdit>("m_EditCouSeatNo");
    // Changing the text in code signals the change but not the end of editing. This is the state
    // in which the user has typed a new seat and not yet left the field.
    seat->setText("002100");
    ExpectStopsWithoutTheSeatsMember();

    emit seat->editingFinished();
    EXPECT_EQ(ReferenceKinds(), (std::vector<std::string>{"1", "5", "3"}));
    // The new lookup has to ask with the seat just typed, not with the one from the first lookup.
    EXPECT_EQ(comm.Of("I111", "1").at(0).fields.at("seatID"), "002100");
    EXPECT_EQ(Text("m_EditCouMemberNo"), "0021");
    EXPECT_EQ(Text("m_EditCouSeatName"), "乙银行");
    emit seat->editingFinished();
    EXPECT_EQ(comm.Of("I111", "1").size(), 1u) << "an unchanged seat is not looked up again";
    // The lookup removed the earlier pick, so a trader of the new list is chosen; index 1 is T02,
    // which differs from the T01 picked before.
    Get<QComboBox>("m_ComCouTraderName")->setCurrentIndex(1);
    Click("tab4_m_Send");
    ASSERT_EQ(comm.Of("I417").size(), 1u);
    const StrMap sent = comm.Of("I417")[0].fields;
    // Seat, member and trader all belong to the new counterparty; a 0017 or T01 here would be left
    // over from the first one.
    EXPECT_EQ(sent.at("counter_member_id"), "002100");
    EXPECT_EQ(sent.at("counter_member_no"), "0021");
    EXPECT_EQ(sent.at("counter_trader_id"), "T02");
}

TEST_F(RegEntry, ASpotRegistrationChecksInOrderThenGoesOutAndClearsForTheNext)
{
    auto dialog = Make("25");
    // The dialog fills this field itself, so it is emptied to reach the first check.
    SetText("m_EditOwnCustId", "");
    auto* ownCust = Get<QLineEdit>("m_EditOwnCustId");
    // Pairs each expected message with the step that satisfies that check, so the next click stops
    // one check further on. An empty volume and a volume of 0 have separate messages: the first
    // step enters "0", the next one "5". After the last step the request goes out.
    inquirytest::ExpectChecksInOrder(
        comm, "I415", [&] { Click("m_BtnSend"); },
        {{"本方客户号不能为空！", [&] { ownCust->setText("1000000001"); }},
         {"对手方会员代码不能为空！", [&] { LookUp(kCounterSeat, kCounterCust); }},
         {"交易方向不能为空！", [&] { Choose("m_ComBs", "s"); }},
         {"合约代码不能为空！",
          [&] {
              // The type comes first, as the contracts offered depend on it.
              Choose("m_TradeType", "25");
              Choose("m_ComProdName", "AU.S");
          }},
         {"数量不能为空！", [&] { SetText("m_EditTradevolume", "0"); }},
         {"数量必须大于0！", [&] { SetText("m_EditTradevolume", "5"); }},
         {"期限不能为空！", [&] {
              // The last check is met here, so all that the request is to carry has to be filled
              // in within this step.
              Choose("m_ComPeriod", "SPOT");
              Choose("m_ComSettleType", "1");
              SetText("m_EditPrice", "452.30");
              // The far leg holds values, yet a spot registration sends none.
              SetText("m_EditRemotePrice", "455.00");
              SetText("m_EditReRefPrice", "1.5");
              SetText("m_EditRemark", "线下成交");
          }}});
    const StrMap sent = comm.Of("I415").at(0).fields;
    // The due date is not typed in: it is the date of SPOT for type 25. The counterparty's trader
    // is empty because this test does the lookup without picking one, and the registration goes
    // out all the same.
    const std::pair<const char*, const char*> expected[] = {
        {"oper_flag", "1"},          {"acct_no", otctest::kUserId}, {"exch_date", "20240105"},
        {"member_id", "001600"},     {"cust_id", "1000000001"},     {"trader_id", "T0016001"},
        {"counter_member_id", kCounterSeat}, {"counter_cust_id", kCounterCust}, {"counter_member_no", "0017"},
        {"counter_trader_id", ""},   {"bs", "s"},                   {"prod_code", "AU.S"},
        {"otc_trade_type", "25"},    {"settle_accouts_type", "1"},  {"volume", "5"},
        {"period", "SPOT"},          {"due_date", "20240109"},      {"price", "452.30"},
        {"remark", "线下成交"},       {"trade_base_field_type", ""}, {"counter_acct_no", ""},
        {"stor_id", ""},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(sent.at(key), value) << key;
    // The serial number is made by the client, so the test asks for a value but not for a
    // particular one.
    EXPECT_FALSE(sent.at("client_serial_no").empty());
    // Picks the keys that start with "remote_", so a far leg field added to the request later is
    // covered too.
    for (const auto& [key, value] : sent)
        if (key.rfind("remote_", 0) == 0)
            EXPECT_EQ(value, "") << key;

    // Accepted: tab 0 and the trade elements are cleared, the own side stays.
    for (const char* name : {"m_EditCouCustId", "m_EditCouSeatNo", "m_EditCouMemberNo", "m_EditCouCustName",
                             "m_EditTradevolume", "m_EditPrice", "m_EditRemark"})
        EXPECT_EQ(Text(name), "") << name;
    // The lists lose their selection as well, so the next registration cannot go out with the old
    // direction or type.
    EXPECT_EQ(Get<QComboBox>("m_ComBs")->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>("m_TradeType")->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>("m_ComCouBrockerName")->count(), 0);
    // The own side has to survive the clearing, otherwise the next registration would stop at the
    // first check.
    EXPECT_EQ(Text("m_EditOwnCustId"), "1000000001");
    EXPECT_EQ(Text("m_EditTraderId"), "T0016001");
    EXPECT_EQ(Text("m_EditOwnMemberId"), "001600");
}

TEST_F(RegEntry, TheSettlementAndContractDecideEachLegsReferenceBlock)
{
    // Settlement "2" sends reference fields chosen by the price type: X the price, 1 the date and
    // the adjustment, Y the free text. Settlement "1" sends no reference price, and warehouses for
    // the silver contracts alone. The spot case has a far type listed, but no far leg is sent for
    // it.
    const struct
    {
        const char* type;
        const char* prod;
        const char* settle;
        const char* nearRef;
        const char* farRef;
        std::map<std::string, std::string> filled; // every other reference field is empty
    } cases[] = {
        {"27", "AG.W", "2", "X", "1",
         {{"ref_price_type", "X"}, {"ref_price", "1.1"}, {"remote_ref_price_type", "1"},
          {"remote_ref_price_date", "20240105"}, {"remote_ref_price_up_down", "-0.2"}}},
        {"25", "AU.S", "2", "Y", "X", {{"ref_price_type", "Y"}, {"other_ref_price_info", "说明"}}},
        // Silver settled physically sends the warehouses its form offers,
        // whatever the case of its code; gold offers and sends none.
        {"27", "Ag.W", "1", "X", "X", {{"stor_id", "S01"}, {"remote_stor_id", "Z01"}}},
        {"27", "AG.W", "1", "X", "X", {{"stor_id", "S01"}, {"remote_stor_id", "Z01"}}},
        {"27", "AU.W", "1", "X", "X", {}},
    };
    // Checked once as named and once with "remote_" in front, which makes twelve fields in each
    // case.
    const char* const block[] = {"ref_price_type", "ref_price_date", "ref_price_up_down", "ref_price",
                                 "other_ref_price_info", "stor_id"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.prod + " " + c.settle);
        comm.sent.clear();
        auto dialog = Make("25");
        FillParties("b");
        Choose("m_TradeType", c.type);
        Choose("m_ComProdName", c.prod);
        Choose("m_ComLiquType", "1");
        Choose("m_ComSettleType", c.settle);
        // Each type has its own periods in the fixture: 25 knows SPOT, and 27 knows 1M and 3M.
        Choose("m_ComPeriod", std::string(c.type) == "25" ? "SPOT" : "1M");
        // The price types are picked for settlement "2" alone, so the nearRef and farRef of the
        // other cases stay unused.
        if (std::string(c.settle) == "2") {
            Choose("m_ComRefPriceType", c.nearRef);
            if (std::string(c.type) == "27")
                Choose("m_ComReRefPriceType", c.farRef);
        }
        // Every reference input holds a value; only those the rule names go out.
        for (const char* date : {"m_ComRefpriceDate", "m_ReRefPriceDate"})
            Get<CusDateEdit>(date)->SetDateText("20240105");
        // Near and far inputs hold different values, 1.1 against 1.2 for the price and 0.1 against
        // -0.2 for the adjustment, so a mix-up of the two legs would show.
        const std::pair<const char*, const char*> texts[] = {
            {"m_EditRefPrice", "1.1"},         {"m_EditReRefPrice", "1.2"}, {"m_EditRefPriceUpdown", "0.1"},
            {"m_EditReRefUpDown", "-0.2"},     {"m_EditRefPriceOtherInfo", "说明"},
            {"m_EditReRefOtherInfo", "远端说明"}, {"m_EditTradevolume", "3"}};
        for (const auto& [name, text] : texts)
            SetText(name, text);
        // A gold contract offers no warehouse; one put in by hand still goes out empty.
        for (const auto& [name, code] : {std::pair<const char*, const char*>{"m_ComStorId", "S01"},
                                         {"m_ComReStoeId", "Z01"}}) {
            auto* stores = Get<CmbData>(name);
            // An entry is added where the form does not offer the code, so that the choice below
            // succeeds for every contract.
            if (stores->findData(code) < 0)
                stores->AddItem(code, code);
            Choose(name, code);
        }
        BoxAnswerer boxes;
        Click("m_BtnSend");
        // The message looks at the first box only when there is one, as it is evaluated when the
        // check fails.
        EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
        ASSERT_EQ(comm.Of("I415").size(), 1u);
        const StrMap sent = comm.Of("I415")[0].fields;
        for (const char* field : block)
            for (const std::string key : {std::string(field), "remote_" + std::string(field)}) {
                const auto it = c.filled.find(key);
                // A field not listed for the case has to be present and empty; at() throws if the
                // request leaves the key out altogether.
                EXPECT_EQ(sent.at(key), it == c.filled.end() ? "" : it->second) << key;
            }
    }
}

TEST_F(RegEntry, AnOptionRegistrationAsksOnceAndSendsNoOwnMemberSeatOrTrader)
{
    auto dialog = Make("29");
    FillParties("b");
    Choose("tab3_m_Prodname", "AU.O");
    // The option form is filled except for the lots, so the first click stops there.
    Choose("tab3_m_ExeType", "1");
    Choose("tab3_m_OptionType", "2");
    Choose("tab3_m_Period", "1M");
    SetText("tab3_m_ExePrice", "460");
    SetText("tab3_m_OptionMoney", "12.5");
    {
        BoxAnswerer boxes;
        Click("tab3_m_BtnSend");
        // This form uses the greater-than-zero message for empty lots too, where the spot form has
        // a message of its own for an empty volume.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"数量必须大于0！"}) << "empty lots";
    }
    SetText("tab3_m_volume", "12");
    // Settlement "2" makes the adjustment of the reference price mandatory, which brings up the
    // next check.
    Choose("tab3_m_SettleType", "2");
    {
        BoxAnswerer boxes;
        Click("tab3_m_BtnSend");
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"现金结算时，参考价格调整项不能为空"}) << "and no question";
        EXPECT_EQ(boxes.boxes[0].title, "提示");
    }
    SetText("tab3_m_RefPriceUpDown", "-0.5");
    {
        // Answers the question with no: nothing may be sent and the input has to stay.
        BoxAnswerer declined(false);
        Click("tab3_m_BtnSend");
        ASSERT_EQ(declined.Texts(), std::vector<std::string>{"确定要提交吗？"});
        EXPECT_EQ(declined.boxes[0].title, "确认");
        EXPECT_TRUE(comm.Of("I416").empty());
        EXPECT_EQ(Text("tab3_m_volume"), "12");
    }
    MessageWatch messages;
    // Answers yes by default, so the same click now submits.
    BoxAnswerer boxes;
    Click("tab3_m_BtnSend");
    ASSERT_EQ(comm.Of("I416").size(), 1u);
    const StrMap sent = comm.Of("I416")[0].fields;
    // The exchange date and the own member, seat and trader are sent as empty fields although the
    // dialog shows these own values; the own customer alone identifies this side. The settlement
    // date is the date of 1M for type 29.
    const std::pair<const char*, const char*> expected[] = {
        {"oper_flag", "1"},       {"acct_no", otctest::kUserId}, {"exch_date", ""},      {"member_id", ""},
        {"member_no", ""},        {"trader_id", ""},             {"cust_id", "1000000001"},
        {"counter_member_no", "0017"}, {"counter_broker_id", "B01"}, {"counter_trader_id", "T01"},
        {"bs", "b"},              {"otc_trade_type", "29"},      {"prod_code", "AU.O"}, {"volume", "12"},
        {"option_type", "2"},     {"exe_type", "1"},             {"period", "1M"},      {"price", "460"},
        {"option_money", "12.5"}, {"settle_accouts_type", "2"},  {"ref_price_up_down", "-0.5"},
        {"settle_accout_date", "20240205"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(sent.at(key), value) << key;
    ASSERT_EQ(messages.Added().size(), 1u);
    // A single notice reports the result.
    EXPECT_EQ(messages.Added()[0].content, "期权登记提交成功");
    for (const char* name : {"tab3_m_volume", "tab3_m_OptionMoney", "m_EditCouCustId", "m_EditCouMemberNo"})
        EXPECT_EQ(Text(name), "") << name;
    EXPECT_EQ(Get<QComboBox>("tab3_m_Prodname")->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>("m_ComBs")->currentIndex(), -1);
}

TEST_F(RegEntry, ALendingRegistrationChecksToTheWarehouseAndKeepsEverythingWhenRefused)
{
    auto dialog = Make("28");
    FillParties("s");
    Choose("tab4_m_ProdName", "AU.L");
    // Picking the contract by name sets the code list along with it.
    EXPECT_EQ(Data("tab4_m_ProdCode"), "AU.L");
    // The last step also makes the server refuse "I417", so the first request that passes all the
    // checks is rejected and the form is still filled in for the part below.
    inquirytest::ExpectChecksInOrder(
        comm, "I417", [&] { Click("tab4_m_Send"); },
        {{"数量必须大于0！", [&] { SetText("tab4_m_Volume", "20"); }},
         {"计息基准价不能为空！", [&] { SetText("tab4_m_BasePrice", "452.3"); }},
         {"计息基准不能为空！", [&] { Choose("tab4_m_Base", "2"); }},
         {"期限不能为空！", [&] { Choose("tab4_m_Period", "1M"); }},
         {"是否交易所清算不能为空！", [&] { Choose("tab4_m_ClearType", "0"); }},
         {"年利率不能为空！", [&] { SetText("tab4_m_AnnualDate", "2.5"); }},
         {"借金仓库不能为空！", [&] {
              Choose("tab4_m_Warehouse", "S01");
              comm.Refuse("I417");
          }}});
    // The handler records a request before it looks up the answer, so a refused one can be read as
    // well.
    const StrMap sent = comm.Of("I417").at(0).fields;
    // Unlike the option request, this one carries the own member, seat and trader and the exchange
    // date. The due date is the date of 1M for type 28.
    const std::pair<const char*, const char*> expected[] = {
        {"oper_flag", "1"},       {"acct_no", otctest::kUserId}, {"otc_trade_type", "28"}, {"volume", "20"},
        {"member_no", "0016"},    {"member_id", "001600"},       {"trader_id", "T0016001"}, {"bs", "s"},
        {"prod_code", "AU.L"},    {"base_price", "452.3"},       {"interest_type", "2"},  {"period", "1M"},
        {"due_date", "20240205"}, {"liqu_type", "0"},            {"annual_rate", "2.5"},  {"stor_id", "S01"},
        {"exch_date", "20240105"}, {"counter_acct_no", ""},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(sent.at(key), value) << key;

    // Refused: the notice says so and every field stays for another try.
    comm.sent.clear();
    // Created after the first refusal, so it counts the notice of the next click alone.
    MessageWatch refused;
    Click("tab4_m_Send");
    ASSERT_EQ(refused.Added().size(), 1u);
    EXPECT_EQ(refused.Added()[0].content, "拆借登记提交失败");
    EXPECT_EQ(Text("tab4_m_Volume"), "20");
    EXPECT_EQ(Text("m_EditCouCustId"), kCounterCust);
    EXPECT_EQ(Data("m_ComBs"), "s");

    // Replaces the refusal stored under the same key, so the unchanged form can be sent once more.
    comm.Set("I417", "#rsp_msg=ok#oper_flag=1#");
    // A second watch, so the refusal's notice is not counted with the acceptance.
    MessageWatch accepted;
    Click("tab4_m_Send");
    ASSERT_EQ(accepted.Added().size(), 1u);
    EXPECT_EQ(accepted.Added()[0].content, "拆借登记提交成功");
    for (const char* name : {"tab4_m_Volume", "tab4_m_BasePrice", "tab4_m_AnnualDate", "m_EditCouCustId"})
        EXPECT_EQ(Text(name), "") << name;
    EXPECT_EQ(Get<QComboBox>("tab4_m_Warehouse")->currentIndex(), -1);
    // The lending type is fixed for the user, so clearing the form must leave it at "1"; it could
    // not be picked again by hand.
    EXPECT_EQ(Data("tab4_m_LendType"), "1");
    EXPECT_EQ(Text("m_EditOwnMemberNo"), "0016");
}

TEST_F(RegEntry, TheRegistrationPageHoldsOneEntryDialogPerGroup)
{
    EPInquiryRegistration page;
    std::vector<std::string> modes;
    // The pages come in the order 25, 28, 29, with lending ahead of options.
    for (int i = 0; i < 3; ++i) {
        auto* dialog = qobject_cast<CTraderInfoDlg*>(page.Page(i));
        ASSERT_NE(dialog, nullptr) << i;
        // An embedded dialog must not be a window of its own, or it would open apart from the
        // page.
        EXPECT_FALSE(dialog->isWindow());
        modes.push_back(dialog->Mode());
    }
    EXPECT_EQ(modes, (std::vector<std::string>{"25", "28", "29"}));
    // The own brokers are asked once for the page; every dialog lists them.
    EXPECT_EQ(comm.Of("I111", "5").size(), 1u);
    for (int i = 0; i < 3; ++i) {
        auto* brokers = qobject_cast<CTraderInfoDlg*>(page.Page(i))->Ui().Get<QComboBox>("m_ComOwnBrockerName");
        ASSERT_EQ(brokers->count(), 2) << i;
        EXPECT_EQ(brokers->itemText(1), "[B02]二部");
    }
    // Escape on an embedded dialog leaves the page in place.
    page.show();
    // A QDialog rejects and hides itself on Escape by default, which would leave an empty place in
    // the page. The page is shown first because isVisible is false for a widget whose parent is
    // hidden.
    auto* sfs = qobject_cast<CTraderInfoDlg*>(page.Page(0));
    QTest::keyClick(sfs, Qt::Key_Escape);
    EXPECT_TRUE(sfs->isVisible());
}

} // namespace
