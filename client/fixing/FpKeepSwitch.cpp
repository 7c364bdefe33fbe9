/*
 * Builds the keep switch and turns a user's click into an F406 request. Both controls end in
 * on_chkContinue_clicked: the box by its own signal, the button by toggling the box first and then
 * calling it. The box changes before the request and the status label only after a good answer, so
 * a refusal needs just the box put back. A state learned elsewhere enters through SetKeepState,
 * which sends nothing.
 */
#include "client/fixing/FpKeepSwitch.h"

#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpRequestApi.h"
#include "client/fixing/FpSession.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kNotifyOnFailure = 2;
constexpr int kKeepOn = 1;
constexpr int kKeepOff = 2;

} // namespace

const char* FpKeepSwitch::OnMessage()
{
    return "客户申报量维持功能已开启，下一轮次开始将会对本轮市场申报阶段客户的申报量持续报入，直至成交或功能关闭";
}

const char* FpKeepSwitch::OffMessage()
{
    return "客户申报量维持功能已关闭，下一轮次开始将取消对本轮市场申报阶段客户的申报量持续报入";
}

FpKeepSwitch::FpKeepSwitch(QWidget* parent, Look look) : QWidget(parent)
{
    setObjectName(QStringLiteral("FpKeepSwitch"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString caption = QStringLiteral("客户申报量维持");
    chkContinue = new QCheckBox(look == kBoxCaption ? caption : QString(), this);
    chkContinue->setObjectName(QStringLiteral("chkContinue"));
    btnContinue = new QPushButton(look == kButtonCaption ? caption : QString(), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    if (look == kButtonCaption) {
        CtrlUtl::SetOkStyle(btnContinue);
    } else {
        btnContinue->setFixedSize(16, 16);
        btnContinue->setFlat(true);
    }
    label_11 = new QLabel(QStringLiteral("当前状态："), this);
    label_11->setObjectName(QStringLiteral("label_11"));
    // Starts as off to match the unchecked box, until SetKeepState or a successful click changes
    // both.
    lbstatus = new QLabel(QString::fromUtf8(kOffText), this);
    lbstatus->setObjectName(QStringLiteral("lbstatus"));
    lbstatus->setTextFormat(Qt::PlainText);
    CtrlUtl::SetHighlineStyle(lbstatus);
    if (look == kButtonCaption) {
        layout->addWidget(chkContinue);
        layout->addWidget(btnContinue);
    } else {
        layout->addWidget(btnContinue);
        layout->addWidget(chkContinue);
    }
    layout->addSpacing(12);
    layout->addWidget(label_11);
    layout->addWidget(lbstatus);
    layout->addStretch(1);
    // Unlike toggled, clicked does not fire on setChecked, so SetKeepState and the put-back after
    // a failure can set the box without sending another request.
    connect(chkContinue, &QCheckBox::clicked, this, &FpKeepSwitch::on_chkContinue_clicked);
    connect(btnContinue, &QPushButton::clicked, this, &FpKeepSwitch::on_btnContinue_clicked);
}

void FpKeepSwitch::SetKeepState(bool on)
{
    chkContinue->setChecked(on);
    lbstatus->setText(QString::fromUtf8(on ? kOnText : kOffText));
}

bool FpKeepSwitch::IsOn() const
{
    return chkContinue->isChecked();
}

void FpKeepSwitch::SetSwitchEnabled(bool enabled)
{
    btnContinue->setEnabled(enabled);
    chkContinue->setEnabled(enabled);
}

void FpKeepSwitch::on_btnContinue_clicked()
{
    // setChecked emits no clicked signal, so the handler has to be called by hand; it then reads
    // the state just set here.
    chkContinue->setChecked(!chkContinue->isChecked());
    on_chkContinue_clicked();
}

void FpKeepSwitch::on_chkContinue_clicked()
{
    const bool on = chkContinue->isChecked();
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    CGlobalMgr& session = CGlobalMgr::Instance();
    ReqF406 request;
    request.oper_flag = on ? kKeepOn : kKeepOff;
    request.exch_date = session.GetExchDate();
    request.acct_no = FpSession::CustCode();
    request.member_id = session.GetCustMemberId();
    // Product and game are read from the store at the moment of the click, so the request applies
    // to whichever game is current then.
    request.prod_code = store.GetCurProdCode();
    request.game_id = store.GetCurGameId();
    RspF406 answer;
    if (FpRequestApi::OrderKeep(answer, request, kNotifyOnFailure) != 0) {
        // The box shows the state before the click again; the system message
        // tells the reason.
        chkContinue->setChecked(!on);
        return;
    }
    lbstatus->setText(QString::fromUtf8(on ? kOnText : kOffText));
    ShowInfoBox(this, QString::fromUtf8(on ? OnMessage() : OffMessage()), QStringLiteral("提示"));
}
