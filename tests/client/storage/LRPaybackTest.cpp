// The lend return form: what each mode shows and lets the user change, the
// records built from a lend row and a lend-return row, the returnable
// varieties and their tips, the declared rows, and OK's checks, request,
// confirmation, success and refusal. The request and the detail table always
// carry the customer's own account, never the row's.

#include <gtest/gtest.h>

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/storage/StorageTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/session/CGlobalMgr.h"
#include "client/storage/LRPayback.h"
#include "client/storage/LRPaybackRecord.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/GtTableWidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <map>
#include <string>
#include <vector>

namespace {

// Tests the lend return form from the record it is opened with to the request it sends. A lend row
// or a lend-return row becomes an LRPaybackRecord, Init() shows it and queries "5109", and OK
// checks the input, asks, sends and closes on success. One code serves all steps, so FlagComm
// chooses its answer by oper_flag: 1 declared rows, 2 apply, 3 modify, 9 returnable varieties.
// Answers must be set before Open(), because Init() already queries. The own, row and declared
// accounts differ, so a wrong source shows.
constexpr const char* kOwnAccount = "1000000001";
constexpr const char* kRowAccount = "2000000002";
constexpr const char* kOwnMember = "0016";

// Answers by "<code>_<oper_flag>" where one is given, else as the fake does.
class FlagComm : public FakeCommHandler
{
public:
    // Builds a key such as "5109_9" from the code and oper_flag and puts the matching answer in
    // place just before the base class replies. Without a match the entry is erased, so that the
    // answer to an earlier flag of the same code is not given again.
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        const auto it = byFlag.find(ctx.code + "_" + req.Value("oper_flag"));
        if (it != byFlag.end())
            answers[ctx.code] = it->second;
        else
            answers.erase(ctx.code);
        return FakeCommHandler::SendAndReceive(rsp, req, ctx);
    }
    // The flags come in sending order. Each request of the code must carry oper_flag, as at()
    // throws without it.
    std::vector<std::string> FlagsOf(const std::string& code) const
    {
        std::vector<std::string> flags;
        for (const Sent& s : sent)
            if (s.code == code)
                flags.push_back(s.fields.at("oper_flag"));
        return flags;
    }
    // Searches from the newest request back. The reference points into the sent list, so it is to
    // be read before further requests go out or the list is cleared. With no match it is an empty
    // map, on which at() throws; hence the checks for empty() in the tests.
    const StrMap& Last(const std::string& code, const std::string& flag) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->code == code && it->fields.at("oper_flag") == flag)
                return it->fields;
        static const StrMap none;
        return none;
    }

    std::map<std::string, Answer> byFlag;
};

// Two varieties, each ended by "∧". Counting items from 0, item 2 is the variety type, 3 the lent
// weight, 4 the frozen, 5 the returned and 6 the remaining one: 6000 - 1000 - 2000 = 3000. Items
// 10, 11 and 13 are the state changes applied for, those made, and the pickups applied for.
const char* const kReturnable =
    "#rsp_msg=ok#oper_flag=9#htm_lend_flow_detail_cancel=#alm_lend_flow_detail_can_cancel="
    "1000000001｜｜1｜6000｜1000｜2000｜3000｜｜｜｜0｜0｜｜0｜∧"
    "1000000001｜｜2｜2000｜0｜0｜2000｜｜｜｜500｜500｜｜0｜∧#";

// Unlike the list above, this table starts with its column names and separates cells by "ˇ". The
// weights 1000 and "2000.0" add up to 3000, and their account is neither the customer's nor the
// row's.
const char* const kDeclared =
    "#rsp_msg=ok#oper_flag=1#htm_lend_flow_detail_cancel=stor_id｜variety_id｜acct_no｜c_lend_amt｜∧"
    "S01ˇAu99.99ˇ1000000009ˇ1000ˇ｜B01ˇAu99.99ˇ1000000009ˇ2000.0ˇ｜∧#alm_lend_flow_detail_can_cancel=#";

// A lend row of the borrower's side, and a lend-return row.
LRPaybackRecord::RowFields LendRow()
{
    // lend_flag "2" puts the customer on the borrowing side. The state "6" is described as "已生效".
    return {{"local_lend_no", "L06"},    {"lend_no", "LN06"},      {"lend_check_no", "LC06"},
            {"lend_type", "1"},          {"lend_flag", "2"},       {"lend_stat", "6"},
            {"in_cust_id", "C001"},      {"in_cust_name", "上海金穗"}, {"out_cust_id", "C002"},
            {"out_cust_name", "华东金银"}, {"interest", "8321.92"},  {"acct_no", kRowAccount},
            {"op_member_id", "0018"}};
}

LRPaybackRecord::RowFields LendReturnRow()
{
    // The return's own numbers and state have the prefix c_, and lend_flag "1" puts the customer
    // on the lending side.
    return {{"c_local_lend_no", "H01"}, {"c_lend_no", "HN01"},  {"lend_check_no", "LC06"},
            {"lend_type", "1"},         {"lend_flag", "1"},     {"c_lend_stat", "2"},
            {"in_cust_id", "C002"},     {"out_cust_id", "C001"}, {"interest", "1234.50"},
            {"acct_no", kRowAccount},   {"op_member_id", "0018"}};
}

class ReturnForm : public storagetest::StorageFixture
{
protected:
    ReturnForm()
    {
        // The session is shared by the whole test program, so it is cleared before use and again
        // in the destructor.
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kOwnAccount);
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        for (const auto& item : std::vector<std::vector<std::string>>{{"lend_type", "1", "普通租借"},
                                                                      {"b_variety_type", "1", "黄金"},
                                                                      {"b_variety_type", "2", "白银"}})
            codes.AddCode(item[0], CodeItem{item[1], item[2]});
        flags.answers["1006"] = comm.answers["1006"];
        flags.byFlag["5109_9"] = {0, "00000000", kReturnable};
        flags.byFlag["5109_1"] = {0, "00000000", kDeclared};
    }
    ~ReturnForm() override
    {
        // An accepted OK has already deleted the form. The QPointer is then null and the delete
        // does nothing.
        delete form;
        CGlobalMgr::Instance().Clear();
    }

    // Replaces the form of an earlier call. The mode also decides the source: a new return starts
    // from the lend row, viewing and modifying from the lend-return row. Init() sends its queries
    // before this returns.
    LRPayback* Open(int mode)
    {
        delete form;
        form = new LRPayback;
        const LRPaybackRecord::RowFields row = mode == LRPayback::kReturn ? LendRow() : LendReturnRow();
        form->Init(mode, mode == LRPayback::kReturn ? LRPaybackRecord::FromLendRow(row, kOwnMember)
                                                    : LRPaybackRecord::FromLendReturnRow(row, kOwnMember));
        return form;
    }
    // Reads a widget by its kind. A wrong name or another kind of widget gives "?", which fails
    // the comparison instead of crashing.
    std::string Field(const char* name) const
    {
        QWidget* w = form->FormWidget(name);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text().toStdString();
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->currentText().toStdString();
        return "?";
    }
    // Clicks OK with the boxes answered (the question as `yes` says); their texts.
    std::vector<std::string> ClickOk(bool yes = true)
    {
        // Has to exist before the click, since a message box would otherwise wait for a user and
        // hold up the test.
        RfqBoxAnswerer answerer(yes);
        form->OkButton()->click();
        return answerer.Texts();
    }

    FlagComm flags;
    QPointer<LRPayback> form;
};

TEST_F(ReturnForm, RecordsFromLendAndLendReturnRows)
{
    const LRPaybackRecord lend = LRPaybackRecord::FromLendRow(LendRow(), kOwnMember);
    // The lend's own local number L06 is not taken over: a return not yet filed has no local
    // number.
    EXPECT_EQ(lend.c_local_lend_no, "");
    EXPECT_EQ(lend.c_lend_no, "LN06");
    EXPECT_EQ(lend.lend_stat, "已生效") << "the description";
    // lend_flag decides which side gets the own member number: "2" the borrower, "1" the lender.
    // The other side gets the row's op_member_id, here "0018".
    EXPECT_EQ(lend.in_member_id, kOwnMember);
    EXPECT_EQ(lend.out_member_id, "0018");
    EXPECT_EQ(lend.trade_purpose_no, "");

    const LRPaybackRecord back = LRPaybackRecord::FromLendReturnRow(LendReturnRow(), kOwnMember);
    EXPECT_EQ(back.c_local_lend_no, "H01");
    EXPECT_EQ(back.c_lend_no, "HN01");
    EXPECT_EQ(back.lend_stat, "2") << "the code";
    EXPECT_EQ(back.in_member_id, "0018");
    EXPECT_EQ(back.out_member_id, kOwnMember);

    LRPaybackRecord::RowFields other = LendRow();
    other["lend_flag"] = "";
    const LRPaybackRecord neither = LRPaybackRecord::FromLendRow(other, kOwnMember);
    // Joined, the two are empty only if both are: without a flag neither side is filled.
    EXPECT_EQ(neither.in_member_id + neither.out_member_id, "");
}

TEST_F(ReturnForm, ModesShapeTheForm)
{
    const struct
    {
        int mode;
        const char* title;
        const char* numberCaption;
        const char* stateCaption;
        const char* number;
        const char* state;
        bool interestEditable;
        bool okEnabled;
        bool toolsShown;
        // A new return asks just for the returnable varieties. The other modes load the declared
        // rows first, giving "1" and then "9".
        std::vector<std::string> flags;  // the "5109" sent, in order
        int rows;
        bool rowsReadOnly;
    } cases[] = {
        {LRPayback::kReturn, "还金", "租借申报编号", "租借申请单状态", "LN06", "已生效", true, true, true, {"9"}, 1, false},
        {LRPayback::kView, "查看", "租借还金申报编号", "租借还金单状态", "HN01", "已复核", false, false, false, {"1", "9"}, 2, true},
        {LRPayback::kModify, "修改", "租借还金申报编号", "租借还金单状态", "HN01", "已复核", true, true, true, {"1", "9"}, 2, false},
    };
    for (const auto& c : cases) {
        // Cleared before Open(), so that the flags compared below are those of this form alone.
        flags.sent.clear();
        Open(c.mode);
        // isVisible() is true only when the parents are shown too, so the checks of shown and
        // hidden widgets need an open window.
        form->show();
        EXPECT_EQ(form->windowTitle().toStdString(), c.title);
        EXPECT_EQ(Field("label_11"), c.numberCaption) << c.title;
        EXPECT_EQ(Field("label_12"), c.stateCaption) << c.title;
        EXPECT_EQ(Field("leCLendNo"), c.number) << c.title;
        EXPECT_EQ(Field("leLendStat"), c.state) << c.title;
        EXPECT_EQ(Field("cmbLendType"), "普通租借") << c.title;
        EXPECT_EQ(Field("leLendCheckNo"), "LC06") << c.title;
        EXPECT_EQ(!form->InterestEdit()->isReadOnly(), c.interestEditable) << c.title;
        EXPECT_EQ(form->OkButton()->isEnabled(), c.okEnabled) << c.title;
        EXPECT_EQ(form->DetailTable()->AddButton()->isVisible(), c.toolsShown) << c.title;
        EXPECT_EQ(flags.FlagsOf("5109"), c.flags) << c.title;
        if (c.mode != LRPayback::kReturn) {
            EXPECT_EQ(flags.Last("5109", "1").at("c_local_lend_no"), "H01") << c.title;
        }
        // Every other field read-only, every combo disabled, hidden ones hidden.
        for (const char* name : {"leCLocalLendNo", "leLendCheckNo", "leInCustId", "leInCustName", "leInMemberId",
                                 "leLendStat", "leOutCustId", "leOutCustName", "leOutMemberId", "leCLendNo"})
            EXPECT_TRUE(static_cast<QLineEdit*>(form->FormWidget(name))->isReadOnly()) << c.title << " " << name;
        for (const char* name : {"cmbLendType", "cmbLendFlag"})
            EXPECT_FALSE(form->FormWidget(name)->isEnabled()) << c.title << " " << name;
        for (const char* name : {"cmbTradePurpose", "leInAcctNo", "leOutAcctNo", "label_16"})
            EXPECT_FALSE(form->FormWidget(name)->isVisible()) << c.title << " " << name;
        EXPECT_EQ(form->ReturnableTable()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);

        LendEntrInfo* table = form->DetailTable();
        ASSERT_EQ(table->RowCount(), c.rows) << c.title;
        EXPECT_EQ(table->RowEditor(0)->WeightBox()->isReadOnly(), c.rowsReadOnly) << c.title;
        // A new row takes the customer's account, while declared rows keep 1000000009 from the
        // answer.
        EXPECT_EQ(table->RowEditor(0)->AcctNoEdit()->text().toStdString(),
                  c.mode == LRPayback::kReturn ? kOwnAccount : "1000000009")
            << c.title << ": a new row the own account, a declared row its own";
        if (c.rows == 2) {
            // The answer's "2000.0" must become the number 2000 in the weight box.
            EXPECT_EQ(table->RowEditor(1)->WeightBox()->value(), 2000) << c.title;
        }
    }

    // A row added while modifying carries the own account and passes its check.
    Open(LRPayback::kModify);
    form->DetailTable()->AddButton()->click();
    // Rows 0 and 1 are the declared ones, so the added row is number 2.
    LendEntrDetailDlg* added = form->DetailTable()->RowEditor(2);
    EXPECT_EQ(added->AcctNoEdit()->text().toStdString(), kOwnAccount);
    added->StoreCombo()->setCurrentIndex(1);
    added->WeightBox()->setValue(1000);
    RfqBoxAnswerer answerer;
    EXPECT_TRUE(added->CheckInput());
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(ReturnForm, ReturnableVarietiesFillTheTableAndTheTips)
{
    Open(LRPayback::kReturn);
    const StrMap& sent = flags.Last("5109", "9");
    EXPECT_EQ(sent.at("acct_no"), kOwnAccount) << "not the row's account";
    EXPECT_EQ(sent.at("lend_check_no"), "LC06");
    EXPECT_EQ(sent.at("lend_flag"), "2");
    EXPECT_EQ(sent.at("in_cust_id"), "C001");
    EXPECT_EQ(sent.at("out_cust_id"), "C002");
    // The query uses the fields of a return request, with the count and the total weight at zero.
    EXPECT_EQ(sent.at("count"), "0");
    EXPECT_EQ(sent.at("c_lend_amt"), "0");

    GtTableWidget* table = form->ReturnableTable();
    ASSERT_EQ(table->rowCount(), 2);
    // The columns are account, variety, lent and remaining weight. The variety type is shown by
    // its name, "1" as "主板品种黄金".
    const std::vector<std::vector<std::string>> cells = {{"1000000001", "主板品种黄金", "6000", "3000"},
                                                         {"1000000001", "主板品种白银", "2000", "2000"}};
    for (int row = 0; row < 2; ++row) {
        std::vector<std::string> shown;
        for (const char* id : {"acct_no", "variety_id", "lend_std_amt", "can_cancel_amt"})
            shown.push_back(table->CellText(row, id).toStdString());
        EXPECT_EQ(shown, cells[static_cast<size_t>(row)]) << row;
    }
    // Plain text keeps the tabs and line breaks and prevents a value from being read as markup.
    EXPECT_EQ(form->Tips()->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->Tips()->text().toStdString(),
              "提示：\n"
              "\t对于主板品种黄金, 租借借入重量为6000, 已还金重量为2000, 租借还金冻结为1000\n"
              "\t已申请状态变更重量为0, 已变更重量为0, 已申请提货重量为0, 还须还金重量为3000\n"
              "\t对于主板品种白银, 租借借入重量为2000, 已还金重量为0, 租借还金冻结为0\n"
              "\t已申请状态变更重量为500, 已变更重量为500, 已申请提货重量为0, 还须还金重量为2000");

    // The words by lend_flag; values inserted as they stand, "%2" included.
    CAlmList one;
    CAlmList child;
    // The values stand at the positions used in kReturnable. The lent weight is "%2" because
    // chained QString::arg() calls would take it for a placeholder and replace it with a later
    // value.
    for (const char* item : {"", "", "9", "%2", "1", "2", "3", "", "", "", "4", "5", "", "6"})
        child.AddValue(std::string(item));
    one.AddChild(child);
    // Flag "1" words the tips for the lender, "2" above for the borrower. With another flag the
    // words drop out and the weights remain.
    const struct
    {
        const char* flag;
        const char* text;
    } words[] = {
        {"1", "提示：\n\t对于主板品种9, 租借借出重量为%2, 已收金重量为2, 租借收金冻结为1\n"
              "\t已申请状态变更重量为4, 已变更重量为5, 已申请提货重量为6, 还须收金重量为3"},
        {"3", "提示：\n\t对于主板品种9, 租借重量为%2, 已重量为2, 租借冻结为1\n"
              "\t已申请状态变更重量为4, 已变更重量为5, 已申请提货重量为6, 还须重量为3"},
    };
    for (const auto& w : words)
        EXPECT_EQ(LRPayback::ReturnTipsText(one, w.flag).toStdString(), w.text) << w.flag;
    EXPECT_EQ(LRPayback::ReturnTipsText(CAlmList(), "2").toStdString(), "");

    // An empty list empties the tips; a failure too, with its message.
    const std::string formTips = LRPayback().Tips()->text().toStdString();
    const struct
    {
        const char* what;
        FakeCommHandler::Answer answer;
        size_t messages;
    } ends[] = {
        {"empty", {0, "00000000", "#rsp_msg=ok#alm_lend_flow_detail_can_cancel=#"}, 0},
        {"refused", {0, "HJ510999", ""}, 1},
    };
    for (const auto& e : ends) {
        flags.byFlag["5109_9"] = e.answer;
        // Watches from before Open(), because the failing query is sent while the form
        // initialises.
        MessageWatch messages;
        Open(LRPayback::kReturn);
        EXPECT_EQ(form->ReturnableTable()->rowCount(), 0) << e.what;
        EXPECT_EQ(form->Tips()->text().toStdString(), "") << e.what;
        ASSERT_EQ(messages.Added().size(), e.messages) << e.what;
        if (e.messages) {
            EXPECT_EQ(messages.Added()[0].content, "查询租借还金可撤销的品种明细失败");
        }
    }

    // No lend_check_no: nothing asked, the form's text stays.
    flags.sent.clear();
    // Built by hand, since Open() has no way to pass a changed row.
    delete form;
    form = new LRPayback;
    LRPaybackRecord::RowFields row = LendRow();
    row["lend_check_no"] = "";
    form->Init(LRPayback::kReturn, LRPaybackRecord::FromLendRow(row, kOwnMember));
    EXPECT_TRUE(flags.FlagsOf("5109").empty());
    EXPECT_EQ(form->Tips()->text().toStdString(), formTips);
    // Makes sure the form's own text is not empty; the comparison above would also hold for two
    // empty strings.
    EXPECT_NE(formTips.find("对于主板品种黄金"), std::string::npos);
}

TEST_F(ReturnForm, OkChecksInterestAndRowsFirst)
{
    const struct
    {
        const char* interest;
        const char* message;
        bool focusOnInterest;
    } cases[] = {
        {"", "请输入租借利息！", true},
        {"0", "租借利息不能为0！", true},
        {"0.00", "租借利息不能为0！", true},
        {"-", "租借利息不能为0！", true},
        {"0.5", "请填写租借还金明细", false},
    };
    // With the loading of declared rows refused, the table stays empty. An interest of "0.5" then
    // gets past the first check and meets the one for missing rows.
    flags.byFlag["5109_1"] = {0, "HJ510999", ""};  // a modification without declared rows
    for (const auto& c : cases) {
        Open(LRPayback::kModify);
        form->InterestEdit()->setText(QString::fromUtf8(c.interest));
        // Opening has already sent queries, so the record is cleared here and must stay empty
        // through OK.
        flags.sent.clear();
        EXPECT_EQ(ClickOk(), std::vector<std::string>{c.message}) << c.interest;
        EXPECT_TRUE(flags.sent.empty()) << c.interest;
        // focusWidget() names the child that last took the focus, which works although the form is
        // not shown.
        EXPECT_EQ(form->focusWidget() == form->InterestEdit(), c.focusOnInterest) << c.interest;
    }
    // An invalid row: only the table's message.
    Open(LRPayback::kReturn);
    flags.sent.clear();
    // The interest 8321.92 comes from the row and passes. The single new row has no weight yet, so
    // the table's check stops OK.
    EXPECT_EQ(ClickOk(), std::vector<std::string>{"请输入有效重量！"});
    EXPECT_TRUE(flags.sent.empty());
}

TEST_F(ReturnForm, OkSendsWhatTheFormShowsAfterTheQuestion)
{
    // One new row: its warehouse and variety; the own account; the state's code.
    Open(LRPayback::kReturn);
    // The warehouse and variety are left as the new row proposes them, S01 and Au99.99.
    form->DetailTable()->RowEditor(0)->WeightBox()->setValue(3000);
    EXPECT_EQ(ClickOk(), (std::vector<std::string>{"是否执行租借还金申请？", "操作执行成功！"}));
    const StrMap& apply = flags.Last("5109", "2");
    ASSERT_FALSE(apply.empty());
    // With one row its warehouse and variety also stand in the request itself. The form shows the
    // state as "已生效", yet its code "6" is sent. The detail row carries account, warehouse, variety
    // and weight, in that order.
    const std::map<std::string, std::string> expected = {
        {"count", "1"},           {"c_lend_amt", "3000"},      {"stor_id", "S01"},
        {"variety_id", "Au99.99"}, {"acct_no", kOwnAccount},    {"lend_flag", "2"},
        {"lend_type", "1"},       {"c_lend_stat", "6"},        {"lend_check_no", "LC06"},
        {"in_cust_id", "C001"},   {"out_cust_id", "C002"},     {"in_member_id", kOwnMember},
        {"out_member_id", "0018"}, {"c_lend_no", "LN06"},      {"interest", "8321.92"},
        {"c_local_lend_no", ""},
        {"alm_lend_flow_detail_cancel", "｜1000000001｜S01｜Au99.99｜3000｜∧"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(apply.at(key), value) << key;
    // The form closes by a deferred delete, which has to be carried out here because no event loop
    // is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "accepted and closed";

    // Two declared rows, modified: count 2, the total, no single warehouse.
    Open(LRPayback::kModify);
    form->InterestEdit()->setText("0.5");
    EXPECT_EQ(ClickOk(), (std::vector<std::string>{"是否执行租借还金修改？", "操作执行成功！"}));
    const StrMap& modify = flags.Last("5109", "3");
    ASSERT_FALSE(modify.empty());
    EXPECT_EQ(modify.at("c_local_lend_no"), "H01");
    EXPECT_EQ(modify.at("count"), "2");
    // The total of the declared rows, 1000 + 2000.
    EXPECT_EQ(modify.at("c_lend_amt"), "3000");
    // With two rows both fields are empty, the variety too, although both rows have Au99.99.
    EXPECT_EQ(modify.at("stor_id") + modify.at("variety_id"), "");
    EXPECT_EQ(modify.at("c_lend_stat"), "2");
    // The declared rows carry 1000000009, but the request names the customer's account.
    EXPECT_EQ(modify.at("acct_no"), kOwnAccount);
    EXPECT_EQ(modify.at("interest"), "0.5");
}

TEST_F(ReturnForm, NoOrRefusalKeepsTheFormOpen)
{
    Open(LRPayback::kReturn);
    form->DetailTable()->RowEditor(0)->WeightBox()->setValue(1000);
    // Drops the queries sent on opening, so that an empty record means that answering No sent
    // nothing.
    flags.sent.clear();
    EXPECT_EQ(ClickOk(false), std::vector<std::string>{"是否执行租借还金申请？"});
    EXPECT_TRUE(flags.sent.empty()) << "No sends nothing";
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->DetailTable()->RowEditor(0)->WeightBox()->value(), 1000);

    flags.byFlag["5109_2"] = {0, "HJ510902", ""};
    MessageWatch messages;
    // Shown first, so that isVisible() at the end can tell an open form from a closed one.
    form->show();
    EXPECT_EQ(ClickOk(), std::vector<std::string>{"是否执行租借还金申请？"}) << "no box after the refusal";
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].content, "租借还金申请失败");
    // Carries out any pending deletion; the form surviving this proves that the refusal did not
    // schedule one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->OkButton()->isEnabled()) << "another attempt";
}

}  // namespace
