/*
 * Collects the one decision still open on a prepared order, when to send it, and passes order and
 * decision to CPreOrderMgr as one PreOrderInfo. The constructor builds the form, fills the combo
 * boxes and wires the slots; SetOrder has to run before the user confirms, because the OK slot
 * copies m_order as it stands. The radio buttons are the only record of the chosen mode:
 * RadionBtnSlot shows or hides the condition row from them and the OK slot reads them again. An
 * early return there leaves the dialog open with nothing handed over.
 */
#include "client/orders/PreOrderSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderTexts.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/QuoteFacade.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kLeftMargin = 15;
// Three radio rows, the condition row and the button row at 30 each plus 28 for the tips make 178
// of the dialog's fixed height of 235; a taller or additional row has to fit into the remaining
// 57, spacing included.
constexpr int kRowHeight = 30;
constexpr int kTipsHeight = 28;
constexpr int kComboWidth = 100;
constexpr int kInputMinHeight = 27;
constexpr int kCondiSpacing = 8;
constexpr int kFixedSpacer = 40;
constexpr int kTailSpacer = 275;

QString InfoText(const char* key)
{
    // The Chinese wording is itself the lookup key, so editing a literal at a call also changes
    // which entry is asked for.
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

// A caption of the language file's section "System", read after login; the
// default before.
QString SystemCaption(int slot, const char* def)
{
    const std::string& caption = CTextMgr::Instance().Caption(slot);
    return QString::fromStdString(caption.empty() ? std::string(def) : caption);
}

// The three radios exclude each other without a button group because Qt makes radio buttons with
// the same parent exclusive. Giving one of them another parent would allow two modes at once.
QRadioButton* SendRadio(QWidget* parent, QVBoxLayout* layout, const char* name)
{
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setFixedHeight(kRowHeight);
    layout->addWidget(radio);
    return radio;
}

// For these two kinds SetOrder disables the condition mode and leaves the price out of the
// summary. OrderPriceText in PreOrderTexts.cpp tests the same pair and has to stay in step.
bool IsApplicationKind(int kind)
{
    return kind == Business::kKindDelivery || kind == Business::kKindMiddle;
}

}  // namespace

PreOrderSettingDlg::PreOrderSettingDlg(QWidget* parent) : BaseDialog(parent)
{
    // Must come first: the widget pointers used below are null until the form is built.
    BuildForm();
    resetLayout(this);
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QString());

    rdbHandSend->setText(InfoText("预埋（本地），手动发出"));
    rdbTradeStateSend->setText(InfoText("预埋（本地），当重新进入交易状态时发出"));
    rdbCondiSend->setText(InfoText("条件（本地），当行情满足以下条件时发出"));
    lbWhen->setText(InfoText("当"));
    lbTime->setText(InfoText("时"));
    btnOk->setText(InfoText("确定"));
    btnCancel->setText(InfoText("取消"));
    setWindowTitle(InfoText("预埋单"));
    widgetCondi->hide();

    // Each entry carries its PreOrderInfo code as item data, and the OK slot reads that code, not
    // the index or the caption. Entries can be reordered or translated without changing what is
    // stored.
    cbPriceType->addItem(SystemCaption(CTextMgr::kLastPrice, "最新价"), PreOrderInfo::kLastPrice);
    cbPriceType->addItem(SystemCaption(CTextMgr::kAsk1Price, "卖一价"), PreOrderInfo::kAsk1Price);
    cbPriceType->addItem(SystemCaption(CTextMgr::kBid1Price, "买一价"), PreOrderInfo::kBid1Price);
    cbCmpMode->addItem(QStringLiteral(">="), PreOrderInfo::kAtOrAbove);
    cbCmpMode->addItem(QStringLiteral("<="), PreOrderInfo::kAtOrBelow);
    cbCmpMode->addItem(QStringLiteral("="), PreOrderInfo::kEqual);
    cbPriceType->setCurrentIndex(0);
    cbCmpMode->setCurrentIndex(0);

    // Server pre-orders are made elsewhere: the box stays hidden and unchecked.
    checkIsServer->setText(InfoText("使用服务器"));
    // All three are connected because a radio that loses its check to another one emits no clicked
    // signal of its own. The signal comes from user clicks only, so setChecked in code does not
    // update the condition row.
    for (QRadioButton* radio : {rdbHandSend, rdbTradeStateSend, rdbCondiSend})
        connect(radio, &QRadioButton::clicked, this, &PreOrderSettingDlg::RadionBtnSlot);
    checkIsServer->hide();
    CtrlUtl::SetOkStyle(btnOk);
    CtrlUtl::SetCancelStyle(btnCancel);
    // Finds on_btnOk_clicked and on_btnCancel_clicked through the object names given in BuildForm;
    // renaming a button there silently cuts its slot off. An explicit connect in addition would
    // run the slot twice per click.
    QMetaObject::connectSlotsByName(this);
}

void PreOrderSettingDlg::BuildForm()
{
    setObjectName(QStringLiteral("PreOrderSettingDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(kLeftMargin, 0, 0, 0);

    rdbHandSend = SendRadio(this, layout, "rdbHandSend");
    rdbTradeStateSend = SendRadio(this, layout, "rdbTradeStateSend");
    rdbCondiSend = SendRadio(this, layout, "rdbCondiSend");

    widgetCondi = new QWidget(this);
    widgetCondi->setObjectName(QStringLiteral("widgetCondi"));
    widgetCondi->setFixedHeight(kRowHeight);
    auto* condi = new QHBoxLayout(widgetCondi);
    condi->setObjectName(QStringLiteral("horizontalLayout"));
    condi->setSpacing(kCondiSpacing);
    condi->setContentsMargins(0, 0, 0, 0);
    lbWhen = new QLabel(widgetCondi);
    lbWhen->setObjectName(QStringLiteral("lbWhen"));
    condi->addWidget(lbWhen);
    cbPriceType = new QComboBox(widgetCondi);
    cbPriceType->setObjectName(QStringLiteral("cbPriceType"));
    cbPriceType->setFixedWidth(kComboWidth);
    cbPriceType->setMinimumHeight(kInputMinHeight);
    condi->addWidget(cbPriceType);
    cbCmpMode = new QComboBox(widgetCondi);
    cbCmpMode->setObjectName(QStringLiteral("cbCmpMode"));
    cbCmpMode->setFixedWidth(kComboWidth);
    cbCmpMode->setMinimumHeight(kInputMinHeight);
    condi->addWidget(cbCmpMode);
    dsbPriceEdit = new QDoubleSpinBox(widgetCondi);
    dsbPriceEdit->setObjectName(QStringLiteral("dsbPriceEdit"));
    dsbPriceEdit->setMinimumHeight(kInputMinHeight);
    condi->addWidget(dsbPriceEdit);
    lbTime = new QLabel(widgetCondi);
    lbTime->setObjectName(QStringLiteral("lbTime"));
    condi->addWidget(lbTime);
    checkIsServer = new QCheckBox(widgetCondi);
    checkIsServer->setObjectName(QStringLiteral("checkIsServer"));
    condi->addWidget(checkIsServer);
    // The expanding spacer takes up the spare width, so the inputs keep together at the left.
    condi->addSpacerItem(new QSpacerItem(kFixedSpacer, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(widgetCondi);

    lbTips = new QLabel(this);
    lbTips->setObjectName(QStringLiteral("lbTips"));
    lbTips->setFixedHeight(kTipsHeight);
    // Instrument ids and trade type names come from the server.
    lbTips->setTextFormat(Qt::PlainText);
    layout->addWidget(lbTips);

    widget_2 = new QWidget(this);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setFixedHeight(kRowHeight);
    auto* buttons = new QHBoxLayout(widget_2);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addSpacerItem(new QSpacerItem(kFixedSpacer, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnOk = new QPushButton(widget_2);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    buttons->addWidget(btnOk);
    buttons->addSpacerItem(new QSpacerItem(kFixedSpacer, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnCancel = new QPushButton(widget_2);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    buttons->addSpacerItem(new QSpacerItem(kTailSpacer, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(widget_2);
}

void PreOrderSettingDlg::SetOrder(const OrderRequest& order)
{
    m_order = order;
    // Set up before the value goes in: a spin box rounds and clamps to the decimals and range it
    // has at that moment, by default two decimals and at most 99.99.
    Util::SetupPriceSpinBox(dsbPriceEdit, m_order.ins);
    double last = 0;
    if (!QuoteFacade::GetQuoteValue(last, PreOrderInfo::kLastPrice, m_order.ins))
        last = 0;
    dsbPriceEdit->setValue(last);

    OrderKind tradeType = m_order.tradeType;
    const QString inst = QString::fromStdString(m_order.ins.prodCode);
    const QString typeName = QString::fromStdString(Business::TradeTypeName(tradeType, "01"));
    if (IsApplicationKind(m_order.tradeType.kind)) {
        rdbCondiSend->setEnabled(false);
        lbTips->setText(QStringLiteral("%1%2%3手").arg(inst, typeName).arg(m_order.amount));
    } else {
        // Enabled again explicitly, since an earlier order on the same dialog may have disabled
        // it.
        rdbCondiSend->setEnabled(true);
        lbTips->setText(QStringLiteral("%1按价格%2%3%4手")
                            .arg(inst, QString::fromStdString(Business::FormatOrderPrice(m_order)), typeName)
                            .arg(m_order.amount));
    }
}

void PreOrderSettingDlg::RadionBtnSlot()
{
    // Asks the condition radio itself rather than the sender, so one slot serves all three
    // buttons.
    widgetCondi->setVisible(rdbCondiSend->isChecked());
}

void PreOrderSettingDlg::on_btnOk_clicked()
{
    // No mode is preselected, so OK can arrive with none chosen; without this check the last
    // branch below would take that for a condition.
    if (!rdbHandSend->isChecked() && !rdbTradeStateSend->isChecked() && !rdbCondiSend->isChecked()) {
        ShowInfoBox(this, InfoText("请选择预埋单类型！"), QStringLiteral("提示"));
        return;
    }
    PreOrderInfo record;
    record.order = m_order;
    if (rdbHandSend->isChecked()) {
        record.kind = PreOrderInfo::kManual;
    } else if (rdbTradeStateSend->isChecked()) {
        // Read once, so that the question to the user and the state stored in the record rest on
        // the same value.
        const std::string state = QuoteFacade::GetInstStateText(m_order.ins);
        // The question appears only if the order could be sent in the present state, because the
        // record then waits for the next entry into such a state. Answering no returns to the open
        // dialog.
        if (Business::IsKindAllowedInState(m_order.tradeType, state) &&
            !AskYesNo(this,
                      InfoText("当前合约处于可交易状态，下一次进入可交易状态才会发出！") + QStringLiteral("\r\n") +
                          InfoText("是否继续？"),
                      QStringLiteral("确认")))
            return;
        record.kind = PreOrderInfo::kAutomatic;
        record.SetLastSeenState(FirstCharOf(state));
    } else {
        record.triggerPriceType = cbPriceType->currentData().toInt();
        record.compareType = cbCmpMode->currentData().toInt();
        record.triggerPrice = dsbPriceEdit->value();
        record.kind = PreOrderInfo::kCondition;
        // Asked once price type, comparison and price are filled in, as the check works on the
        // record. With a last price of 105, the condition "last price >= 100" already holds and is
        // turned away; "last price >= 110" can be added.
        if (CPreOrderMgr::Instance().IsTriggerMetNow(record)) {
            ShowInfoBox(this, InfoText("当前合约已满足当前设置条件，不能添加本地条件预埋单！"), QStringLiteral("提示"));
            return;
        }
    }
    // Stamped after the checks, so time spent on the question box does not count into the creation
    // time.
    record.createTimeText = Util::CurrentTimeText();
    CPreOrderMgr::Instance().AddPreOrder(record);
    accept();
}

void PreOrderSettingDlg::on_btnCancel_clicked()
{
    // Nothing has been handed to the manager by now, so there is nothing to undo.
    close();
}
