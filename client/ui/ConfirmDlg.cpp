/*
 * Serves as one confirmation form for several questions. A Set method supplies the label, the
 * title and the settings key, and the caller then shows the dialog. Both buttons pass through
 * ApplyRemindChoice, which acts on the "do not remind" box before the dialog may close. A ticked
 * box writes "0" for the key to the user's settings and switches off the matching flag in memory.
 */
#include "client/ui/ConfirmDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "client/comm/InsInfo.h"
#include "client/comm/OrderRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/InstLookup.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kFormSpacing = 20;
constexpr int kButtonSpacing = 11;

// The Chinese text itself is the lookup key in the "Info" group.
QString InfoText(const char* key)
{
    return QString::fromStdString(CTextMgr::Instance().GetText(key, "Info"));
}

QString Price(const OrderRequest& order)
{
    return QString::fromStdString(InstLookup::Instance().FormatInstPrice(order.price, order.ins));
}

// The running client stops asking at once, whatever the file write did.
void ClearInMemorySetting(const std::string& key)
{
    // A new settings key needs its own branch here, or the running client's flag stays as it was.
    CSysConfig& config = CSysConfig::Instance();
    if (key == "ConfirmCancelOrder")
        config.SetConfirmCancelOrder(false);
    else if (key == "ConfirmModifyOrder")
        config.SetConfirmModifyOrder(false);
    else if (key == "ConfirmOverClose")
        config.SetConfirmOverClose(false);
    else if (key == "ConfirmSendOrder")
        config.SetConfirmSendOrder(false);
    else if (key == "ConfirmCovPosi")
        config.SetConfirmCovPosi(false);
    else if (key == "ConfirmSendPreOrder")
        config.SetConfirmSendPreOrder(false);
}

}  // namespace

ConfirmDlg::ConfirmDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    CtrlUtl::SetOkStyle(m_btnOK);
    CtrlUtl::SetCancelStyle(m_btnCancel);
    resetLayout(this);
    // With the focus on OK, the space bar confirms straight away.
    m_btnOK->setFocus();
}

ConfirmDlg::~ConfirmDlg() = default;

void ConfirmDlg::BuildForm()
{
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("Dialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(kFormSpacing);
    m_label = new QLabel(QStringLiteral("TextLabel"), this);
    m_label->setObjectName(QStringLiteral("label"));
    // Instrument names and order numbers come from the server.
    m_label->setTextFormat(Qt::PlainText);
    // Stretch 1 gives the label the spare height, while the button row keeps its own.
    layout->addWidget(m_label, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(kButtonSpacing);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_checkBox = new QCheckBox(QStringLiteral("下次不再提醒"), this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    buttons->addWidget(m_checkBox);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_btnCancel);
    m_btnOK = new QPushButton(QStringLiteral("确定"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);
    // Connects on_btnOK_clicked and on_btnCancel_clicked through the object names "btnOK" and
    // "btnCancel". It has to run after the children are named, and renaming a button or its slot
    // breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void ConfirmDlg::SetTexts(const QString& label, const QString& title, const std::string& settingsKey)
{
    // Common to all the Set methods. The key decides which setting the "do not remind" box turns
    // off.
    m_label->setText(label);
    setWindowTitle(title);
    m_settingsKey = settingsKey;
}

void ConfirmDlg::SetNewOrder(const OrderRequest& order)
{
    SetTexts(QString::fromStdString(InstLookup::Instance().OrderConfirmText(order)), InfoText("下单确认"),
             "ConfirmSendOrder");
    // A non-empty warning makes ApplyRemindChoice ask once more before it turns the prompt off.
    m_warningText = CTextMgr::Instance().GetText("关闭此提示可能造成意外报单，确认下次不提示？", "Info");
}

void ConfirmDlg::SetModifyOrder(const OrderRequest& oldOrder, const OrderRequest& newOrder)
{
    // Each arg call fills the lowest numbers still open, so the chain has to follow the order %1
    // to %7. If Price gives "400.00" and the old amount is 2, the second line reads
    // "原报单[400.00:2]".
    const QString label = QStringLiteral("%1\r\n%2[%3:%4]\r\n%5[%6:%7]")
                              .arg(InfoText("改单信息"), InfoText("原报单"), Price(oldOrder))
                              .arg(oldOrder.amount)
                              .arg(InfoText("新报单"), Price(newOrder))
                              .arg(newOrder.amount);
    SetTexts(label, QCoreApplication::translate("ConfirmDlg", "改单确认"), "ConfirmModifyOrder");
}

void ConfirmDlg::SetSellStock(const OrderRequest& order)
{
    // The first call fills %1 to %3, the amount goes into %4, and the last call fills %5 and %6.
    const QString label = QStringLiteral("%1：%2\r\n%3：%4\r\n%5：%6")
                              .arg(InfoText("交易合约"),
                                   QString::fromStdString(InstLookup::Instance().GetDisplayName(order.ins)),
                                   InfoText("卖出数量"))
                              .arg(order.amount)
                              .arg(InfoText("卖出价格"), Price(order));
    SetTexts(label, InfoText("卖出库存确认"), "ConfirmCovPosi");
}

void ConfirmDlg::SetOverflow()
{
    // The text is fixed and names no order; the question is only whether to go on.
    SetTexts(InfoText("平仓/卖出库存超过当前可用量，继续报单？"), InfoText("库存/持仓报单溢出提示"), "ConfirmOverClose");
}

void ConfirmDlg::SetCancelOrders(const std::vector<std::string>& orderNos)
{
    const CTextMgr& texts = CTextMgr::Instance();
    const std::string cancel = texts.GetText("撤单", "ConfirmDlg");
    const std::string number = texts.GetText("报单号", "ConfirmDlg");
    // One line per order: number "A1" gives the cancel caption, ": ", the number caption and "A1".
    // An empty list leaves the label empty.
    std::string label;
    for (const std::string& orderNo : orderNos)
        label += cancel + ": " + number + orderNo + "\r\n";
    SetTexts(QString::fromStdString(label), texts.GetQTextStd("撤单确认", "ConfirmDlg"), "ConfirmCancelOrder");
}

void ConfirmDlg::SetPrompt(const std::string& titleKey, const std::string& label, const std::string& settingsKey)
{
    // Only the title is looked up; the label is shown as passed. With an empty settings key a
    // ticked box changes no setting.
    SetTexts(QString::fromStdString(label), CTextMgr::Instance().GetQTextStd(titleKey, "Info"), settingsKey);
}

void ConfirmDlg::SetRemindVisible(bool visible)
{
    // Kept apart from the widget because isVisible() is also false while the dialog itself is not
    // shown.
    m_remindVisible = visible;
    m_checkBox->setVisible(visible);
}

// Returns false only when the user declines the extra warning; the dialog then stays open with the
// box still ticked. In the other cases it returns true, whether or not a setting was changed.
bool ConfirmDlg::ApplyRemindChoice()
{
    // A hidden box counts as unticked.
    if (!m_remindVisible || !m_checkBox->isChecked())
        return true;
    // An empty warning skips the question, so the choice takes effect at once.
    if (!m_warningText.empty() &&
        !AskYesNo(this, QString::fromStdString(m_warningText), QStringLiteral("确认")))
        return false;
    if (m_settingsKey.empty())
        return true;
    // A failed write is logged by the writer; the running client stops asking all the same.
    CSysConfig::Instance().WriteUserValue(m_settingsKey, "0", "System");
    ClearInMemorySetting(m_settingsKey);
    return true;
}

void ConfirmDlg::on_btnOK_clicked()
{
    // accept() is reached only once the box has been dealt with, so a declined warning leads back
    // to the form.
    if (ApplyRemindChoice())
        accept();
}

void ConfirmDlg::on_btnCancel_clicked()
{
    // Cancelling honours the box too: a tick turns the prompt off even though this action is not
    // confirmed.
    if (ApplyRemindChoice())
        close();
}
