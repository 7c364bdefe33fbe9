/*
 * Builds the order-change form by hand and passes an order through it: SetOrder loads the fields
 * and m_order, the OK slot checks the fields and writes price and lots back into m_order, and
 * GetPriceAndLots reads them from there. m_order is the link between caller and form, so SetOrder
 * should run before the dialog is shown. The enabled state of the price field doubles as the mark
 * of an order without a price: SetOrder disables the field, and the OK slot then skips the limit
 * check and stores 0.
 */
#include "client/trading/ModifyOrderDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "client/comm/OrderInfo.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kFormSpacing = 10;
constexpr int kFormMargin = 15;
// QDoubleSpinBox stops at 99.99 by default, so the form raises the ceiling before an instrument is
// known.
constexpr double kPriceMaximum = 999999999;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;

} // namespace

// The form has to exist before the button styles are set, as they take its buttons. m_order starts
// as an empty OrderInfo, so the OK slot and GetPriceAndLots have an object to work on even before
// SetOrder.
ModifyOrderDlg::ModifyOrderDlg(QWidget* parent) : BaseDialog(parent), m_order(new OrderInfo)
{
    m_ui = new Form;
    BuildForm();
    CtrlUtl::SetOkStyle(m_ui->btnOK);
    CtrlUtl::SetCancelStyle(m_ui->btnCancel);
    resetLayout(this);
    setWindowTitle(tr("改单"));
}

// Frees just the struct of pointers; the widgets it points to belong to the dialog's object tree
// and are deleted by Qt. The destructor is defined here because the unique_ptr needs the complete
// OrderInfo, which the header only forward-declares.
ModifyOrderDlg::~ModifyOrderDlg()
{
    delete m_ui;
}

void ModifyOrderDlg::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ModifyOrderDlg"));
    resize(kWidth, kHeight);
    Form& ui = *m_ui;
    ui.verticalLayout_2 = new QVBoxLayout(this);
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.verticalLayout_2->setSpacing(kFormSpacing);
    ui.verticalLayout_2->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);

    ui.horizontalLayout_2 = new QHBoxLayout;
    ui.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.label_4 = new QLabel(tr("价格"), this);
    ui.label_4->setObjectName(QStringLiteral("label_4"));
    ui.label_4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.horizontalLayout_2->addWidget(ui.label_4);
    ui.dsbPrice = new CusDoubleSpinBox(this);
    ui.dsbPrice->setObjectName(QStringLiteral("dsbPrice"));
    ui.dsbPrice->setMaximum(kPriceMaximum);
    ui.horizontalLayout_2->addWidget(ui.dsbPrice);
    ui.widget = new QWidget(this);
    ui.widget->setObjectName(QStringLiteral("widget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    ui.widget->setSizePolicy(policy);
    ui.verticalLayout = new QVBoxLayout(ui.widget);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(0);
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui.lbDownLimit = new QLabel(tr("涨停价"), ui.widget);
    ui.lbDownLimit->setObjectName(QStringLiteral("lbDownLimit"));
    ui.verticalLayout->addWidget(ui.lbDownLimit);
    ui.lbUpLimit = new QLabel(tr("跌停价"), ui.widget);
    ui.lbUpLimit->setObjectName(QStringLiteral("lbUpLimit"));
    ui.verticalLayout->addWidget(ui.lbUpLimit);
    ui.horizontalLayout_2->addWidget(ui.widget);
    // Index 1 is the price field, between the caption and the limit labels. As the one item with a
    // stretch it takes the row's spare width.
    ui.horizontalLayout_2->setStretch(1, 1);
    ui.verticalLayout_2->addLayout(ui.horizontalLayout_2);

    ui.horizontalLayout_3 = new QHBoxLayout;
    ui.horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    ui.label_3 = new QLabel(tr("手数"), this);
    ui.label_3->setObjectName(QStringLiteral("label_3"));
    ui.label_3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.horizontalLayout_3->addWidget(ui.label_3);
    ui.sbAmount = new CusSpinBox(this);
    ui.sbAmount->setObjectName(QStringLiteral("sbAmount"));
    ui.horizontalLayout_3->addWidget(ui.sbAmount);
    ui.horizontalLayout_3->setStretch(1, 1);
    ui.verticalLayout_2->addLayout(ui.horizontalLayout_3);

    ui.horizontalLayout = new QHBoxLayout;
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->addItem(
        new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.btnOK = new QPushButton(tr("确定"), this);
    ui.btnOK->setObjectName(QStringLiteral("btnOK"));
    ui.horizontalLayout->addWidget(ui.btnOK);
    ui.btnCancel = new QPushButton(tr("取消"), this);
    ui.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    ui.horizontalLayout->addWidget(ui.btnCancel);
    ui.horizontalLayout->addItem(
        new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.verticalLayout_2->addLayout(ui.horizontalLayout);
    // Links the buttons to on_btnOK_clicked and on_btnCancel_clicked by object name, so it must
    // follow their creation and naming. Renaming a button or a slot breaks the link without a
    // compile error.
    QMetaObject::connectSlotsByName(this);
}

void ModifyOrderDlg::SetOrder(const OrderInfo& order)
{
    const OrderRequest& req = order.req;
    const bool priceless = req.tradeType.kind == Business::kKindDelivery ||
                           req.tradeType.kind == Business::kKindMiddle || Business::IsMarketPriceKind(req.orderType);
    // These orders carry no price of their own: the field shows 0 and is locked, and the limit
    // labels are left alone.
    if (priceless) {
        m_ui->dsbPrice->setValue(0);
        m_ui->dsbPrice->setEnabled(false);
    } else {
        // The instrument's setup comes before the value because a spin box rounds and clamps a
        // value by the decimals and range it has at that moment.
        Util::SetupPriceSpinBox(m_ui->dsbPrice, req.ins);
        Util::SetPriceValue(m_ui->dsbPrice, req.price);
        QtCommon quote(req.ins);
        // Without a quotation the limit labels keep their text; the OK slot still runs its own
        // limit check.
        if (QuoteFacade::GetQuote(quote)) {
            m_ui->lbUpLimit->setText(
                QStringLiteral("<= %1").arg(QString::fromStdString(Business::FormatInstPrice(quote.highLimit, req.ins))));
            m_ui->lbDownLimit->setText(
                QStringLiteral(">= %1").arg(QString::fromStdString(Business::FormatInstPrice(quote.lowLimit, req.ins))));
        }
    }
    // The field starts from remainAmount, not req.amount: an order with amount 10 and remainAmount
    // 4 opens with 4.
    m_ui->sbAmount->setValue(order.remainAmount);
    *m_order = order;
}

// Either pointer may be null when the caller wants just the other value.
void ModifyOrderDlg::GetPriceAndLots(double* price, int* lots) const
{
    if (price)
        *price = m_order->req.price;
    if (lots)
        *lots = m_order->req.amount;
}

void ModifyOrderDlg::ShowInfo(const QString& text)
{
    ShowInfoBox(this, text, QStringLiteral("提示"));
}

void ModifyOrderDlg::on_btnOK_clicked()
{
    if (!TakeNumberInputs(this))
        return;
    // A negative result refuses the price. A disabled field is skipped, since its 0 is no price to
    // hold against the limits.
    if (m_ui->dsbPrice->isEnabled() && QuoteFacade::CheckPriceLimit(m_ui->dsbPrice->value(), m_order->req.ins) < 0) {
        ShowInfo(tr("报单价格不在涨跌范围之内！"));
        return;
    }
    if (m_ui->sbAmount->value() <= 0) {
        ShowInfo(tr("平仓数量必须大于0！"));
        return;
    }
    // m_order is written after the checks have passed, so a refusal or Cancel leaves it as it was.
    // With amount 10 and remainAmount 4, Cancel leaves 10 lots in it, while OK on the untouched
    // form stores 4.
    m_order->req.price = m_ui->dsbPrice->isEnabled() ? m_ui->dsbPrice->value() : 0;
    m_order->req.amount = m_ui->sbAmount->value();
    accept();
}

void ModifyOrderDlg::on_btnCancel_clicked()
{
    reject();
}
