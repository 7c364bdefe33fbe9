// The application form: each business's fields, the declaring side (always
// the logged-in customer), the day counts, the field checks (first failure
// wins) and what OK sends for lend, pledge and pledge cancel.

#include <gtest/gtest.h>

#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/storage/LRadditionalTestSupport.h"

#include "client/ui/CmbTradePurpose.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDoubleValidator>
#include <QTest>
#include <QIntValidator>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cfloat>
#include <set>
#include <utility>

namespace {

using namespace storagetest;
using Boxes_t = std::vector<std::pair<std::string, std::string>>;

// Both dates are fixed once at program start, as the server's yyyyMMdd text. FillValid leaves a
// due date 30 days ahead, which is why kIn30 goes with "30" days in the expected requests.
const std::string kToday = QDate::currentDate().toString("yyyyMMdd").toStdString();
const std::string kIn30 = QDate::currentDate().addDays(30).toString("yyyyMMdd").toStdString();

// Adds the press on OK and the check of the last request to the shared form fixture. PressOk
// leaves the dialog's result in lastResult, so a test reads it after the call and before the next
// press.
class ApplicationForm : public FormFixture
{
protected:
    // The form's OK; the boxes it showed, and the dialog's result (-1 while open).
    Boxes_t PressOk(LRadditional* form, bool yes = true)
    {
        // The value -1 is neither Accepted nor Rejected, so it can stand for a dialog that did not
        // finish.
        int finished = -1;
        const auto connection = QObject::connect(form, &QDialog::finished, [&](int r) { finished = r; });
        const Boxes_t shown = Boxes([form] { form->HandleBtnOkClicked(); }, yes);
        // The connected lambda refers to the local variable finished. Tests press OK again on the
        // same form after a refusal, so the connection must be gone before this function returns.
        QObject::disconnect(connection);
        lastResult = finished;
        return shown;
    }
    // Fields of the last request of a code; every expected one must match.
    void ExpectSent(const std::string& code, const std::map<std::string, std::string>& expected)
    {
        // The newest request is compared, and just in the fields listed; fields that the test does
        // not name may hold anything. The emptiness check has to come first, since back() on an
        // empty vector is undefined.
        const std::vector<StrMap> sent = operComm.SentOf(code);
        ASSERT_FALSE(sent.empty()) << code;
        for (const auto& [key, value] : expected)
            EXPECT_EQ(sent.back().GetValue(key), value) << code << " " << key;
    }

    // Result of the latest PressOk: -1 while the form stays open, otherwise the QDialog code.
    int lastResult = -1;
};

// One dialog serves three businesses by relabelling and hiding the same widgets. The first half
// compares captions and visibility per business, the second half what the fields accept. A widget
// name such as "leNotionalPrincipal" therefore says little: for a pledge it holds the loan
// contract number.
TEST_F(ApplicationForm, EachBusinessShowsItsFields)
{
    // The widget names in captions, hidden and shown are object names. The text in firstSide is
    // the first entry of the side combo, which also decides who declares a new application.
    struct Case
    {
        const char* what;
        int mode;
        int operation;
        const char* title;
        const char* heading;
        std::vector<std::pair<const char*, const char*>> captions;
        std::vector<const char*> hidden;
        std::vector<const char*> shown;
        const char* firstSide;
    };
    const std::vector<const char*> lendFields = {"dateEntr", "dateEnd", "leDays", "leLendRate", "btnDayRemind"};
    // A cancellation has neither dates nor days nor a rate, so these fields are hidden together
    // with their labels and the button for the counting rule.
    const std::vector<const char*> cancelHidden = {"dateEntr", "dateEnd",  "leDays", "leLendRate",   "lbDays",
                                                   "lbDateEnd", "btnDayRemind", "lbTradePurpose", "cmbTradePurpose"};
    const Case cases[] = {
        {"lend", 1, 1, "新增", "租借申报单",
         {{"lbPreLendNo", "租借预申报编号"}, {"lbLendCodeNo", "*租借合约编号"}, {"lbNotionalPrincipal", "*名义本金"},
          {"lbLendFlag", "*申报方"}, {"lbInAcctNo", "借入方客户号"}, {"lbInMemberId", "*借入方席位代码"},
          {"lbOutAcctNo", "借出方客户号"}, {"lbOutCustName", "借出方客户名称"}, {"lbDateEntr", "申报日期"},
          {"lbDateEnd", "*租借到期日期"}, {"lbDays", "*天数"}, {"lbLendRate", "*租借年费率"}},
         {"lbTips", "lbTradePurpose", "cmbTradePurpose"}, lendFields, "借出方"},
        {"pledge", 2, 1, "新增", "质押申报单",
         {{"lbPreLendNo", "质押申报编号"}, {"lbLendCodeNo", "*质押合约编号"}, {"lbNotionalPrincipal", "*贷款合约编号"},
          {"lbInAcctNo", "质权方客户号"}, {"lbInMemberId", "*质权方席位代码"}, {"lbInCustID", "质权方客户代码"},
          {"lbOutAcctNo", "出质方客户号"}, {"lbOutCustName", "出质方客户名称"}, {"lbDateStart", "质押起始日期"},
          {"lbDateEnd", "质押到期日期"}, {"lbDays", "*质押天数"}, {"lbLendRate", "*贷款金额(元)"}},
         {"lbTips", "lbTradePurpose", "cmbTradePurpose"}, lendFields, "出质方"},
        {"pledge cancel", 3, 1, "新增", "质押注销申请单据",
         {{"lbPreLendNo", "本地质押申报编号"}, {"lbLendCodeNo", "质押注销申报编号"},
          {"lbNotionalPrincipal", "原质押申报编号"}, {"lbInAcctNo", "质权方客户号"}, {"lbOutMemberId", "出质方席位代码"},
          {"lbImpawnCheckNo", "原质押登记编号"}, {"lbState", "质押单状态"}},
         cancelHidden, {"lbTips", "leImpawnCheckNo", "cmbState"}, "出质方"},
        {"pledge cancel modified", 3, 2, "修改", "质押注销申请单据", {{"lbState", "质押注销状态"}}, cancelHidden,
         {"lbTips"}, "出质方"},
    };
    for (const Case& c : cases) {
        // The second argument is the operation: 1 adds, 2 modifies. It changes the window title
        // for a cancellation and also the caption of the state, from the pledge's state to that of
        // the cancellation.
        LRadditional* form = Open(c.mode, c.operation);
        EXPECT_EQ(form->windowTitle().toStdString(), c.title) << c.what;
        EXPECT_EQ(form->size(), QSize(LRadditional::kWidth, LRadditional::kHeight)) << c.what;
        EXPECT_EQ(Caption(form, "lbTitle"), c.heading) << c.what;
        for (const auto& [label, text] : c.captions)
            EXPECT_EQ(Caption(form, label), text) << c.what << " " << label;
        // The form is not shown here, so isVisible() would be false for all its children.
        // isHidden() tells whether a widget was hidden explicitly, which is what the form decides.
        for (const char* name : c.hidden)
            EXPECT_TRUE(Get<QWidget>(form, name)->isHidden()) << c.what << " " << name;
        for (const char* name : c.shown)
            EXPECT_FALSE(Get<QWidget>(form, name)->isHidden()) << c.what << " " << name;
        EXPECT_EQ(Get<CCmbCodeTable>(form, "cmbLendFlag")->itemText(0).toStdString(), c.firstSide) << c.what;
        EXPECT_FALSE(Get<QWidget>(form, "dateEntr")->isEnabled()) << c.what;
        // Plain text keeps names from the server from being read as markup in the tips.
        EXPECT_EQ(Get<QLabel>(form, "lbTips")->textFormat(), Qt::PlainText);
        if (c.mode != LRadditional::kModeImpawnCancel) {
            EXPECT_FALSE(Get<QWidget>(form, "btnDayRemind")->isEnabled()) << c.what;
            EXPECT_EQ(Get<QPushButton>(form, "btnDayRemind")->text().toStdString(), "【天数】计算规则默认计算头不算尾");
        }
    }

    // Lend: the number patterns; pledge: the amount from 0 with 2 decimals
    // and the number field closed; pledge cancel: nothing to type.
    LRadditional* lend = Open(1, 1);
    // Returns "none" both for a field without a validator and for one with a validator of another
    // kind. The pledge's loan contract number relies on this below.
    auto pattern = [](QLineEdit* edit) {
        const auto* v = qobject_cast<const QRegularExpressionValidator*>(edit->validator());
        return v ? v->regularExpression().pattern().toStdString() : std::string("none");
    };
    EXPECT_EQ(pattern(Get(lend, "lePreLendNo")), "^[A-Za-z0-9]{1,17}$");
    // Up to 13 digits before the point and up to two after it. The digits may be missing
    // altogether, so the pattern also lets an empty field through and leaves that case to the
    // check on OK.
    EXPECT_EQ(pattern(Get(lend, "leNotionalPrincipal")), "^([0-9]{0,13})(?:\\.\\d{0,2})?$");
    EXPECT_NE(qobject_cast<const QIntValidator*>(Get(lend, "leDays")->validator()), nullptr);
    EXPECT_TRUE(Get(lend, "lePreLendNo")->isEnabled());
    // What the number fields take, whatever the user's locale.
    auto takes = [](QLineEdit* edit, const char* text) {
        // validate() takes its arguments by reference and may change them, so each call works on
        // its own copy. An Intermediate answer counts as not taken.
        QString typed = QString::fromUtf8(text);
        int at = 0;
        return edit->validator()->validate(typed, at) == QValidator::Acceptable;
    };
    // The cases sit on the borders of the patterns: 18 characters against a limit of 17, 13 digits
    // with two decimals as the longest principal, a third decimal, a grouping comma, and an
    // exponent that a common number parser would accept.
    const struct
    {
        LRadditional* form;
        const char* field;
        const char* text;
        bool taken;
    } typed[] = {
        {lend, "lePreLendNo", "RA2026121703", true},      {lend, "lePreLendNo", "RA-01", false},
        {lend, "lePreLendNo", "123456789012345678", false}, {lend, "leNotionalPrincipal", "9999999999999.99", true},
        {lend, "leNotionalPrincipal", "1.234", false},     {lend, "leNotionalPrincipal", "1,000", false},
        {lend, "leLendRate", "0.0125", true},             {lend, "leLendRate", "1e-2", false},
        {lend, "leDays", "30", true},                      {lend, "leDays", "3.5", false},
    };
    for (const auto& t : typed)
        EXPECT_EQ(takes(Get(t.form, t.field), t.text), t.taken) << t.field << " " << t.text;

    LRadditional* pledge = Open(2, 1);
    const auto* amount = qobject_cast<const QDoubleValidator*>(Get(pledge, "leLendRate")->validator());
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->bottom(), 0);
    // DBL_MAX means that the amount has no upper limit of its own; the bottom of 0 is what refuses
    // "-1".
    EXPECT_EQ(amount->top(), DBL_MAX);
    EXPECT_EQ(amount->decimals(), 2);
    EXPECT_FALSE(Get(pledge, "lePreLendNo")->isEnabled());
    // "1,5" is refused because the comma is not a decimal sign here, whatever the user's locale. A
    // comma that groups thousands is accepted, as GroupedAmountsAreReadWhole shows.
    for (const auto& [text, taken] : std::vector<std::pair<const char*, bool>>{
             {"99999999.99", true}, {"1.234", false}, {"-1", false}, {"1,5", false}})
        EXPECT_EQ(takes(Get(pledge, "leLendRate"), text), taken) << text;
    EXPECT_EQ(pattern(Get(pledge, "leNotionalPrincipal")), "none") << "the loan contract number is free text";

    LRadditional* cancel = Open(3, 1);
    // Line edits are read-only, which still allows the numbers to be selected and copied, while
    // the two combos are disabled, since a combo has no such state.
    for (QLineEdit* edit : Get<QWidget>(cancel, "widget")->findChildren<QLineEdit*>())
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    EXPECT_FALSE(Get<QWidget>(cancel, "cmbLendFlag")->isEnabled());
    auto* state = Get<CCmbCodeTable>(cancel, "cmbState");
    EXPECT_FALSE(state->isEnabled());
    // The first entry is blank and the codes come after it, so index 0 of this combo names no
    // state.
    EXPECT_EQ(state->itemText(0).toStdString(), "");
    EXPECT_EQ(state->TableName(), "apply_stat");
}

// Opening the form must leave it consistent without any selection by the user: the first side is
// already applied, and a single row carries the own number with weight 0.
TEST_F(ApplicationForm, NewLendStartsTodayOnTheFirstSideWithOneOwnRow)
{
    LRadditional* form = Open(1, 1);
    EXPECT_EQ(Get<CusDateEdit>(form, "dateEntr")->date(), QDate::currentDate());
    EXPECT_EQ(Get<CusDateEdit>(form, "dateEnd")->date(), QDate::currentDate());
    // Declaration and due date are equal at this point, but no date was picked, so no count of 0
    // appears.
    EXPECT_EQ(TextOf(form, "leDays"), "");
    ASSERT_EQ(form->DetailTable()->RowCount(), 1);
    EntrDetailRow row;
    form->DetailTable()->RowEditor(0)->GetDetail(row);
    EXPECT_EQ(row.acct_no, kOwn);
    EXPECT_EQ(row.weight, 0);
    // The first "lend_flag" entry, "1": the customer lends.
    EXPECT_EQ(TextOf(form, "leOutAcctNo"), kOwn);
    EXPECT_EQ(TextOf(form, "leOutMemberId"), kOwnMember);
    EXPECT_EQ(TextOf(form, "leInAcctNo"), "");
}

// The number, seat, code and name of the declaring side come from the session, and those of the
// other side are the customer's to type. The steps run on one form in sequence, so each starts
// from what the step before left behind.
TEST_F(ApplicationForm, DeclaringSideIsTheLoggedInCustomer)
{
    // A third code shows how the form treats a side it does not know: "3" behaves like "2", with
    // the customer on the in side.
    CCodeTableMgr::Instance().AddCode("lend_flag", CodeItem{"3", "其他"});
    LRadditional* form = Open(1, 1);
    // The order matters for the index arithmetic below: four fields of the out side, then the same
    // four of the in side, each starting with the account number.
    const char* const fields[] = {"leOutAcctNo", "leOutMemberId", "leOutCustID", "leOutCustName",
                                  "leInAcctNo",  "leInMemberId",  "leInCustID",  "leInCustName"};
    struct Step
    {
        const char* side;
        const char* typeInto;  // "out" or "in": the other party's three fields typed before
        std::vector<std::string> texts;
        const char* enabled;  // per field, '1' enabled
    };
    // Going from "1" to "2" replaces the texts typed for the borrower with the own ids and empties
    // the out side. Going from "2" to "3" keeps the customer on the in side, so the typed out
    // fields survive. Going back to "1" overwrites them and clears the in side.
    const Step steps[] = {
        {"1", nullptr, {kOwn, kOwnMember, kOwnCode, kOwnAbbr, "", "", "", ""}, "10000111"},
        // What was typed for the borrower gives way to the customer.
        {"2", "in", {"", "", "", "", kOwn, kOwnMember, kOwnCode, kOwnAbbr}, "01111000"},
        {"3", "out", {"", "typed", "typed", "typed", kOwn, kOwnMember, kOwnCode, kOwnAbbr}, "01111000"},
        {"1", nullptr, {kOwn, kOwnMember, kOwnCode, kOwnAbbr, "", "", "", ""}, "10000111"},
    };
    for (const Step& s : steps) {
        // The offset is 0 for "out" and 4 for "in", and i starts at 1 to pass over the account
        // number. With "in" the fields 5 to 7 are filled: seat, code and name.
        if (s.typeInto)
            for (int i = 1; i < 4; ++i)
                SetText(form, fields[(std::string(s.typeInto) == "out" ? 0 : 4) + i], "typed");
        SelectSide(form, s.side);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(TextOf(form, fields[i]), s.texts[static_cast<size_t>(i)]) << s.side << " " << fields[i];
            // Read "10000111" in the order of fields: the own account number stays enabled, though
            // read-only, the other own fields are closed, the other party's number is closed, and
            // his seat, code and name are open.
            EXPECT_EQ(Get(form, fields[i])->isEnabled(), s.enabled[i] == '1') << s.side << " " << fields[i];
        }
        // Neither number can be typed, and the rows carry the own one.
        EXPECT_TRUE(Get(form, "leOutAcctNo")->isReadOnly());
        EXPECT_TRUE(Get(form, "leInAcctNo")->isReadOnly());
        EntrDetailRow row;
        // Changing the side must not touch the numbers in the rows, since the rows belong to the
        // customer on either side.
        form->DetailTable()->RowEditor(0)->GetDetail(row);
        EXPECT_EQ(row.acct_no, kOwn) << s.side;
    }
}

// A "*" asks the customer to fill a field: it stands before the captions of
// the fields he can edit only, and follows the declaring side. A field he
// cannot use takes no typing meant for another.
TEST_F(ApplicationForm, OnlyFieldsTheCustomerCanEditAreMarkedToFill)
{
    // Collects the labels that are not hidden and whose text begins with a star. The names are
    // sorted because the order in which findChildren returns them is not what the test is about.
    auto marked = [](LRadditional* form) {
        std::vector<std::string> names;
        for (QLabel* label : form->findChildren<QLabel*>())
            if (!label->isHidden() && label->text().startsWith(QLatin1Char('*')))
                names.push_back(label->objectName().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    };
    LRadditional* lend = Open(1, 1);
    const std::vector<std::string> outDeclares = {"lbDateEnd",    "lbDays",     "lbInCustID",  "lbInMemberId",
                                                  "lbLendCodeNo", "lbLendFlag", "lbLendRate",  "lbNotionalPrincipal"};
    EXPECT_EQ(marked(lend), outDeclares);
    EXPECT_EQ(Caption(lend, "lbInAcctNo"), "借入方客户号");
    EXPECT_EQ(Caption(lend, "lbOutMemberId"), "借出方席位代码");
    // Two stars move with the side: those of the in party's code and seat go to the out party's.
    // The other six marks stay, as they belong to fields that both sides fill.
    SelectSide(lend, "2");
    const std::vector<std::string> inDeclares = {"lbDateEnd",    "lbDays",     "lbLendCodeNo", "lbLendFlag",
                                                 "lbLendRate",   "lbNotionalPrincipal", "lbOutCustID", "lbOutMemberId"};
    EXPECT_EQ(marked(lend), inDeclares);
    EXPECT_EQ(Caption(lend, "lbOutAcctNo"), "借出方客户号");
    EXPECT_EQ(Caption(lend, "lbInMemberId"), "借入方席位代码");
    // The reverse check: a starred label's buddy must be usable. An enabled line edit can still be
    // read-only, so both states are tested. Labels without a buddy are left out.
    for (QLabel* label : lend->findChildren<QLabel*>())
        if (label->text().startsWith(QLatin1Char('*')) && label->buddy()) {
            EXPECT_TRUE(label->buddy()->isEnabled()) << label->objectName().toStdString();
            if (auto* edit = qobject_cast<QLineEdit*>(label->buddy()))
                EXPECT_FALSE(edit->isReadOnly()) << label->objectName().toStdString();
        }
    // Nothing of a pledge cancel is typed: nothing is marked.
    EXPECT_EQ(marked(Open(3, 1)), std::vector<std::string>{});

    // The customer lends: the borrower's number is no field of his. A click
    // on it takes the focus out of "名义本金", and his digits go nowhere.
    LRadditional* form = Open(1, 1);
    // Keyboard focus needs a shown and active window; without these two calls focusWidget() would
    // not report the field.
    form->show();
    QApplication::setActiveWindow(form);
    QLineEdit* principal = Get(form, "leNotionalPrincipal");
    QLineEdit* borrower = Get(form, "leInAcctNo");
    ASSERT_FALSE(borrower->isEnabled());
    principal->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), principal);
    QTest::keyClicks(principal, "1");
    QTest::mouseClick(borrower, Qt::LeftButton, Qt::NoModifier, borrower->rect().center());
    // The keys go to whatever holds the focus after the click, as they would for a person at the
    // keyboard. There may be no such widget, so the pointer is tested before typing. If the
    // principal kept the focus, it would read 145000012.
    QWidget* typedInto = QApplication::focusWidget();
    EXPECT_NE(typedInto, principal);
    if (typedInto)
        QTest::keyClicks(typedInto, "45000012");
    EXPECT_EQ(principal->text().toStdString(), "1");
    EXPECT_EQ(borrower->text().toStdString(), "");
}

// The count ends at the due date. For a lend it starts at the declaration date, for a pledge at
// the start date. A pick that gives no positive count shows a box and leaves the old number of
// days.
TEST_F(ApplicationForm, DayCountsFromDeclarationOrStartToEnd)
{
    struct Step
    {
        const char* field;
        QDate date;
        std::string days;
        const char* box;
    };
    const QDate today = QDate::currentDate();
    // For the pledge, the refused end 2024-03-01 stays in the date field although the days keep
    // 30. The next start, 2024-02-01, is therefore counted against it: 29 days, as 2024 is a leap
    // year. The last start, 2024-03-02, lies after that end and leaves the 29.
    const std::vector<std::pair<int, std::vector<Step>>> runs = {
        {1,
         {{"dateEnd", today.addDays(30), "30", nullptr},
          {"dateEnd", today, "30", "到期日不能小于当前日期！"},
          {"dateEnd", today.addDays(-1), "30", "到期日不能小于当前日期！"},
          {"dateEnd", today.addDays(1), "1", nullptr}}},
        {2,
         {{"dateStart", QDate(2024, 3, 1), std::to_string(QDate(2024, 3, 1).daysTo(today)), nullptr},
          {"dateEnd", QDate(2024, 3, 31), "30", nullptr},
          {"dateEnd", QDate(2024, 3, 1), "30", "质押到期日不能小于质押起始日期！"},
          {"dateStart", QDate(2024, 2, 1), "29", nullptr},
          {"dateStart", QDate(2024, 3, 2), "29", "质押到期日不能小于质押起始日期！"}}},
    };
    // The form is opened once per run, not per step, because each expected count depends on the
    // dates that the earlier steps left.
    for (const auto& [mode, steps] : runs) {
        LRadditional* form = Open(mode, 1);
        for (const Step& s : steps) {
            // PickDate runs inside Boxes because the complaint appears while the date is being
            // set.
            const Boxes_t shown = Boxes([&] { PickDate(form, s.field, s.date); });
            EXPECT_EQ(TextOf(form, "leDays"), s.days) << mode << " " << s.field << " " << s.date.toString().toStdString();
            EXPECT_EQ(shown, (s.box ? Boxes_t{{"提示", s.box}} : Boxes_t())) << mode << " " << s.field;
        }
    }
}

// Each step spoils one thing in an otherwise valid form and expects its box, its text and the
// focus on the field to correct. Exactly one box may appear, so a check that went on after its
// first failure would be noticed.
TEST_F(ApplicationForm, ChecksStopAtTheFirstFailure)
{
    using Break = std::function<void(LRadditional*)>;
    // The two helpers return functions, so the table can state a change now and apply it later to
    // a form that does not exist yet.
    auto clear = [](const char* name) { return [name](LRadditional* f) { Get(f, name)->clear(); }; };
    auto type = [](const char* name, const char* text) { return [=](LRadditional* f) { SetText(f, name, text); }; };
    // The own ids are the session's: of any length, but there. A session
    // that knows no account number:
    const OperCommHandler::Answer customer = operComm.answers["2012"];
    // Clearing the session makes it ask for the customer again, and the new answer holds a seat
    // but no account number. The form has already filled its own side, so the handler is called to
    // read the session afresh.
    const Break noOwnNumber = [this](LRadditional* f) {
        CGlobalMgr::Instance().Clear();
        operComm.answers["2012"] = {0, "00000000", std::string("#rsp_msg=ok#member_id=") + kOwnMember + "#"};
        f->HandleLendFlagIndexChanged(0);
    };
    // One step serves both businesses. The order of checks is the same for lend and pledge, and
    // just the wording differs.
    struct Step
    {
        int step;
        const char* side;
        Break breaks;
        const char* lend;
        const char* pledge;
        const char* focus;
    };
    // The steps stand in the order of the checks. Step 7 has three inputs: "1,00" is no proper
    // grouping and is not a number, while "0.00" and "0,000.00" are read as zero and get the other
    // message. The bad seats have five digits against the valid six, and the bad codes eleven
    // against ten.
    const Step steps[] = {
        {1, "1", clear("leLendCodeNo"), "请输入租借合约编号", "请输入质押合约编号", "leLendCodeNo"},
        {2, "1", clear("leNotionalPrincipal"), "请填写正确的名义本金！", "请输入贷款合约编号！", "leNotionalPrincipal"},
        {3, "1",
         [](LRadditional* f) {
             // With signals on, setting the date would run the form's own day count and show its
             // box. Blocked, the equal dates reach the check on OK unannounced.
             const QSignalBlocker quiet(Get<CusDateEdit>(f, "dateEnd"));
             Get<CusDateEdit>(f, "dateEnd")->setDate(QDate::currentDate());
         },
         "到期日必须大于申报日", "质押到期日必须大于申报日", "dateEnd"},
        {4, "1", clear("leDays"), "请输入租借天数！", "请输入质押天数！", "leDays"},
        // With the dates 30 days apart.
        {5, "1", type("leDays", "0"), "租借天数不能为0！", "质押天数不能为0！", "leDays"},
        {6, "1", clear("leLendRate"), "请输入租借年利率", "请输入贷款金额", "leLendRate"},
        {7, "1", type("leLendRate", "1,00"), "请输入正确的租借年利率！", "请输入正确的贷款金额！", "leLendRate"},
        {7, "1", type("leLendRate", "0.00"), "租借年利率不能为0！", "贷款金额不能为0！", "leLendRate"},
        {7, "1", type("leLendRate", "0,000.00"), "租借年利率不能为0！", "贷款金额不能为0！", "leLendRate"},
        {8, "1", [](LRadditional* f) { Get<CCmbCodeTable>(f, "cmbLendFlag")->setCurrentIndex(-1); }, "请选择申报方",
         "请选择申报方", "cmbLendFlag"},
        {9, "1", noOwnNumber, "请填写正确的借出方客户号！", "请填写正确的出质方客户号！", "leOutAcctNo"},
        {10, "2", noOwnNumber, "请填写正确的借入方客户号！", "请填写正确的质权方客户号！", "leInAcctNo"},
        // The other number is always empty; typed into it here.
        {11, "2", type("leOutAcctNo", kOwn), "借入方、借出方客户号不能相同！", "质权、出质方客户号不能相同！",
         "leInAcctNo"},
        {12, "1", type("leInMemberId", "00170"), "请填写正确的借入方席位代码！", "请填写正确的质权方席位代码！",
         "leInMemberId"},
        {13, "2", type("leOutMemberId", "00170"), "请填写正确的借出方席位代码！", "请填写正确的出质方席位代码！",
         "leOutMemberId"},
        {14, "1", type("leInCustID", "20000000021"), "请填写正确的借入方客户代码！", "请填写正确的质权方客户代码！",
         "leInCustID"},
        {15, "2", type("leOutCustID", "20000000021"), "请填写正确的借出方客户代码！", "请填写正确的出质方客户代码！",
         "leOutCustID"},
    };
    for (int mode : {1, 2}) {
        // The untouched form has to pass on both sides first. Otherwise a failure further down
        // could come from FillValid and not from the change under test.
        for (const char* side : {"1", "2"}) {
            LRadditional* form = Open(mode, 1);
            SelectSide(form, side);
            FillValid(form);
            bool valid = false;
            // The result of the check is taken by reference, since Boxes returns the boxes that
            // were shown and not the value of the call.
            EXPECT_EQ(Boxes([&] { valid = mode == 1 ? form->CheckLendInput() : form->CheckImpawnInput(); }),
                      Boxes_t())
                << mode << " side " << side;
            EXPECT_TRUE(valid) << mode << " side " << side;
        }
        for (const Step& s : steps) {
            // A fresh form for each step keeps one broken field from hiding the next.
            LRadditional* form = Open(mode, 1);
            SelectSide(form, s.side);
            FillValid(form);
            s.breaks(form);
            // Starts as true so that a check which never ran would also fail the test.
            bool valid = true;
            const Boxes_t shown =
                Boxes([&] { valid = mode == 1 ? form->CheckLendInput() : form->CheckImpawnInput(); });
            EXPECT_FALSE(valid) << mode << " step " << s.step;
            EXPECT_EQ(shown, (Boxes_t{{"提示", mode == 1 ? s.lend : s.pledge}})) << mode << " step " << s.step;
            // The form was not shown, so no widget has the application's focus.
            // QWidget::focusWidget() still names the child that last received setFocus within the
            // form.
            ASSERT_NE(form->focusWidget(), nullptr) << mode << " step " << s.step;
            EXPECT_EQ(form->focusWidget()->objectName().toStdString(), s.focus) << mode << " step " << s.step;
            // Restored after each step, not just after the two that changed it. The next Open
            // would otherwise fill the own side from a session without an account number.
            operComm.answers["2012"] = customer;
            CGlobalMgr::Instance().SetLoginUserId(kOwn);
        }
    }
    // The check functions are called directly and must not send anything, whatever their result.
    EXPECT_TRUE(operComm.SentOf("5037").empty());
    EXPECT_TRUE(operComm.SentOf("5035").empty());
}

// Walks one form through no, a refusal and a success. The first two must leave it open with its
// input, so the same values go out again without being retyped.
TEST_F(ApplicationForm, NewLendIsAskedForThenSentOnce)
{
    MessageWatch messages;
    LRadditional* form = Open(1, 1);
    FillValid(form);
    const std::pair<std::string, std::string> question = {"新增租借单", "是否新增该租借单？"};

    // The answer no ends the matter after the question: one box, no request, and the dialog still
    // open.
    EXPECT_EQ(PressOk(form, false), Boxes_t{question});
    EXPECT_TRUE(operComm.SentOf("5037").empty()) << "declined: nothing sent";
    EXPECT_EQ(lastResult, -1);

    // A refusal keeps the form; OK sends again.
    operComm.answers["5037"] = {0, "HJ503701", ""};
    // After a refusal the second box names the failed action in its title and gives the handler's
    // text for the refusal.
    EXPECT_EQ(PressOk(form), (Boxes_t{question, {"新增租借单失败", "refused"}}));
    EXPECT_EQ(operComm.SentOf("5037").size(), 1u);
    EXPECT_EQ(lastResult, -1);
    // A button left disabled after the first sending would make the retry impossible.
    EXPECT_TRUE(Get<QPushButton>(form, "btnOK")->isEnabled());

    // Without an entry for the code the handler goes back to its default answer, a success.
    operComm.answers.erase("5037");
    EXPECT_EQ(PressOk(form), (Boxes_t{question, {"提示", "操作成功!"}}));
    EXPECT_EQ(operComm.SentOf("5037").size(), 2u);
    EXPECT_EQ(lastResult, QDialog::Accepted);
    // Who is who in the request: the customer declares as lender, so his number is in "acct_no",
    // "o_teller_id" and "out_acct_no", while "in_acct_no" goes out empty. The numbers given by the
    // server are empty too, as the lend is new. The detail string opens with ｜ and ends with ∧,
    // with account, warehouse, variety and weight between them.
    ExpectSent("5037", {{"oper_flag", "2"},
                        {"local_lend_no", ""},
                        {"lend_no", ""},
                        {"lend_stat", ""},
                        {"lend_type", "1"},
                        {"lend_flag", "1"},
                        {"acct_no", kOwn},
                        {"o_teller_id", kOwn},
                        {"out_acct_no", kOwn},
                        {"in_acct_no", ""},
                        {"out_member_id", kOwnMember},
                        {"out_cust_id", kOwnCode},
                        {"out_cust_name", kOwnAbbr},
                        {"in_member_id", "001700"},
                        {"in_cust_id", "2000000002"},
                        {"in_cust_name", "华东金银"},
                        {"contact_no", "HT-2026-01"},
                        {"notional_principal", "450000.00"},
                        {"releaseapplyno", ""},
                        {"o_date", kToday},
                        {"due_date", kIn30},
                        {"days", "30"},
                        {"lend_rate", "0.0125"},
                        {"trade_purpose_no", ""},
                        {"count", "1"},
                        {"stor_id", "S01"},
                        {"variety_id", "Au99.99"},
                        {"lend_std_amt", "1000"},
                        {"alm_lend_flow_detail", "｜1000000001｜S01｜Au99.99｜1000｜∧"}});
    // The outcome was already told in a box, so a system message would report it a second time.
    EXPECT_TRUE(messages.Added().empty()) << "the form reports by itself";
}

// The side decides which pair of fields receives the own ids, and the number of rows decides
// whether the head of the request can name a warehouse and a variety.
TEST_F(ApplicationForm, DeclaringSideAndRowsDecideWhatGoesOut)
{
    struct Case
    {
        const char* what;
        int mode;
        const char* side;
        int rows;  // detail rows of 1000 g (S01), 2000 g (B01)
        std::map<std::string, std::string> expected;
    };
    // With one row the head repeats its warehouse and variety. With two rows both are empty, even
    // though both rows hold Au99.99, and the weights add up: 1000 + 2000 = 3000. The loan amount
    // is written with eight decimals, so 99999999.99 becomes 99999999.99000000. Each row in the
    // detail string brings its own leading ｜ and closing ∧.
    const Case cases[] = {
        {"lend, the lender", 1, "1", 1, {{"out_acct_no", kOwn}, {"in_acct_no", ""}, {"acct_no", kOwn}}},
        {"lend, the borrower", 1, "2", 1,
         {{"in_acct_no", kOwn}, {"out_acct_no", ""}, {"acct_no", kOwn}, {"in_member_id", kOwnMember},
          {"out_member_id", "001700"}}},
        {"lend, two rows", 1, "1", 2,
         {{"count", "2"}, {"stor_id", ""}, {"variety_id", ""}, {"lend_std_amt", "3000"}}},
        {"pledge, the pledgor", 2, "1", 1,
         {{"out_acct_no", kOwn}, {"in_acct_no", ""}, {"acct_no", kOwn}, {"o_teller_id", kOwn}, {"impawn_flag", "1"},
          {"loan_no", "DK-01"}, {"loan_bal", "99999999.99000000"}, {"days_count", "30"}, {"start_date", kToday},
          {"count", "1"}, {"stor_id", "S01"}, {"impawn_std_amt", "1000"}}},
        {"pledge, the pledgee", 2, "2", 2,
         {{"in_acct_no", kOwn}, {"out_acct_no", ""}, {"acct_no", kOwn}, {"impawn_flag", "2"}, {"count", "2"},
          {"variety_id", ""}, {"impawn_std_amt", "3000"}, {"alm_impawn_flow_detail",
                                                           "｜1000000001｜S01｜Au99.99｜1000｜∧｜1000000001｜B01｜Au99.99｜2000｜∧"}}},
    };
    for (const Case& c : cases) {
        LRadditional* form = Open(c.mode, 1);
        SelectSide(form, c.side);
        FillValid(form);
        // The row is added without an account number, yet the expected detail string has the own
        // number in both rows: the table supplies it.
        if (c.rows == 2) {
            EntrDetailRow second;
            second.stor_id = "B01";
            second.variety_id = "Au99.99";
            second.weight = 2000;
            form->DetailTable()->AddRow(second, false, true);
        }
        const char* question = c.mode == 1 ? "是否新增该租借单？" : "是否新增该质押单？";
        const char* name = c.mode == 1 ? "新增租借单" : "新增质押单";
        EXPECT_EQ(PressOk(form), (Boxes_t{{name, question}, {"提示", "操作成功!"}})) << c.what;
        ExpectSent(c.mode == 1 ? "5037" : "5035", c.expected);
        EXPECT_EQ(lastResult, QDialog::Accepted) << c.what;
    }

    // A form without rows (an application whose rows did not load).
    LRadditional* empty = Open(1, 2);
    SelectSide(empty, "1");
    FillValid(empty);
    // The total over all codes is compared, so a request under an unexpected code would be noticed
    // as well.
    const size_t before = operComm.sent.size();
    EXPECT_EQ(PressOk(empty), (Boxes_t{{"提示", "请至少添加一条明细数据！"}}));
    EXPECT_EQ(operComm.sent.size(), before);
}

// A modification must name the application it changes. The numbers and the state come from the
// loaded row, have no input from the customer, and must survive a refused attempt unchanged.
TEST_F(ApplicationForm, ModifiedPledgeKeepsItsNumbersAndRetriesAfterARefusal)
{
    operComm.byOper["5035_1"] = {0, "00000000",
                                 "#rsp_msg=ok#htm_impawn_flow_detail=stor_id｜variety_id｜acct_no｜impawn_std_amt｜∧"
                                 "S01ˇAu99.99ˇ1000000001ˇ3000ˇ｜∧#"};
    LRadditional* form = Open(2, 2);
    // With "impawn_flag" "1" the customer is the pledgor, so "op_seat_id" belongs to the pledgee
    // and comes back as "in_member_id". The own seat is not in the row and is taken from the
    // session.
    form->SetImpawnInfo({{"local_impawn_no", "P202612170001"}, {"impawn_no", "PN1"}, {"impawn_flag", "1"},
                         {"impawn_stat", "1"}, {"contact_no", "HT-ZY-001"}, {"loan_no", "DK-001"},
                         {"loan_bal", "1000000.00"}, {"op_seat_id", "001801"}, {"in_cust_id", "2000000002"},
                         {"out_cust_id", kOwnCode}, {"o_date", kToday}, {"start_date", kToday}, {"due_date", kIn30},
                         {"days_count", "30"}});
    // Set after the details are loaded, so that the refusal meets the modification and not the
    // query for the rows.
    operComm.answers["5035"] = {0, "HJ503501", ""};
    const std::pair<std::string, std::string> question = {"修改质押单", "是否修改该质押单？"};
    EXPECT_EQ(PressOk(form), (Boxes_t{question, {"修改质押单失败", "refused"}}));
    EXPECT_EQ(lastResult, -1);
    operComm.answers.erase("5035");
    EXPECT_EQ(PressOk(form), (Boxes_t{question, {"提示", "操作成功!"}}));
    // Counted with flag "3", which leaves out the detail query sent under the same code: one
    // refused attempt and one accepted.
    EXPECT_EQ(operComm.SentOf("5035", "3").size(), 2u);
    ExpectSent("5035", {{"oper_flag", "3"},
                        {"local_impawn_no", "P202612170001"},
                        {"impawn_stat", "1"},
                        {"impawn_no", "PN1"},
                        {"loan_bal", "1000000.00000000"},
                        {"in_member_id", "001801"},
                        {"out_member_id", kOwnMember},
                        {"acct_no", kOwn},
                        {"impawn_std_amt", "3000"}});
}

// A cancellation has nothing to type except the weights in its rows, so OK goes straight from the
// question to the sending. The two cases differ in where the row comes from: blank for a new
// cancellation, loaded for a modified one.
TEST_F(ApplicationForm, PledgeCancelIsSentWithoutFieldChecks)
{
    struct Case
    {
        int operation;
        LRadditional::RowFields row;
        const char* question;
        std::map<std::string, std::string> expected;
    };
    // Flag "1" answers the detail query of the modified cancellation. The new one does not ask for
    // details and starts with its blank row.
    operComm.byOper["5106_1"] = {0, "00000000",
                                 "#rsp_msg=ok#htm_impawn_flow_detail_cancel=stor_id｜variety_id｜acct_no｜c_impawn_amt｜∧"
                                 "S01ˇAu99.99ˇ1000000001ˇ1000ˇ｜∧#"};
    // In the first case the state sent is "6", taken from the pledge, and both cancellation
    // numbers are empty. In the second the state and the numbers are the cancellation's own. In
    // both, the other party's account field carries his customer code 2000000002.
    const Case cases[] = {
        // 注销 of a pledge the customer pledged: the pledgee's number is its code.
        {1,
         {{"impawn_no", "PN6"}, {"impawn_check_no", "PC6"}, {"impawn_flag", "1"}, {"impawn_stat", "6"},
          {"in_cust_id", "2000000002"}, {"out_cust_id", kOwnCode}, {"op_seat_id", "001801"}},
         "是否执行质押注销申请？",
         {{"oper_flag", "2"}, {"c_local_impawn_no", ""}, {"c_impawn_no", ""}, {"impawn_check_no", "PC6"},
          {"impawn_flag", "1"}, {"c_impawn_stat", "6"}, {"acct_no", kOwn}, {"out_acct_no", kOwn},
          {"in_acct_no", "2000000002"}, {"in_member_id", "001801"}, {"out_member_id", kOwnMember}, {"count", "1"},
          {"stor_id", "S01"}, {"variety_id", "Au99.99"}, {"c_impawn_amt", "1000"}}},
        // A cancellation the pledgee declared, modified.
        {2,
         {{"c_local_impawn_no", "PZ2"}, {"c_impawn_no", "PZN2"}, {"impawn_no", "PN6"}, {"impawn_check_no", "PC6"},
          {"impawn_flag", "2"}, {"c_impawn_stat", "1"}, {"out_cust_id", "2000000002"}, {"in_cust_id", kOwnCode},
          {"op_seat_id", "001801"}},
         "是否执行质押注销修改？",
         {{"oper_flag", "3"}, {"c_local_impawn_no", "PZ2"}, {"c_impawn_no", "PZN2"}, {"c_impawn_stat", "1"},
          {"acct_no", kOwn}, {"in_acct_no", kOwn}, {"out_acct_no", "2000000002"}, {"out_member_id", "001801"},
          {"in_member_id", kOwnMember}, {"c_impawn_amt", "1000"}}},
    };
    for (const Case& c : cases) {
        LRadditional* form = Open(3, c.operation);
        form->SetImpawnCancelInfo(c.row);
        // The blank row has weight 0 and needs one; the loaded row already has its 1000, which is
        // expected unchanged in the request.
        if (c.operation == 1)
            form->DetailTable()->RowEditor(0)->WeightBox()->setValue(1000);
        EXPECT_EQ(PressOk(form), (Boxes_t{{"确认", c.question}, {"提示", "操作执行成功！"}})) << c.operation;
        EXPECT_EQ(lastResult, QDialog::Accepted);
        ExpectSent("5106", c.expected);
    }

    LRadditional* refused = Open(3, 1);
    refused->SetImpawnCancelInfo(cases[0].row);
    refused->DetailTable()->RowEditor(0)->WeightBox()->setValue(1000);
    // Set after the form is filled, so the refusal applies to the sending. The form must then stay
    // open, with a title that names the failed application.
    operComm.answers["5106"] = {0, "HJ510699", ""};
    EXPECT_EQ(PressOk(refused), (Boxes_t{{"确认", "是否执行质押注销申请？"}, {"质押注销申请失败", "refused"}}));
    EXPECT_EQ(lastResult, -1);
}

// A server whose ids differ in kind and length: the customer logs in as
// 1000000001, his account number is "880001", his gold trading code
// "1080880001" and his member id "0001". The own side goes out with them as
// they stand, in the form's checks and in the detail rows.
class ServerIds : public ApplicationForm
{
protected:
    ServerIds()
    {
        // The base fixture has set up its session by now. Clearing it and logging in again makes
        // the next query for the customer return the ids below.
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kOwn);
        operComm.answers["2012"] = {0, "00000000",
                                    std::string("#rsp_msg=ok#oper_flag=7#member_no=0001#member_id=") + kMember +
                                        "#acct_no=" + kAccount + "#cust_id=" + kCode + "#cust_abbr=" + kOwnAbbr + "#"};
    }

    // Three ids of different lengths, none equal to the login id. A form that used the login for
    // the account number, or that required a fixed length, would fail with them.
    static constexpr const char* kAccount = "880001";
    static constexpr const char* kCode = "1080880001";
    static constexpr const char* kMember = "0001";
};

// Runs lend, pledge and cancellation, new and modified, with ids of unusual length, and then one
// session without a seat. The own ids must pass the checks that refuse a short seat or a long code
// typed for the other party.
TEST_F(ServerIds, OwnIdsGoOutAsTheServerGivesThem)
{
    operComm.byOper["5037_1"] = {0, "00000000",
                                 "#rsp_msg=ok#htm_lend_flow_detail=stor_id｜variety_id｜acct_no｜lend_std_amt｜∧"
                                 "S01ˇAu99.99ˇ880001ˇ1000ˇ｜∧#"};
    // The same row is expected from all six cases. Its number is the server's 880001, not the
    // login id.
    const std::string row = std::string("｜") + kAccount + "｜S01｜Au99.99｜1000｜∧";
    struct Case
    {
        const char* what;
        int mode;
        int operation;
        // Brings the form to its starting state: choosing a side for a new application, or loading
        // a row for the others.
        std::function<void(LRadditional*)> setUp;
        const char* code;
        std::map<std::string, std::string> expected;
    };
    auto side = [](const char* s) { return [s](LRadditional* f) { SelectSide(f, s); }; };
    const Case cases[] = {
        {"new lend, the lender", 1, 1, side("1"), "5037",
         {{"acct_no", kAccount}, {"out_acct_no", kAccount}, {"out_member_id", kMember}, {"out_cust_id", kCode},
          {"in_member_id", "001700"}, {"in_cust_id", "2000000002"}, {"alm_lend_flow_detail", row}}},
        {"new lend, the borrower", 1, 1, side("2"), "5037",
         {{"acct_no", kAccount}, {"in_acct_no", kAccount}, {"in_member_id", kMember}, {"in_cust_id", kCode},
          {"out_member_id", "001700"}, {"alm_lend_flow_detail", row}}},
        {"new pledge, the pledgor", 2, 1, side("1"), "5035",
         {{"acct_no", kAccount}, {"out_acct_no", kAccount}, {"out_member_id", kMember}, {"out_cust_id", kCode},
          {"alm_impawn_flow_detail", row}}},
        {"new pledge, the pledgee", 2, 1, side("2"), "5035",
         {{"acct_no", kAccount}, {"in_acct_no", kAccount}, {"in_member_id", kMember}, {"in_cust_id", kCode},
          {"out_member_id", "001700"}, {"alm_impawn_flow_detail", row}}},
        {"modified lend, the borrower", 1, 2,
         [](LRadditional* f) {
             f->SetLendInfo({{"local_lend_no", "L1"}, {"lend_flag", "2"}, {"op_member_id", "001801"},
                             {"acct_no", kAccount}, {"in_cust_id", kCode}, {"out_cust_id", "2000000002"},
                             {"contact_no", "HT-ZJ-002"}, {"notional_principal", "900000.00"}, {"days", "30"},
                             {"lend_rate", "0.0125"}, {"o_date", kToday}, {"due_date", kIn30}});
         },
         "5037",
         {{"oper_flag", "3"}, {"acct_no", kAccount}, {"in_acct_no", kAccount}, {"in_member_id", kMember},
          {"out_member_id", "001801"}, {"alm_lend_flow_detail", row}}},
        {"注销 of a pledge", 3, 1,
         [](LRadditional* f) {
             f->SetImpawnCancelInfo({{"impawn_no", "PN6"}, {"impawn_check_no", "PC6"}, {"impawn_flag", "1"},
                                     {"in_cust_id", "2000000002"}, {"out_cust_id", kCode},
                                     {"op_seat_id", "001801"}});
         },
         "5106",
         {{"acct_no", kAccount}, {"out_acct_no", kAccount}, {"out_member_id", kMember}, {"out_cust_id", kCode},
          {"alm_impawn_flow_detail_cancel", row}}},
    };
    for (const Case& c : cases) {
        LRadditional* form = Open(c.mode, c.operation);
        c.setUp(form);
        // A new lend or pledge needs its fields filled. The loaded forms already have theirs, and
        // filling them would overwrite the values under test.
        if (c.mode != LRadditional::kModeImpawnCancel && c.operation == LRadditional::kOperAdd)
            FillValid(form);
        // RowEditor may give no row, and then the weight is skipped and the missing row shows up
        // in the boxes. Setting 1000 gives new, loaded and blank rows the same weight, so one
        // expected row fits all.
        if (LendEntrDetailDlg* first = form->DetailTable()->RowEditor(0))
            first->WeightBox()->setValue(1000);
        const Boxes_t shown = PressOk(form);
        ASSERT_EQ(shown.size(), 2u) << c.what << ": " << (shown.empty() ? "" : shown[0].second);
        EXPECT_EQ(shown[1].second, c.mode == LRadditional::kModeImpawnCancel ? "操作执行成功！" : "操作成功!") << c.what;
        EXPECT_EQ(lastResult, QDialog::Accepted) << c.what;
        ExpectSent(c.code, c.expected);
    }

    // A member id the server does not give stops the form at the own seat.
    const size_t lends = operComm.SentOf("5037").size();
    CGlobalMgr::Instance().Clear();
    CGlobalMgr::Instance().SetLoginUserId(kOwn);
    // The answer has the account number and the code but no "member_id". The own seat stays empty,
    // and since the customer cannot type into it, the check must stop the form.
    operComm.answers["2012"] = {0, "00000000",
                                std::string("#rsp_msg=ok#oper_flag=7#acct_no=") + kAccount + "#cust_id=" + kCode + "#"};
    LRadditional* noSeat = Open(1, 1);
    FillValid(noSeat);
    EXPECT_EQ(TextOf(noSeat, "leOutMemberId"), "");
    EXPECT_EQ(PressOk(noSeat), (Boxes_t{{"提示", "请填写正确的借出方席位代码！"}}));
    EXPECT_EQ(operComm.SentOf("5037").size(), lends) << "nothing sent";
}

// A server that lists the pledgee first ("impawn_flag" "2") while its lend
// sides start with the lender.
class PledgeeFirst : public ApplicationForm
{
protected:
    PledgeeFirst()
    {
        // Codes are shown in the order in which they were added, so the pledgee can come first
        // just by rebuilding the tables. Clear() empties all of them, which is why the other four
        // lists are copied before and added back in their old order.
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        std::vector<std::pair<std::string, CodeItem>> kept;
        for (const char* type : {"b_exch_unit", "apply_stat", "check_stat", "lend_flag"})
            for (const CodeItem& item : codes.GetCodeList(type))
                kept.emplace_back(type, item);
        codes.Clear();
        for (const auto& [type, item] : kept)
            codes.AddCode(type, item);
        // The order of these two lines is the point of the fixture: "2" becomes index 0 of the
        // combo and with it the side of a new pledge.
        codes.AddCode("impawn_flag", CodeItem{"2", "质权方"});
        codes.AddCode("impawn_flag", CodeItem{"1", "出质方"});
    }
};

// A form that took index 0 for the pledgor would put the own ids on the wrong side here. Both a
// new pledge and a modified one are checked, as they reach the first side in different ways.
TEST_F(PledgeeFirst, NewAndModifiedPledgeFollowTheSideShown)
{
    LRadditional* form = Open(2, 1);
    auto* sides = Get<CCmbCodeTable>(form, "cmbLendFlag");
    EXPECT_EQ(sides->currentText().toStdString(), "质权方");
    // The in side stands first in this list, the reverse of the earlier side test, so "10000111"
    // now describes a customer who declares on the in side.
    const char* const fields[] = {"leInAcctNo",  "leInMemberId",  "leInCustID",  "leInCustName",
                                  "leOutAcctNo", "leOutMemberId", "leOutCustID", "leOutCustName"};
    const std::vector<std::string> texts = {kOwn, kOwnMember, kOwnCode, kOwnAbbr, "", "", "", ""};
    const char* const enabled = "10000111";
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(TextOf(form, fields[i]), texts[static_cast<size_t>(i)]) << fields[i];
        EXPECT_EQ(Get(form, fields[i])->isEnabled(), enabled[i] == '1') << fields[i];
    }
    FillValid(form);
    EXPECT_EQ(PressOk(form), (Boxes_t{{"新增质押单", "是否新增该质押单？"}, {"提示", "操作成功!"}}));
    ExpectSent("5035", {{"impawn_flag", "2"},
                        {"acct_no", kOwn},
                        {"in_acct_no", kOwn},
                        {"out_acct_no", ""},
                        {"in_member_id", kOwnMember},
                        {"in_cust_id", kOwnCode},
                        {"out_member_id", "001700"},
                        {"out_cust_id", "2000000002"}});

    // A pledge the customer declared as pledgee, modified: its side is the
    // one shown first, so choosing it changes nothing.
    operComm.byOper["5035_1"] = {0, "00000000",
                                 "#rsp_msg=ok#htm_impawn_flow_detail=stor_id｜variety_id｜acct_no｜impawn_std_amt｜∧"
                                 "S01ˇAu99.99ˇ1000000001ˇ3000ˇ｜∧#"};
    // Qt reports a changed index only when it does change. Loading a row whose side is already
    // selected therefore gives no signal, and the form has to fill its own side without one.
    LRadditional* modified = Open(2, 2);
    modified->SetImpawnInfo({{"local_impawn_no", "P2"}, {"impawn_flag", "2"}, {"impawn_stat", "1"},
                             {"contact_no", "HT-ZY-002"}, {"loan_no", "DK-002"}, {"loan_bal", "2000000.00"},
                             {"op_seat_id", "001801"}, {"out_cust_id", "2000000002"}, {"in_cust_id", kOwnCode},
                             {"o_date", kToday}, {"start_date", kToday}, {"due_date", kIn30}, {"days_count", "30"}});
    EXPECT_EQ(TextOf(modified, "leOutAcctNo"), "");
    EXPECT_EQ(PressOk(modified), (Boxes_t{{"修改质押单", "是否修改该质押单？"}, {"提示", "操作成功!"}}));
    // The seat 001801 from "op_seat_id" belongs to the pledgor here, and the own seat goes out on
    // the in side.
    ExpectSent("5035", {{"oper_flag", "3"}, {"in_acct_no", kOwn}, {"out_acct_no", ""}, {"out_member_id", "001801"},
                        {"in_member_id", kOwnMember}});
}

// Each weight is acceptable by itself; the sum is not. The form must refuse before it asks its
// question.
TEST_F(ApplicationForm, RowsBeyondTheTotalAreNotSent)
{
    LRadditional* form = Open(1, 1);
    FillValid(form);
    // The first two weights make 1999998000, which still fits a 32-bit int. The third brings the
    // sum to 2999997050, beyond the largest such value of 2147483647, so a sum kept in an int
    // would overflow.
    const struct
    {
        const char* stor;
        const char* variety;
        int weight;
    } rows[] = {{"S01", "Au99.99", 999999000}, {"B01", "Au99.99", 999999000}, {"S01", "Au50g", 999999050}};
    // A new form already has its first row, so the first weight is set there and the loop adds the
    // remaining two.
    form->DetailTable()->RowEditor(0)->WeightBox()->setValue(rows[0].weight);
    for (size_t i = 1; i < 3; ++i) {
        EntrDetailRow row;
        row.stor_id = rows[i].stor;
        row.variety_id = rows[i].variety;
        row.weight = rows[i].weight;
        form->DetailTable()->AddRow(row, false, true);
    }
    EXPECT_EQ(PressOk(form), (Boxes_t{{"提示", LendEntrInfo::kTotalTooLargeMessage}}));
    EXPECT_TRUE(operComm.SentOf("5037").empty());
    EXPECT_EQ(lastResult, -1);
}

// A number parser that stops at the comma would read "1,000.00" as 1. The test follows the typed
// text to the request, where the grouping is gone and the whole amount remains.
TEST_F(ApplicationForm, GroupedAmountsAreReadWhole)
{
    // The two businesses write the same field differently: the loan amount gets eight decimals,
    // 12345678.9 becoming 12345678.90000000, while the lend rate goes out without padding, as
    // 1000.5.
    const struct
    {
        int mode;
        const char* typed;
        const char* field;
        const char* sent;
    } cases[] = {
        {2, "1,000.00", "loan_bal", "1000.00000000"},
        {2, "12,345,678.9", "loan_bal", "12345678.90000000"},
        {1, "1,000.5", "lend_rate", "1000.5"},
        {1, "0.0125", "lend_rate", "0.0125"},
    };
    for (const auto& c : cases) {
        LRadditional* form = Open(c.mode, 1);
        FillValid(form);
        SetText(form, "leLendRate", c.typed);
        const Boxes_t shown = PressOk(form);
        ASSERT_EQ(shown.size(), 2u) << c.typed << ": " << shown.at(0).second;
        EXPECT_EQ(shown[1].second, "操作成功!") << c.typed;
        ExpectSent(c.mode == 1 ? "5037" : "5035", {{c.field, c.sent}});
    }
    // The pledge amount's field takes a grouped amount as typed.
    LRadditional* pledge = Open(2, 1);
    // A variable and not a literal, because validate() takes its text by reference.
    QString grouped = QStringLiteral("1,000.00");
    int at = 0;
    EXPECT_EQ(Get(pledge, "leLendRate")->validator()->validate(grouped, at), QValidator::Acceptable);
}

// The due date typed key by key, as a Tab into the field leaves it: on the
// way to 2027-01-27 the field passes 2027-01-02, before the declaration day,
// and says nothing; the date it then reads is the date sent, with its days,
// whether Return, leaving the field or the press on OK completes it. A
// typed day not after the declaration day is told once it is complete (OK
// tells it itself) and nothing goes out; a calendar pick of one is told at
// once.
TEST_F(ApplicationForm, ATypedDueDateIsCheckedOnceComplete)
{
    // A fixed day, so that the typed texts pass the same intermediate dates on whatever day the
    // test runs.
    const QDate declared(2027, 1, 20);
    // The three ways to complete a typed date, and the calendar, where a pick is complete by
    // itself.
    enum Finish { kReturn, kLeave, kOk, kCalendar };
    struct Case
    {
        const char* what;
        const char* typed;  // the calendar's pick for kCalendar
        Finish finish;
        Boxes_t finishing;  // the boxes on completing it
        std::string days;
        bool sent;
    };
    const Boxes_t sentBoxes = {{"新增租借单", "是否新增该租借单？"}, {"提示", "操作成功!"}};
    // The two texts tell which check spoke: the first belongs to the date field when a date is
    // completed, the second to the checks on OK.
    const Boxes_t early = {{"提示", "到期日不能小于当前日期！"}};
    const Boxes_t refused = {{"提示", "到期日必须大于申报日"}};
    // From 2027-01-20 to 2027-01-27 are 7 days. The 30 in the refused cases is what FillValid
    // left, since a refused date does not change the count. Where OK completes the entry, its own
    // message stands alone, without the field's box before it.
    const Case cases[] = {
        {"typed, Return", "2027-01-27", kReturn, {}, "7", true},
        {"typed, field left", "2027-01-27", kLeave, {}, "7", true},
        {"typed, OK pressed at once", "2027-01-27", kOk, sentBoxes, "7", true},
        {"an earlier day typed, Return", "2027-01-15", kReturn, early, "30", false},
        {"an earlier day typed, field left", "2027-01-15", kLeave, early, "30", false},
        {"an earlier day typed, OK pressed at once", "2027-01-15", kOk, refused, "30", false},
        {"an earlier day picked", "2027-01-15", kCalendar, early, "30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        operComm.sent.clear();
        LRadditional* form = Open(1, 1);
        FillValid(form);
        // The form of that declaration day, its due date still that day.
        for (const char* name : {"dateEntr", "dateEnd"}) {
            // Moving the two dates one after the other would start the day count between them,
            // with a box of its own and a changed number of days. Blocked signals leave the 30 in
            // place.
            const QSignalBlocker quiet(Get<CusDateEdit>(form, name));
            Get<CusDateEdit>(form, name)->setDate(declared);
        }
        // Typing, Tab focus and leaving the field work on real focus changes, which need a shown
        // and active window.
        form->show();
        QApplication::setActiveWindow(form);
        auto* end = Get<CusDateEdit>(form, "dateEnd");
        auto* ok = Get<QPushButton>(form, "btnOK");
        const QDate wanted = QDate::fromString(QString::fromLatin1(c.typed), "yyyy-MM-dd");
        Boxes_t finishing;
        if (c.finish == kCalendar) {
            end->setFocus(Qt::MouseFocusReason);
            finishing = Boxes([&] {
                // Setting the selected date in code does not emit clicked, so the signal that a
                // mouse pick would send is emitted by hand.
                end->calendarWidget()->setSelectedDate(wanted);
                emit end->calendarWidget()->clicked(wanted);
            });
        } else {
            // The focus reason matters: after a Tab the date field selects its first section, so
            // the typed text starts with the year.
            end->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), end);
            EXPECT_EQ(Boxes([&] { QTest::keyClicks(end, c.typed); }), Boxes_t()) << "no box while typing";
            EXPECT_EQ(end->text().toStdString(), c.typed);
            // The boxes of this step are collected apart from those of the typing, which had to be
            // none.
            finishing = Boxes([&] {
                if (c.finish == kReturn)
                    QTest::keyClick(end, Qt::Key_Return);
                else if (c.finish == kLeave)
                    Get(form, "leLendRate")->setFocus(Qt::MouseFocusReason);
                else
                    QTest::mouseClick(ok, Qt::LeftButton);
            });
        }
        EXPECT_EQ(finishing, c.finishing);
        // The field keeps the date as typed or picked, even a refused one; it is not set back to
        // the last valid day.
        EXPECT_EQ(end->date(), wanted);
        EXPECT_EQ(TextOf(form, "leDays"), c.days);
        // With kOk the button was already pressed while completing the date. In the other cases OK
        // comes now, and a date that is too early is refused again by the checks.
        if (c.finish != kOk)
            EXPECT_EQ(PressOk(form), c.sent ? sentBoxes : refused);
        if (c.sent)
            ExpectSent("5037", {{"due_date", "20270127"}, {"o_date", "20270120"}, {"days", "7"}});
        else
            EXPECT_TRUE(operComm.SentOf("5037").empty());
    }
}

}  // namespace
