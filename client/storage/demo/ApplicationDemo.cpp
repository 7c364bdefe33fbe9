/*
 * Builds a demo window for a view name. The flow list is queried, one row is picked by its local
 * number and turned into the record that the viewer or the return form opens with. The
 * "payback-refused" view also puts a communication handler in front of the current one, which
 * refuses a single return application, and clicks the form's button from a timer. The usual
 * handler therefore has to be in place before that view is made.
 */
#include "client/storage/demo/ApplicationDemo.h"

#include "tests/client/rfq/RfqBoxAnswerer.h"

#include "client/comm/CommHandlerBase.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysMsgList.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LRPayback.h"
#include "client/storage/LRPaybackRecord.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageInfoDlg.h"
#include "client/storage/StorageRowRecords.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <string>

namespace {

constexpr int kQuiet = CommHandlerBase::kNotifyNever;
// Gives the event loop time to show the form before it is clicked.
constexpr int kClickDelayMs = 300;
// Grams. The refusal does not depend on the amount: RefuseNextReturn looks at the code and
// oper_flag only.
constexpr int kRefusedWeight = 1000;

// The rows the views open with, by their local numbers in the demo data.
const char* const kLendWithPreApplication = "L202612170003";
const char* const kEffectiveLend = "L202612170006";
const char* const kEffectivePledge = "P202612170006";
const char* const kEffectiveCancel = "PZ202612170006";
const char* const kEffectiveReturn = "H202612170006";
const char* const kEnteredReturn = "H202612170001";

// Refuses the next lend-return application ("5109", oper_flag 2) as the
// server would; everything else goes the usual way (the offline data).
class RefuseNextReturn : public CommHandlerBase
{
public:
    // m_inner is initialised before the body runs, so it holds the previous handler. Read after
    // SetCurrent it would be this object, and each call would forward to itself without end.
    RefuseNextReturn() : m_inner(CommHandlerBase::Current()) { SetCurrent(this); }

    int Init(StrRecord2& result, CallContext& params) override { return m_inner.Init(result, params); }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        return m_inner.SendAndReceive(rsp, req, ctx);
    }
    // The refusal is made here, not in SendAndReceive, so the application still travels the inner
    // handler's send path first.
    int HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx) override
    {
        std::string flag;
        req.GetString("oper_flag", flag);
        // All three conditions must hold for a refusal; a "5109" with another oper_flag goes on to
        // the inner handler.
        if (!m_armed || ctx.code != "5109" || flag != "2")
            return m_inner.HandlePacketCommon(rsp, answer, req, ctx);
        // Disarmed after one refusal, so a repeated application gets the usual answer.
        m_armed = false;
        // The refusal is carried by the packet's error; `answer` stays untouched and the call
        // itself returns 0.
        rsp.SetError("HJ510901", "还金重量超过还须还金重量，请重新填写租借还金明细");
        return 0;
    }

private:
    // A reference, so the previous handler must outlive this object.
    CommHandlerBase& m_inner;
    bool m_armed = true;
};

// Finds the first row whose `key` equals `value`.
StorageRowFields RowOf(const RecordSetAnswer& answer, const char* key, const char* value)
{
    const CAlmRecordSet& rows = answer.records;
    for (size_t i = 0; i < rows.RowCount(); ++i)
        if (rows.GetString(i, key) == value)
            return rows.Row(i);
    // Falls back to the first row, so a window still shows an application when the demo data lacks
    // the number. Only an empty answer gives empty fields.
    return rows.RowCount() > 0 ? rows.Row(0) : StorageRowFields();
}

// The query's result code is not looked at: without rows the caller gets empty fields.
StorageRowFields LendRow(const char* localNo)
{
    Req5036 request;
    RecordSetAnswer answer;
    LendRequestApi::Instance().QueryLendFlow(answer, request, kQuiet);
    return RowOf(answer, "local_lend_no", localNo);
}

StorageRowFields LendReturnRow(const char* localNo)
{
    Req5108 request;
    RecordSetAnswer answer;
    LendRequestApi::Instance().QueryLendReturnFlow(answer, request, "查询租借还金流水", kQuiet);
    // The return's own number is under "c_local_lend_no" in this flow, not under "local_lend_no"
    // as in LendRow.
    return RowOf(answer, "c_local_lend_no", localNo);
}

// Names other than "info-pledge" and "info-cancel" get the lend viewer, "info-lend" among them.
// The window has no parent and belongs to the caller.
QWidget* MakeViewer(const QString& view)
{
    auto* viewer = new StorageInfoDlg;
    if (view == "info-pledge") {
        Req5034 request;
        RecordSetAnswer answer;
        ImpawnRequestApi::Instance().QueryImpawnFlow(answer, request, "查询质押流水信息", kQuiet);
        viewer->SetImpawnInfo(RowRecordFrom<ImpawnRowRecord>(RowOf(answer, "local_impawn_no", kEffectivePledge)));
    } else if (view == "info-cancel") {
        Req5105 request;
        request.oper_flag = 1;
        RecordSetAnswer answer;
        ImpawnRequestApi::Instance().QueryImpawnCancelFlow(answer, request, "查询质押注销流水信息", kQuiet);
        viewer->SetImpawnCancelInfo(
            RowRecordFrom<ImpawnCancelRowRecord>(RowOf(answer, "c_local_impawn_no", kEffectiveCancel)));
    } else {
        viewer->SetLendInfo(LendRow(kLendWithPreApplication));
    }
    return viewer;
}

LRPayback* MakeReturnForm(int mode, const LRPaybackRecord& record)
{
    auto* form = new LRPayback;
    form->Init(mode, record);
    return form;
}

// The form applies for a return of 1000 g; the server refuses it, and the
// system messages of the run are listed below the form.
QWidget* MakeRefusedReturn()
{
    // Static because the click comes from a timer after this function has returned, and the
    // handler must still exist then. The row query below already passes through it and is
    // forwarded.
    static RefuseNextReturn refusing;
    const std::string ownMember = CGlobalMgr::Instance().GetCustMemberId();
    LRPayback* form = MakeReturnForm(LRPayback::kReturn, LRPaybackRecord::FromLendRow(LendRow(kEffectiveLend), ownMember));
    form->move(0, 0);
    // A window of its own, shown here because only the form is returned to the caller. That is
    // also why the picture of this view takes the whole screen.
    auto* messages = new QPlainTextEdit;
    messages->setReadOnly(true);
    messages->setWindowTitle(QStringLiteral("系统消息"));
    messages->setGeometry(0, form->height() + 40, form->width(), 200);
    messages->show();
    form->DetailTable()->RowEditor(0)->WeightBox()->setValue(kRefusedWeight);
    // With the form as context, the timer's action is dropped if the form is destroyed first.
    QTimer::singleShot(kClickDelayMs, form, [form, messages] {
        // Must exist before the click, because the question comes up while click() is still
        // running.
        new RfqBoxAnswerer(true);  // "确定" on the question; lives as long as the program
        form->OkButton()->click();
        // Read after click() has returned, so that messages raised during the click are in the
        // list.
        QString text;
        for (const SysMsgInfo& m : CSysMsgList::Instance().GetAll())
            text += QStringLiteral("%1\n%2\n").arg(QString::fromStdString(m.content), QString::fromStdString(m.title));
        messages->setPlainText(text);
    });
    return form;
}

}  // namespace

// Tests prefixes only, so a misspelt "payback-..." counts as a view too and ends in the plain
// return form of MakeApplicationView.
bool IsApplicationView(const QString& view)
{
    return view.startsWith(QLatin1String("info-")) || view.startsWith(QLatin1String("payback"));
}

bool ApplicationViewShotsScreen(const QString& view)
{
    return view == QLatin1String("payback-refused");
}

QWidget* MakeApplicationView(const QString& view)
{
    if (!IsApplicationView(view))
        return nullptr;
    if (view.startsWith(QLatin1String("info-")))
        return MakeViewer(view);
    if (view == QLatin1String("payback-refused"))
        return MakeRefusedReturn();
    // The record builders take the customer's own member number along with the row.
    const std::string ownMember = CGlobalMgr::Instance().GetCustMemberId();
    if (view == QLatin1String("payback-view"))
        return MakeReturnForm(LRPayback::kView,
                              LRPaybackRecord::FromLendReturnRow(LendReturnRow(kEffectiveReturn), ownMember));
    if (view == QLatin1String("payback-modify"))
        return MakeReturnForm(LRPayback::kModify,
                              LRPaybackRecord::FromLendReturnRow(LendReturnRow(kEnteredReturn), ownMember));
    // Reached by "payback" and by names with that prefix not handled above.
    return MakeReturnForm(LRPayback::kReturn, LRPaybackRecord::FromLendRow(LendRow(kEffectiveLend), ownMember));
}
