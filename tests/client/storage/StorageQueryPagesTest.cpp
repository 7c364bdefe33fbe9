// The four lend and pledge query pages: what each shows, the request its
// conditions make, the boxes of an empty answer and of dates in the wrong
// order (reporting only), reset, a failed query, adding an application, the
// queries after a row action and on bus message 136 (from another thread,
// on the GUI thread, never after the page is gone).

#include <gtest/gtest.h>

#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/storage/LRadditionalTestSupport.h"

#include "client/comm/CMessageBus.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/ImpawnCancel.h"
#include "client/storage/ImpawnRequest.h"
#include "client/storage/LRFlowForm.h"
#include "client/storage/LRStatusForm.h"
#include "client/storage/LendOperWidget.h"
#include "client/storage/StorageBusMsg.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/ORDLineEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TemplateDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

using namespace storagetest;
using BoxList = std::vector<std::pair<std::string, std::string>>;

// One row of data per page, so the same test body runs over the four pages and their differences
// stay in the table. Names and texts are compared literally with what the page shows.
struct PageCase
{
    const char* objectName;
    int kind;
    int buttonSet;
    const char* code;
    const char* table;      // the answer's table
    const char* stateField; // the state column of a row
    const char* query;      // object names of the buttons
    // Null on the two cancel and return pages, which have no such button; a test checks it before
    // looking the button up.
    const char* add;
    const char* reset;
    const char* emptyText;
    const char* emptyTitle;
    // True for the lend page alone: it shows its boxes also when the query follows a row action,
    // while the other pages then stay silent.
    bool reportsAfterRowAction;
    const char* layout;  // the condition panel, row by row (" / " between rows)
};

// The order matters: tests take the pledge page as index 1 and the lend page as index 3, and
// ConditionsGoOutAsTyped maps kinds to these positions. A new page belongs at the end, or those
// indices have to change too.
const PageCase kPages[] = {
    {"ImpawnCancel", FlowButtons::kImpawnCancel, 2, "5105", "htm_impawn_flow_detail_cancel", "c_impawn_stat",
     "btnQuery", nullptr, "btnReset", "查询无记录", "查询质押注销流水信息", false,
     "本地质押注销申报编号 leLocalImpawnNo 质权方代码 leInCustId 出质方代码 leOutCustId / "
     "申报起始日期 dateStart 申报结束日期 dateEnd [查询]btnQuery [重置]btnReset"},
    {"ImpawnForm", FlowButtons::kImpawn, 6, "5034", "htm_impawn_flow_detail", "impawn_stat", "btnQuery", "btnAdd",
     "btnReset", "当前无记录", "查询质押流水信息", false,
     "本地质押申报编号 leLocalImpawnNo 质押申报编号 leImpawnNo 出质方代码 leOutCustId / "
     "质权方代码 leInCustId 质押单状态 cmbImpawnStat 复核状态 cmbCheckStat / "
     "申报起始日期 dateStart 申报结束日期 dateEnd [查询]btnQuery [新增]btnAdd [重置]btnReset"},
    {"LRFlowForm", FlowButtons::kLendReturn, 2, "5108", "htm_lend_flow_detail_cancel", "c_lend_stat",
     "pushButton_get", nullptr, "pushButton_reset", "当前无记录", "查询租借还金流水", false,
     "本地还金申报编号 leLocalLendNo 租借单状态 cmbLendStat 还金方代码 leInCustId 收金方代码 leOutCustId / "
     "申报起始日期 dateStart 申报结束日期 dateEnd [查询]pushButton_get [重置]pushButton_reset"},
    {"LRStatusForm", FlowButtons::kLend, 5, "5036", "htm_lend_flow_detail", "lend_stat", "pushButton_get",
     "pushButton_add", "pushButton_reset", "当前无记录", "查询租借流水信息", true,
     "本地租借申报编号 leLocalLendNo 租借申报编号 leLendNo 借入方代码 leInCustId / "
     "借出方代码 leOutCustId 租借单状态 cmbLendStat 复核状态 cmbCheckStat / "
     "申报起始日期 dateStart 申报结束日期 dateEnd [查询]pushButton_get [新增]pushButton_add "
     "[重置]pushButton_reset"},
};

// Kinds without a case of their own give the lend page, so a further kind in kPages needs its own
// case here.
std::unique_ptr<StorageQueryPage> MakePage(int kind)
{
    switch (kind) {
    case FlowButtons::kImpawnCancel:
        return std::make_unique<ImpawnCancel>();
    case FlowButtons::kImpawn:
        return std::make_unique<ImpawnRequest>();
    case FlowButtons::kLendReturn:
        return std::make_unique<LRFlowForm>();
    default:
        return std::make_unique<LRStatusForm>();
    }
}

// The condition panel in reading order: captions as text, buttons as
// "[caption]name", other fields by object name.
std::string Token(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(w))
        return "[" + button->text().toStdString() + "]" + button->objectName().toStdString();
    return w->objectName().toStdString();
}

// Turns the condition grid into one string that can be compared with PageCase::layout, with the
// cells joined by blanks and the rows by " / ".
std::string Layout(const QWidget& page)
{
    const auto* grid = qobject_cast<QGridLayout*>(page.findChild<QWidget*>("widget")->layout());
    std::string out;
    std::set<QLayoutItem*> seen;  // an item spanning columns is found in each
    for (int r = 0; r < grid->rowCount(); ++r) {
        std::string row;
        const auto add = [&row](QWidget* w) { row += (row.empty() ? "" : " ") + Token(w); };
        for (int c = 0; c < grid->columnCount(); ++c) {
            QLayoutItem* item = grid->itemAtPosition(r, c);
            // itemAtPosition() gives null for a free cell and the same item for each column it
            // spans, so the set lets an item through once, at its leftmost cell.
            if (!item || !seen.insert(item).second)
                continue;
            if (item->widget())
                add(item->widget());
            else if (QLayout* inner = item->layout())
                for (int i = 0; i < inner->count(); ++i)
                    if (inner->itemAt(i)->widget())
                        add(inner->itemAt(i)->widget());
        }
        // Grid rows without widgets are left out, so rows that a rearrangement leaves empty do not
        // add separators to the text.
        if (!row.empty())
            out += (out.empty() ? "" : " / ") + row;
    }
    return out;
}

// Holds one page at a time and prepares the server's answers for it. The answers are read when a
// request is sent, so a test can change them between two clicks on the same page.
class QueryPages : public FormFixture
{
protected:
    ~QueryPages() override { m_page.reset(); }

    StorageQueryPage& Page(const PageCase& c)
    {
        // The new page is built before the assignment deletes the old one. References and child
        // pointers taken from the earlier page are invalid afterwards.
        m_page = MakePage(c.kind);
        return *m_page;
    }

    // Rows of the page's list: one per (state, check_stat).
    void AnswerRows(const PageCase& c, const std::vector<std::vector<std::string>>& rows)
    {
        operComm.answers[c.code] = {
            0, "00000000", std::string("#rsp_msg=ok#oper_flag=1#") + c.table + "=" +
                               TableText({c.stateField, "check_stat", "impawn_flag"}, rows) + "#"};
    }
    // A success whose table is present but has no rows. This is the case that leads to the "no
    // record" box, unlike a failing return code.
    void AnswerEmpty(const PageCase& c)
    {
        operComm.answers[c.code] = {0, "00000000", std::string("#rsp_msg=ok#oper_flag=1#") + c.table + "=#"};
    }

    // Looks a widget up by object name and type. A fatal assertion is not possible in a function
    // that returns a value, so a miss is recorded with the name and null is returned.
    template <typename W = QWidget>
    W* Child(const char* name) const
    {
        W* widget = m_page->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Goes through the real button, so the signal wiring is tested as well. Qt ignores click() on
    // a disabled button.
    void Click(const char* button) { Child<QPushButton>(button)->click(); }
    int Rows() const { return m_page->FlowList()->Table()->rowCount(); }
    size_t Sent(const char* code) const { return operComm.SentOf(code).size(); }

    std::unique_ptr<StorageQueryPage> m_page;
};

TEST_F(QueryPages, EachPageShowsItsConditionsAndQueriesNothingYet)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.objectName);
        // Cleared before the page is built, so a query sent from a constructor would show up in
        // the check further down.
        operComm.sent.clear();
        StorageQueryPage& page = Page(c);
        EXPECT_EQ(page.objectName().toStdString(), c.objectName);
        EXPECT_EQ(Layout(page), c.layout);
        EXPECT_NE(Child<FrameCentral>("frame_central"), nullptr);
        EXPECT_EQ(Child<StorageFlowWidget>("widgetFlow"), page.FlowList());
        EXPECT_EQ(page.FlowList()->ListKind(), c.kind);
        EXPECT_EQ(page.FlowList()->ButtonSet(), c.buttonSet);
        EXPECT_GE(page.FlowList()->Table()->columnCount(), 10) << "the list's column file";
        EXPECT_TRUE(operComm.sent.empty());

        EXPECT_EQ(Child(c.query)->property(CtrlUtl::kTypeProperty).toString(), "ok");
        EXPECT_EQ(Child(c.reset)->property(CtrlUtl::kTypeProperty).toString(), "cancel");
        if (c.add) {
            EXPECT_EQ(Child(c.add)->property(CtrlUtl::kTypeProperty).toString(), "cancel");
        }
        for (QLineEdit* edit : page.findChildren<ORDLineEdit*>())
            EXPECT_EQ(edit->placeholderText(), "请输入") << edit->objectName().toStdString();
        for (CCmbCodeTable* combo : page.findChildren<CCmbCodeTable*>()) {
            // The leading empty item, then the code type's codes.
            EXPECT_EQ(combo->currentIndex(), 0);
            EXPECT_EQ(combo->currentText(), "");
            // The counts include the leading empty item: two check states make 3, three states of
            // the other combos make 4.
            EXPECT_EQ(combo->count(), combo->objectName() == "cmbCheckStat" ? 3 : 4);
        }
        // Every page shows its dates as its tables do.
        for (const char* name : {"dateStart", "dateEnd"}) {
            auto* date = Child<CusDateEdit>(name);
            EXPECT_EQ(date->date(), QDate::currentDate());
            EXPECT_TRUE(date->calendarPopup());
            EXPECT_EQ(date->displayFormat(), "yyyy-MM-dd") << name;
        }
    }
}

// Where the condition panel puts each of its widgets: grid row and column.
std::map<QWidget*, std::pair<int, int>> Places(const QWidget& page)
{
    const auto* grid = qobject_cast<QGridLayout*>(page.findChild<QWidget*>("widget")->layout());
    std::map<QWidget*, std::pair<int, int>> places;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        QLayoutItem* item = grid->itemAt(i);
        if (item->widget())
            places[item->widget()] = {row, column};
        else if (QLayout* inner = item->layout())
            for (int j = 0; j < inner->count(); ++j)
                if (inner->itemAt(j)->widget())
                    places[inner->itemAt(j)->widget()] = {row, column};
    }
    return places;
}

// The captions in reading order (by row, then column), each checked to
// stand right of its input's left or above it; the buttons on one row,
// leading or closing the last one.
std::string ReadingOrder(const QWidget& page)
{
    const auto places = Places(page);
    std::vector<std::pair<std::pair<int, int>, QLabel*>> captions;
    int buttonRow = -1;
    int lastRow = 0;
    bool paired = true;
    for (const auto& [widget, at] : places) {
        if (auto* caption = qobject_cast<QLabel*>(widget)) {
            captions.push_back({at, caption});
            // The buddy ties a caption to its input. A caption without a buddy, or with one
            // outside the panel, is not found and makes the result "unpaired".
            const auto input = places.find(caption->buddy());
            // For a caption at row 0, column 2 the input must be at row 0, column 3 or at row 1,
            // column 2; other cells count as torn apart.
            paired = paired && input != places.end() &&
                     (input->second == std::make_pair(at.first, at.second + 1) ||
                      input->second == std::make_pair(at.first + 1, at.second));
            if (input != places.end())
                lastRow = std::max(lastRow, input->second.first);
        } else if (qobject_cast<QPushButton*>(widget)) {
            // The first button sets the row, -1 meaning none seen yet, and later buttons must
            // agree with it.
            paired = paired && (buttonRow < 0 || buttonRow == at.first);
            buttonRow = at.first;
        }
    }
    // The map is ordered by widget address, which says nothing about position. Sorting by row and
    // then column gives the reading order.
    std::sort(captions.begin(), captions.end());
    std::string order;
    for (const auto& caption : captions)
        order += caption.second->text().toStdString() + " ";
    // The last row is taken from the inputs, so buttons on a row of their own below the conditions
    // count as astray, and so does a panel without buttons.
    const bool buttonsPlaced = buttonRow == 0 || buttonRow == lastRow;
    return order + (paired ? "paired" : "unpaired") + (buttonsPlaced ? "" : " buttons astray");
}

// Shown as wide as the page goes and wider, every page keeps its conditions
// in reading order inside its width, each caption beside or above its input:
// wide, in the rows the form gives them; narrow, wrapped, the buttons
// leading where they no longer fit beside the last conditions, the page
// asking no more than its narrowest arrangement's width.
TEST_F(QueryPages, TheConditionsWrapToThePagesWidthInReadingOrder)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.objectName);
        StorageQueryPage& page = Page(c);
        auto* panel = Child("widget");
        // The page's own minimum is the starting width. If it were 400, the page would be tried at
        // 400, 600, 800 and 3000, which passes through the arrangements in between as well as both
        // ends.
        const int narrowest = page.minimumSizeHint().width();
        const std::string order = ReadingOrder(page);
        EXPECT_EQ(order.find("astray"), std::string::npos);
        for (const int width : {narrowest, narrowest * 3 / 2, narrowest * 2, 3000}) {
            SCOPED_TRACE(width);
            page.resize(width, 700);
            page.show();
            // A shown window may get its size late, so the test waits for the real width before
            // reading positions, then processes events to let the panel finish its layout.
            ASSERT_TRUE(WaitUntil([&] { return page.width() == width && panel->width() > 0; }, 1000));
            QCoreApplication::processEvents();
            EXPECT_EQ(ReadingOrder(page), order);
            for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // isVisibleTo() skips widgets hidden on purpose; their geometry is not kept up to
                // date and would give false failures.
                if (!w->isVisibleTo(panel))
                    continue;
                const QRect at(w->mapTo(&page, QPoint(0, 0)), w->size());
                EXPECT_LE(at.right(), page.width()) << Token(w) << " right of the page's width";
                // Fitting the width is not enough, since a layout could get there by shrinking
                // widgets below what their contents need.
                EXPECT_GE(w->width(), w->minimumSizeHint().width()) << Token(w) << " squeezed";
            }
        }
        // The loop ended at 3000, so the page is in its wide arrangement here. Going back to the
        // narrowest width afterwards shows that the wrapping also works when a wide page shrinks.
        EXPECT_EQ(Layout(page), c.layout) << "wide, the rows the form gives";
        page.resize(narrowest, 700);
        ASSERT_TRUE(WaitUntil([&] { return page.width() == narrowest; }, 1000));
        EXPECT_NE(Layout(page), c.layout) << "narrow, wrapped";
        page.hide();
    }
}

TEST_F(QueryPages, ConditionsGoOutAsTyped)
{
    const struct
    {
        int kind;
        std::vector<std::pair<const char*, const char*>> typed;  // edits and combos (by code)
        // The complete request, compared as a whole, so an extra or missing field fails. Fields
        // for which the page has no condition are still expected, with an empty value.
        StrMap sent;
    } cases[] = {
        {FlowButtons::kImpawnCancel,
         {{"leLocalImpawnNo", " PZ 1 "}, {"leInCustId", "1000000002"}},
         {{{"oper_flag", "1"}, {"c_local_impawn_no", " PZ 1 "}, {"in_cust_id", "1000000002"}, {"out_cust_id", ""},
           {"start_date", "20260105"}, {"end_date", "20260131"}, {"impawn_check_no", ""}, {"impawn_flag", ""},
           {"c_impawn_no", ""}, {"c_impawn_stat", ""}, {"check_stat", ""}}}},
        {FlowButtons::kImpawn,
         {{"leImpawnNo", "PN2"}, {"leOutCustId", "1000000001"}, {"cmbImpawnStat", "6"}, {"cmbCheckStat", "2"}},
         {{{"oper_flag", "1"}, {"local_impawn_no", ""}, {"impawn_no", "PN2"}, {"out_cust_id", "1000000001"},
           {"in_cust_id", ""}, {"impawn_stat", "6"}, {"check_stat", "2"}, {"start_date", "20260105"},
           {"end_date", "20260131"}}}},
        {FlowButtons::kLendReturn,
         {{"leLocalLendNo", "H2"}, {"cmbLendStat", "1"}, {"leOutCustId", "2000000002"}},
         {{{"oper_flag", "1"}, {"c_local_lend_no", "H2"}, {"c_lend_stat", "1"}, {"in_cust_id", ""},
           {"out_cust_id", "2000000002"}, {"start_date", "20260105"}, {"end_date", "20260131"},
           {"lend_check_no", ""}, {"check_stat", ""}}}},
        {FlowButtons::kLend,
         {{"leLocalLendNo", "L2"}, {"leLendNo", "LN2"}, {"leInCustId", "1000000001 "}, {"cmbLendStat", "2"}},
         {{{"oper_flag", "1"}, {"local_lend_no", "L2"}, {"lend_no", "LN2"}, {"in_cust_id", "1000000001 "},
           {"out_cust_id", ""}, {"lend_stat", "2"}, {"check_stat", ""}, {"start_date", "20260105"},
           {"end_date", "20260131"}, {"lend_type", ""}}}},
    };
    for (const auto& c : cases) {
        // Finds the row of kPages for a kind; the numbers repeat the order of that table.
        const PageCase& p = kPages[c.kind == FlowButtons::kImpawnCancel ? 0 : c.kind == FlowButtons::kImpawn ? 1
                                   : c.kind == FlowButtons::kLendReturn                                  ? 2
                                                                                                           : 3];
        SCOPED_TRACE(p.objectName);
        Page(p);
        for (const auto& [name, value] : c.typed) {
            // Tried as a combo first and without Child(), because a miss is normal here and must
            // not count as a failure. Combos are set by code and edits by text, blanks included: "
            // PZ 1 " must arrive untrimmed.
            if (auto* combo = m_page->findChild<CCmbCodeTable*>(name))
                combo->SetCurrentByData(value);
            else
                Child<QLineEdit>(name)->setText(QString::fromUtf8(value));
        }
        Child<CusDateEdit>("dateStart")->setDate(QDate(2026, 1, 5));
        Child<CusDateEdit>("dateEnd")->setDate(QDate(2026, 1, 31));
        // The answer is set before the click because the query is answered within it: the rows are
        // counted right after. Dates set as 2026-01-05 go out as "20260105".
        AnswerRows(p, {{"1", "1", "1"}, {"2", "2", "2"}});
        operComm.sent.clear();
        Click(p.query);
        const std::vector<StrMap> sent = operComm.SentOf(p.code);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.sent);
        EXPECT_EQ(Rows(), 2);
    }
}

TEST_F(QueryPages, EmptyAnswerIsSaidOnlyWhenReporting)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.objectName);
        StorageQueryPage& page = Page(c);
        AnswerEmpty(c);
        EXPECT_EQ(Boxes([&] { Click(c.query); }), (BoxList{{c.emptyTitle, c.emptyText}}));
        // After a row action: the lend page reports, the others are silent.
        const BoxList refreshed = Boxes([&] { emit page.FlowList()->UpdateListInfo(); });
        const BoxList reported = {{c.emptyTitle, c.emptyText}};
        EXPECT_EQ(refreshed, c.reportsAfterRowAction ? reported : BoxList());
        // One query from the click and one from the signal: a silent page has still asked the
        // server, it just shows no box.
        EXPECT_EQ(Sent(c.code), 2u);
        if (auto* lendReturns = qobject_cast<LRFlowForm*>(&page)) {
            EXPECT_TRUE(Boxes([&] { lendReturns->RefreshData(); }).empty());
        }
        // RefreshData() is silent on the lend page too, although that page reports after a row
        // action. The two ways to query again must not be merged.
        if (auto* lends = qobject_cast<LRStatusForm*>(&page)) {
            EXPECT_TRUE(Boxes([&] { lends->RefreshData(); }).empty());
        }
    }
}

TEST_F(QueryPages, EndDateBeforeStartSendsNothing)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.objectName);
        StorageQueryPage& page = Page(c);
        page.show();
        // The page is shown and made active so that the focus moves checked below take place as
        // they would for a user.
        QApplication::setActiveWindow(&page);
        AnswerRows(c, {{"1", "1", "1"}});
        // A filled list comes first, so that the later count of 0 proves the refused query emptied
        // it.
        Click(c.query);
        ASSERT_EQ(Rows(), 1);
        operComm.sent.clear();

        auto* start = Child<CusDateEdit>("dateStart");
        auto* end = Child<CusDateEdit>("dateEnd");
        start->setDate(QDate(2026, 3, 2));
        end->setDate(QDate(2026, 3, 1));
        // Focus is put on the query button before each attempt; otherwise the end date might hold
        // it already and the move would prove nothing.
        Child(c.query)->setFocus();
        const BoxList wrongOrder = {{"提示", "查询起始日期不能小于开始日期!"}};
        EXPECT_EQ(Boxes([&] { Click(c.query); }), wrongOrder);
        EXPECT_EQ(page.focusWidget(), end);
        EXPECT_EQ(Rows(), 0);
        // The query after a row action: silent but on the lend page, the
        // focus moved all the same.
        Child(c.query)->setFocus();
        EXPECT_EQ(Boxes([&] { emit page.FlowList()->UpdateListInfo(); }),
                  c.reportsAfterRowAction ? wrongOrder : BoxList());
        EXPECT_EQ(page.focusWidget(), end);
        // Covers both attempts, the click and the row action: with the dates in the wrong order
        // neither reaches the server.
        EXPECT_TRUE(operComm.sent.empty());

        // The limit itself: an end date equal to the start is a valid range of one day and must go
        // out with both fields the same.
        end->setDate(start->date());
        Boxes([&] { Click(c.query); });
        const std::vector<StrMap> sent = operComm.SentOf(c.code);
        ASSERT_EQ(sent.size(), 1u) << "equal dates are asked for";
        EXPECT_EQ(sent[0].GetValue("start_date"), "20260302");
        EXPECT_EQ(sent[0].GetValue("end_date"), "20260302");
        EXPECT_EQ(Rows(), 1);
        page.hide();
    }
}

TEST_F(QueryPages, ResetEmptiesTheConditionsAndQueriesNothing)
{
    // The lend page has edits, both combos and dates, so a single page covers each sort of
    // condition.
    const PageCase& c = kPages[3];
    Page(c);
    Child<QLineEdit>("leLendNo")->setText("LN2");
    Child<CCmbCodeTable>("cmbLendStat")->SetCurrentByData("2");
    Child<CCmbCodeTable>("cmbCheckStat")->SetCurrentByData("2");
    Child<CusDateEdit>("dateStart")->setDate(QDate(2026, 1, 5));
    AnswerRows(c, {{"2", "2", ""}});
    Click(c.query);
    operComm.sent.clear();

    Click(c.reset);
    EXPECT_TRUE(operComm.sent.empty());
    EXPECT_EQ(Rows(), 1) << "the list keeps its rows";
    for (QLineEdit* edit : m_page->findChildren<ORDLineEdit*>())
        EXPECT_EQ(edit->text(), "");
    // Reset leaves no item selected, index -1, whereas a new page starts on the empty item at
    // index 0. The query below shows that -1 is also sent as an empty code.
    for (CCmbCodeTable* combo : m_page->findChildren<CCmbCodeTable*>())
        EXPECT_EQ(combo->currentIndex(), -1);
    for (const char* name : {"dateStart", "dateEnd"})
        EXPECT_EQ(Child<CusDateEdit>(name)->date(), QDate::currentDate());

    Click(c.query);
    const std::vector<StrMap> sent = operComm.SentOf(c.code);
    ASSERT_EQ(sent.size(), 1u);
    const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
    for (const auto& [key, value] : std::vector<std::pair<const char*, std::string>>{
             {"lend_no", ""}, {"lend_stat", ""}, {"check_stat", ""}, {"start_date", today}, {"end_date", today}})
        EXPECT_EQ(sent[0].GetValue(key), value) << key;
}

TEST_F(QueryPages, FailedQueryLeavesTheListEmptyWithoutABox)
{
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.objectName);
        Page(c);
        // The list is filled first, so that the 0 after the failing answer means the old rows were
        // removed and not that none had been there.
        AnswerRows(c, {{"1", "1", "1"}, {"6", "2", "2"}});
        Click(c.query);
        ASSERT_EQ(Rows(), 2);
        operComm.answers[c.code] = {0, "HJ000001", ""};
        MessageWatch messages;
        EXPECT_TRUE(Boxes([&] { Click(c.query); }).empty());
        EXPECT_EQ(Rows(), 0);
        // The failure is told by one system message instead of a box, also on the lend page, and
        // must not be mistaken for an empty answer.
        EXPECT_EQ(messages.Added().size(), 1u);
    }
}

// A "#" would end its value early on the wire: the query is refused as a
// whole, never cut, and the refusal is a system message.
TEST_F(QueryPages, ConditionThatWouldCorruptTheRequestIsRefused)
{
    const PageCase& c = kPages[3];
    Page(c);
    AnswerRows(c, {{"1", "1", ""}});
    Click(c.query);
    ASSERT_EQ(Rows(), 1);
    operComm.sent.clear();
    // Sent as typed, this text would end in_cust_id at "1000" and add a second oper_flag with the
    // value 4 to the request.
    Child<QLineEdit>("leInCustId")->setText("1000#oper_flag=4");
    MessageWatch messages;
    EXPECT_TRUE(Boxes([&] { Click(c.query); }).empty());
    EXPECT_TRUE(operComm.sent.empty());
    EXPECT_EQ(Rows(), 0);
    ASSERT_EQ(messages.Added().size(), 1u);
    // The message names the field by its key in the request, which is how the rejected condition
    // can be recognised.
    EXPECT_NE(messages.Added()[0].title.find("in_cust_id"), std::string::npos) << messages.Added()[0].title;
}

// Closes the application form "新增" opens with `result`, noting its mode,
// operation and parent.
struct FormCloser
{
    // The form appears while the click is still being handled, so a timer looks for it every 5 ms
    // instead of code after the click. An instance has to exist before the button is pressed.
    explicit FormCloser(int result)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, result] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<LRadditional*>(widget);
                // A closed form can stay among the top-level widgets until it is deleted. The
                // property keeps a later tick from recording and closing it again.
                if (!form || !form->isVisible() || form->property("closed").toBool())
                    continue;
                // Marked before done() is called, since closing can run further code and events in
                // which the timer might fire again.
                form->setProperty("closed", true);
                seen.push_back({form->FormMode(), form->FormOperation()});
                parent = form->parentWidget();
                modality = form->windowModality();
                form->done(result);
            }
        });
        timer.start();
    }
    QTimer timer;
    std::vector<std::pair<int, int>> seen;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

TEST_F(QueryPages, AcceptedApplicationRequeriesThePage)
{
    const struct
    {
        const PageCase& page;
        int mode;
        BoxList afterAccepted;
    } cases[] = {{kPages[1], LRadditional::kModeImpawn, {}},
                 {kPages[3], LRadditional::kModeLend, {{"查询租借流水信息", "当前无记录"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.objectName);
        StorageQueryPage& page = Page(c.page);
        AnswerEmpty(c.page);
        // 0 is a cancelled dialog and 1 an accepted one. Both run on the same page, which shows
        // that a cancelled form sends no query and does not hinder the next one.
        for (const int result : {0, 1}) {
            operComm.sent.clear();
            FormCloser closer(result);
            const BoxList boxes = Boxes([&] { Click(c.page.add); });
            ASSERT_EQ(closer.seen.size(), 1u);
            EXPECT_EQ(closer.seen[0], std::make_pair(c.mode, static_cast<int>(LRadditional::kOperAdd)));
            EXPECT_EQ(closer.parent, &page);
            EXPECT_EQ(closer.modality, Qt::WindowModal);
            // The page is asked again after acceptance only. As the answer is empty, the lend page
            // then shows its box while the pledge page stays silent.
            EXPECT_EQ(Sent(c.page.code), result == 1 ? 1u : 0u);
            EXPECT_EQ(boxes, result == 1 ? c.afterAccepted : BoxList{});
        }
    }
}

// The whole road: the lend page's last row deleted, the page asks again
// and says there is nothing left; the pledge page says nothing.
TEST_F(QueryPages, DeletingTheLastRowRequeries)
{
    for (const PageCase* c : {&kPages[3], &kPages[1]}) {
        SCOPED_TRACE(c->objectName);
        StorageQueryPage& page = Page(*c);
        AnswerRows(*c, {{"1", "1", "1"}});
        Click(c->query);
        ASSERT_EQ(Rows(), 1);
        // Switched after the first query and before the deletion, so the list shows the row until
        // the page asks again.
        AnswerEmpty(*c);
        QPushButton* del = page.FlowList()->OperWidget(0)->Button(FlowButtons::kDel);
        ASSERT_TRUE(del->isEnabled());
        const BoxList boxes = Boxes([&] { del->click(); });
        // The boxes come in a fixed order: the confirmation, the success message, and on the lend
        // page the empty answer of the query that follows the deletion.
        BoxList expected = {{c == &kPages[3] ? "删除租借流水" : "删除质押申请流水", "是否确认删除？"},
                            {"提示", "删除成功"}};
        if (c == &kPages[3])
            expected.emplace_back("查询租借流水信息", "当前无记录");
        EXPECT_EQ(boxes, expected);
        // The first query by the button and one more after the deletion.
        EXPECT_EQ(Sent(c->code), 2u);
        EXPECT_EQ(Rows(), 0);
    }
}

// Over the offline demo data every page lists rows whose submit, revoke and
// delete are accepted; the answers stay as they were.
TEST_F(QueryPages, OfflineDemoDataAcceptsEveryRowAction)
{
    // Offline mode is a process-wide switch. The destructor turns it off even when an ASSERT
    // leaves the test early, so later tests do not run on demo data.
    struct Offline
    {
        Offline() { CSysConfig::Instance().SetOffline(true); }
        ~Offline() { CSysConfig::Instance().SetOffline(false); }
    } offline;
    const std::pair<unsigned, const char*> actions[] = {
        {FlowButtons::kSubmit, "提交成功"}, {FlowButtons::kRevoke, "撤销成功"}, {FlowButtons::kDel, "删除成功"}};
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.objectName);
        StorageQueryPage& page = Page(c);
        Boxes([&] { Click(c.query); });
        const int rows = Rows();
        ASSERT_GT(rows, 0);
        for (const auto& action : actions) {
            // Ordinary references rather than a structured binding, which a lambda cannot capture
            // before C++20; the click below needs the button inside one.
            const auto& button = action.first;
            const auto& success = action.second;
            int row = 0;
            // Whether an action is enabled depends on the row, so the first row that allows it is
            // searched for. If there is none, row ends equal to rows and the ASSERT stops before
            // that index is used.
            while (row < rows && !page.FlowList()->OperWidget(row)->Button(button)->isEnabled())
                ++row;
            ASSERT_LT(row, rows) << success;
            const BoxList boxes = Boxes([&] { page.FlowList()->OperWidget(row)->Button(button)->click(); });
            ASSERT_GE(boxes.size(), 2u) << success;
            // Box 0 is the confirmation and box 1 the result. Others may follow, so at least two
            // are required rather than exactly two.
            EXPECT_EQ(boxes[1].second, success);
            EXPECT_EQ(Rows(), rows);
        }
    }
}

TEST_F(QueryPages, LendPagesRequeryOnBusMessageOnTheGuiThread)
{
    // Held by pointer so that each can be destroyed in the middle of the test. The two pledge
    // pages stay alive throughout to show that they do not react.
    auto lends = std::make_unique<LRStatusForm>();
    auto returns = std::make_unique<LRFlowForm>();
    ImpawnRequest pledges;
    ImpawnCancel cancels;
    AnswerRows(kPages[3], {{"1", "1", ""}});
    const auto publishElsewhere = [] {
        // The thread is joined at once, so publishing is over when this returns. What remains is
        // the work queued for the GUI thread, which runs when events are processed.
        std::thread([] { CMessageBus::Instance().Publish(StorageBusMsg::kLendFlowsChanged, 0, 0, 0); }).join();
    };

    // Two subscribers, the lend and the return page; the pledge pages exist at this point but must
    // not be among them.
    EXPECT_EQ(CMessageBus::Instance().SubscriberCount(StorageBusMsg::kLendFlowsChanged), 2u);
    const BoxList boxes = Boxes([&] {
        publishElsewhere();
        EXPECT_TRUE(operComm.sent.empty()) << "nothing runs on the publishing thread";
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(boxes.empty()) << "silent";
    EXPECT_EQ(Sent("5036"), 1u);
    EXPECT_EQ(Sent("5108"), 1u);
    EXPECT_EQ(Sent("5034") + Sent("5105"), 0u);
    EXPECT_EQ(lends->FlowList()->Table()->rowCount(), 1);

    // A page gone before its queued query ran, or before the message, asks nothing.
    operComm.sent.clear();
    publishElsewhere();
    // Destroyed between the message and the event processing: its queued query must be dropped,
    // while the lend page's still runs.
    returns.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(Sent("5108"), 0u);
    EXPECT_EQ(Sent("5036"), 1u);
    lends.reset();
    // Destroying a page has to end its subscription, or the bus would call into a page that is
    // gone.
    EXPECT_EQ(CMessageBus::Instance().SubscriberCount(StorageBusMsg::kLendFlowsChanged), 0u);
    publishElsewhere();
    QCoreApplication::processEvents();
    // Still the one query from before, as the list of requests was not cleared: the last message
    // added none.
    EXPECT_EQ(Sent("5036"), 1u);
}

}  // namespace
