/*
 * Builds and runs a filter page over one flow list from a table row chosen by list kind. The
 * constructor looks up the row, creates the input widgets from it, sets up the list and fills the
 * state combos. A query then reads the inputs into a map keyed by wire field, copies that map into
 * the typed request of the row, sends it and passes the returned rows to the list. The two lend
 * rows also subscribe to a bus message that queues the same query silently. The table row is
 * shared by reference for the page's whole life, so the table must outlive the pages.
 */
#include "client/storage/StorageQueryPage.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/QueuedCall.h"
#include "client/storage/ConditionPanel.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LRadditional.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageBusMsg.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/storage/StorageWire.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/ORDLineEdit.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Passed with each of the four requests so that the request layer reports a failure itself;
// QueryFlow therefore just returns on a non-zero result.
constexpr int kMode = CommHandlerBase::kNotifyFailure;
constexpr int32_t kListQuery = 1;
// Year first with fixed width, so dates can be compared as plain text in QueryFlow whatever format
// the edits display.
const char* const kWireDate = "yyyyMMdd";

// A condition's value by the request field it fills.
using Values = std::map<std::string, std::string>;

// Decides the widget built in MakeInput, the way Read takes its value and the way ResetConditions
// clears it. A new kind needs a case in all three switches.
enum class Input { kCode, kState, kDate };

// One caption and input pair of a page. The wire key doubles as the key in Values, so it must be
// unique within a page; codeType is null except for state combos.
struct Condition
{
    const char* caption;
    const char* objectName;
    Input input;
    const char* field;     // wire key of the request member it fills
    const char* codeType;  // the state combo's code type
};

// Everything that differs between the pages. The rows of Pages() are positional aggregate
// initialisers, so adding or moving a member means changing all of them in the same order.
struct PageSpec
{
    int listKind;
    const char* objectName;
    int buttonSet;
    const char* listName;
    std::vector<std::vector<Condition>> rows;  // rows of the condition panel, in reading order
    const char* queryButton;
    const char* addButton;  // null: the page adds nothing
    const char* resetButton;
    int addMode;             // the application form's business of "新增"
    bool lendBus;            // queries again on bus message 136
    bool isoDates;           // dates shown "yyyy-MM-dd"; else the edit's own format
    const char* emptyText;   // the box of an empty reporting answer
    const char* emptyTitle;
    int (*query)(RecordSetAnswer& answer, const Values& values);
};

// The list request of a record type with the conditions in its text
// members of the same wire key; every other member empty.
template <typename Req>
Req ListRequest(const Values& values)
{
    // Starts from the record's defaults, so a filter the page does not offer goes out empty, which
    // means no filter.
    Req request;
    request.oper_flag = kListQuery;
    for (const StorageWire::Field<Req>& f : StorageWire::TransactionOf<Req>().fields) {
        if (f.kind != StorageWire::Kind::kText)
            continue;
        // A condition whose key matches no text field of the record's table is dropped without any
        // message, and the query then runs without that filter. Keys in Pages() must therefore
        // match the wire table exactly.
        const auto found = values.find(f.key);
        if (found != values.end())
            request.*f.text = found->second;
    }
    return request;
}

// This and the next three functions hide the differing request types behind one signature, so that
// a table row can hold its query as a plain function pointer.
int QueryImpawnCancels(RecordSetAnswer& answer, const Values& values)
{
    Req5105 request = ListRequest<Req5105>(values);
    return ImpawnRequestApi::Instance().QueryImpawnCancelFlow(answer, request, "查询质押注销流水信息", kMode);
}

int QueryImpawns(RecordSetAnswer& answer, const Values& values)
{
    Req5034 request = ListRequest<Req5034>(values);
    return ImpawnRequestApi::Instance().QueryImpawnFlow(answer, request, "查询质押流水信息", kMode);
}

int QueryLendReturns(RecordSetAnswer& answer, const Values& values)
{
    Req5108 request = ListRequest<Req5108>(values);
    return LendRequestApi::Instance().QueryLendReturnFlow(answer, request, "查询租借还金流水", kMode);
}

int QueryLends(RecordSetAnswer& answer, const Values& values)
{
    Req5036 request = ListRequest<Req5036>(values);
    // Named by the request itself, from the text table.
    return LendRequestApi::Instance().QueryLendFlow(answer, request, kMode);
}

// Both date conditions belong on every page: QueryFlow reads their keys with at(), which throws
// when one is missing, and focuses the end date edit.
constexpr Condition kStartDate = {"申报起始日期", "dateStart", Input::kDate, "start_date", nullptr};
constexpr Condition kEndDate = {"申报结束日期", "dateEnd", Input::kDate, "end_date", nullptr};

// The table is built on the first call and stays put until the program ends. Forms keep a
// reference to their row and pointers to its conditions, so it must not be returned by value or
// changed after that.
const std::vector<PageSpec>& Pages()
{
    static const std::vector<PageSpec> pages = {
        {FlowButtons::kImpawnCancel,
         "ImpawnCancel",
         FlowButtons::kSetCounterApplications,
         "ImpawnCancelFlow",
         {{{"本地质押注销申报编号", "leLocalImpawnNo", Input::kCode, "c_local_impawn_no", nullptr},
           {"质权方代码", "leInCustId", Input::kCode, "in_cust_id", nullptr},
           {"出质方代码", "leOutCustId", Input::kCode, "out_cust_id", nullptr}},
          {kStartDate, kEndDate}},
         "btnQuery",
         nullptr,
         "btnReset",
         LRadditional::kModeNone,
         false,
         false,
         "查询无记录",
         "查询质押注销流水信息",
         QueryImpawnCancels},
        {FlowButtons::kImpawn,
         "ImpawnForm",
         FlowButtons::kSetImpawn,
         "ImpawnFlow",
         {{{"本地质押申报编号", "leLocalImpawnNo", Input::kCode, "local_impawn_no", nullptr},
           {"质押申报编号", "leImpawnNo", Input::kCode, "impawn_no", nullptr},
           {"出质方代码", "leOutCustId", Input::kCode, "out_cust_id", nullptr}},
          {{"质权方代码", "leInCustId", Input::kCode, "in_cust_id", nullptr},
           {"质押单状态", "cmbImpawnStat", Input::kState, "impawn_stat", "apply_stat"},
           {"复核状态", "cmbCheckStat", Input::kState, "check_stat", "check_stat"}},
          {kStartDate, kEndDate}},
         "btnQuery",
         "btnAdd",
         "btnReset",
         LRadditional::kModeImpawn,
         false,
         true,
         "当前无记录",
         "查询质押流水信息",
         QueryImpawns},
        {FlowButtons::kLendReturn,
         "LRFlowForm",
         FlowButtons::kSetCounterApplications,
         "LendReturnFlow",
         {{{"本地还金申报编号", "leLocalLendNo", Input::kCode, "c_local_lend_no", nullptr},
           {"租借单状态", "cmbLendStat", Input::kState, "c_lend_stat", "apply_stat"},
           {"还金方代码", "leInCustId", Input::kCode, "in_cust_id", nullptr},
           {"收金方代码", "leOutCustId", Input::kCode, "out_cust_id", nullptr}},
          {kStartDate, kEndDate}},
         "pushButton_get",
         nullptr,
         "pushButton_reset",
         LRadditional::kModeNone,
         true,
         false,
         "当前无记录",
         "查询租借还金流水",
         QueryLendReturns},
        {FlowButtons::kLend,
         "LRStatusForm",
         FlowButtons::kSetLend,
         "LendFlow",
         {{{"本地租借申报编号", "leLocalLendNo", Input::kCode, "local_lend_no", nullptr},
           {"租借申报编号", "leLendNo", Input::kCode, "lend_no", nullptr},
           {"借入方代码", "leInCustId", Input::kCode, "in_cust_id", nullptr}},
          {{"借出方代码", "leOutCustId", Input::kCode, "out_cust_id", nullptr},
           {"租借单状态", "cmbLendStat", Input::kState, "lend_stat", "apply_stat"},
           {"复核状态", "cmbCheckStat", Input::kState, "check_stat", "check_stat"}},
          {kStartDate, kEndDate}},
         "pushButton_get",
         "pushButton_add",
         "pushButton_reset",
         LRadditional::kModeLend,
         true,
         true,
         "当前无记录",
         "查询租借流水信息",
         QueryLends},
    };
    return pages;
}

// Finds the row by a linear search. An unknown kind is logged and gets the last row, so the lend
// page has to stay last in the table.
const PageSpec& PageOf(int listKind)
{
    for (const PageSpec& page : Pages())
        if (page.listKind == listKind)
            return page;
    FWLOG(E_ERROR, "no query page of list kind %d: the lend page stands in", listKind);
    return Pages().back();
}

}  // namespace

struct StorageQueryPage::Form
{
    // Ties an input widget to the table entry it was built from. The widget is owned by its Qt
    // parent, the entry by the static table; nothing here is to be deleted.
    struct Field
    {
        const Condition* condition;
        QWidget* widget;
    };

    const PageSpec& spec;
    FrameCentral* frame = nullptr;
    ConditionPanel* conditions = nullptr;
    std::vector<Field> fields;
    CusDateEdit* dateStart = nullptr;
    CusDateEdit* dateEnd = nullptr;

    explicit Form(const PageSpec& page) : spec(page) {}

    // Builds the widget tree and stores the new list through the reference, which is the page's
    // own m_flow; until this has run, that pointer is null.
    void setupUi(StorageQueryPage* page, StorageFlowWidget*& flow)
    {
        page->setObjectName(QString::fromUtf8(spec.objectName));
        auto* outer = new QVBoxLayout(page);
        outer->setContentsMargins(0, 0, 0, 0);
        frame = new FrameCentral(page);
        frame->setObjectName(QStringLiteral("frame_central"));
        outer->addWidget(frame);
        auto* inner = new QVBoxLayout(frame);
        inner->setObjectName(QStringLiteral("verticalLayout"));

        conditions = new ConditionPanel(frame);
        conditions->setObjectName(QStringLiteral("widget"));
        std::vector<std::pair<QWidget*, QWidget*>> pairs;
        // The longest row sets the pairs per line of the panel. Pledge rows of 3, 3 and 2
        // conditions give 3; lend return rows of 4 and 2 give 4.
        int widest = 0;
        for (const std::vector<Condition>& row : spec.rows) {
            widest = std::max(widest, static_cast<int>(row.size()));
            for (const Condition& condition : row) {
                QWidget* input = MakeInput(condition);
                auto* caption = new QLabel(QString::fromUtf8(condition.caption), conditions);
                caption->setBuddy(input);
                pairs.emplace_back(caption, input);
                // Takes the address of the table's own element, which works because both loops
                // iterate by reference. Copying the row or condition would leave a dangling
                // pointer.
                fields.push_back({&condition, input});
            }
        }
        // The buttons close the last row, at their own widths.
        auto* buttons = new QHBoxLayout;
        buttons->setObjectName(QStringLiteral("horizontalLayout"));
        // A page without an add button has a null name here and skips it, leaving query and reset
        // side by side.
        for (const char* name : {spec.queryButton, spec.addButton, spec.resetButton}) {
            if (!name)
                continue;
            auto* button = new QPushButton(ButtonCaption(name), conditions);
            button->setObjectName(QString::fromUtf8(name));
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        // Every row but the last holds the widest row's number of pairs.
        conditions->SetPairs(std::move(pairs), widest, buttons);
        inner->addWidget(conditions);

        flow = new StorageFlowWidget(frame);
        flow->setObjectName(QStringLiteral("widgetFlow"));
        // The stretch factor of 1 gives the list the spare height, while the condition panel keeps
        // its own.
        inner->addWidget(flow, 1);
    }

    QString ButtonCaption(const char* name) const
    {
        // Compares pointers, not text. This holds because setupUi passes the very pointers stored
        // in spec; a name from elsewhere with equal text could fall through to the reset caption.
        if (name == spec.queryButton)
            return QStringLiteral("查询");
        if (name == spec.addButton)
            return QStringLiteral("新增");
        return QStringLiteral("重置");
    }

    QWidget* MakeInput(const Condition& condition)
    {
        QWidget* input = nullptr;
        switch (condition.input) {
        case Input::kCode: {
            auto* edit = new ORDLineEdit(conditions);
            edit->setPlaceholderText(QStringLiteral("请输入"));
            input = edit;
            break;
        }
        case Input::kState:
            input = new CCmbCodeTable(conditions);
            break;
        // The wire key decides which edit is remembered: "end_date" sets dateEnd, any other date
        // key sets dateStart.
        case Input::kDate: {
            auto* date = new CusDateEdit(conditions);
            date->setCalendarPopup(true);
            // Affects only what the user sees; Read asks for the wire format explicitly.
            if (spec.isoDates)
                date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            (std::string(condition.field) == "end_date" ? dateEnd : dateStart) = date;
            input = date;
            break;
        }
        }
        input->setObjectName(QString::fromUtf8(condition.objectName));
        input->setMinimumWidth(kConditionMinWidth);
        return input;
    }

    // Each condition as the request takes it: a code as typed, a state by
    // its code (empty for the leading item and for none), a date "yyyyMMdd".
    Values Read() const
    {
        Values values;
        for (const Field& f : fields) {
            // The subscript creates an entry for each condition even when its input is empty,
            // which is what lets QueryFlow use at() on the dates.
            std::string& value = values[f.condition->field];
            switch (f.condition->input) {
            case Input::kCode:
                value = static_cast<QLineEdit*>(f.widget)->text().toStdString();
                break;
            case Input::kState:
                value = ComboCurrentData(static_cast<QComboBox*>(f.widget));
                break;
            case Input::kDate:
                value = static_cast<CusDateEdit*>(f.widget)->DateText(QString::fromLatin1(kWireDate));
                break;
            }
        }
        return values;
    }
};

// The order matters: setupUi creates the list, the combos and the named buttons that the following
// lines use. Subscribing comes last, because a message may arrive on another thread as soon as it
// is done and the page should be complete by then.
StorageQueryPage::StorageQueryPage(int listKind, QWidget* parent)
    : QWidget(parent), m_listKind(listKind), m_form(std::make_unique<Form>(PageOf(listKind)))
{
    const PageSpec& spec = m_form->spec;
    m_form->setupUi(this, m_flow);
    m_flow->SetListInfo(spec.listKind, spec.buttonSet, spec.listName);
    for (const Form::Field& f : m_form->fields)
        if (f.condition->input == Input::kState)
            static_cast<CCmbCodeTable*>(f.widget)->LoadCodeTable(f.condition->codeType, true, true);
    CtrlUtl::SetOkStyle(Button(spec.queryButton));
    // The guard is needed because a null name becomes a null QString, with which findChild matches
    // any push button, so another button would get the style.
    if (spec.addButton)
        CtrlUtl::SetCancelStyle(Button(spec.addButton));
    CtrlUtl::SetCancelStyle(Button(spec.resetButton));
    if (spec.lendBus)
        CMessageBus::Instance().Subscribe(StorageBusMsg::kLendFlowsChanged, this);
}

// Unsubscribes under the same condition as the constructor subscribed. It is done in the body,
// while m_form and the rest of the page still exist.
StorageQueryPage::~StorageQueryPage()
{
    // Waits for a delivery in progress on another thread; a query it queued
    // goes with the page.
    if (m_form->spec.lendBus)
        CMessageBus::Instance().Unsubscribe(StorageBusMsg::kLendFlowsChanged, this);
}

// May run on the publisher's thread, so it touches no widget and only queues the query for the GUI
// thread.
void StorageQueryPage::OnMessage(int msgId, WPARAM /*wparam*/, LPARAM /*lparam*/, int /*flag*/)
{
    if (msgId == StorageBusMsg::kLendFlowsChanged)
        PostQueuedCall(this, [this] { QueryFlow(false); });
}

void StorageQueryPage::QueryFlow(bool report)
{
    const PageSpec& spec = m_form->spec;
    // Cleared before any check, so the list is left empty after wrong dates, a failed request or
    // an empty answer, and old rows cannot pass for the new result.
    m_flow->ClearList();
    const Values values = m_form->Read();
    // "yyyyMMdd" texts sort as their days; equal days pass.
    if (values.at("end_date") < values.at("start_date")) {
        // Reached when the end lies before the start: start "20240110" with end "20240105" stops
        // here and sends nothing, while the same day in both goes on to the query.
        if (report)
            ShowInfoBox(this, QStringLiteral("查询起始日期不能小于开始日期!"), QStringLiteral("提示"));
        m_form->dateEnd->setFocus();
        return;
    }
    RecordSetAnswer answer;
    // A failure is already a system message.
    if (spec.query(answer, values) != 0)
        return;
    if (answer.records.RowCount() > 0)
        m_flow->FillList(answer.records);
    else if (report)
        ShowInfoBox(this, QString::fromUtf8(spec.emptyText), QString::fromUtf8(spec.emptyTitle));
}

// Returns the inputs to a state QueryFlow accepts: empty codes and states filter nothing, and both
// dates on today pass the order check.
void StorageQueryPage::ResetConditions()
{
    for (const Form::Field& f : m_form->fields) {
        switch (f.condition->input) {
        case Input::kCode:
            static_cast<QLineEdit*>(f.widget)->clear();
            break;
        case Input::kState:
            // Index -1 selects no item, which Read turns into an empty code, the same as the
            // leading item.
            static_cast<QComboBox*>(f.widget)->setCurrentIndex(-1);
            break;
        case Input::kDate:
            static_cast<CusDateEdit*>(f.widget)->SetToday();
            break;
        }
    }
}

// Pages whose row has no add mode return false without opening a form. A true result is the
// caller's cue that the list may be out of date, since nothing is queried here.
bool StorageQueryPage::AddApplication()
{
    if (m_form->spec.addMode == LRadditional::kModeNone)
        return false;
    auto* form = new LRadditional(this);
    form->InitMode(m_form->spec.addMode, LRadditional::kOperAdd);
    return form->ExecAndDelete() == 1;
}

// Searches all descendants, as the buttons are children of the condition panel and not of the page
// itself. Gives null when no button has the name, so callers must pass one from the page's own
// row.
QPushButton* StorageQueryPage::Button(const char* objectName) const
{
    return findChild<QPushButton*>(QString::fromUtf8(objectName));
}
