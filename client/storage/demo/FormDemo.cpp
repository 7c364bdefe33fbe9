/*
 * Opens the lend, pledge or pledge-cancel form in the state a view name stands for and schedules
 * its picture. ShowFormDemo looks the name up in a table, prepares what the form depends on (a
 * refusing handler or reordered code tables), then creates the form, sets its mode, loads a flow
 * row if the view has one and shows it. Scripted input follows, partly from timers, which have to
 * finish before the picture is taken.
 */
#include "client/storage/demo/FormDemo.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CSimulateMgr.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LRadditional.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendRequestApi.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/TemplateDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include <map>
#include <string>

namespace {

// The actions start after 300 ms, which leaves 1200 ms for the boxes they raise to appear or be
// answered before the picture.
constexpr int kShotDelayMs = 1500;
constexpr int kActionDelayMs = 300;
constexpr int kQuiet = CommHandlerBase::kNotifyNever;

// How a view opens LRadditional, and with which row.
struct FormView
{
    // 1 lend, 2 pledge, 3 pledge cancel; also picks the setter that takes the row.
    int mode;
    // 1 a new application, 2 the change of an existing one.
    int operation;
    // The flow row it is opened with: the list query (0 none, 5036 lend,
    // 5034 pledge, 5105 pledge cancel) and a field and value that pick it.
    int list;
    // Null together with `value` when list is 0; FindRow is not called then.
    const char* field;
    const char* value;
};

// The last three views open the same forms as "lendform" and "pledgeform"; ShowFormDemo tells them
// apart by name. "pledgecancel" is the one view whose list and mode differ in kind: it starts a
// new cancel from a row of the pledge list.
const std::map<QString, FormView>& Views()
{
    static const std::map<QString, FormView> views = {
        {"lendform", {1, 1, 0, nullptr, nullptr}},
        {"pledgeform", {2, 1, 0, nullptr, nullptr}},
        {"cancelform", {3, 1, 0, nullptr, nullptr}},
        {"lendmodify", {1, 2, 5036, "lend_flag", "2"}},
        {"pledgemodify", {2, 2, 5034, "impawn_stat", "1"}},
        {"cancelmodify", {3, 2, 5105, "c_impawn_stat", "1"}},
        {"pledgecancel", {3, 1, 5034, "impawn_stat", "6"}},
        {"lenddays", {1, 1, 0, nullptr, nullptr}},
        {"lendrefused", {1, 1, 0, nullptr, nullptr}},
        {"pledgeeform", {2, 1, 0, nullptr, nullptr}},
    };
    return views;
}

// Answers from the offline demo data, except that the first lend
// application gets the data's refusal, as the stand-in's storage_refuse_next
// gives one.
class RefusingComm : public CommHandlerBase
{
public:
    // Becomes the current handler on construction and takes itself off on destruction, so no call
    // reaches a destroyed object.
    RefusingComm() { SetCurrent(this); }
    ~RefusingComm() { SetCurrent(nullptr); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        const std::string operation = req.Value("oper_flag");
        // Applies to "5037" with oper_flag 2 or 3, once. Other requests, and a second application,
        // get the simulated answer below.
        if (!m_refused && ctx.code == "5037" && (operation == "2" || operation == "3")) {
            m_refused = true;
            std::string code;
            std::string body;
            // Code and body are read from the demo data under the key "5037 refused", so the text
            // of the refusal can be changed there.
            CSimulateMgr::Instance().ReadDataIni(code, "rsp_code", "5037 refused");
            CSimulateMgr::Instance().ReadDataIni(body, "rsp_body", "5037 refused");
            rsp.SetAnswer(body, code, ctx);
            return 0;
        }
        return CSimulateMgr::Instance().GetPacket(rsp, req, ctx);
    }

private:
    bool m_refused = false;
};

// Returns the first row whose field has the value: "impawn_stat" "1" picks the first pledge in
// that state. Without a match the row is empty; no other row takes its place. A list other than
// 5036 and 5034 is read as the cancel flow.
LRadditional::RowFields FindRow(int list, const char* field, const char* value)
{
    RecordSetAnswer answer;
    if (list == 5036) {
        Req5036 request;
        LendRequestApi::Instance().QueryLendFlow(answer, request, kQuiet);
    } else if (list == 5034) {
        Req5034 request;
        ImpawnRequestApi::Instance().QueryImpawnFlow(answer, request, "查询质押流水信息", kQuiet);
    } else {
        Req5105 request;
        request.oper_flag = 1;
        ImpawnRequestApi::Instance().QueryImpawnCancelFlow(answer, request, "查询质押注销流水信息", kQuiet);
    }
    for (size_t i = 0; i < answer.records.RowCount(); ++i)
        if (answer.records.GetString(i, field) == value)
            return answer.records.Row(i);
    return {};
}

// Looks a child up by object name and type, and gives null if either differs. The callers use the
// pointer at once, so a widget renamed in the form must be renamed here too.
template <typename W = QLineEdit>
W* Field(LRadditional* form, const char* name)
{
    return form->findChild<W*>(QLatin1String(name));
}

// A new lend the checks accept, lent to the demo's other customer.
void FillNewLend(LRadditional* form)
{
    Field(form, "leLendCodeNo")->setText(QStringLiteral("HT-ZJ-009"));
    Field(form, "leNotionalPrincipal")->setText(QStringLiteral("450000.00"));
    // Counted from today, so the end date lies ahead on whatever day the demo runs.
    Field<CusDateEdit>(form, "dateEnd")->setDate(QDate::currentDate().addDays(90));
    Field(form, "leLendRate")->setText(QStringLiteral("0.0125"));
    Field(form, "leInMemberId")->setText(QStringLiteral("001801"));
    Field(form, "leInCustID")->setText(QStringLiteral("1000000002"));
    Field(form, "leInCustName")->setText(QString::fromUtf8("华东金银制品有限公司"));
    form->DetailTable()->RowEditor(0)->WeightBox()->setValue(2000);
}

// The offline login's code tables as a server gives them that lists the
// pledgee ("impawn_flag" "2") first.
void ListPledgeeFirst()
{
    LoginRequest request;
    request.oper_flag = 1;
    LoginAnswer answer;
    // The login is repeated only to get its code table list; the answer's other parts are not
    // used.
    CTradeHandler::Instance().Login(answer, request, {}, kQuiet);
    const CAlmList& codes = answer.alm_code_table_list;
    CAlmList reordered;
    // Item 0 is the code type, item 1 the code.
    auto pledgee = [](const CAlmList& code) { return code.GetString(0) == "impawn_flag" && code.GetString(1) == "2"; };
    // Two passes move the pledgee to the front and keep the order of the rest: A, pledgee, B
    // becomes pledgee, A, B.
    for (const bool first : {true, false})
        for (size_t i = 0; i < codes.Count(); ++i)
            if (pledgee(codes.GetChild(i)) == first)
                reordered.AddChild(codes.GetChild(i));
    CCodeTableMgr::Instance().Init(&reordered);
}

// The pledgor's fields of a new pledge the customer declares as pledgee.
void FillNewPledge(LRadditional* form)
{
    // The pledge form shares its widget names with the lend form but gives them other content:
    // leNotionalPrincipal takes the text "DK-009" here and leLendRate an amount. The other party
    // goes into the leOut fields, where FillNewLend uses leIn.
    Field(form, "leLendCodeNo")->setText(QStringLiteral("HT-ZY-009"));
    Field(form, "leNotionalPrincipal")->setText(QStringLiteral("DK-009"));
    Field<CusDateEdit>(form, "dateEnd")->setDate(QDate::currentDate().addDays(90));
    Field(form, "leLendRate")->setText(QStringLiteral("1,000,000.00"));
    Field(form, "leOutMemberId")->setText(QStringLiteral("001801"));
    Field(form, "leOutCustID")->setText(QStringLiteral("1000000002"));
    Field(form, "leOutCustName")->setText(QString::fromUtf8("华东金银制品有限公司"));
    form->DetailTable()->RowEditor(0)->WeightBox()->setValue(3000);
}

// Accepts every question box as soon as it shows.
void AnswerQuestions()
{
    // Owned by the application and never stopped, so it goes on answering for the rest of the run.
    // It also fires inside the event loop of a modal box, which is how a box can be accepted while
    // the code that opened it waits.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(widget);
            // The title check leaves other boxes open, so one that reports a refusal can still be
            // in the picture.
            if (box && box->isVisible() && box->windowTitle() == QString::fromUtf8("新增租借单"))
                box->accept();
        }
    });
    timer->start(50);
}

}  // namespace

// Returns false for an unknown view before anything is changed, so the caller can try other views.
bool ShowFormDemo(const QString& view, const QString& shot)
{
    const auto found = Views().find(view);
    if (found == Views().end())
        return false;
    const FormView& v = found->second;
    if (view == "lendrefused") {
        // Through a handler of its own: the offline simulation refuses nothing.
        CSysConfig::Instance().SetOffline(false);
        // Static because requests go through it after this function has returned; its constructor
        // makes it the current handler.
        static RefusingComm comm;
    }
    // Done before the form is created, so that the form is built with the new order.
    if (view == "pledgeeform")
        ListPledgeeFirst();
    auto* form = new LRadditional;
    form->InitMode(v.mode, v.operation);
    if (v.list) {
        const LRadditional::RowFields row = FindRow(v.list, v.field, v.value);
        // The mode decides, not the list: for "pledgecancel" a pledge row goes to
        // SetImpawnCancelInfo.
        if (v.mode == 1)
            form->SetLendInfo(row);
        else if (v.mode == 2)
            form->SetImpawnInfo(row);
        else
            form->SetImpawnCancelInfo(row);
    }
    form->show();
    // The two views whose scripted action can bring up a box that belongs in the picture.
    const bool withBox = view == "lenddays" || view == "lendrefused";
    if (view == "lenddays") {
        QTimer::singleShot(kActionDelayMs, form, [form] {
            auto* end = Field<CusDateEdit>(form, "dateEnd");
            // Moving away first makes the return to today a real change, even if the field already
            // showed today.
            end->setDate(QDate::currentDate().addDays(30));
            end->setDate(QDate::currentDate());
        });
    } else if (view == "pledgeeform") {
        FillNewPledge(form);
    } else if (view == "lendrefused") {
        FillNewLend(form);
        // Started before the OK action, whose question would otherwise wait for a user.
        AnswerQuestions();
        QTimer::singleShot(kActionDelayMs, form, [form] { form->HandleBtnOkClicked(); });
    }
    SaveShotLater(form, shot, kShotDelayMs, withBox);
    return true;
}
