// The flow list's row actions: submit, revoke and delete ask, send the
// request of their list kind with the customer's own account and the seats
// of the row's declaring side, say so and ask for a refresh; a declined
// question or a refusal goes no further; the declared rows go first, and
// their failure stops the submission. View, modify, return and cancel open
// their windows over the list, with the row's record, and only an accepted
// modification refreshes.

#include <gtest/gtest.h>

#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/storage/LRadditionalTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/FlowRowRequests.h"
#include "client/storage/LRPayback.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/storage/StorageInfoDlg.h"
#include "client/ui/TemplateDialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include <set>

namespace {

using namespace storagetest;
using namespace FlowButtons;
using Rows = std::vector<StorageFlowWidget::RowFields>;

// Differs from the fixture's own account, so a request that copied the row's account would be
// noticed.
constexpr const char* kOther = "2000000002";  // the acct_no the rows carry
// Stands against the own member in the same way: the two seats of a request show which side was
// taken from the row.
constexpr const char* kOtherSeat = "001801";

// A refusal arrives with a transport result of 0 and this answer code, so the actions must look at
// the code as well.
const char* const kRefused = "HJ000001";

// Two rows of each kind; the actions below act on the second.
Rows RowsOf(int kind)
{
    // The first row has its own local number and little else. An action that used the wrong row
    // would send "L1" where "L2" is expected.
    switch (kind) {
    case kLend:
        return {{{"local_lend_no", "L1"}, {"lend_no", "LN1"}, {"lend_flag", "1"}},
                {{"local_lend_no", "L2"},         {"lend_no", "LN2"},          {"lend_flag", "2"},
                 {"lend_check_no", "LC2"},        {"lend_type", "1"},          {"lend_stat", "2"},
                 {"check_stat", "2"},             {"contact_no", "HT-ZJ-002"}, {"days", "120"},
                 {"due_date", "20261228"},        {"in_acct_no", "1000000001"}, {"in_cust_id", "1000000001"},
                 {"in_cust_name", "金穗贵金属"},  {"out_acct_no", kOther},     {"out_cust_id", kOther},
                 {"out_cust_name", "华东金银"},   {"lend_rate", "0.0125"},     {"notional_principal", "900000.00"},
                 {"o_date", "20261204"},          {"releaseapplyno", "RA02"},  {"acct_no", kOther},
                 {"op_member_id", kOtherSeat},    {"interest", "2773.97"}}};
    case kLendReturn:
        return {{{"c_local_lend_no", "H1"}, {"lend_flag", "1"}},
                {{"c_local_lend_no", "H2"}, {"c_lend_no", "HN2"},           {"lend_check_no", "LC2"},
                 {"lend_type", "1"},        {"lend_flag", "1"},             {"c_lend_stat", "2"},
                 {"check_stat", "2"},       {"in_cust_id", "1000000001"},   {"in_cust_name", "金穗贵金属"},
                 {"out_cust_id", kOther},   {"out_cust_name", "华东金银"}, {"op_member_id", kOtherSeat},
                 {"interest", "1234.50"},   {"acct_no", kOther}}};
    case kImpawn:
        return {{{"local_impawn_no", "P1"}, {"impawn_flag", "1"}},
                {{"local_impawn_no", "P2"}, {"impawn_no", "PN2"},         {"impawn_check_no", "PC2"},
                 {"impawn_flag", "1"},      {"impawn_stat", "2"},         {"check_stat", "2"},
                 {"out_cust_id", "1000000001"}, {"out_acct_no", "1000000001"}, {"in_cust_id", kOther},
                 {"in_acct_no", kOther},    {"contact_no", "HT-ZY-002"},  {"loan_no", "DK-002"},
                 {"loan_bal", "99999999.99"}, {"impawn_std_amt", "6000"}, {"start_date", "20261201"},
                 {"due_date", "20271201"},  {"days_count", "365"},        {"o_date", "20261130"},
                 {"acct_no", kOther},       {"op_member_id", "0018"},     {"op_seat_id", kOtherSeat}}};
    default:
        // Pledge cancels, and whatever kind has no case of its own. Their fields carry a "c_"
        // prefix where they belong to the cancel, beside the plain ones of the pledge it refers
        // to.
        return {{{"c_local_impawn_no", "PZ1"}, {"impawn_flag", "1"}},
                {{"c_local_impawn_no", "PZ2"}, {"c_impawn_no", "PZN2"},  {"c_impawn_check_no", "PZC2"},
                 {"impawn_check_no", "PC2"},   {"impawn_no", "PN2"},     {"impawn_flag", "2"},
                 {"c_impawn_stat", "2"},       {"check_stat", "2"},      {"c_impawn_amt", "12.5"},
                 {"out_cust_id", kOther},      {"out_acct_no", kOther},  {"in_cust_id", "1000000001"},
                 {"in_acct_no", "1000000001"}, {"acct_no", kOther},      {"op_member_id", "0018"},
                 {"op_seat_id", kOtherSeat}}};
    }
}

CAlmRecordSet RecordsOf(const Rows& rows)
{
    // The columns are the fields of all rows together, each once, in the order they are first met.
    // Both rows are needed for this, because the first names only a few.
    std::vector<std::string> names;
    for (const auto& row : rows)
        for (const auto& field : row)
            if (std::find(names.begin(), names.end(), field.first) == names.end())
                names.push_back(field.first);
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows) {
        cells.emplace_back();
        // Each row is laid out over all columns, and a field it does not have becomes an empty
        // cell. For a lend "L1" has three filled cells and the rest empty.
        for (const std::string& name : names) {
            const auto found = row.find(name);
            cells.back().push_back(found == row.end() ? std::string() : found->second);
        }
    }
    return Table(names, cells);
}

// The request carries these fields of the row as they stand.
void ExpectFromRow(const StrMap& sent, const StorageFlowWidget::RowFields& row,
                   std::initializer_list<const char*> keys)
{
    // at() throws for a key the row lacks, so a misspelt field name fails the test and cannot pass
    // as two empty texts.
    for (const char* key : keys)
        EXPECT_EQ(sent.GetValue(key), row.at(key)) << key;
}

void ExpectValues(const StrMap& sent, std::initializer_list<const char*> keys, const char* value)
{
    // Called with "" for fields a request does not fill and with "0" for the numbers it sends as
    // zero.
    for (const char* key : keys)
        EXPECT_EQ(sent.GetValue(key), value) << key;
}

// The detail line at `index` of a sent list, item by item.
void ExpectDetailLine(const std::string& listText, size_t lines, size_t index, const std::vector<std::string>& items)
{
    const CAlmList detail(listText, 0);
    // Stops before the line is read, as index must lie below the number of lines.
    ASSERT_EQ(detail.Count(), lines);
    const CAlmList line = detail.GetChild(index);
    // The number of items is exact: an extra leading item would shift the others, and this names
    // the cause.
    ASSERT_EQ(line.Count(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(line.GetString(i), items[i]) << i;
}

// Closes each application window that runs modal with `result` and notes
// what it was: its class, its parent, its modality and mode.
class ModalCloser
{
public:
    // Taken down before the window is closed. Mode and operation stay -1 for a window that has
    // none.
    struct Seen
    {
        std::string type;
        QWidget* parent;
        Qt::WindowModality modality;
        int mode;
        int operation;
    };

    // Has to exist before the click. The click does not return while the window runs modal, so
    // only a timer served by the window's own event loop can close it.
    explicit ModalCloser(int result) : m_result(result)
    {
        // Polls every few milliseconds, since the test cannot know when the window will appear.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    std::vector<Seen> seen;

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<BaseDialog*>(widget);
            // Template dialogs are passed over even when modal, and so are windows already hidden
            // or closed here.
            if (!dialog || qobject_cast<TemplateDialog*>(widget) || !dialog->isVisible() || !dialog->isModal() ||
                dialog->property("closed").toBool())
                continue;
            // Set before done(), so that a later tick neither notes nor closes the same window
            // twice.
            dialog->setProperty("closed", true);
            Seen s{dialog->metaObject()->className(), dialog->parentWidget(), dialog->windowModality(), -1, -1};
            // Only this form has both a mode and an operation; the return form below has a mode
            // alone.
            if (auto* form = qobject_cast<LRadditional*>(dialog)) {
                s.mode = form->FormMode();
                s.operation = form->FormOperation();
            } else if (auto* payback = qobject_cast<LRPayback*>(dialog)) {
                s.mode = payback->Mode();
            }
            seen.push_back(s);
            // Ends the window's modal run with the chosen result: 1 is what an accepted dialog
            // returns, 0 a rejected one.
            dialog->done(m_result);
        }
    }

    // What each window closes with, fixed for the life of the closer.
    int m_result;
    QTimer m_timer;
};

// Fills in good answers for the three detail queries, so a test only has to set what should go
// wrong. List builds the widget under test, and Only and SentKeys read what it sent.
class FlowActions : public FormFixture
{
protected:
    FlowActions()
    {
        // Keyed by code and flag, so the change itself, under the same code, can be answered
        // differently. Two declared rows, the second with a decimal weight of 150.5.
        operComm.byOper["5037_1"] = {0, "00000000",
                                     "#rsp_msg=ok#htm_lend_flow_detail=stor_id｜variety_id｜acct_no｜lend_std_amt｜∧"
                                     "S01ˇAu99.99ˇ1000000001ˇ2000ˇ｜B01ˇAu50gˇ1000000001ˇ150.5ˇ｜∧#"};
        // Here the second row has no pledge number, so only the first can show that the number
        // leads each sent line.
        operComm.byOper["5035_1"] = {0, "00000000",
                                     "#rsp_msg=ok#htm_impawn_flow_detail=impawn_no｜stor_id｜variety_id｜acct_no｜"
                                     "impawn_std_amt｜∧PN2ˇS01ˇAu99.99ˇ1000000001ˇ3000ˇ｜ˇB01ˇAu50gˇ1000000001ˇ150ˇ｜∧#"};
        // One row is declared, yet the submission is expected to send an empty list; a test below
        // relies on that difference.
        operComm.byOper["5106_1"] = {0, "00000000",
                                     "#rsp_msg=ok#htm_impawn_flow_detail_cancel=stor_id｜variety_id｜acct_no｜"
                                     "c_impawn_amt｜∧S01ˇAu99.99ˇ1000000001ˇ1000ˇ｜∧#alm_impawn_flow_detail_can_cancel=#"};
    }
    // Destroys the list, and with it the windows parented to it, while the base fixture is still
    // whole.
    ~FlowActions() override { m_list.reset(); }

    StorageFlowWidget& List(int kind, const Rows& rows)
    {
        // Replaces the previous list, which takes its open windows along. A reference from an
        // earlier call must not be used after this.
        m_list = std::make_unique<StorageFlowWidget>();
        m_list->SetListInfo(kind, kind == kLend ? kSetLend : kind == kImpawn ? kSetImpawn : kSetCounterApplications,
                            "LendFlow");
        // The records go in directly, without a query, so the rows are exactly those of the test.
        m_list->FillList(RecordsOf(rows));
        // Comes last, so that the checks count only what the action sends and nothing left from an
        // earlier case.
        operComm.sent.clear();
        return *m_list;
    }
    StorageFlowWidget& List(int kind) { return List(kind, RowsOf(kind)); }

    // The modeless windows of a type open over the list.
    template <typename W>
    std::vector<W*> Open() const
    {
        // Filtering by parent leaves out windows of other tests and shows that the window was
        // opened over this list.
        std::vector<W*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<W*>(widget); w && w->isVisible() && w->parentWidget() == m_list.get())
                found.push_back(w);
        return found;
    }

    // The request of a code and oper_flag; fails the test when not sent once.
    StrMap Only(const std::string& code, const std::string& flag) const
    {
        // Counts since the last call of List.
        const std::vector<StrMap> found = operComm.SentOf(code, flag);
        EXPECT_EQ(found.size(), 1u) << code << "_" << flag;
        // An empty map after a failure lets the test go on: the comparisons that follow fail, but
        // nothing is read from an empty vector.
        return found.empty() ? StrMap() : found.front();
    }

    // The codes and oper_flags sent, in order.
    std::vector<std::string> SentKeys() const
    {
        std::vector<std::string> keys;
        // Requests with code 2012 are left out, so the expected order names only detail queries
        // and changes.
        for (const auto& s : operComm.sent)
            if (s.code != "2012")
                keys.push_back(s.code + "_" + s.fields.GetValue("oper_flag"));
        return keys;
    }

    // Owns the list under test; Open compares parents with it.
    std::unique_ptr<StorageFlowWidget> m_list;
};

// The three actions that ask a question and send a change, without a window of their own.
enum class Button { kSubmit, kRevoke, kDelete };

// One action on one kind of list: the requests it should send, in order, and the texts it should
// show.
struct ActionCase
{
    int kind;
    Button button;
    const char* detail;  // the detail query sent first; "" for none
    // Always four characters, an underscore and the flag. The tests cut it by position, so
    // "5037_5" gives the code "5037" and the flag "5".
    const char* sent;    // code and oper_flag of the change
    const char* name;    // the request's name (the subject of a failure's message)
    const char* title;   // the question's
    const char* question;
    const char* success;
};

// Four kinds with three buttons each. Deleting never asks for the declared rows, nor does any
// action of the lend return. Revoking sends flag 6, except for a pledge cancel, which sends 9.
const ActionCase kActions[] = {
    {kLend, Button::kSubmit, "5037_1", "5037_5", "租借申请单提交", "确认", "是否确认提交？", "提交成功"},
    {kLend, Button::kRevoke, "5037_1", "5037_6", "租借申请单撤销", "确认", "是否确认撤销？", "撤销成功"},
    {kLend, Button::kDelete, "", "5037_4", "删除租借流水", "删除租借流水", "是否确认删除？", "删除成功"},
    {kLendReturn, Button::kSubmit, "", "5109_5", "租借还金申请单提交", "确认", "是否确认提交？", "提交成功"},
    {kLendReturn, Button::kRevoke, "", "5109_6", "租借还金申请单撤销", "确认", "是否确认撤销？", "撤销成功"},
    {kLendReturn, Button::kDelete, "", "5109_4", "删除租借还金流水", "删除租借还金流水", "是否确认删除？", "删除成功"},
    {kImpawn, Button::kSubmit, "5035_1", "5035_5", "质押申请单提交", "确认", "是否确认提交？", "提交成功"},
    {kImpawn, Button::kRevoke, "5035_1", "5035_6", "质押申请单撤销", "确认", "是否确认撤销？", "撤销成功"},
    {kImpawn, Button::kDelete, "", "5035_4", "质押申请删除", "删除质押申请流水", "是否确认删除？", "删除成功"},
    {kImpawnCancel, Button::kSubmit, "5106_1", "5106_5", "质押注销申请单提交", "确认", "是否确认提交？", "提交成功"},
    {kImpawnCancel, Button::kRevoke, "5106_1", "5106_9", "质押注销申请单撤销", "确认", "是否确认撤销？", "撤销成功"},
    {kImpawnCancel, Button::kDelete, "", "5106_4", "质押注销删除", "删除质押注销流水", "是否确认删除？", "删除成功"},
};

// Calls the handler that belongs to the button, so no button has to be enabled or even visible in
// the row.
void Click(StorageFlowWidget& list, Button button, int row)
{
    if (button == Button::kSubmit)
        list.HandleBtnSubmitClicked(row);
    else if (button == Button::kRevoke)
        list.HandleBtnRevokeClicked(row);
    else
        list.HandleBtnDelClicked(row);
}

// What SentKeys should give after a confirmed action: the detail query, if there is one, and then
// the change.
std::vector<std::string> Keys(const ActionCase& c)
{
    std::vector<std::string> keys;
    // An empty text marks an action without a detail query.
    if (*c.detail)
        keys.push_back(c.detail);
    keys.push_back(c.sent);
    return keys;
}

TEST_F(FlowActions, ConfirmedChangesGoOutWithTheOwnAccountAndRefresh)
{
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.sent);
        StorageFlowWidget& list = List(c.kind);
        QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
        MessageWatch messages;
        // Boxes runs the action, answers the questions that come up and returns title and text of
        // each.
        const auto boxes = Boxes([&] { Click(list, c.button, 1); });
        // Exactly two boxes in this order: the question, then the report of success.
        EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{c.title, c.question}, {"提示", c.success}}));
        EXPECT_EQ(refresh.count(), 1);
        // The order counts as well as the contents, since the change carries the rows the detail
        // query brought.
        EXPECT_EQ(SentKeys(), Keys(c));
        EXPECT_TRUE(messages.Added().empty()) << "success is no system message";
        // The own account, whatever the row says; a lend-return delete names none.
        const std::string code(c.sent, 4);
        // Skips the four characters of the code and the underscore.
        const StrMap change = Only(code, c.sent + 5);
        // The rows carry kOther as their account, so kOwn can only have come from the logged-in
        // customer.
        EXPECT_EQ(change.GetValue("acct_no"), c.kind == kLendReturn && c.button == Button::kDelete ? "" : kOwn);
        // The row acted on is the button's.
        const char* localKey = c.kind == kLend ? "local_lend_no" : c.kind == kLendReturn ? "c_local_lend_no"
                               : c.kind == kImpawn                ? "local_impawn_no"
                                                                  : "c_local_impawn_no";
        // The first row has another number here, which would show that the row index was lost on
        // the way.
        EXPECT_EQ(change.GetValue(localKey), RowsOf(c.kind)[1].at(localKey));
    }
}

TEST_F(FlowActions, DeclinedQuestionSendsNothing)
{
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.sent);
        StorageFlowWidget& list = List(c.kind);
        QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
        // The last argument answers the question with no.
        const auto boxes = Boxes([&] { Click(list, c.button, 1); }, false);
        EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{c.title, c.question}}));
        // Not even the detail query goes out, so the question has to come before it.
        EXPECT_TRUE(SentKeys().empty());
        EXPECT_EQ(refresh.count(), 0);
    }
}

TEST_F(FlowActions, RefusedChangeIsASystemMessageAndNoRefresh)
{
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.sent);
        const std::string code(c.sent, 4);
        // Refuses by code alone. The detail query under the same code still gets its good answer,
        // because that one is set for its exact flag; the refusal thus meets the change.
        operComm.answers[code] = {0, kRefused, ""};
        StorageFlowWidget& list = List(c.kind);
        QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
        MessageWatch messages;
        const auto boxes = Boxes([&] { Click(list, c.button, 1); });
        EXPECT_EQ(boxes, (std::vector<std::pair<std::string, std::string>>{{c.title, c.question}}));
        // The change was sent and refused; it was not held back.
        EXPECT_EQ(SentKeys(), Keys(c));
        EXPECT_EQ(refresh.count(), 0);
        ASSERT_EQ(messages.Added().size(), 1u);
        // The request's own name followed by the word for "failed", as in "租借申请单提交失败".
        EXPECT_EQ(messages.Added()[0].content, std::string(c.name) + "失败");
        // Lifted at the end of the case, so the refusal does not reach an action on another kind.
        operComm.answers.erase(code);
    }
}

// The declared rows go first; without them nothing else goes out, and only
// the lend says so in a box of its own.
TEST_F(FlowActions, FailedDetailQueryStopsTheSubmission)
{
    const struct
    {
        int kind;
        const char* detail;
        // Whether the action reports the failed query in a box of its own.
        bool box;
    } cases[] = {{kLend, "5037_1", true}, {kImpawn, "5035_1", false}, {kImpawnCancel, "5106_1", false}};
    for (const auto& c : cases) {
        for (const bool revoke : {false, true}) {
            SCOPED_TRACE(std::string(c.detail) + (revoke ? " revoke" : " submit"));
            // Replaces the good answer from the fixture, leaving the change itself unprepared, as
            // it must not be sent.
            operComm.byOper[c.detail] = {0, kRefused, ""};
            StorageFlowWidget& list = List(c.kind);
            QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
            const auto boxes = Boxes([&] { Click(list, revoke ? Button::kRevoke : Button::kSubmit, 1); });
            std::vector<std::pair<std::string, std::string>> expected = {
                {"确认", revoke ? "是否确认撤销？" : "是否确认提交？"}};
            // The question comes in each case; the lend adds its own report after it.
            if (c.box)
                expected.emplace_back("提示", "查询申报明细失败！");
            EXPECT_EQ(boxes, expected);
            // One request only. Sending the change without its rows would submit an application
            // with nothing declared.
            EXPECT_EQ(SentKeys(), std::vector<std::string>{c.detail});
            EXPECT_EQ(refresh.count(), 0);
        }
        // The fixture's good answer does not come back with this. That does no harm while each
        // code has only one case in the table.
        operComm.byOper.erase(c.detail);
    }
}

TEST_F(FlowActions, LendSubmissionCarriesTheRowAndFourItemDetailLines)
{
    // The declaring side decides the seats. For "1" the row's seat is the receiving one and the
    // own member gives; "2" turns this round, and any other side, here "3", counts as "2".
    const struct
    {
        const char* side;
        const char* in;
        const char* out;
    } sides[] = {{"1", kOtherSeat, kOwnMember}, {"2", kOwnMember, kOtherSeat}, {"3", kOwnMember, kOtherSeat}};
    for (const auto& s : sides) {
        SCOPED_TRACE(s.side);
        Rows rows = RowsOf(kLend);
        // Changes only this test's copy, since RowsOf builds the rows afresh.
        rows[1]["lend_flag"] = s.side;
        StorageFlowWidget& list = List(kLend, rows);
        Boxes([&] { list.HandleBtnSubmitClicked(1); });
        const StrMap sent = Only("5037", "5");
        // The detail query has to name the same application as the change that follows.
        EXPECT_EQ(Only("5037", "1").GetValue("local_lend_no"), "L2");
        EXPECT_EQ(sent.GetValue("in_member_id"), s.in);
        EXPECT_EQ(sent.GetValue("out_member_id"), s.out);
        // Copied as text: the rate "0.0125" and the principal "900000.00" arrive with their digits
        // unchanged.
        ExpectFromRow(sent, rows[1],
                      {"contact_no", "days", "due_date", "in_acct_no", "in_cust_id", "lend_flag", "lend_no",
                       "lend_rate", "local_lend_no", "notional_principal", "o_date", "out_acct_no", "out_cust_id",
                       "releaseapplyno"});
        // Fields the submission does not name stay empty.
        ExpectValues(sent, {"lend_type", "lend_stat", "check_stat", "start_date", "out_cust_name"}, "");
        // Account, warehouse, variety and weight: no leading item.
        ExpectDetailLine(sent.GetValue("alm_lend_flow_detail"), 2, 1, {"1000000001", "B01", "Au50g", "150.5"});
    }
}

TEST_F(FlowActions, PledgeSubmissionSendsTheLoanAsDecimalTextAndFiveItemLines)
{
    // The number at the start of the text goes out with eight decimals. "1234.5万" loses its unit
    // and becomes 1234.50000000; "约100" starts with no number and counts as zero, as does an empty
    // text.
    const struct
    {
        const char* loan;
        const char* sent;
    } loans[] = {{"99999999.99", "99999999.99000000"},
                 {"1234.5万", "1234.50000000"},
                 {"", "0.00000000"},
                 {"约100", "0.00000000"}};
    for (const auto& l : loans) {
        SCOPED_TRACE(l.loan);
        Rows rows = RowsOf(kImpawn);
        rows[1]["loan_bal"] = l.loan;
        StorageFlowWidget& list = List(kImpawn, rows);
        // Revoking is tested here, so the same rules are shown to hold for flag 6 and not only for
        // a submission.
        Boxes([&] { list.HandleBtnRevokeClicked(1); });
        const StrMap sent = Only("5035", "6");
        EXPECT_EQ(sent.GetValue("loan_bal"), l.sent);
        EXPECT_EQ(sent.GetValue("in_member_id"), kOtherSeat) << "pledgor's side: the pledgee's seat is the row's";
        EXPECT_EQ(sent.GetValue("out_member_id"), kOwnMember);
        ExpectFromRow(sent, rows[1],
                      {"contact_no", "due_date", "days_count", "impawn_flag", "impawn_no", "in_cust_id", "loan_no",
                       "local_impawn_no", "start_date", "o_date", "out_cust_id"});
        // The row has 6000, but the request sends zero here; the weights travel in the detail
        // lines.
        EXPECT_EQ(sent.GetValue("impawn_std_amt"), "0");
        // The pledge number comes first and the account second, before warehouse, variety and
        // weight.
        ExpectDetailLine(sent.GetValue("alm_impawn_flow_detail"), 2, 0, {"PN2", "1000000001", "S01", "Au99.99", "3000"});
    }
}

// Submission counts a side other than "1" as "2"; deletion leaves the seats
// empty for it.
TEST_F(FlowActions, PledgeOfAnUnknownSideDeletesWithoutSeats)
{
    Rows rows = RowsOf(kImpawn);
    rows[1]["impawn_flag"] = "3";
    StorageFlowWidget& list = List(kImpawn, rows);
    // Both actions run on one list, so their requests can be compared for the very same row.
    Boxes([&] {
        list.HandleBtnSubmitClicked(1);
        list.HandleBtnDelClicked(1);
    });
    const StrMap submit = Only("5035", "5");
    // Treated as the pledgee's side: the own member receives and the row's seat gives.
    EXPECT_EQ(submit.GetValue("in_member_id"), kOwnMember);
    EXPECT_EQ(submit.GetValue("out_member_id"), kOtherSeat);
    const StrMap removal = Only("5035", "4");
    // The same row now names no seats, so deletion must not share the submission's rule for
    // unknown sides.
    EXPECT_EQ(removal.GetValue("in_member_id"), "");
    EXPECT_EQ(removal.GetValue("out_member_id"), "");
    ExpectFromRow(removal, rows[1], {"impawn_no", "local_impawn_no", "out_cust_id", "in_cust_id", "impawn_flag"});
    // Numbers that deletion does not use go out as zero and not as empty text.
    ExpectValues(removal, {"count", "impawn_std_amt"}, "0");
    ExpectValues(removal, {"contact_no", "loan_no", "due_date"}, "");
}

TEST_F(FlowActions, PledgeCancelGoesWithAnEmptyDetailListAndRevokesWithNine)
{
    StorageFlowWidget& list = List(kImpawnCancel);
    Boxes([&] {
        list.HandleBtnSubmitClicked(1);
        list.HandleBtnRevokeClicked(1);
    });
    // Each action asks for the declared rows again; the first query's answer is not kept for the
    // second.
    EXPECT_EQ(SentKeys(), (std::vector<std::string>{"5106_1", "5106_5", "5106_1", "5106_9"}));
    // Only() would fail here, because the detail query went out twice.
    const StrMap query = operComm.SentOf("5106", "1").front();
    EXPECT_EQ(query.GetValue("c_local_impawn_no"), "PZ2");
    EXPECT_EQ(query.GetValue("count"), "0");
    EXPECT_EQ(query.GetValue("c_impawn_amt"), "0");
    const Rows rows = RowsOf(kImpawnCancel);
    for (const char* flag : {"5", "9"}) {
        const StrMap sent = Only("5106", flag);
        // The query did bring a row, but the change does not pass it on.
        EXPECT_EQ(CAlmList(sent.GetValue("alm_impawn_flow_detail_cancel"), 0).Count(), 0u);
        EXPECT_EQ(sent.GetValue("c_impawn_amt"), "12") << "the whole grams of 12.5";
        // The row is declared with impawn_flag "2", so the own member is on the receiving side.
        EXPECT_EQ(sent.GetValue("in_member_id"), kOwnMember) << "pledgee's side";
        EXPECT_EQ(sent.GetValue("out_member_id"), kOtherSeat);
        ExpectFromRow(sent, rows[1],
                      {"c_impawn_no", "c_local_impawn_no", "impawn_check_no", "impawn_flag", "in_acct_no",
                       "in_cust_id", "out_acct_no", "out_cust_id"});
    }
}

TEST_F(FlowActions, LendReturnAndDeletesNameWhatTheirRequestsNeed)
{
    // This reference ends with the next call of List further down, so all return actions are done
    // first.
    StorageFlowWidget& returns = List(kLendReturn);
    Boxes([&] {
        returns.HandleBtnSubmitClicked(1);
        returns.HandleBtnDelClicked(1);
    });
    const Rows returnRows = RowsOf(kLendReturn);
    const StrMap submit = Only("5109", "5");
    // The interest is sent as the row shows it, "1234.50", with both decimals.
    ExpectFromRow(submit, returnRows[1], {"c_lend_no", "c_local_lend_no", "in_cust_id", "lend_flag", "interest", "out_cust_id"});
    EXPECT_EQ(submit.GetValue("in_member_id"), kOtherSeat);
    EXPECT_EQ(submit.GetValue("out_member_id"), kOwnMember);
    EXPECT_EQ(submit.GetValue("lend_check_no"), "") << "not named by the submission";
    const StrMap returnRemoval = Only("5109", "4");
    EXPECT_EQ(returnRemoval.GetValue("c_local_lend_no"), "H2");
    EXPECT_EQ(returnRemoval.GetValue("c_lend_no"), "HN2");
    // Deleting a return names the application by its two numbers alone.
    ExpectValues(returnRemoval, {"acct_no", "lend_flag", "in_member_id", "out_member_id", "interest"}, "");

    // Also clears the sent requests, so the checks below see only those of the lend list.
    StorageFlowWidget& lends = List(kLend);
    Boxes([&] { lends.HandleBtnDelClicked(1); });
    const StrMap lendRemoval = Only("5037", "4");
    EXPECT_EQ(lendRemoval.GetValue("local_lend_no"), "L2");
    EXPECT_EQ(lendRemoval.GetValue("lend_no"), "LN2");
    // A lend is likewise deleted by its numbers, without its side, seats or contract.
    ExpectValues(lendRemoval, {"lend_flag", "in_member_id", "contact_no"}, "");

    StorageFlowWidget& cancels = List(kImpawnCancel);
    Boxes([&] { cancels.HandleBtnDelClicked(1); });
    const StrMap cancelRemoval = Only("5106", "4");
    const Rows cancelRows = RowsOf(kImpawnCancel);
    // Deleting a pledge cancel still names the side and both customers, more than the lend and the
    // return do.
    ExpectFromRow(cancelRemoval, cancelRows[1],
                  {"c_local_impawn_no", "c_impawn_no", "impawn_flag", "out_cust_id", "in_cust_id"});
    ExpectValues(cancelRemoval, {"count", "c_impawn_amt"}, "0");
    // Although the side is a known one here, the seat stays empty when a pledge cancel is deleted.
    EXPECT_EQ(cancelRemoval.GetValue("in_member_id"), "");
}

TEST(FlowRowNumbers, LeadingNumberReadsTheTextNotADouble)
{
    // Leading blanks and a plus are dropped, a minus stays. Reading ends at the first character
    // that does not fit, so " 12.5g" gives "12.5" and "1.2.3" gives "1.2". A point without digits
    // after it is cut off, and a text without digits gives nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"99999999.99", "99999999.99"}, {" 12.5g", "12.5"}, {"-3.25", "-3.25"}, {"+7", "7"},  {".5", ".5"},
        {"5.", "5"},                    {"1.2.3", "1.2"},   {"abc", ""},        {"", ""},     {"-", ""},
        {"0.1", "0.1"},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(FlowRowRequests::LeadingNumber(text), number) << text;
}

// ---- windows ------------------------------------------------------------

TEST_F(FlowActions, ViewOpensModelessViewersOverTheListAndNeverRefreshes)
{
    // The lend return has no viewer of its own; its form opens in view mode, which is why it has
    // no heading here.
    const struct
    {
        int kind;
        const char* title;  // the viewer's heading; null for the lend-return form
    } cases[] = {{kLend, "租借申报单"}, {kImpawn, "质押申请单"}, {kImpawnCancel, "质押注销申请单"}, {kLendReturn, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        StorageFlowWidget& list = List(c.kind);
        QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
        // Clicked twice on purpose: the second click must open another window and not bring back
        // the first.
        list.HandleBtnViewClicked(1);
        list.HandleBtnViewClicked(1);
        EXPECT_EQ(refresh.count(), 0);
        if (c.title) {
            const std::vector<StorageInfoDlg*> viewers = Open<StorageInfoDlg>();
            ASSERT_EQ(viewers.size(), 2u) << "two clicks, two viewers";
            EXPECT_EQ(viewers[0]->TitleLabel()->text().toStdString(), c.title);
            // Being modeless is also what lets both clicks return without a ModalCloser.
            EXPECT_FALSE(viewers[0]->isModal());
        } else {
            const std::vector<LRPayback*> forms = Open<LRPayback>();
            ASSERT_EQ(forms.size(), 2u);
            EXPECT_EQ(forms[0]->Mode(), LRPayback::kView);
            EXPECT_FALSE(forms[0]->isModal());
        }
    }
    // The detail query of each viewer names the row's application.
    EXPECT_EQ(operComm.SentOf("5109", "1").size(), 2u);
}

TEST_F(FlowActions, AcceptedModificationRefreshesAndAClosedOneDoesNot)
{
    const struct
    {
        int kind;
        const char* type;
        int mode;
    } cases[] = {{kLend, "LRadditional", LRadditional::kModeLend},
                 {kImpawn, "LRadditional", LRadditional::kModeImpawn},
                 {kImpawnCancel, "LRadditional", LRadditional::kModeImpawnCancel},
                 {kLendReturn, "LRPayback", LRPayback::kModify}};
    for (const auto& c : cases) {
        // Accepted first, then closed without acceptance, with a new list each time.
        for (const int result : {1, 0}) {
            SCOPED_TRACE(std::to_string(c.kind) + " result " + std::to_string(result));
            StorageFlowWidget& list = List(c.kind);
            QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
            // Has to be running before the click, which comes back only after the window is
            // closed.
            ModalCloser closer(result);
            list.HandleBtnModifyClicked(1);
            ASSERT_EQ(closer.seen.size(), 1u);
            EXPECT_EQ(closer.seen[0].type, c.type);
            EXPECT_EQ(closer.seen[0].parent, &list);
            // Modal for the list's window alone, not for the whole application.
            EXPECT_EQ(closer.seen[0].modality, Qt::WindowModal);
            EXPECT_EQ(closer.seen[0].mode, c.mode);
            // The return form has no operation, so the closer would have noted -1 for it.
            if (c.kind != kLendReturn) {
                EXPECT_EQ(closer.seen[0].operation, LRadditional::kOperModify);
            }
            // Only the window's result decides; nothing in the test changes the rows.
            EXPECT_EQ(refresh.count(), result == 1 ? 1 : 0);
        }
    }
}

TEST_F(FlowActions, ReturnAndCancelOpenTheirFormsAndNeverRefresh)
{
    // "还金": the seats of the return by the lend's declaring side.
    const struct
    {
        const char* side;
        const char* in;
        const char* out;
    } sides[] = {{"1", kOtherSeat, kOwnMember}, {"2", kOwnMember, kOtherSeat}, {"", "", ""}};
    // An empty side leaves both seats empty here, where a submission would count it as "2".
    for (const auto& s : sides) {
        SCOPED_TRACE(s.side);
        Rows rows = RowsOf(kLend);
        rows[1]["lend_flag"] = s.side;
        StorageFlowWidget& list = List(kLend, rows);
        QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
        list.HandleBtnPaybackClicked(1);
        const std::vector<LRPayback*> forms = Open<LRPayback>();
        // One form in each round, since the new list has taken the form of the round before with
        // it.
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(forms[0]->Mode(), LRPayback::kReturn);
        EXPECT_FALSE(forms[0]->isModal());
        // The cast is not checked at run time, so these names must stay those of line edits.
        EXPECT_EQ(static_cast<QLineEdit*>(forms[0]->FormWidget("leInMemberId"))->text().toStdString(), s.in);
        EXPECT_EQ(static_cast<QLineEdit*>(forms[0]->FormWidget("leOutMemberId"))->text().toStdString(), s.out);
        // Opening the form asks at once what can still be returned, by the lend's check number and
        // not by its local one.
        EXPECT_EQ(Only("5109", "9").GetValue("lend_check_no"), "LC2");
        EXPECT_EQ(refresh.count(), 0);
    }

    // "注销": a new pledge cancel of the pledge row, whatever its result.
    for (const int result : {1, 0}) {
        StorageFlowWidget& list = List(kImpawn);
        QSignalSpy refresh(&list, &StorageFlowWidget::UpdateListInfo);
        ModalCloser closer(result);
        list.HandleBtnCancelClicked(1);
        ASSERT_EQ(closer.seen.size(), 1u);
        // The row is a pledge, but the form opens for a pledge cancel and as a new application, so
        // nothing existing is modified.
        EXPECT_EQ(closer.seen[0].mode, LRadditional::kModeImpawnCancel);
        EXPECT_EQ(closer.seen[0].operation, LRadditional::kOperAdd);
        EXPECT_EQ(closer.seen[0].parent, &list);
        EXPECT_EQ(closer.seen[0].modality, Qt::WindowModal);
        // Not even an accepted cancel refreshes, in contrast to an accepted modification.
        EXPECT_EQ(refresh.count(), 0);
    }
}

}  // namespace
