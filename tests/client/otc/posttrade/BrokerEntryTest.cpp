// The broker supplementary entries: the list's date check before every
// query, its query and synchronisation with what they send, and the detail's
// broker combo and entry, with the family's rules (the session's codes,
// success by the request layer's result, an accepted entry sent once) and
// the dialog staying open after an entry.

#include <gtest/gtest.h>

#include "tests/client/otc/posttrade/PostTradeTestSupport.h"

#include "client/otc/posttrade/CSubsistEcoSuppleInputMListDataDlg.h"
#include "client/otc/posttrade/PostTradeWindows.h"
#include "client/otc/posttrade/SubsistEcoSuppleInputDlg.h"
#include "client/ui/CusDateEdit.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using namespace posttradetest;
using Detail = CSubsistEcoSuppleInputMListDataDlg;

// # separates the fields of an answer. A table field gives its column names, each closed by ｜,
// then ∧, then rows whose cells end in ˇ and which themselves end in ｜, with a last ∧. This one
// holds two brokers, B1 Alpha and B2 Beta.
const char kBrokers[] = "#rsp_msg=查询成功#oper_flag=5#htm=broker_id｜broker_name｜∧B1ˇAlphaˇ｜B2ˇBetaˇ｜∧#";
const char kNoDeals[] = "#rsp_msg=查询成功#htm_match_flow=#";

class BrokerEntry : public PostTradeFixture
{
protected:
    // Answers are set by request code and oper_flag, so "I111_5" answers an I111 with oper_flag 5.
    // The list is then made through the window registry; it stays null when the key is absent or
    // its window has another type, which the first test asserts on.
    BrokerEntry() : m_savedExeDir(CSysConfig::Instance().m_exeDir)
    {
        comm.byOperation["I111_5"] = {0, "00000000", kBrokers};
        comm.byOperation["I427_2"] = {0, "00000000", DemoBody("I427_2")};
        for (const PostTradeWindow& window : PostTradeWindows())
            if (window.first == "EcoSuppleInput")
                list = dynamic_cast<SubsistEcoSuppleInputDlg*>(window.second(nullptr));
    }
    ~BrokerEntry() override { delete list.data(); }

    template <class T>
    T* Child(const char* name) const
    {
        // The child is found by type and object name. EXPECT is used because gtest's ASSERT macros
        // need a function returning void; a miss is reported with its name.
        T* child = list->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void SetDates(const char* start, const char* end) const
    {
        Child<CusDateEdit>("m_timeTradeDateStart")->SetDateText(start);
        Child<CusDateEdit>("m_timeTradeDateEnd")->SetDateText(end);
    }
    // The tips section of a language file of our own (none: no file).
    void UseTips(const std::string& tips)
    {
        // m_exeDir is turned to the temporary directory just for SetLanguage(0), which reads the
        // tips from there, and is then put back. Truncate matters when a test calls this twice:
        // the earlier keys must be gone, as the case without TimeError expects.
        CSysConfig::Instance().m_exeDir = tipsDir.Dir() + "/";
        QDir().mkpath(QString::fromStdString(tipsDir.Dir() + "/Chinese"));
        QFile file(QString::fromStdString(tipsDir.Dir() + "/Chinese/Common.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString("[Tips]\n" + tips));
        file.close();
        CSysConfig::Instance().SetLanguage(0);
        CSysConfig::Instance().m_exeDir = m_savedExeDir;
    }
    // The detail over row `row` of the deals given.
    Detail* DetailOver(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows,
                       int row = 0)
    {
        // The rows pass through the packet format and parser of an answer but go straight into the
        // table, so no I427 is sent and a test sees just the detail's own requests. The caller
        // deletes the detail.
        CAlmRecordSet deals;
        otctest::Packet(DealAnswer(names, rows)).GetRecordSet("htm_match_flow", deals);
        list->FillTable(deals);
        list->Table()->selectRow(row);
        return new Detail(list, list->Table(), row);
    }

    QPointer<SubsistEcoSuppleInputDlg> list;
    TempDir tipsDir;

private:
    std::string m_savedExeDir;
};

// The list opens empty and silent on today's dates; "查询" sends kind 2 with
// both deal numbers as typed and no member id; equal dates pass, a start
// after the end shows the tips box (";" alone without the keys), sends
// nothing and keeps the rows.
TEST_F(BrokerEntry, ListChecksTheDatesThenQueriesAsTyped)
{
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(comm.sent.empty());
    EXPECT_EQ(list->windowTitle(), "即远掉经纪机构补录入");
    EXPECT_EQ(list->size(), QSize(914, 565));
    EXPECT_EQ(Child<CusDateEdit>("m_timeTradeDateStart")->date(), QDate::currentDate());
    EXPECT_EQ(Child<CusDateEdit>("m_timeTradeDateEnd")->date(), QDate::currentDate());
    EXPECT_NE(list->findChild<QLabel*>("label_4"), nullptr);
    EXPECT_EQ(list->findChild<QLabel*>("label_4")->text(), "外汇成交单编号:");

    // The blanks in the numbers must arrive as typed; trimming them would fail the comparison
    // below.
    Child<QLineEdit>("m_editMatchNo")->setText(" M1 ");
    Child<QLineEdit>("m_editCefMatchNo")->setText(" FX 1");
    SetDates("20261217", "20261217");
    comm.byOperation["I427_2"] = {0, "00000000", kNoDeals};
    Child<QPushButton>("m_btnFind")->click();
    auto sent = comm.Of("I427");
    ASSERT_EQ(sent.size(), 1u);
    // Copied into a std::map for at(), which throws on a missing key: member_id and prod_code have
    // to be sent and be empty, not just be left out.
    const std::map<std::string, std::string> query(sent[0].begin(), sent[0].end());
    for (const auto& expected : std::map<std::string, std::string>{{"oper_flag", "2"},
                                                                   {"match_no", " M1 "},
                                                                   {"cef_match_no", " FX 1"},
                                                                   {"start_date", "20261217"},
                                                                   {"end_date", "20261217"},
                                                                   {"cust_id", kCustCode},
                                                                   {"member_id", ""},
                                                                   {"prod_code", ""}})
        EXPECT_EQ(query.at(expected.first), expected.second) << expected.first;
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"查询无数据"}));
    EXPECT_EQ(boxes.boxes[0].title, "即远掉经济机构补录入查询");

    Child<QLineEdit>("m_editMatchNo")->clear();
    Child<QLineEdit>("m_editCefMatchNo")->clear();
    comm.byOperation["I427_2"] = {0, "00000000", DemoBody("I427_2")};
    Child<QPushButton>("m_btnFind")->click();
    // The row count after a good query is the reference for the cases below, where a refused date
    // range must leave the table as it is.
    const int rows = list->Table()->rowCount();
    EXPECT_GE(rows, 5);

    const struct
    {
        // The box text is the TimeError text, a semicolon and the Tips text. With neither key in
        // the file both parts are empty and just ";" remains.
        const char* tips;
        const char* text;
    } cases[] = {{"TimeError=起止错误\nTips=请重选\n", "起止错误;请重选"}, {"Other=x\n", ";"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        UseTips(c.tips);
        comm.sent.clear();
        boxes.boxes.clear();
        SetDates("20261218", "20261217");
        Child<QPushButton>("m_btnFind")->click();
        EXPECT_TRUE(comm.sent.empty());
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{c.text}));
        EXPECT_EQ(boxes.boxes[0].title, "提示");
        EXPECT_EQ(list->Table()->rowCount(), rows) << "the rows are kept";
    }
}

// "同步" sends kind 11 with the session's member id and the filters (never
// the selected row), shows "同步成功！" and queries silently, its date check
// included; a failure does neither.
TEST_F(BrokerEntry, SynchronisationThenASilentQuery)
{
    // Fills the table so that a row can be selected; match_no M9 then shows that the request takes
    // its values from the filter fields and not from that row.
    Child<QPushButton>("m_btnFind")->click();
    list->Table()->selectRow(1);
    Child<QLineEdit>("m_editMatchNo")->setText("M9");
    SetDates("20261201", "20261217");
    comm.byOperation["I427_11"] = {0, "00000000", DemoBody("I427_11")};
    // An empty deal answer brings up 查询无数据 on a normal query. Here it shows that the re-query is
    // silent, since the success box must be the single one, and that it still empties the table.
    comm.byOperation["I427_2"] = {0, "00000000", kNoDeals};
    comm.sent.clear();
    boxes.boxes.clear();
    Child<QPushButton>("btnSyn")->click();
    const auto sync = comm.Of("I427", "11");
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_EQ(sync[0].GetValue("member_id"), kMember);
    EXPECT_EQ(sync[0].GetValue("cust_id"), kCustCode);
    EXPECT_EQ(sync[0].GetValue("match_no"), "M9");
    EXPECT_EQ(sync[0].GetValue("cef_match_no"), "");
    EXPECT_EQ(sync[0].GetValue("start_date"), "20261201");
    EXPECT_EQ(sync[0].GetValue("end_date"), "20261217");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"同步成功！"}));
    EXPECT_EQ(boxes.boxes[0].title, "提示");
    ASSERT_EQ(comm.Of("I427", "2").size(), 1u) << "queried again, silently";
    EXPECT_EQ(comm.sent.back().code, "I427");
    EXPECT_EQ(list->Table()->rowCount(), 0);

    // A reversed range goes out as it stands; the re-query stops at the date box.
    UseTips("");
    SetDates("20261218", "20261217");
    comm.sent.clear();
    boxes.boxes.clear();
    Child<QPushButton>("btnSyn")->click();
    EXPECT_EQ(comm.Of("I427", "11").size(), 1u);
    EXPECT_TRUE(comm.Of("I427", "2").empty());
    // The date check belongs to the query alone: the synchronisation went out with start 20261218
    // after end 20261217, and its success box comes before the date box. The empty tips section
    // leaves that box with just ";".
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"同步成功！", ";"}));

    SetDates("20261217", "20261217");
    comm.byOperation["I427_2"] = {0, "00000000", DemoBody("I427_2")};
    Child<QPushButton>("m_btnFind")->click();
    const int rows = list->Table()->rowCount();
    // The leading 0 is the same as in the successful answers; the code ERR4270 is what makes this
    // one a failure.
    comm.byOperation["I427_11"] = {0, "ERR4270", ""};
    comm.sent.clear();
    boxes.boxes.clear();
    Child<QPushButton>("btnSyn")->click();
    EXPECT_EQ(comm.sent.size(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(list->Table()->rowCount(), rows);
}

// The detail asks for the brokers once: "[id]name" items with the id as
// data, the first current whatever the deal shows; a failed look-up leaves
// the combo empty. The labels show the row; a double-click opens it modally.
TEST_F(BrokerEntry, DetailOffersTheBrokersAndShowsTheRow)
{
    // The deal names B2, the second broker, so a combo that preselected the deal's broker would
    // show index 1 and fail below.
    Detail* detail = DetailOver({"match_no", "cust_id", "member_id", "broker_id", "cfets_match_no"},
                                {{"M1", kCustCode, kMember, "B2", "FX1"}});
    ASSERT_EQ(comm.Of("I111").size(), 1u);
    EXPECT_EQ(comm.Of("I111")[0].GetValue("oper_flag"), "5");
    EXPECT_EQ(comm.sent.size(), 1u);
    EXPECT_EQ(detail->size(), QSize(1178, 787));
    QComboBox* combo = detail->BrokerCombo();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "[B1]Alpha");
    EXPECT_EQ(combo->itemText(1), "[B2]Beta");
    EXPECT_EQ(combo->itemData(0).toString(), "B1");
    EXPECT_EQ(combo->itemData(1).toString(), "B2");
    EXPECT_EQ(combo->currentIndex(), 0) << "even though the deal shows B2";
    EXPECT_EQ(detail->ValueText("broker_id"), "B2");
    EXPECT_EQ(detail->ValueText("cfets_match_no"), "FX1");
    EXPECT_EQ(detail->ValueText("counter_source"), "") << "a column the row lacks";
    // The row has no acct_no column, so the customer shown here does not come from the deal.
    EXPECT_EQ(detail->findChild<QLabel*>("acct_no")->text(), kCustomer);
    delete detail;

    // The look-up happens while the detail is being built, so the changed answer needs a new
    // detail to take effect.
    comm.byOperation["I111_5"] = {0, "ERR1110", ""};
    detail = DetailOver({"match_no"}, {{"M1"}});
    EXPECT_EQ(detail->BrokerCombo()->count(), 0);
    delete detail;

    // The double-click below makes its own detail, which asks for the brokers again, so that
    // answer must be good once more.
    comm.byOperation["I111_5"] = {0, "00000000", kBrokers};
    comm.byOperation["I427_2"] = {0, "00000000", DemoBody("I427_2")};
    Child<QPushButton>("m_btnFind")->click();
    const QString matchNo = list->Table()->CellText(2, "match_no");
    comm.sent.clear();
    std::vector<QString> seen;
    // The dialog is checked from inside the watch while it is open, and its text is copied to
    // seen, because the test holds no pointer to it afterwards. The single entry also shows that
    // one dialog was opened.
    DetailWatch watch([&](CPostTradeDetailDlg* shown) {
        EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
        EXPECT_EQ(shown->windowTitle(), "即远掉经纪机构补录入");
        seen.push_back(shown->ValueText("match_no"));
    });
    list->on_tableWidget_doubleClicked(list->Table()->model()->index(2, 1));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], matchNo);
    EXPECT_TRUE(comm.Of("I427").empty()) << "closing the detail queries nothing";
}

// "录入": a fresh broker query, then "I419" oper_flag 1 for the deal under
// the session's codes with the chosen broker and the fresh answer's name;
// what goes out empty stays empty. Accepted ("000000" too): one box, the
// dialog open with "录入" disabled, nothing re-queried. Refused: no box of
// its own, "录入" live. Another customer's row: the refusal, nothing sent.
TEST_F(BrokerEntry, EntrySendsTheChosenBrokerOnceAccepted)
{
    // Two fresh answers that differ from the list in the combo: in the first B2 occurs twice, with
    // the names Beta2 and Beta3, and in the second it is absent.
    const char* const twoB1 = "#rsp_msg=查询成功#htm=broker_id｜broker_name｜∧B2ˇBeta2ˇ｜B2ˇBeta3ˇ｜∧#";
    const char* const onlyB1 = "#rsp_msg=查询成功#htm=broker_id｜broker_name｜∧B1ˇAlphaˇ｜∧#";
    enum Outcome { kAccepted, kFailed, kRefused };
    const struct
    {
        const char* name;
        const char* cust;
        int choose;
        PostTradeComm::Answer fresh; // the second broker answer
        // The code of the I419 answer; "000000" counts as success just like "00000000".
        const char* entryCode;
        const char* abbr;
        Outcome outcome;
    } cases[] = {
        {"B2 chosen", kCustCode, 1, {0, "00000000", kBrokers}, "00000000", "Beta", kAccepted},
        {"short success", kCustCode, 0, {0, "00000000", kBrokers}, "000000", "Alpha", kAccepted},
        {"fresh list fails", kCustCode, 1, {0, "ERR1110", ""}, "00000000", "", kAccepted},
        {"fresh list lacks it", kCustCode, 1, {0, "00000000", onlyB1}, "00000000", "", kAccepted},
        {"first of two names", kCustCode, 1, {0, "00000000", twoB1}, "00000000", "Beta2", kAccepted},
        {"entry refused", kCustCode, 1, {0, "00000000", kBrokers}, "ERR4190", "Beta", kFailed},
        {"another customer", kOtherCustomer, 1, {0, "00000000", kBrokers}, "00000000", "", kRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with the full broker list again, since the previous one replaced this
        // answer with its own fresh one.
        comm.byOperation["I111_5"] = {0, "00000000", kBrokers};
        // A QPointer turns null if the click deletes the dialog, which the isNull check after the
        // entry relies on.
        QPointer<Detail> detail = DetailOver({"match_no", "cust_id", "member_id", "cfets_match_no", "broker_id"},
                                             {{"M25", c.cust, kMember, "FX25", "B1"}});
        detail->BrokerCombo()->setCurrentIndex(c.choose);
        detail->show();
        // Changed after the detail has filled its combo, so this answer serves the look-up made by
        // "录入". With B2 chosen as Beta, a fresh answer naming it Beta2 sends Beta2: the name comes
        // from the new answer, not from the combo.
        comm.byOperation["I111_5"] = c.fresh;
        comm.byOperation["I419_1"] = {0, c.entryCode, "#rsp_msg=已提交#oper_flag=1#"};
        comm.sent.clear();
        boxes.boxes.clear();
        detail->ApplyButton()->click();
        // The customer check comes before the broker query, so neither I111 nor I419 goes out, and
        // the button stays live.
        if (c.outcome == kRefused) {
            EXPECT_TRUE(comm.Of("I111").empty());
            EXPECT_TRUE(comm.Of("I419").empty());
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"该成交单不属于当前客户，不能操作！"}));
            EXPECT_TRUE(detail->ApplyButton()->isEnabled());
            delete detail.data();
            continue;
        }
        std::vector<PostTradeComm::Sent> otc;
        // Leaving 2012 out makes the count of two hold whether or not this case was the one that
        // asked for the codes.
        for (const PostTradeComm::Sent& sent : comm.sent)
            if (sent.code != "2012") // the session's codes, asked once
                otc.push_back(sent);
        ASSERT_EQ(otc.size(), 2u);
        EXPECT_EQ(otc[0].code, "I111");
        EXPECT_EQ(otc[0].fields.GetValue("oper_flag"), "5");
        EXPECT_EQ(otc[1].code, "I419");
        const StrMap& entry = otc[1].fields;
        // Comparing the whole map also catches a field too many or too few. cfets_match_no goes
        // out empty although the row has FX25, and broker_id is sent even where the fresh answer
        // gave no name for it.
        const std::map<std::string, std::string> fields(entry.begin(), entry.end());
        EXPECT_EQ(fields, (std::map<std::string, std::string>{{"oper_flag", "1"},
                                                              {"match_no", "M25"},
                                                              {"exch_date", ""},
                                                              {"member_id", kMember},
                                                              {"cust_id", kCustCode},
                                                              {"acct_no", ""},
                                                              {"broker_id", c.choose ? "B2" : "B1"},
                                                              {"broker_abbr", c.abbr},
                                                              {"broker_en_abbr", ""},
                                                              {"state", ""},
                                                              {"cfets_match_no", ""}}));
        ASSERT_FALSE(detail.isNull());
        EXPECT_TRUE(detail->isVisible()) << "the dialog stays open";
        EXPECT_EQ(detail->ValueText("broker_id"), "B1") << "the labels keep the row's values";
        if (c.outcome == kAccepted) {
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"操作成功，稍后请手动刷新流水... ..."}));
            EXPECT_EQ(boxes.boxes[0].title, "提示");
            EXPECT_FALSE(detail->ApplyButton()->isEnabled());
            comm.sent.clear();
            // click() does nothing on a disabled button, so the slot is invoked directly: it has
            // to refuse a second entry on its own.
            QMetaObject::invokeMethod(detail, "on_m_btnApply_clicked");
            EXPECT_TRUE(comm.sent.empty()) << "an accepted entry goes out once";
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_TRUE(detail->ApplyButton()->isEnabled());
        }
        EXPECT_TRUE(comm.Of("I427").empty());
        delete detail.data();
    }
}

// With no broker to choose the entry still goes out, broker fields empty.
TEST_F(BrokerEntry, EntryWithoutBrokersSendsThemEmpty)
{
    // Set before the detail is built and left so, which makes both look-ups fail: the one filling
    // the combo and the fresh one from "录入".
    comm.byOperation["I111_5"] = {0, "ERR1110", ""};
    Detail* detail = DetailOver({"match_no", "cust_id", "member_id"}, {{"M25", kCustCode, kMember}});
    comm.byOperation["I419_1"] = {0, "00000000", "#rsp_msg=已提交#oper_flag=1#"};
    detail->ApplyButton()->click();
    const auto entry = comm.Of("I419");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].GetValue("broker_id"), "");
    EXPECT_EQ(entry[0].GetValue("broker_abbr"), "");
    delete detail;
}

} // namespace
