/*
 * Drives the paged query window against a fake comm handler, checking the 6002 request it sends
 * and how the reply appears in the page list, the total and the table. A test prepares a reply,
 * triggers a query through onCheck(), a pager button or one of the lists, and then inspects the
 * last request. The reply must be in place before the trigger, because results are read straight
 * afterwards without waiting. Refused actions are recognised by an unchanged request count and by
 * the message boxes collected meanwhile.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "QueryTestSupport.h"
#include "client/comm/CAlmList.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusDateEditEx.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/UiBusMsg.h"
#include "tests/client/comm/FakeCommHandler.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

namespace {

// kBar ends the title and each condition of a description, and kHat separates the parts inside a
// condition: label, control type, request field and, where given, the name of a code table.
const std::string kBar = "\xEF\xBD\x9C";
const std::string kHat = "\xCB\x87";

// Builds the reply text as "#key=value" fields. Pages, current page and total are passed
// independently and nothing here checks them against the rows, so a test can announce 45 records
// and deliver one. The cells of a row follow the order of the view fields, for example match_no,
// then prod_code.
std::string Answer(int pages, int current, int total, const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#oper_flag=1#paginal_num=20#page_count=" + std::to_string(pages)
           + "#curr_page=" + std::to_string(current) + "#total_num=" + std::to_string(total)
           + "#alm_result=" + AlmRows(rows) + "#";
}

// Opens one query window per test with three conditions, in the order market, start date, match
// number; tests address them by that index. The destructor body deletes the window before the
// members are destroyed, so the fake handler and reference data are still there while it closes.
// initResult starts at -2, so it cannot be mistaken for the 0 of a successful InitQuery().
class CPageQueryDlgTest : public GuiTest
{
protected:
    CPageQueryDlgTest()
    {
        // The sizes are unsorted and include 1000 on purpose. The window is expected to offer 20,
        // 50 and 100 in ascending order.
        refData.codes["paginal_num"] = {{"50", "50条"}, {"20", "20条"}, {"1000", "1000条"}, {"100", "100条"}};
        refData.codes["b_market_id"] = {{"00", "现货"}, {"02", "延期"}};
        folder.WriteDescription("AcctDeferMatchFlow", "延期成交流水" + kBar,
                                "kv:市场" + kHat + "CmbCodeTable" + kHat + "b_market_id" + kBar + "kv:起始日" + kHat
                                    + "DateEditEx" + kHat + "start_date" + kBar + "kv:单号" + kHat + "LineEdit" + kHat
                                    + "match_no" + kBar,
                                {"num", "match_no", "prod_code"});
        // The code tables and the description above must exist before this point, because
        // InitQuery() builds the conditions and lists from them.
        window = new CPageQueryDlg;
        initResult = window->InitQuery("AcctDeferMatchFlow");
    }
    ~CPageQueryDlgTest() override { delete window; }

    // Fields of the last 6002 request.
    StrMap LastRequest()
    {
        const auto sent = comm.Requests();
        // Before the first request an empty map is returned, so a test fails on a missing field
        // instead of calling back() on an empty list.
        return sent.empty() ? StrMap() : sent.back().fields;
    }
    size_t Sent() { return comm.Requests().size(); }
    void AnswerWith(const std::string& text) { comm.answers["6002"] = {0, "00000000", text}; }

    ProgramFolder folder;
    FakeRefData refData;
    FakeCommHandler comm;
    QPointer<CPageQueryDlg> window;
    int initResult = -2;
};

TEST_F(CPageQueryDlgTest, OpensWithTitlePagerAndPageSizesUpTo500)
{
    ASSERT_EQ(initResult, 0);
    EXPECT_EQ(window->windowTitle(), "延期成交流水");
    // The button indexes 0 to 3 stand for first, previous, next and last page, and the later tests
    // click them by these numbers.
    const char* captions[] = {"|<<", "<", ">", ">>|"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->PagerButton(i)->text(), captions[i]);
    ASSERT_EQ(window->PageCombo()->count(), 1);
    EXPECT_EQ(window->PageCombo()->itemText(0), "第1页");
    ASSERT_EQ(window->PageSizeCombo()->count(), 3);  // 1000 is never offered
    EXPECT_EQ(window->PageSizeCombo()->itemData(0).toInt(), 20);
    EXPECT_EQ(window->PageSizeCombo()->itemData(2).toInt(), 100);
    EXPECT_EQ(window->PageSizeCombo()->currentIndex(), 0);
    EXPECT_EQ(Sent(), 0u);  // nothing until "查询"
    // "num" is never asked for.
    EXPECT_EQ(window->ViewFields().ToString(), CAlmList("match_no\xE2\x88\xA7prod_code\xE2\x88\xA7", 0).ToString());
}

TEST_F(CPageQueryDlgTest, QuerySendsTheConditionsAndShowsTheAnswersPages)
{
    // The login_teller_id of the request is taken from this session, so it has to be set before
    // the query.
    CGlobalMgr::Instance().SetSession("SESSION-1", "key");
    // The reply names page 2 although page 1 was requested. The window follows the reply: the list
    // moves to index 1, and the second query below therefore asks for page 2.
    AnswerWith(Answer(3, 2, 45, {{"M001", "Au(T+D)"}, {"M002", "Ag(T+D)"}}));
    auto* market = static_cast<QComboBox*>(window->Conditions()[0].control);
    // Index 0 is an empty item placed before the codes, so 00 is at index 1 and 02 at index 2.
    market->setCurrentIndex(2);
    static_cast<QLineEdit*>(window->Conditions()[2].control)->setText("M0");

    window->onCheck();
    StrMap sent = LastRequest();
    EXPECT_EQ(sent.GetValue("query_id"), "AcctDeferMatchFlow");
    EXPECT_EQ(sent.GetValue("curr_page"), "1");
    EXPECT_EQ(sent.GetValue("paginal_num"), "20");
    EXPECT_EQ(sent.GetValue("oper_flag"), "1");
    EXPECT_EQ(sent.GetValue("login_teller_id"), "SESSION-1");
    EXPECT_EQ(sent.GetValue("b_market_id"), "02");
    EXPECT_EQ(sent.GetValue("match_no"), "M0");
    EXPECT_FALSE((sent.count("start_date") != 0));  // unticked date: no field
    EXPECT_EQ(sent.GetValue("alm_view_field"), "match_no\xE2\x88\xA7prod_code\xE2\x88\xA7");

    ASSERT_EQ(window->PageCombo()->count(), 3);
    EXPECT_EQ(window->PageCombo()->itemText(2), "第3页");
    // Item data counts pages from 0 while the caption and curr_page count from 1, so 第3页 carries
    // 2.
    EXPECT_EQ(window->PageCombo()->itemData(2).toInt(), 2);
    EXPECT_EQ(window->PageCombo()->currentIndex(), 1);
    EXPECT_EQ(window->TotalLabel()->text(), "共45条");
    ASSERT_EQ(window->Table()->rowCount(), 2);
    EXPECT_EQ(window->Table()->GetCellText(1, "match_no"), "M002");

    // The empty item of a code table sends the field empty; a ticked date is sent.
    market->setCurrentIndex(0);
    auto* start = static_cast<CusDateEditEx*>(window->Conditions()[1].control);
    start->CheckBox()->setChecked(true);
    start->SetDate(QDate(2024, 1, 2));
    window->onCheck();
    sent = LastRequest();
    // The key itself is checked, because the field must be sent even though its value is empty,
    // unlike the unticked date, which was left out.
    EXPECT_TRUE((sent.count("b_market_id") != 0));
    EXPECT_EQ(sent.GetValue("b_market_id"), "");
    EXPECT_EQ(sent.GetValue("start_date"), "20240102");
    EXPECT_EQ(sent.GetValue("curr_page"), "2");  // the page shown is asked again
}

TEST_F(CPageQueryDlgTest, ConditionNamedLikeAFixedFieldIsOverwritten)
{
    folder.WriteDescription("AcctClash", "冲突", "kv:x" + kHat + "LineEdit" + kHat + "query_id" + kBar, {"match_no"});
    QPointer<CPageQueryDlg> clash = new CPageQueryDlg;
    clash->InitQuery("AcctClash");
    // The condition's field is called query_id, the same as a field the window fills in itself.
    // The typed text must not replace the real query id.
    static_cast<QLineEdit*>(clash->Conditions()[0].control)->setText("Injected");
    AnswerWith(Answer(1, 1, 1, {{"M001"}}));
    clash->onCheck();
    EXPECT_EQ(LastRequest().GetValue("query_id"), "AcctClash");
    EXPECT_EQ(clash->Table()->GetCellText(0, "match_no"), "M001");  // a one-column row
    delete clash;
}

TEST_F(CPageQueryDlgTest, EmptyAnswerSaysSoAndTheNextQueryAsksForPageOne)
{
    AnswerWith(Answer(0, 0, 0, {}));
    {
        // The closer has to exist before the call that raises the box, and its scope limits the
        // collected boxes to that call.
        BoxCloser boxes;
        window->onCheck();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "查询无数据");
        EXPECT_EQ(boxes.boxes[0].title, "提示");
    }
    // An empty combo has currentIndex() -1, and adding one to that would ask for page 0. The next
    // request must therefore fall back to page 1.
    EXPECT_EQ(window->PageCombo()->count(), 0);
    EXPECT_EQ(window->TotalLabel()->text(), "共0条");
    {
        BoxCloser boxes;
        window->onCheck();
    }
    EXPECT_EQ(LastRequest().GetValue("curr_page"), "1");
}

TEST_F(CPageQueryDlgTest, FailedRequestLeavesOnePageAndNoTotal)
{
    // A failed request differs from an empty result: the page list keeps a single entry, as in a
    // newly opened window, instead of being cleared.
    comm.answers["6002"] = {0, "EE000001", ""};
    window->onCheck();
    EXPECT_EQ(window->PageCombo()->count(), 1);
    EXPECT_EQ(window->PageCombo()->currentIndex(), 0);
    EXPECT_EQ(window->TotalLabel()->text(), "共0条");
    EXPECT_EQ(window->Table()->rowCount(), 0);
}

TEST_F(CPageQueryDlgTest, PagerMovesBetweenPagesAndStopsAtTheEnds)
{
    AnswerWith(Answer(3, 1, 45, {{"M001", "Au(T+D)"}}));
    window->onCheck();
    ASSERT_EQ(window->PageCombo()->currentIndex(), 0);
    {
        BoxCloser boxes;
        const size_t before = Sent();
        window->PagerButton(0)->click();
        window->PagerButton(1)->click();
        EXPECT_EQ(Sent(), before);
        EXPECT_EQ(boxes.Texts(), QStringList({"已经是首页", "已经是首页"}));
        EXPECT_EQ(boxes.boxes[0].title, "确定");
    }
    // The last-page button takes its target from the previous reply, which announced 3 pages. This
    // new reply confirms page 3, which sets up the refusal of ">" below.
    AnswerWith(Answer(3, 3, 45, {{"M041", "Au(T+D)"}}));
    window->PagerButton(3)->click();  // ">>|"
    EXPECT_EQ(LastRequest().GetValue("curr_page"), "3");
    EXPECT_EQ(window->PageCombo()->currentIndex(), 2);
    {
        BoxCloser boxes;
        const size_t before = Sent();
        window->PagerButton(2)->click();  // ">" on the last page
        EXPECT_EQ(Sent(), before);
        EXPECT_EQ(boxes.Texts(), QStringList({"已经是最后一页"}));
    }
    AnswerWith(Answer(3, 2, 45, {{"M021", "Au(T+D)"}}));
    const size_t before = Sent();
    window->PagerButton(1)->click();  // "<"
    EXPECT_EQ(Sent(), before + 1);
    EXPECT_EQ(LastRequest().GetValue("curr_page"), "2");

    // A new page size asks for page 1 again.
    AnswerWith(Answer(1, 1, 45, {{"M001", "Au(T+D)"}}));
    // Changing the size sends a request by itself, without onCheck(). The window was on page 2, so
    // curr_page 1 shows the reset; 45 records at 50 per page fit on the one page the reply
    // announces.
    window->PageSizeCombo()->setCurrentIndex(1);
    EXPECT_EQ(LastRequest().GetValue("curr_page"), "1");
    EXPECT_EQ(LastRequest().GetValue("paginal_num"), "50");
}

TEST_F(CPageQueryDlgTest, AFailedDateCheckLeavesThePageListOnThePageShown)
{
    folder.WriteDescription("QryDated", "委托流水" + kBar,
                            "kv:开始日期" + kHat + "DtStart" + kHat + "start_date" + kBar + "kv:结束日期" + kHat
                                + "DtEnd" + kHat + "end_date" + kBar,
                            {"order_no", "exch_date"});
    QPointer<CPageQueryDlg> dated = new CPageQueryDlg;
    ASSERT_EQ(dated->InitQuery("QryDated"), 0);
    // The checked casts confirm that DtStart and DtEnd both produce a CusDateEdit, whose text can
    // be set directly.
    auto* start = dynamic_cast<CusDateEdit*>(dated->Conditions()[0].control);
    auto* end = dynamic_cast<CusDateEdit*>(dated->Conditions()[1].control);
    ASSERT_TRUE(start && end);
    start->SetDateText("20240101");
    end->SetDateText("20240131");
    AnswerWith(Answer(3, 1, 45, {{"0001", "20240105"}}));
    // This valid query puts page 1 of 3 on screen, the state that each refused move below has to
    // preserve.
    dated->onCheck();
    ASSERT_EQ(dated->PageCombo()->currentIndex(), 0);

    start->SetDateText("20240201");  // after the end date
    for (int button : {2, 3}) {  // ">" then ">>|", each refused by the date check
        BoxCloser boxes;
        const size_t before = Sent();
        dated->PagerButton(button)->click();
        EXPECT_EQ(Sent(), before);
        EXPECT_EQ(boxes.Texts(), QStringList({"结束日期不能小于开始日期！"}));
        EXPECT_EQ(dated->PageCombo()->currentIndex(), 0) << "the rows are still page 1's";
        EXPECT_EQ(dated->Table()->rowCount(), 1);
    }
    {
        BoxCloser boxes;
        // Here the list has already changed to index 2 when the date check refuses, so the window
        // must set it back to 0 to match the rows still shown.
        dated->PageCombo()->setCurrentIndex(2);  // picked in the list itself
        EXPECT_EQ(dated->PageCombo()->currentIndex(), 0);
    }

    start->SetDateText("20240101");
    AnswerWith(Answer(3, 2, 45, {{"0021", "20240110"}}));
    // With valid dates again, ">" must lead from page 1 to page 2. Had a refused click moved the
    // list, a different page would be requested.
    dated->PagerButton(2)->click();
    EXPECT_EQ(LastRequest().GetValue("curr_page"), "2") << "the page after the one shown";
    EXPECT_EQ(dated->PageCombo()->currentIndex(), 1);
    delete dated;
}

TEST_F(CPageQueryDlgTest, ColumnButtonAsksForTheListsSettingsAndTheReloadRenewsTheViewFields)
{
    // The listener must be registered before the click, or the published message would be missed.
    BusListener bus({UiBusMsg::kColumnSettings});
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "设置显示列")
            button->click();
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].text, "AcctDeferMatchFlow");

    // The description is rewritten before the reload message goes out, so the renewed view fields
    // show price in place of prod_code.
    folder.WriteDescription("AcctDeferMatchFlow", "延期成交流水", "", {"match_no", "price"});
    std::string name = "AcctDeferMatchFlow";
    // The message carries the address of name, so the string must stay alive while it is handled.
    // The fields are compared directly after the call, so the reload has to be done by then.
    CMessageBus::Instance().Publish(8, reinterpret_cast<WPARAM>(&name), 0, 1);
    EXPECT_EQ(window->ViewFields().ToString(), CAlmList("match_no\xE2\x88\xA7price\xE2\x88\xA7", 0).ToString());
}

TEST_F(CPageQueryDlgTest, DescriptionWithoutUserColumnsAsksForNoField)
{
    // The last argument leaves out the user columns. Although match_no is still described, the
    // view field list must then be empty.
    folder.WriteDescription("AcctNoCols", "无列", "", {"match_no"}, {}, false);
    QPointer<CPageQueryDlg> bare = new CPageQueryDlg;
    bare->InitQuery("AcctNoCols");
    EXPECT_EQ(bare->ViewFields().Count(), 0u);
    delete bare;
}

}  // namespace

#include "FakeInstLookup.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbKP.h"
#include "client/ui/CmbTradeType.h"

namespace {

// Choosing an instrument affects other conditions of the same window, and the market of the
// instrument decides how: Au99.99 belongs to 00 and Au(T+D) to 02. The test goes from the first to
// the second, so it sees the open/close list being locked and released again.
TEST_F(CPageQueryDlgTest, InstrumentChoiceAdjustsTradeTypesAndTheOpenCloseCondition)
{
    FakeInstLookup insts;
    insts.table = {{FakeInstLookup::Key("Au99.99", "01"), "00", "Au99.99"},
                   {FakeInstLookup::Key("Au(T+D)", "01"), "02", "Au(T+D)"}};
    refData.markets = {{"Au99.99", "00"}, {"Au(T+D)", "02"}};
    refData.codes["b_offset_flag"] = {{"0", "开仓"}, {"1", "平仓"}, {"2", "平今"}};
    refData.codes["exch_code"] = {{"4011", "现货实盘买入"}, {"4041", "延期开多仓"}};
    folder.WriteDescription("AcctInstQuery", "合约查询",
                            "kv:开平" + kHat + "CmbCodeTable" + kHat + "offset_flag" + kHat + "b_offset_flag" + kBar
                                + "kv:交易类型" + kHat + "CmbTradeType" + kHat + "exch_code" + kBar + "kv:合约" + kHat
                                + "CmbProdCode" + kHat + "prod_code" + kBar,
                            {"match_no"});
    QPointer<CPageQueryDlg> query = new CPageQueryDlg;
    ASSERT_EQ(query->InitQuery("AcctInstQuery"), 0);
    // The description says CmbCodeTable for this condition, yet the control must be a CmbKP. The
    // cast returns null for another type, which the assertion below catches.
    auto* kp = qobject_cast<CmbKP*>(query->Conditions()[0].control);
    auto* inst = qobject_cast<CCmbInst*>(query->Conditions()[2].control);
    ASSERT_NE(kp, nullptr);
    ASSERT_NE(inst, nullptr);

    const int spot = inst->findText("Au99.99");
    const int defer = inst->findText("Au(T+D)");
    ASSERT_GE(spot, 0);
    ASSERT_GE(defer, 0);
    // An entry other than the first is chosen beforehand, so the return to index 0 after picking
    // the spot instrument is a visible change.
    kp->setCurrentIndex(2);
    inst->setCurrentIndex(spot);  // spot market: no open/close choice
    EXPECT_FALSE(kp->isEnabled());
    EXPECT_EQ(kp->currentIndex(), 0);
    inst->setCurrentIndex(defer);
    EXPECT_TRUE(kp->isEnabled());
    // Being enabled is not enough; the list must also offer choices again after the spot
    // instrument.
    EXPECT_GT(kp->count(), 1);
    AnswerWith(Answer(1, 1, 1, {{"M1"}}));
    query->onCheck();
    EXPECT_EQ(LastRequest().GetValue("prod_code"), "Au(T+D)");
    delete query;
}

}  // namespace
