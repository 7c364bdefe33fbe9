/*
 * Asks the user to confirm closing a position, locking it, or closing it and opening the reverse,
 * and sends the orders on OK. One of the Set...Info methods must run first: it stores the orders,
 * writes the text and sets m_mode, which the OK slot uses to choose between a single send and
 * SendReverse. A failed send leaves the dialog open for another try. For a reverse, m_closeSent
 * remembers between tries that the close has gone out, so that it is not sent twice.
 */
#include "client/trading/PosiConfirmDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
constexpr int kLabelPointSize = 10;
constexpr int kFormSpacing = 5;
constexpr int kPurposeSpacing = 10;
constexpr int kButtonSpacing = 11;
const char* const kLimitOrderType = "b_order_type";

// The Chinese text itself is the lookup key within "Info", so editing a literal at a call changes
// which entry is looked up.
QString Info(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

std::string InfoStd(const char* key)
{
    return CTextMgr::Instance().GetText(key, "Info");
}

QString Std(const std::string& text)
{
    return QString::fromStdString(text);
}

QString DisplayName(const OrderRequest& order)
{
    return Std(CInstMgr::Instance().GetDisplayName(order.ins));
}

QString Price(const OrderRequest& order)
{
    return Std(Business::FormatInstPrice(order.price, order.ins));
}

// "label：value" lines joined by "\r\n", the last without one.
QString Lines(const std::initializer_list<std::pair<QString, QString>>& lines)
{
    QString text;
    for (const auto& line : lines) {
        // The break goes in front of each line except the first. The emptiness test is enough to
        // tell them apart, as even a line with empty parts adds a colon.
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += line.first + QStringLiteral("：") + line.second;
    }
    return text;
}

}  // namespace

// Tells whether an order concerns a long position, as SetCloseInfo uses it. For kinds 2 and 3 a
// buy gives true; for kinds above 3 the side is reversed, so kind 4 with direction 2 (sell) is
// long and with direction 1 (buy) is short. Kinds 0 and 1 give false whatever the direction.
bool CheckSideByKind(int direction, int kind)
{
    switch (kind) {
    case 0:
    case 1:
        return false;
    case 2:
    case 3:
        return direction == kDirectionBuy;
    default:
        return direction != kDirectionBuy;
    }
}

PosiConfirmDlg::PosiConfirmDlg(QWidget* parent) : BaseDialog(parent)
{
    // Creates the widgets that the lines below style, hide and focus, so it has to come first.
    BuildForm();
    CtrlUtl::SetOkStyle(m_btnOK);
    CtrlUtl::SetCancelStyle(m_btnCancel);
    resetLayout(this);
    // The trade purpose is part of the form but not of these orders.
    m_labTradePurpose->hide();
    m_cmbTradePurpose->hide();
    m_btnOK->setFocus();
}

PosiConfirmDlg::~PosiConfirmDlg() = default;

void PosiConfirmDlg::BuildForm()
{
    setObjectName(QStringLiteral("PosiConfirmDlg"));
    resize(kWidth, kHeight);
    // This title and the label's "TextLabel" are placeholders until a Set...Info method replaces
    // them.
    setWindowTitle(QStringLiteral("Dialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(kFormSpacing);

    m_label = new QLabel(QStringLiteral("TextLabel"), this);
    m_label->setObjectName(QStringLiteral("label"));
    QFont font = m_label->font();
    font.setPointSize(kLabelPointSize);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(false);
    // Instrument names and order-type texts come from the server's tables.
    m_label->setTextFormat(Qt::PlainText);
    // The stretch of 1 gives spare height to the text, while the rows below keep their own.
    layout->addWidget(m_label, 1);

    auto* purpose = new QHBoxLayout;
    purpose->setObjectName(QStringLiteral("horizontalLayout_2"));
    purpose->setSpacing(kPurposeSpacing);
    m_labTradePurpose = new QLabel(QStringLiteral("交易目的:"), this);
    m_labTradePurpose->setObjectName(QStringLiteral("labTradePurpose"));
    purpose->addWidget(m_labTradePurpose);
    m_cmbTradePurpose = new CmbTradePurpose(this);
    m_cmbTradePurpose->setObjectName(QStringLiteral("cmbTradePurpose"));
    purpose->addWidget(m_cmbTradePurpose);
    purpose->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(purpose);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(kButtonSpacing);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnCancel);
    m_btnOK = new QPushButton(QStringLiteral("确定"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    connect(m_btnCancel, &QPushButton::clicked, this, &QWidget::close);
    // Ties btnOK to on_btnOK_clicked through its object name, so it must come after the button is
    // named. Cancel is connected by hand above and closes the dialog.
    QMetaObject::connectSlotsByName(this);
}

QString PosiConfirmDlg::Text() const
{
    return m_label->text();
}

// Keeps its own copy of the order, which is what OK sends; later changes to the caller's order
// have no effect.
void PosiConfirmDlg::SetCloseInfo(const OrderRequest& order)
{
    m_mode = kModeClose;
    m_first = order;
    const bool longSide = CheckSideByKind(order.tradeType.direction, order.tradeType.kind);
    m_label->setText(Lines({{Info("交易合约"), DisplayName(order)},
                            {Info("多空方向"), Info(longSide ? "多仓" : "空仓")},
                            {Info("平仓数量"), QString::number(order.amount)},
                            {Info("平仓价格"), Price(order)}}));
    setWindowTitle(Info("平仓"));
}

void PosiConfirmDlg::SetLockInfo(const OrderRequest& order)
{
    m_mode = kModeLock;
    m_first = order;
    // The price as it is sent: with the instrument's decimals, like the close.
    const QString orderType = Std(CCodeTableMgr::Instance().GetCodeDesc(kLimitOrderType, order.orderType));
    m_label->setText(Lines({{Info("交易合约"), DisplayName(order)},
                            {Info("交易方向"), Info(order.tradeType.direction == kDirectionSell ? "卖出开仓" : "买入开仓")},
                            {Info("报单价格"), Price(order)},
                            {Info("报单手数"), QString::number(order.amount)},
                            {Info("指令类型"), orderType}}));
    setWindowTitle(Info("锁仓"));
}

void PosiConfirmDlg::SetReverseInfo(const OrderRequest& closeOrder, const OrderRequest& openOrder)
{
    m_mode = kModeReverse;
    m_first = closeOrder;
    m_second = openOrder;
    // A new pair starts with its close still to be sent. The flag is cleared before
    // SetReverseText, which would otherwise add the notice that the close has gone out.
    m_closeSent = false;
    SetReverseText();
    setWindowTitle(Info("反手平仓"));
}

// Written to be called again: SendReverse repeats it after a failed open, when m_closeSent has
// changed the text.
void PosiConfirmDlg::SetReverseText()
{
    QString text = QStringLiteral("平仓：") + Std(Business::OrderConfirmText(m_first)) + QStringLiteral("\r\n开仓：") +
                   Std(Business::OrderConfirmText(m_second)) + QStringLiteral("\r\n");
    // The position is closed already: say that only the open goes out now.
    if (m_closeSent)
        text += Info("平仓单已发送成功，确定只发送开仓单");
    m_label->setText(text);
}

// Single path for the sends of this dialog. The callers take 0 as success and, on any other
// result, show the message found in the answer.
int PosiConfirmDlg::Send(OrderAnswer& answer, const OrderRequest& order)
{
    return CTradeHandler::Instance().SendOrder(answer, order, kNotifyNever);
}

void PosiConfirmDlg::ShowInfo(const QString& text, const QString& title)
{
    ShowInfoBox(this, text, title);
}

void PosiConfirmDlg::ShowMessage(const QString& text, const QString& title)
{
    ShowMessageBox(this, text, title, false);
}

void PosiConfirmDlg::on_btnOK_clicked()
{
    // The sends block the GUI thread, but a box opened meanwhile runs its own
    // event loop: a second "确定" must not start a second send.
    if (m_sending)
        return;
    // Before an order has been set there is nothing to send, so OK does nothing.
    if (m_mode != kModeClose && m_mode != kModeLock && m_mode != kModeReverse)
        return;
    m_sending = true;
    m_btnOK->setEnabled(false);
    bool sent = false;
    if (m_mode == kModeReverse) {
        sent = SendReverse();
    } else {
        OrderAnswer answer;
        // A close and a lock send one order in the same way; the mode decides just the title of
        // the failure box.
        sent = Send(answer, m_first) == 0;
        if (!sent)
            ShowInfo(Std(answer.rsp_msg), m_mode == kModeClose ? QStringLiteral("平仓失败") : QStringLiteral("锁仓失败"));
    }
    // Reached after success and failure alike, so that the button works again for a retry.
    m_sending = false;
    m_btnOK->setEnabled(true);
    if (!sent)
        return;
    // After a reverse this box follows the detailed one that SendReverse has already shown.
    ShowInfo(Info("操作成功"), Info("提示"));
    accept();
}

// Sends the close, then the open, and returns true once the open has succeeded. If the close
// fails, the open is not attempted and the next OK begins with the close again. If the close
// succeeds and the open fails, the next OK skips the first block and sends just the open.
bool PosiConfirmDlg::SendReverse()
{
    if (!m_closeSent) {
        OrderAnswer closeAnswer;
        if (Send(closeAnswer, m_first) != 0) {
            ShowMessage(Std(closeAnswer.rsp_msg + InfoStd("\r\n发送平仓单失败，反手平仓终止！")),
                        QStringLiteral("发送平仓单失败"));
            return false;
        }
        // Set as soon as the close has succeeded and before the open is tried, so a failing open
        // cannot lead to a second close.
        m_closeSent = true;
    }
    OrderAnswer openAnswer;
    const bool opened = Send(openAnswer, m_second) == 0;

    const std::string colon = CTextMgr::Instance().Colon();
    // The close is reported as successful without a test: this point is reached only when it went
    // out now or on an earlier try. Just the word for the open depends on the result.
    std::string text = InfoStd("平仓") + InfoStd("成功") + colon + Business::OrderBriefText(m_first) + "\r\n" +
                       InfoStd("开仓") + InfoStd(opened ? "成功" : "失败") + colon +
                       Business::OrderBriefText(m_second) + "\r\n";
    if (opened) {
        ShowInfo(Std(text), QStringLiteral("反手平仓成功"));
        return true;
    }
    text += InfoStd("错误信息：") + "[" + openAnswer.rsp_code + "] " + "[" + openAnswer.rsp_msg + "]";
    // The close stays sent: from now on "确定" sends the open order only.
    SetReverseText();
    // The dialog behind the box already shows the updated text, and returning false keeps it open
    // for the retry.
    ShowMessage(Std(text), QStringLiteral("发送反手开仓单失败"));
    return false;
}
