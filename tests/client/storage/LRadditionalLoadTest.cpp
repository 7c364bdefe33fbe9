// Loading an application into the form: the row's fields with the own
// number on the declaring side whatever the row says, the detail rows of
// the server, the cancellable weights of the own account in the tips, and
// the whole road over the offline demo data and the stand-in's answers.

#include <gtest/gtest.h>

#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/storage/LRadditionalTestSupport.h"

#include "client/comm/IniMap.h"
#include "client/comm/TextCodec.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LendRequestApi.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbVariety.h"

#include <utility>

namespace {

using namespace storagetest;
using Boxes_t = std::vector<std::pair<std::string, std::string>>;

class FormLoading : public FormFixture
{
protected:
    // Reads the rows back through the row editors' GetDetail, so the tests compare what the form
    // would hand on and not what the server sent. Each editor fills a fresh EntrDetailRow, and a
    // table without rows gives an empty vector.
    std::vector<EntrDetailRow> Rows(const LRadditional* form) const
    {
        std::vector<EntrDetailRow> rows;
        for (int i = 0; i < form->DetailTable()->RowCount(); ++i) {
            rows.emplace_back();
            form->DetailTable()->RowEditor(i)->GetDetail(rows.back());
        }
        return rows;
    }
};

// A lend with "lend_flag" "2", so the customer is the borrower and "op_member_id" names the
// lender's seat. Two values are set to catch mistakes: "acct_no" belongs to neither login used
// here, and "days" says 120 although the dates 20261204 and 20261228 lie 24 days apart.
const LRadditional::RowFields kBorrowedLend = {
    {"local_lend_no", "L202612170002"}, {"lend_no", "LN2"},        {"lend_flag", "2"},
    {"lend_stat", "1"},                 {"releaseapplyno", "RA01"}, {"contact_no", "HT-ZJ-002"},
    {"notional_principal", "900000.00"}, {"op_member_id", "001801"}, {"acct_no", "9999999999"},
    {"out_cust_id", "2000000002"},      {"out_cust_name", "华东金银"}, {"in_cust_id", kOwnCode},
    {"in_cust_name", kOwnAbbr},         {"days", "120"},            {"lend_rate", "0.0125"},
    {"o_date", "20261204"},             {"due_date", "20261228"}};

TEST_F(FormLoading, LendRowDeclaredByTheBorrower)
{
    // The answer is keyed by code and oper_flag. In the table the column names end with ∧, each
    // value ends with ˇ, each row with ｜, and a last ∧ closes the list. Both rows carry the
    // foreign number 9999999999, so a loader that copied it would fail below.
    operComm.byOper["5037_1"] = {0, "00000000",
                                 "#rsp_msg=ok#htm_lend_flow_detail=stor_id｜variety_id｜acct_no｜lend_std_amt｜∧"
                                 "S01ˇAu99.99ˇ9999999999ˇ1000ˇ｜B01ˇAu99.99ˇ9999999999ˇ2500.5ˇ｜∧#"};
    LRadditional* form = Open(1, 2);
    // Setting the row is enough to start the detail query. The test never asks for the details
    // itself, and the size check below also catches a second query.
    form->SetLendInfo(kBorrowedLend);
    ASSERT_EQ(operComm.SentOf("5037", "1").size(), 1u);
    EXPECT_EQ(operComm.SentOf("5037", "1")[0].GetValue("local_lend_no"), "L202612170002");

    // The row's acct_no is not the declaring party's number: the session's is.
    EXPECT_EQ(TextOf(form, "leInAcctNo"), kOwn);
    EXPECT_EQ(TextOf(form, "leInMemberId"), kOwnMember);
    EXPECT_EQ(TextOf(form, "leOutMemberId"), "001801");
    // The lender's account number is not derived from anything in the row: "out_cust_id" fills the
    // code field, but the number field stays empty and later goes out empty.
    EXPECT_EQ(TextOf(form, "leOutAcctNo"), "");
    EXPECT_EQ(TextOf(form, "lePreLendNo"), "RA01");
    EXPECT_EQ(TextOf(form, "leOutCustID"), "2000000002");
    // A recount from the two dates would give 24 here, so 120 proves that the row's own value
    // survives the setting of the dates.
    EXPECT_EQ(TextOf(form, "leDays"), "120") << "dates set by the loader count no days";
    EXPECT_EQ(Get<CusDateEdit>(form, "dateEnd")->DateText("yyyyMMdd"), "20261228");
    const std::vector<EntrDetailRow> rows = Rows(form);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].weight, 1000);
    EXPECT_EQ(rows[1].weight, 2500) << "the leading integer of 2500.5";
    EXPECT_EQ(rows[1].stor_id, "B01");
    // The rows follow the same rule as the head of the form: the session's number replaces the
    // 9999999999 of the answer.
    for (const EntrDetailRow& row : rows)
        EXPECT_EQ(row.acct_no, kOwn);

    // Modified, it goes out with the kept numbers and state.
    form->DetailTable()->RowEditor(1)->WeightBox()->setValue(3000);
    Boxes_t shown;
    {
        // The answerer and its recorded boxes end with this block, so titles and texts are copied
        // into shown before it closes.
        RfqBoxAnswerer answerer;
        form->HandleBtnOkClicked();
        for (const auto& box : answerer.boxes)
            shown.emplace_back(box.title, box.text);
    }
    // Two boxes mean the question and then the outcome. A failed field check would show one box,
    // whose text is printed here.
    ASSERT_EQ(shown.size(), 2u) << shown.at(0).second;
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"修改租借单", "是否修改该租借单？"}));
    // The detail query and the modification share the code 5037. Asking for oper_flag "3" leaves
    // out the query, which went with "1".
    const StrMap sent = operComm.SentOf("5037", "3").at(0);
    EXPECT_EQ(sent.GetValue("local_lend_no"), "L202612170002");
    EXPECT_EQ(sent.GetValue("lend_no"), "LN2");
    EXPECT_EQ(sent.GetValue("lend_stat"), "1");
    EXPECT_EQ(sent.GetValue("in_acct_no"), kOwn);
    EXPECT_EQ(sent.GetValue("acct_no"), kOwn);
    EXPECT_EQ(sent.GetValue("out_acct_no"), "");
    // The total is summed from the rows as they stand now: 1000 of the first plus the 3000 just
    // set in the second, not the 2500 that was loaded.
    EXPECT_EQ(sent.GetValue("lend_std_amt"), "4000");
}

// A code that the lists do not know must stay visible and block the sending. If the combo fell
// back to another entry, the customer would send a warehouse or variety that the application never
// named.
TEST_F(FormLoading, RowsOfUnknownWarehousesOrVarietiesAreNotSentAsOthers)
{
    // Each case has one unknown code beside a known one. The known code shows as its name, as S01
    // does with 上海一号库, while the unknown one shows as the raw code, so the text tells which half
    // was not found.
    const struct
    {
        const char* row;
        const char* box;
        const char* shown;  // warehouse and variety
    } cases[] = {
        {"X09ˇAu99.99", "请选择仓库！", "X09 黄金99.99"},
        {"S01ˇPd99.95", "请选择交割品种！", "上海一号库 Pd99.95"},
    };
    for (const auto& c : cases) {
        // The handler keeps its requests across the loop, so they are dropped here to let the
        // emptiness check at the end speak for this case alone.
        operComm.sent.clear();
        operComm.byOper["5037_1"] = {0, "00000000",
                                     std::string("#rsp_msg=ok#htm_lend_flow_detail=stor_id｜variety_id｜acct_no｜"
                                                 "lend_std_amt｜∧") +
                                         c.row + "ˇ1000000001ˇ1000ˇ｜∧#"};
        LRadditional* form = Open(1, 2);
        form->SetLendInfo(kBorrowedLend);
        ASSERT_EQ(form->DetailTable()->RowCount(), 1) << c.row;
        LendEntrDetailDlg* row = form->DetailTable()->RowEditor(0);
        const QString shown = row->StoreCombo()->currentText() + " " + row->VarietyCombo()->currentText();
        EXPECT_EQ(shown.toStdString(), c.shown) << c.row;
        // The single box is the complaint. No question comes before it, so the rows are checked
        // before the customer is asked to confirm.
        EXPECT_EQ(Boxes([form] { form->HandleBtnOkClicked(); }), (Boxes_t{{"提示", c.box}})) << c.row;
        EXPECT_TRUE(operComm.SentOf("5037", "3").empty()) << c.row;
    }
}

// Three ways to an empty table: a refused lend query that stays silent, a pledge without a local
// number that asks nothing, and a refused pledge query that leaves a system message. One
// MessageWatch spans all three, so the single message found at the end belongs to the last.
TEST_F(FormLoading, FailedOrSkippedDetailQueriesLeaveTheTableEmpty)
{
    MessageWatch messages;
    // An entry in answers covers the code without regard to oper_flag, unlike byOper. A response
    // code other than 00000000 makes it a refusal.
    operComm.answers["5037"] = {0, "HJ503799", ""};
    LRadditional* lend = Open(1, 2);
    lend->SetLendInfo(kBorrowedLend);
    EXPECT_EQ(lend->DetailTable()->RowCount(), 0);
    EXPECT_TRUE(messages.Added().empty()) << "the lend detail query reports nothing";

    LRadditional* pledge = Open(2, 2);
    // The row has no "local_impawn_no". The sides must still be filled from the session and from
    // "op_seat_id", which shows that they do not depend on the detail query.
    pledge->SetImpawnInfo({{"impawn_no", "PN1"}, {"impawn_flag", "2"}, {"op_seat_id", "001801"}});
    EXPECT_TRUE(operComm.SentOf("5035").empty()) << "no local number, no query";
    EXPECT_EQ(pledge->DetailTable()->RowCount(), 0);
    EXPECT_EQ(TextOf(pledge, "leInAcctNo"), kOwn);
    EXPECT_EQ(TextOf(pledge, "leOutMemberId"), "001801");

    operComm.answers["5035"] = {0, "HJ503599", ""};
    LRadditional* refused = Open(2, 2);
    refused->SetImpawnInfo({{"local_impawn_no", "P1"}, {"impawn_flag", "1"}});
    EXPECT_EQ(refused->DetailTable()->RowCount(), 0);
    ASSERT_EQ(messages.Added().size(), 1u);
    const SysMsgInfo message = messages.Added()[0];
    // Title and content are searched as one string, so the check holds whichever of the two names
    // the failed query.
    EXPECT_NE((message.title + message.content).find("查询质押申请可修改明细"), std::string::npos)
        << message.title << " " << message.content;
}

// A new cancellation is built on an existing pledge. The pledge's numbers move into the fields for
// the original, the cancellation's own numbers start empty, and one blank row stands ready in
// place of queried details.
TEST_F(FormLoading, CancellingAPledgeStartsFromThePledge)
{
    LRadditional* form = Open(3, 1);
    // With "impawn_flag" "2" the customer is the pledgee, so his ids belong on the in side and
    // "op_seat_id" describes the pledgor. The foreign "acct_no" must not appear anywhere.
    form->SetImpawnCancelInfo({{"local_impawn_no", "P6"}, {"impawn_no", "PN6"}, {"impawn_check_no", "PC6"},
                               {"impawn_flag", "2"}, {"impawn_stat", "6"}, {"out_cust_id", "2000000002"},
                               {"out_cust_name", "华东金银"}, {"in_cust_id", kOwnCode}, {"op_seat_id", "001801"},
                               {"acct_no", "9999999999"}});
    // P6 and PN6 identify the pledge, not the cancellation, so neither may appear in the two
    // number fields of the new application. PN6 shows up as the original number below.
    EXPECT_EQ(TextOf(form, "lePreLendNo"), "");
    EXPECT_EQ(TextOf(form, "leLendCodeNo"), "");
    EXPECT_EQ(TextOf(form, "leNotionalPrincipal"), "PN6");
    EXPECT_EQ(TextOf(form, "leImpawnCheckNo"), "PC6");
    EXPECT_EQ(Caption(form, "lbState"), "质押单状态");
    EXPECT_EQ(ComboCurrentData(Get<CCmbCodeTable>(form, "cmbState")), "6");
    EXPECT_EQ(TextOf(form, "leInAcctNo"), kOwn);
    // In contrast to a lend, where the other party's number stays empty, a cancellation puts that
    // party's customer code into the number field.
    EXPECT_EQ(TextOf(form, "leOutAcctNo"), "2000000002") << "the pledgor's code";
    EXPECT_EQ(TextOf(form, "leInCustName"), kOwnAbbr);
    EXPECT_EQ(TextOf(form, "leOutCustName"), "华东金银");
    const std::vector<EntrDetailRow> rows = Rows(form);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].acct_no, kOwn);
    EXPECT_EQ(rows[0].weight, 0);
    EXPECT_TRUE(operComm.SentOf("5106", "1").empty()) << "no detail query";
    // Flag "8" asks for the cancellable weights. It needs the registration number of the pledge,
    // and the own account number goes along with both customer codes.
    const std::vector<StrMap> tips = operComm.SentOf("5106", "8");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].GetValue("impawn_check_no"), "PC6");
    EXPECT_EQ(tips[0].GetValue("impawn_flag"), "2");
    EXPECT_EQ(tips[0].GetValue("acct_no"), kOwn);
    EXPECT_EQ(tips[0].GetValue("out_cust_id"), "2000000002");
    EXPECT_EQ(tips[0].GetValue("in_cust_id"), kOwnCode);
}

// The tips are built from a list that may hold lines of both parties. Lines are kept by the
// session's account number and not by what the form's number fields show, since one of those holds
// the other party's code.
TEST_F(FormLoading, TipsListTheOwnAccountsCancellableWeights)
{
    // After account, warehouse and variety come four weights: declared, frozen, cancelled and
    // cancellable. Here 3000 declared less 1000 frozen and 0 cancelled leaves 2000. The tip names
    // the cancelled weight before the frozen one, so the order of the list is not the order of the
    // text.
    const std::string own = std::string(kOwn) + "｜S01｜Au99.99｜3000｜1000｜0｜2000｜∧";
    const std::string other = "2000000002｜B01｜Au50g｜150｜0｜50｜100｜∧";
    const std::string ownLine =
        "\n   对于主板品种黄金99.99, 仓库名称为上海一号库, 质押申报重量为3000, 已注销重量为0, 质押注销冻结为1000, "
        "可注销重量为2000";
    struct Case
    {
        const char* what;
        const char* side;
        const char* checkNo;
        std::string list;
        bool refused;
        std::string tips;
        size_t queries;
    };
    // The caption has two empty forms. Lines that all belong to another account leave the bare
    // heading 提示：, while an answer without lines, a refusal or a missing registration number
    // leaves no text at all. Without that number no query goes out either, hence the 0.
    const Case cases[] = {
        // The pledgor's own lines, not those of the pledgee's code in leInAcctNo.
        {"pledgor", "1", "PC6", own + other, false, "提示：" + ownLine, 1},
        {"pledgee", "2", "PC6", other + own, false, "提示：" + ownLine, 1},
        {"nothing of the own account", "1", "PC6", other, false, "提示：", 1},
        {"no lines", "1", "PC6", "", false, "", 1},
        {"refused", "1", "PC6", "", true, "", 1},
        {"no registration number", "1", "", own, false, "", 0},
        // A name is shown as it is.
        {"plain text", "1", "PC6", std::string(kOwn) + "｜S01｜<b>%2｜1｜2｜3｜4｜∧", false,
         "提示：\n   对于主板品种<b>%2, 仓库名称为上海一号库, 质押申报重量为1, 已注销重量为3, 质押注销冻结为2, 可注销重量为4",
         1},
    };
    for (const Case& c : cases) {
        operComm.sent.clear();
        operComm.byOper["5106_8"] = c.refused ? OperCommHandler::Answer{0, "HJ510699", ""}
                                              : OperCommHandler::Answer{0, "00000000",
                                                                        "#rsp_msg=ok#oper_flag=8#"
                                                                        "alm_impawn_flow_detail_can_cancel=" +
                                                                            c.list + "#"};
        LRadditional* form = Open(3, 1);
        // The side decides which customer code is the own one: "1" puts kOwnCode on the out side,
        // "2" on the in side, and the other party takes the remaining place.
        form->SetImpawnCancelInfo({{"impawn_check_no", c.checkNo}, {"impawn_flag", c.side},
                                   {"in_cust_id", c.side[0] == '1' ? "2000000002" : kOwnCode},
                                   {"out_cust_id", c.side[0] == '1' ? kOwnCode : "2000000002"}});
        EXPECT_EQ(operComm.SentOf("5106", "8").size(), c.queries) << c.what;
        // The value <b>%2 tests two things at once: a label reading rich text would swallow the
        // tag, and chained QString::arg calls would take %2 for a place to fill.
        EXPECT_EQ(Caption(form, "lbTips"), c.tips) << c.what;
    }
}

// The form over the demo answers: the offline data through the client's
// simulation, the stand-in's file answered by code and oper_flag.
class FormOnDemoData : public FormLoading
{
protected:
    // The configuration is a singleton that outlives the test, so the directory is remembered
    // before a test may change it.
    FormOnDemoData() : m_exeDir(CSysConfig::Instance().m_exeDir) {}
    ~FormOnDemoData() override
    {
        // Directory and offline switch both go back, as later tests in the same process would
        // otherwise run on the demo data.
        CSysConfig::Instance().m_exeDir = m_exeDir;
        CSysConfig::Instance().SetOffline(false);
    }

    void UseOfflineData()
    {
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
        CSysConfig::Instance().SetOffline(true);
        CGlobalMgr::Instance().SetLoginUserId("1001000001");
    }
    void UseStandInData()
    {
        IniMap ini;
        ASSERT_EQ(ini.Load(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini", ""), 0);
        for (const auto& [section, keys] : ini) {
            // rfind with position 0 is a prefix test. The sections of the 50 and 51 codes are
            // taken, and 2012, the query from which the session learns the customer's ids.
            if (section.rfind("50", 0) != 0 && section.rfind("51", 0) != 0 && section != "2012")
                continue;
            std::string body = ini.GetValue("body", section);
            Util::GbkToUtf8(body);
            const std::string code = ini.GetValue("rsp_code", section);
            // A section without "rsp_code" counts as a success. The leading # gives the body the
            // same shape as the answers written by hand in these tests.
            const OperCommHandler::Answer answer{0, code.empty() ? "00000000" : code, "#" + body};
            // A section such as 5037_1 names code and oper_flag and goes to byOper; a plain code
            // answers the requests without a section of their own.
            if (section.find('_') != std::string::npos)
                operComm.byOper[section] = answer;
            else
                operComm.answers[section] = answer;
        }
        CGlobalMgr::Instance().SetLoginUserId("1000000001");
    }

    // The first row of a list whose field holds the value.
    static LRadditional::RowFields FindRow(const CAlmRecordSet& rows, const char* field, const char* value)
    {
        for (size_t i = 0; i < rows.RowCount(); ++i)
            if (rows.GetString(i, field) == value)
                return rows.Row(i);
        // ADD_FAILURE does not stop the test. The empty row lets the caller run on, and the
        // message names the value that was missing.
        ADD_FAILURE() << "no row " << value;
        return {};
    }

    // New lend, a borrowed lend modified, a pledge cancelled: each is sent
    // and accepted, the cancellation shows the own account's lines only.
    void RunTheForm(const std::string& own)
    {
        constexpr int kQuiet = CommHandlerBase::kNotifyNever;
        // Presses OK and reports whether the dialog closed as accepted. The result stays -1 if the
        // form remains open, and a box count other than two prints the last text shown, usually
        // the reason.
        auto accepted = [](LRadditional* form) {
            int result = -1;
            QObject::connect(form, &QDialog::finished, [&result](int r) { result = r; });
            const Boxes_t shown = Boxes([form] { form->HandleBtnOkClicked(); });
            EXPECT_EQ(shown.size(), 2u) << (shown.empty() ? std::string() : shown.back().second);
            return result == QDialog::Accepted;
        };

        LRadditional* add = Open(1, 1);
        FillValid(add);
        EXPECT_TRUE(accepted(add)) << "new lend";

        // The list is queried as the customer's own window would need it, and the form gets a row
        // of that answer. This checks that the list's field names are the ones the form reads.
        RecordSetAnswer lends;
        Req5036 lendQuery;
        ASSERT_EQ(LendRequestApi::Instance().QueryLendFlow(lends, lendQuery, kQuiet), 0);
        LRadditional* modify = Open(1, 2);
        // The first lend the customer borrows.
        modify->SetLendInfo(FindRow(lends.records, "lend_flag", "2"));
        const std::vector<EntrDetailRow> rows = Rows(modify);
        ASSERT_EQ(rows.size(), 2u) << "the two declared rows";
        EXPECT_EQ(rows[0].acct_no, own);
        EXPECT_EQ(TextOf(modify, "leInAcctNo"), own);
        EXPECT_EQ(TextOf(modify, "leOutMemberId"), "001801") << "the lender's seat";
        EXPECT_TRUE(accepted(modify)) << "modified lend";

        RecordSetAnswer pledges;
        Req5034 pledgeQuery;
        ASSERT_EQ(ImpawnRequestApi::Instance().QueryImpawnFlow(pledges, pledgeQuery, "查询质押流水信息", kQuiet), 0);
        LRadditional* cancel = Open(3, 1);
        // The first effective pledge.
        cancel->SetImpawnCancelInfo(FindRow(pledges.records, "impawn_stat", "6"));
        const std::string tips = Caption(cancel, "lbTips");
        EXPECT_EQ(tips.rfind("提示：", 0), 0u) << tips;
        EXPECT_NE(tips.find("可注销重量为2000"), std::string::npos) << tips;
        EXPECT_NE(tips.find("可注销重量为100"), std::string::npos) << tips;
        // The 5000 is in the data but belongs to another account, so finding it would mean that
        // the lines were not filtered.
        EXPECT_EQ(tips.find("可注销重量为5000"), std::string::npos) << "another account's line: " << tips;
        // The blank row of a new cancellation starts with weight 0. The 1000 stays below the 2000
        // that the tips offer.
        cancel->DetailTable()->RowEditor(0)->WeightBox()->setValue(1000);
        EXPECT_TRUE(accepted(cancel)) << "pledge cancel";
    }

private:
    // The directory as found at construction, put back by the destructor.
    std::string m_exeDir;
};

// The demo customers' account numbers (their login ids), which are not
// their trading codes.
TEST_F(FormOnDemoData, OfflineData)
{
    UseOfflineData();
    RunTheForm("1001000001");
}

TEST_F(FormOnDemoData, StandInAnswers)
{
    UseStandInData();
    RunTheForm("1000000001");
}

}  // namespace
