/*
 * Puts two inquiry-flow widgets into one stack, with radio buttons below that change only which of
 * them is current. The constructor builds both pages at once and connects the buttons last, by
 * object name; Qt parents own everything, so the destructor has nothing to free.
 */
#include "client/otc/flows/CQpTradeDlgEx.h"

#include "client/otc/flows/CQpTradeInfoRecvFlowDlg.h"
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

CQpTradeDlgEx::CQpTradeDlgEx(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CQpTradeDlgEx"));
    resize(550, 361);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stack);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    // Radio buttons with the same parent exclude each other by default, so the pair needs no
    // button group.
    m_rdSend = new QRadioButton(QStringLiteral("本方发起的报单"), this);
    m_rdSend->setObjectName(QStringLiteral("rdSend"));
    m_rdReceive = new QRadioButton(QStringLiteral("本方接收的报单"), this);
    m_rdReceive->setObjectName(QStringLiteral("rdReceive"));
    buttons->addWidget(m_rdSend);
    buttons->addWidget(m_rdReceive);
    buttons->addItem(new QSpacerItem(448, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);

    m_send = new CQpTradeInfoSendFlowDlg(this);
    m_stack->addWidget(m_send);
    m_recv = new CQpTradeInfoRecvFlowDlg(this);
    m_recv->hide();
    m_stack->addWidget(m_recv);
    m_stack->setCurrentWidget(m_send);
    // Matches the page made current just above. setChecked emits no clicked signal, so
    // on_rdSend_clicked does not run because of it.
    m_rdSend->setChecked(true);
    QMetaObject::connectSlotsByName(this);
}

CQpTradeDlgEx::~CQpTradeDlgEx() = default;

void CQpTradeDlgEx::on_rdSend_clicked()
{
    m_stack->setCurrentWidget(m_send);
}

void CQpTradeDlgEx::on_rdReceive_clicked()
{
    m_stack->setCurrentWidget(m_recv);
}
