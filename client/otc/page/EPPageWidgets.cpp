/*
 * Builds the windows that the page's switchers put on their stacks, so that the switchers handle
 * plain QWidget pointers and need no header of the concrete dialogs. Each function constructs one
 * new widget, hands it the caller's parent and keeps no reference to it. The page mode or trade
 * type passes through unchanged, and no function here connects signals or starts a query itself.
 */
#include "client/otc/page/EPPageWidgets.h"

#include "client/otc/inquiry/CLendRenewOrderDlg.h"
#include "client/otc/inquiry/CLoanOrderDlg.h"
#include "client/otc/flows/CQpTradeDlgEx.h"
#include "client/otc/inquiry/COptionOrderDlg.h"
#include "client/otc/inquiry/COtcReLendDlg.h"
#include "client/otc/inquiry/CSFSOrderDlg.h"
#include "client/otc/registration/CTraderInfoDlg.h"
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"

#include <QLabel>
#include <QVBoxLayout>

namespace eppage {

QWidget* CreatePlaceholder(const char* className, QWidget* parent)
{
    // The class name serves twice, as object name and as the text shown. Plain text format keeps
    // Qt from reading it as rich text, and the disabled label appears greyed.
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(className));
    auto* layout = new QVBoxLayout(widget);
    auto* label = new QLabel(QString::fromLatin1(className), widget);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
    return widget;
}

QWidget* CreateSfsOrderForm(const std::string& pageMode, QWidget* parent)
{
    return new CSFSOrderDlg(pageMode, parent);
}

QWidget* CreateOptionOrderForm(const std::string& pageMode, QWidget* parent)
{
    return new COptionOrderDlg(pageMode, parent);
}

QWidget* CreateLoanOrderForm(const std::string& pageMode, QWidget* parent)
{
    return new CLoanOrderDlg(pageMode, parent);
}

QWidget* CreateLendRenewForm(QWidget* parent)
{
    return new CLendRenewOrderDlg(parent);
}

QWidget* CreateRegistrationForm(const std::string& tradeType, OwnBrokerList& brokers, QWidget* parent)
{
    // The form receives the address of the caller's list. EPInquiryRegistration passes a local of
    // its constructor, so that pointer is good only while the form is being built.
    auto* dialog = new CTraderInfoDlg(parent, tradeType, &brokers);
    // A page of the switcher's stack, not a window of its own.
    dialog->setWindowFlags(Qt::Widget);
    return dialog;
}

QWidget* CreateInquiryFlows(QWidget* parent)
{
    return new CQpTradeDlgEx(parent);
}

QWidget* CreateRenewalQuery(QWidget* parent)
{
    return new COtcReLendDlg(parent);
}

QWidget* CreateRegistrationList(QWidget* parent)
{
    return new QpRegInfoFlowDlgEx(parent);
}

} // namespace eppage
