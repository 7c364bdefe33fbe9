// The application viewer: the pairs of each kind in their grid (four per
// row, values in read-only edits, codes by description, dates with dashes),
// the declared rows asked of the server and shown read-only, the failure
// reports of each kind, a lend row without its local number or a later
// field, and two viewers side by side.

#include <gtest/gtest.h>

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/storage/StorageTestSupport.h"

#include "client/session/CGlobalMgr.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/StorageInfoDlg.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbVariety.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <string>
#include <vector>

namespace {

// The columns the three detail tables have in common. DetailAnswer() adds the weight column, whose
// name differs by kind.
const std::vector<std::string> kDetailColumns = {"stor_id", "variety_id", "acct_no"};

// The values cover the formatting cases: an eight-digit date that gets dashes, a ten-character
// date that stays as it is, known codes shown by description, and the state "9", which has no
// description and is shown as the code.
ImpawnCancelRowRecord CancelRecord()
{
    return RowRecordFrom<ImpawnCancelRowRecord>({{"c_local_impawn_no", "PZ01"},
                                                 {"c_impawn_no", "PZN01"},
                                                 {"impawn_flag", "1"},
                                                 {"c_impawn_stat", "9"},
                                                 {"check_stat", "2"},
                                                 {"c_term_type", "03"},
                                                 {"acct_no", "1000000001"},
                                                 {"c_date", "20261205"},
                                                 {"c_impawn_amt", "1000"},
                                                 {"o_date", "2026-12-04"},
                                                 {"o_term_type", "07"},
                                                 {"op_member_id", "0018"},
                                                 {"op_seat_id", "001801"}});
}

// The empty c_date checks that a missing date stays empty instead of turning into dashes, next to
// two dates that are converted.
ImpawnRowRecord PledgeRecord()
{
    return RowRecordFrom<ImpawnRowRecord>({{"local_impawn_no", "P01"},
                                           {"impawn_flag", "2"},
                                           {"loan_bal", "1000000.00"},
                                           {"impawn_stat", "6"},
                                           {"c_date", ""},
                                           {"start_date", "20261205"},
                                           {"due_date", "20261231"},
                                           {"op_member_id", "0018"},
                                           {"op_seat_id", "001801"},
                                           {"days_count", "360"}});
}

// Each field first gets its own name plus "-v" as value, so a value that lands under the wrong
// caption shows which field it came from: "acct_no-v" belongs under 本方客户号. The fields that are
// translated or asserted with real values are overwritten afterwards.
StorageRowFields LendRow()
{
    StorageRowFields row;
    for (const char* key : {"local_lend_no", "lend_no", "lend_check_no", "releaseapplyno", "lend_type", "lend_flag",
                            "out_cust_id", "in_cust_id", "contact_no", "lend_stat", "lend_std_amt", "days",
                            "lend_rate", "check_stat", "c_date", "o_teller_id", "o_date", "due_date", "check_date",
                            "acct_no", "notional_principal", "op_member_no", "op_member_id"})
        row[key] = std::string(key) + "-v";
    row["local_lend_no"] = "L01";
    row["lend_type"] = "2";
    row["lend_flag"] = "1";
    row["lend_stat"] = "2";
    row["due_date"] = "20261230";
    row["check_date"] = "2026-12-06";
    // In a lend row op_member_no is shown as the member code and op_member_id as the seat code,
    // while the pledge records use op_member_id for the member and op_seat_id for the seat. The
    // distinct values catch a mix-up.
    row["op_member_no"] = "M0018";
    row["op_member_id"] = "S001801";
    return row;
}

// Prepares the codes, the detail answers and the session, and only then creates the viewer,
// because filling it translates codes and sends a detail query at once.
class Viewer : public storagetest::StorageFixture
{
protected:
    Viewer()
    {
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        for (const auto& item : std::vector<std::vector<std::string>>{{"impawn_flag", "1", "出质方"},
                                                                      {"impawn_flag", "2", "质权方"},
                                                                      {"term_type", "03", "客户端"},
                                                                      {"lend_type", "2", "预申请租借"}})
            codes.AddCode(item[0], CodeItem{item[1], item[2]});
        // Detail rows of each kind: a weight with decimals and one that is no number.
        comm.answers["5035"] = DetailAnswer("htm_impawn_flow_detail", "impawn_std_amt");
        // The same two rows answer each kind, under that kind's table and weight column names. A
        // viewer that reads another kind's column would find no weight.
        comm.answers["5106"] = DetailAnswer("htm_impawn_flow_detail_cancel", "c_impawn_amt");
        comm.answers["5037"] = DetailAnswer("htm_lend_flow_detail", "lend_std_amt");
        // A logged-in session that has the customer's information.
        CGlobalMgr::Instance().SetLoginUserId("1000000001");
        // The answer has to be in place before LoadCustInfo() asks for it. That request is
        // recorded in comm.sent too, which is why tests that count requests clear the list first.
        comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#acct_no=880001#cust_id=1080000001#member_id=001600#"};
        CGlobalMgr::Instance().LoadCustInfo();
        view = new StorageInfoDlg;
    }
    ~Viewer() override
    {
        // The viewer goes before the session is cleared. Where a test has already deleted it, the
        // QPointer is null and the delete does nothing.
        delete view;
        CGlobalMgr::Instance().Clear();
    }

    // Builds a successful reply whose table has two rows. Their weights are "12.5" and "kg", which
    // the row editors are expected to read back as 12 and 0.
    static FakeCommHandler::Answer DetailAnswer(const std::string& table, const std::string& weight)
    {
        std::vector<std::string> names = kDetailColumns;
        names.push_back(weight);
        return {0, "00000000",
                "#rsp_msg=ok#" + table + "=" +
                    TableText(names, {{"S01", "Au99.99", "1000000009", "12.5"}, {"B01", "Au50g", "1000000008", "kg"}}) +
                    "#"};
    }

    // Joins caption and value so that one comparison covers both the place of a pair and its text.
    // A pair left blank reads "=".
    std::string Pair(int i) const
    {
        return view->Caption(i)->text().toStdString() + "=" + view->Value(i)->text().toStdString();
    }

    QPointer<StorageInfoDlg> view;
};

TEST_F(Viewer, EachKindFillsFourPairsPerRow)
{
    const struct
    {
        const char* what;
        std::function<void(StorageInfoDlg&)> setUp;
        int pairs;
        const char* heading;
        std::vector<std::pair<int, std::string>> shown;  // pair index, "caption=value"
    } cases[] = {
        {"pledge cancel", [](StorageInfoDlg& v) { v.SetImpawnCancelInfo(CancelRecord()); }, 20, "质押注销申请单",
         {{0, "本地质押注销申报编号=PZ01"},
          {3, "申报方=出质方"},
          {6, "质押注销单状态=9"},  // unknown to "apply_stat": the code
          {7, "复核标志=复核通过"},
          {8, "复核来源=客户端"},
          {11, "复核日期=2026-12-05"},
          {14, "申报日期=2026-12-04"},  // ten characters: unchanged
          {15, "申报来源=07"},
          {18, "对手方会员代码=0018"},
          {19, "对手方席位代码=001801"}}},
        {"pledge", [](StorageInfoDlg& v) { v.SetImpawnInfo(PledgeRecord()); }, 24, "质押申请单",
         {{3, "申报方=质权方"},
          {10, "贷款金额=1000000.00"},
          {11, "质押单状态=已生效"},
          {14, "复核日期="},
          {17, "质押起始日=2026-12-05"},
          {18, "质押到期日=2026-12-31"},
          {19, "是否过期="},
          {21, "对手方会员代码=0018"},
          {22, "对手方席位代码=001801"},
          {23, "质押天数=360"}}},
        {"lend", [](StorageInfoDlg& v) { v.SetLendInfo(LendRow()); }, 23, "租借申报单",
         {{0, "本地租借申报编号=L01"},
          {3, "租借预申请编号=releaseapplyno-v"},
          {4, "单据类型=预申请租借"},
          {5, "申报方=借出方"},
          {9, "租借单状态=已复核"},
          {18, "审核日期=2026-12-06"},
          {17, "租借到期日=2026-12-30"},
          {19, "本方客户号=acct_no-v"},
          {21, "对手方会员代码=M0018"},
          {22, "对手方席位代码=S001801"}}},
    };
    for (const auto& c : cases) {
        // Each case starts from a new viewer, so pairs and detail rows of the previous kind cannot
        // add to the counts.
        delete view;
        view = new StorageInfoDlg;
        c.setUp(*view);
        EXPECT_EQ(view->windowTitle().toStdString(), "查看") << c.what;
        EXPECT_EQ(view->TitleLabel()->text().toStdString(), c.heading) << c.what;
        ASSERT_EQ(view->PairCount(), c.pairs) << c.what;
        const QGridLayout* grid = view->InfoGrid();
        // Rounds up to whole rows of four: 20 pairs give 5 rows, and 23 and 24 pairs both give 6.
        // Each pair takes a caption and a value column, which makes eight.
        EXPECT_EQ(grid->rowCount(), (c.pairs + 3) / 4) << c.what;
        EXPECT_EQ(grid->columnCount(), 8) << c.what;
        for (int i = 0; i < c.pairs; ++i) {
            ASSERT_NE(view->Caption(i), nullptr) << c.what << " " << i;
            ASSERT_NE(view->Value(i), nullptr) << c.what << " " << i;
            EXPECT_TRUE(view->Value(i)->isReadOnly()) << c.what << " " << i;
        }
        for (const auto& [index, text] : c.shown)
            EXPECT_EQ(Pair(index), text) << c.what;
    }
    // The lend view's sixth row holds three pairs.
    EXPECT_EQ(view->InfoGrid()->itemAtPosition(5, 6), nullptr);
    // The viewer left from the loop is the lend one, with 23 pairs. Pairs 20 to 22 fill columns 0
    // to 5 of row 5, so column 5 holds the last value and column 6 is empty.
    EXPECT_NE(view->InfoGrid()->itemAtPosition(5, 5), nullptr);
}

TEST_F(Viewer, DeclaredRowsAreAskedForAndShownReadOnly)
{
    const struct
    {
        const char* what;
        const char* code;
        const char* numberField;
        const char* number;
        const char* name;  // the system message's operation; null: no message
        std::function<void(StorageInfoDlg&)> setUp;
    } cases[] = {
        {"pledge cancel", "5106", "c_local_impawn_no", "PZ01", "查询质押注销明细",
         [](StorageInfoDlg& v) { v.SetImpawnCancelInfo(CancelRecord()); }},
        {"pledge", "5035", "local_impawn_no", "P01", "查询质押申报明细",
         [](StorageInfoDlg& v) { v.SetImpawnInfo(PledgeRecord()); }},
        {"lend", "5037", "local_lend_no", "L01", nullptr, [](StorageInfoDlg& v) { v.SetLendInfo(LendRow()); }},
    };
    for (const auto& c : cases) {
        delete view;
        view = new StorageInfoDlg;
        comm.sent.clear();
        c.setUp(*view);
        ASSERT_EQ(comm.sent.size(), 1u) << c.what;
        EXPECT_EQ(comm.sent[0].code, c.code);
        EXPECT_EQ(comm.sent[0].fields.at("oper_flag"), "1") << c.what;
        EXPECT_EQ(comm.sent[0].fields.at(c.numberField), c.number) << c.what;
        LendEntrInfo* table = view->DetailTable();
        // A child of a hidden window is not visible whatever its own state, so the viewer is shown
        // first. Otherwise the two checks below would pass without proving that the controls are
        // hidden.
        view->show();
        EXPECT_FALSE(table->AddButton()->isVisible()) << c.what;
        EXPECT_FALSE(table->MinWeightTip()->isVisible()) << c.what;
        ASSERT_EQ(table->RowCount(), 2) << c.what;
        // The values stand in the order GetDetail() is read below, not in the answer's column
        // order, so the test also shows that columns are matched by name.
        const std::vector<std::string> expected[] = {{"1000000009", "S01", "Au99.99", "12"},
                                                     {"1000000008", "B01", "Au50g", "0"}};
        for (int row = 0; row < 2; ++row) {
            LendEntrDetailDlg* editor = table->RowEditor(row);
            EntrDetailRow read;
            editor->GetDetail(read);
            // The outer parentheses keep the commas of the braced list from being taken as
            // separate macro arguments.
            EXPECT_EQ((std::vector<std::string>{read.acct_no, read.stor_id, read.variety_id,
                                                std::to_string(read.weight)}),
                      expected[row])
                << c.what << " " << row;
            EXPECT_TRUE(editor->WeightBox()->isReadOnly()) << c.what;
            EXPECT_FALSE(editor->StoreCombo()->isEnabled()) << c.what;
        }
        view->hide();

        // No rows: an empty table, no message. A failure: the pledge kinds'
        // message only; the pairs are shown all the same.
        const std::string table5 = c.code == std::string("5035")   ? "htm_impawn_flow_detail"
                                   : c.code == std::string("5106") ? "htm_impawn_flow_detail_cancel"
                                                                   : "htm_lend_flow_detail";
        // The good answer is kept and put back at the end of the case, since the loop below
        // replaces it with an empty and then a failing one.
        const FakeCommHandler::Answer saved = comm.answers[c.code];
        for (const bool fails : {false, true}) {
            comm.answers[c.code] = fails ? FakeCommHandler::Answer{0, "HJ000001", ""}
                                         : FakeCommHandler::Answer{0, "00000000", "#rsp_msg=ok#" + table5 + "=#"};
            delete view;
            view = new StorageInfoDlg;
            // Created after the viewer and before the record is set, so the messages counted are
            // those of this one load.
            MessageWatch messages;
            c.setUp(*view);
            EXPECT_EQ(view->DetailTable()->RowCount(), 0) << c.what << " " << fails;
            // The smallest kind, the pledge cancel view, has 20 pairs, so this bound holds for the
            // three kinds and shows that a failed detail query does not keep the pairs from being
            // filled.
            EXPECT_GE(view->PairCount(), 20) << c.what << " " << fails;
            if (fails && c.name) {
                ASSERT_EQ(messages.Added().size(), 1u) << c.what;
                EXPECT_EQ(messages.Added()[0].content, std::string(c.name) + "失败");
            } else {
                EXPECT_TRUE(messages.Added().empty()) << c.what << " " << fails;
            }
        }
        comm.answers[c.code] = saved;
    }
}

TEST_F(Viewer, DeclaredRowsOfUnknownIdsShowThem)
{
    // Neither the store nor the variety is a known id, so the combos have no entry to select. The
    // ids themselves must appear, or a declared row would look blank.
    comm.answers["5037"] = {0, "00000000",
                            "#rsp_msg=ok#htm_lend_flow_detail=" +
                                TableText({"stor_id", "variety_id", "acct_no", "lend_std_amt"},
                                          {{"X09", "Pd99.95", "1000000009", "1000"}}) +
                                "#"};
    view->SetLendInfo(LendRow());
    ASSERT_EQ(view->DetailTable()->RowCount(), 1);
    LendEntrDetailDlg* row = view->DetailTable()->RowEditor(0);
    EXPECT_EQ(row->StoreCombo()->currentText().toStdString(), "X09");
    EXPECT_EQ(row->VarietyCombo()->currentText().toStdString(), "Pd99.95");
}

TEST_F(Viewer, LendRowWithoutItsLocalNumberOrALaterField)
{
    StorageRowFields row = LendRow();
    row.erase("local_lend_no");
    comm.sent.clear();
    // Has to exist before SetLendInfo(), because the message box opens inside that call and needs
    // an answer. It lives to the end of the test, so the later count of one also covers the second
    // viewer.
    RfqBoxAnswerer answerer;
    view->SetLendInfo(row);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "获取租借本地申报编号失败");
    EXPECT_EQ(answerer.boxes[0].title, "提示");
    EXPECT_TRUE(comm.sent.empty()) << "no detail query";
    EXPECT_EQ(view->PairCount(), 0);
    EXPECT_EQ(view->TitleLabel()->text().toStdString(), "租借申报单");
    EXPECT_EQ(view->DetailTable()->RowCount(), 0);

    delete view;
    view = new StorageInfoDlg;
    row = LendRow();
    row.erase("releaseapplyno");
    view->SetLendInfo(row);
    // Pairs are filled in order until a field is missing. Local number, lend number and
    // registration number come first; the fourth pair needs releaseapplyno, stays blank, and the
    // remaining ones are not created.
    ASSERT_EQ(view->PairCount(), 4);
    EXPECT_EQ(Pair(2), "租借登记编号=lend_check_no-v");
    EXPECT_EQ(Pair(3), "=") << "one empty pair where the view stops";
    EXPECT_EQ(view->DetailTable()->RowCount(), 2) << "the detail query went before";
    EXPECT_TRUE(answerer.boxes.size() == 1u) << "no message for the missing field";
}

TEST_F(Viewer, TwoViewersAreIndependentWindows)
{
    QWidget list;
    QPointer<StorageInfoDlg> first = new StorageInfoDlg(&list);
    QPointer<StorageInfoDlg> second = new StorageInfoDlg(&list);
    first->SetLendInfo(LendRow());
    second->SetImpawnInfo(PledgeRecord());
    first->show();
    second->show();
    EXPECT_TRUE(first->isWindow());
    first->findChild<QPushButton*>("btnCancel")->click();
    // Closing only schedules the deletion, and no event loop runs here to carry it out. Sending
    // the deferred-delete events by hand makes the result visible to the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "deleted when closed";
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->TitleLabel()->text().toStdString(), "质押申请单");
    // Deleted while its parent still lives, which takes it off the parent's child list, so the
    // parent does not delete it a second time.
    delete second;
}

}  // namespace
