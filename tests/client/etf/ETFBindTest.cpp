// The securities-account binding form: its query and list, the enabled
// states of a fund's binding, the checks, and bind and unbind with their
// questions, answers and follow-up query.

#include "EtfTestSupport.h"
#include "tests/client/rfq/RfqBoxAnswerer.h"

#include "client/comm/CMessageBus.h"
#include "client/etf/ETFBind.h"
#include "client/etf/EtfBusMsg.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace etftest;

namespace {

// Prepares a session with canned answers for the fund list and for each operation of request 4530:
// 1 queries, 2 binds, 3 unbinds. The form is built later by the test, which can replace an answer
// first.
class EtfBindForm : public EtfSession
{
protected:
    EtfBindForm()
    {
        Answer("4510", FundAnswer({FundRow("518880", "黄金ETF"), FundRow("159934", "易方达黄金"),
                                   FundRow("518800", "国泰黄金"), FundRow("159937", "博时黄金")}));
        // The fourth value is the binding state: 1 bound, 0 not bound, 2 under way. The data is
        // uneven on purpose of coverage: 159937 is a fund without a binding, and 999999 a binding
        // without a fund.
        AnswerOperation("4530_1", BindAnswer({{"518880", "A123", "00101", "1", kCust, "金穗贵金属有限公司"},
                                              {"159934", "B456", "00102", "0", kCust, "金穗贵金属有限公司"},
                                              {"518800", "C789", "00103", "2", kCust, "金穗贵金属有限公司"},
                                              {"999999", "D000", "00104", "1", kCust, "金穗贵金属有限公司"}}));
        AnswerOperation("4530_2", "#rsp_msg=ok#oper_flag=2#etf_bind_rsp_code=RSP000000#etf_bind_rsp_msg=成功#");
        AnswerOperation("4530_3", "#rsp_msg=ok#oper_flag=3#");
    }

    // Kept out of the constructor because building the form already sends the binding query; an
    // answer for that query must be set before.
    void Build() { form = std::make_unique<ETFBind>(); }

    void Choose(const std::string& code) { form->comboBox->SetCurrentByData(code); }

    // Counts the 4530 requests of one operation; each comparison adds 0 or 1.
    size_t Sent(const std::string& operFlag)
    {
        size_t n = 0;
        for (const auto& s : SentOf("4530"))
            n += Field(s, "oper_flag") == operFlag;
        return n;
    }

    // The state after construction and after a finished application: no fund, account and unit
    // empty, but the customer's code and short name filled in from the session.
    void ExpectStartingState()
    {
        EXPECT_EQ(ComboCurrentData(form->comboBox), "");
        EXPECT_TRUE(form->leAcctStockNo->text().isEmpty());
        EXPECT_TRUE(form->leDepositUnit->text().isEmpty());
        EXPECT_EQ(form->leAcctNo->text().toStdString(), kCust);
        EXPECT_EQ(form->leCustName->text().toStdString(), kAbbr);
    }

    // Declared before the form and therefore destroyed after it, so it is still in place while the
    // form is torn down.
    RfqBoxAnswerer boxes;
    std::unique_ptr<ETFBind> form;
};

TEST_F(EtfBindForm, ConstructionQueriesAndListsTheBindingsWithFundNames)
{
    Build();
    ASSERT_EQ(SentOf("4530").size(), 1u);
    const auto query = SentOf("4530")[0];
    EXPECT_EQ(Field(query, "oper_flag"), "1");
    EXPECT_EQ(Field(query, "acct_no"), kCust);
    // The query is not narrowed down: these fields are sent empty.
    for (const char* key : {"branch_id", "etf_id", "acct_stock_no", "deposit_unit", "etf_bind_flag"})
        EXPECT_EQ(Field(query, key), "") << key;
    EXPECT_TRUE(form->QuerySucceeded());
    ASSERT_EQ(form->tableWidget->rowCount(), 4);
    QStringList ids;
    for (int row = 0; row < 4; ++row)
        ids << form->tableWidget->CellText(row, "etf_id");
    // The list keeps the order of the answer. A binding whose fund is not cached shows its code in
    // brackets with no name behind it.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("[518880]黄金ETF"), QStringLiteral("[159934]易方达黄金"),
                                QStringLiteral("[518800]国泰黄金"), QStringLiteral("[999999]")}));
    EXPECT_EQ(form->comboBox->count(), 5) << "the empty item and the four cached funds";
    ExpectStartingState();
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(EtfBindForm, TheBindingStateChoosesWhatCanBeEdited)
{
    Build();
    struct Case
    {
        const char* fund;
        const char* stockNo;
        const char* acctNo;
        bool fields, bind, unbind;
    };
    // The columns after the fund are the expected account, customer code, whether the fields can
    // be edited, and the enabled state of the two buttons.
    const Case cases[] = {
        {"518880", "A123", kCust, false, false, true},   // bound: only unbind
        {"159934", "B456", kCust, true, true, false},    // not bound: bind
        {"518800", "C789", kCust, false, false, false},  // an application under way: nothing
        {"159937", "", "", true, true, false},           // no record: everything empty, bind
    };
    // All cases use one form, so each choice must also undo the previous one; going from 518880 to
    // 159934, for example, has to enable the fields again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fund);
        Choose(c.fund);
        EXPECT_EQ(form->leAcctStockNo->text().toStdString(), c.stockNo);
        EXPECT_EQ(form->leAcctNo->text().toStdString(), c.acctNo);
        EXPECT_EQ(form->leDepositUnit->isEnabled(), c.fields);
        EXPECT_EQ(form->leAcctStockNo->isEnabled(), c.fields);
        EXPECT_EQ(form->pushButton_bind->isEnabled(), c.bind);
        EXPECT_EQ(form->pushButton_unbind->isEnabled(), c.unbind);
    }
    EXPECT_TRUE(form->leCustName->text().isEmpty()) << "a fund without record empties the name";
    Choose("");
    ExpectStartingState();
}

TEST_F(EtfBindForm, AFundChosenBeforeASuccessfulQueryIsRefused)
{
    // Set before Build, so the query sent by the constructor is the one that fails.
    AnswerOperation("4530_1", "#rsp_msg=系统繁忙#", "ETF99999");
    Build();
    EXPECT_FALSE(form->QuerySucceeded());
    Choose("518880");
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"请先查询绑定信息"});
    // The refused choice fills in nothing; the fields keep their starting values.
    EXPECT_TRUE(form->leAcctStockNo->text().isEmpty());
    EXPECT_EQ(form->leAcctNo->text().toStdString(), kCust);
}

TEST_F(EtfBindForm, ChecksComeInOrderAndSendNothing)
{
    Build();
    struct Case
    {
        const char* fund;
        const char* stockNo;
        const char* unit;
        const char* text;
    };
    // Each row leaves out one input and fills the other two, so the expected text can come from
    // one check only.
    const Case cases[] = {
        {"", "A1", "U1", "请选择ETF基金！"},
        {"159937", "", "U1", "证券人证券账号不能为空！"},
        {"159937", "A1", "", "交易单元不能为空"},
    };
    for (QPushButton* button : {form->pushButton_bind, form->pushButton_unbind}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // The fund comes first because choosing one rewrites the fields, which would wipe the
            // texts typed below.
            Choose(c.fund);
            form->leAcctStockNo->setText(QString::fromUtf8(c.stockNo));
            form->leDepositUnit->setText(QString::fromUtf8(c.unit));
            boxes.boxes.clear();
            // A disabled button ignores click(), and the binding state disables unbind for 159937;
            // enabling it by hand lets the checks behind it run.
            button->setEnabled(true);
            button->click();
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        }
    }
    EXPECT_EQ(Sent("2") + Sent("3"), 0u);
}

TEST_F(EtfBindForm, AnAcceptedBindOfAFundWithoutRecordSendsTheSessionsCodeAndQueriesAgain)
{
    Build();
    Choose("159937");
    // Confirms that the display field is empty, so the customer code in the request must come from
    // the session.
    ASSERT_TRUE(form->leAcctNo->text().isEmpty());
    form->leAcctStockNo->setText(QStringLiteral("A765"));
    form->leDepositUnit->setText(QStringLiteral("00109"));
    form->pushButton_bind->click();

    // The question comes first, then the result. The box answerer says yes unless a test sets it
    // otherwise.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "确认");
    EXPECT_EQ(boxes.boxes[0].text, "ETF基金代码: 博时黄金 \n证券账号: A765 \n确定要绑定此基金？");
    EXPECT_EQ(boxes.boxes[1].text, "绑定申请中");
    ASSERT_EQ(Sent("2"), 1u);
    // Index 0 is the query from construction, 1 the bind and 2 the query that follows it.
    const auto bind = SentOf("4530")[1];
    EXPECT_EQ(Field(bind, "acct_no"), kCust) << "the display field was empty";
    EXPECT_EQ(Field(bind, "branch_id"), kBranch);
    EXPECT_EQ(Field(bind, "etf_id"), "159937");
    EXPECT_EQ(Field(bind, "acct_stock_no"), "A765");
    EXPECT_EQ(Field(bind, "deposit_unit"), "00109");
    EXPECT_EQ(Field(bind, "etf_bind_flag"), "2");
    EXPECT_EQ(Sent("1"), 2u) << "the accepted application is queried again";
    ExpectStartingState();
}

TEST_F(EtfBindForm, ARefusedBindShowsTheServersReasonAsPlainText)
{
    AnswerOperation("4530_2", "#rsp_msg=ok#etf_bind_rsp_code=RSP100200#etf_bind_rsp_msg=<b>证券账号不存在</b>#");
    Build();
    // This fund has an unbound record, so account and unit are filled in and bind is enabled
    // without typing anything.
    Choose("159934");
    form->pushButton_bind->click();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    // The markup in the server's text must arrive unchanged in the box.
    EXPECT_EQ(boxes.boxes[1].text, "<b>证券账号不存在</b>");
    EXPECT_EQ(Sent("1"), 1u) << "no new query";
    ExpectStartingState();

    // Without a code the application counts as refused too.
    AnswerOperation("4530_2", "#rsp_msg=ok#etf_bind_rsp_msg=待处理#");
    // The refusal put the form back to its starting state, so the fund has to be chosen again.
    Choose("159934");
    boxes.boxes.clear();
    form->pushButton_bind->click();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"ETF基金代码: 易方达黄金 \n证券账号: B456 \n确定要绑定此基金？", "待处理"}));
}

TEST_F(EtfBindForm, CancelledQuestionAndTheCancelButtonChangeNothing)
{
    Build();
    // From here on the questions are answered with no.
    boxes.yes = false;
    Choose("159934");
    form->pushButton_bind->click();
    // Bind needs an unbound fund and unbind a bound one, hence the change of fund between the two
    // questions.
    Choose("518880");
    form->pushButton_unbind->click();
    form->pushButton_cancel->click();
    // The cancel button adds no box of its own, and the fund and its account stay as chosen.
    EXPECT_EQ(boxes.boxes.size(), 2u) << "the two questions";
    EXPECT_EQ(Sent("2") + Sent("3"), 0u);
    EXPECT_EQ(ComboCurrentData(form->comboBox), "518880");
    EXPECT_EQ(form->leAcctStockNo->text(), QStringLiteral("A123"));
}

TEST_F(EtfBindForm, UnbindIsJudgedByItsResultUnlessTheAnswerNamesARefusal)
{
    Build();
    Choose("518880");
    // The prepared answer has no etf_bind_rsp_code and still counts as accepted; for a bind the
    // same gap means refused.
    form->pushButton_unbind->click();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "确定要解除ETF基金 黄金ETF 的绑定关系吗？");
    EXPECT_EQ(boxes.boxes[1].text, "解绑定申请中");
    const auto unbind = SentOf("4530")[1];
    EXPECT_EQ(Field(unbind, "oper_flag"), "3");
    EXPECT_EQ(Field(unbind, "etf_bind_flag"), "3");
    // The deposit unit is left empty although the record holds 00101; the account is sent.
    EXPECT_EQ(Field(unbind, "deposit_unit"), "");
    EXPECT_EQ(Field(unbind, "acct_stock_no"), "A123");
    EXPECT_EQ(Field(unbind, "acct_no"), kCust);
    EXPECT_EQ(Sent("1"), 2u);
    ExpectStartingState();

    AnswerOperation("4530_3", "#rsp_msg=ok#etf_bind_rsp_code=RSP100300#etf_bind_rsp_msg=存在在途申购#");
    // The follow-up query returned the same canned record, so 518880 still counts as bound and
    // unbind is enabled again.
    Choose("518880");
    boxes.boxes.clear();
    form->pushButton_unbind->click();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"确定要解除ETF基金 黄金ETF 的绑定关系吗？", "存在在途申购"}));
    // Still the two from construction and from the accepted unbind; a refusal does not query
    // again.
    EXPECT_EQ(Sent("1"), 2u);

    // A failed request ends with its system message alone.
    AnswerOperation("4530_3", "#rsp_msg=拒绝#", "ETF10003");
    Choose("518880");
    boxes.boxes.clear();
    form->pushButton_unbind->click();
    // The only box is the question; the form adds no result box. Unlike after an accepted unbind,
    // the fund stays selected.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(ComboCurrentData(form->comboBox), "518880");
}

TEST_F(EtfBindForm, ARowClickChoosesTheFundBetweenTheBrackets)
{
    Build();
    // Emits the table's signal directly. Row 1 reads "[159934]易方达黄金", and the part between the
    // brackets becomes the choice.
    form->tableWidget->cellClicked(1, 2);
    EXPECT_EQ(ComboCurrentData(form->comboBox), "159934");
    EXPECT_EQ(form->leAcctStockNo->text(), QStringLiteral("B456"));

    Choose("518880");
    ASSERT_FALSE(form->leAcctStockNo->isEnabled());
    // With the brackets gone no code can be read from the row. The click still enables the two
    // fields that the bound fund had disabled, while the combo keeps its fund.
    form->tableWidget->SetCellQText(1, "etf_id", QStringLiteral("159934"));
    form->tableWidget->cellClicked(1, 0);
    EXPECT_TRUE(form->leAcctStockNo->isEnabled());
    EXPECT_TRUE(form->leDepositUnit->isEnabled());
    EXPECT_EQ(ComboCurrentData(form->comboBox), "518880") << "without \"[\" nothing is chosen";
}

TEST_F(EtfBindForm, AReloadedFundListRebuildsTheComboAndKeepsTheFields)
{
    Build();
    Choose("159934");
    Answer("4510", FundAnswer({FundRow("518880", "黄金ETF"), FundRow("518660", "工银黄金")}));
    // The cache has to be refreshed before the message goes out, because the message carries no
    // funds and the form rebuilds its combo from the cache.
    CEtfInfoMgr::Instance().Refresh();
    CMessageBus::Instance().Publish(EtfBusMsg::kFundsReloaded, 0, 0, 1);
    EXPECT_EQ(form->comboBox->count(), 3);
    // The new fund comes first by code order, although the answer lists it second.
    EXPECT_EQ(form->comboBox->ItemDataText(1), "518660");
    EXPECT_EQ(ComboCurrentData(form->comboBox), "");
    // The rebuild drops the selection but must not act like a choice of the empty item, which
    // would have cleared this account.
    EXPECT_EQ(form->leAcctStockNo->text(), QStringLiteral("B456"));
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
