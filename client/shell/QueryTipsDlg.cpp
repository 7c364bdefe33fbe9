/*
 * Lists the system messages that match the chosen read state and keeps the table current while the
 * window is shown. The filter buttons, bus messages and a double click all end in RefreshList,
 * which rebuilds every row from CSysMsgList with m_filter. Bus messages may arrive on another
 * thread, so OnMessage moves the table work to the dialog's own thread. The dialog subscribes at
 * the end of its constructor and unsubscribes in its destructor.
 */
#include "client/shell/QueryTipsDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/ui/GtTableWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QRadioButton>
#include <QSpacerItem>
#include <QThread>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
constexpr int kFormWidth = 713;
constexpr int kFormHeight = 434;

QRadioButton* FilterButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}
} // namespace

QueryTipsDlg::QueryTipsDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("QueryTipsDlg"));
    resize(kFormWidth, kFormHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto* empty = new QGridLayout();
    empty->setObjectName(QStringLiteral("gridLayout_2"));
    column->addLayout(empty);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    QRadioButton* all = FilterButton("m_btn_readall", QStringLiteral("全部"), this);
    // Matches the initial m_filter, kAll. Checking the button in code emits no clicked signal, so
    // no refresh runs here.
    all->setChecked(true);
    row->addWidget(all);
    row->addWidget(FilterButton("m_btnReaded", QStringLiteral("已读"), this));
    row->addWidget(FilterButton("m_btnUnReaded", QStringLiteral("未读"), this));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
    m_table = new GtTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    column->addWidget(m_table);
    grid->addLayout(column, 0, 0);
    // Finds the filter slots through the buttons' object names, which must therefore match the
    // slot names exactly.
    QMetaObject::connectSlotsByName(this);

    resetLayout(this);
    setWindowTitle(QStringLiteral("提示信息查询"));
    // The owner keeps the window for the session: closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(m_listName).c_str());
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &QueryTipsDlg::ShowMsgInfo);
    // Subscribed last, when the table and its columns are ready for a refresh.
    CMessageBus::Instance().Subscribe(CSysMsgList::kBusMessageId, this);
}

QueryTipsDlg::~QueryTipsDlg()
{
    // Keeps the bus from calling a dialog that no longer exists.
    CMessageBus::Instance().Unsubscribe(CSysMsgList::kBusMessageId, this);
}

void QueryTipsDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    if (msgId != CSysMsgList::kBusMessageId)
        return;
    if (QThread::currentThread() == thread())
        RefreshIfShown();
    else
        PostQueuedCall(this, [this] { RefreshIfShown(); });
}

// Visibility is tested when the refresh runs, not when it is queued, so a window hidden in between
// stays empty.
void QueryTipsDlg::RefreshIfShown()
{
    if (isVisible())
        RefreshList();
}

void QueryTipsDlg::hideEvent(QHideEvent* event)
{
    BaseDialog::hideEvent(event);
    // Closed or hidden by the program; a window minimised keeps its rows.
    if (!event->spontaneous())
        m_table->ClearRows();
}

// The whole table is rebuilt, so rows follow the order of the returned list and an earlier
// selection is not carried over.
void QueryTipsDlg::RefreshList()
{
    m_table->ClearRows();
    const std::vector<SysMsgInfo> messages = CSysMsgList::Instance().GetByReadState(m_filter);
    for (size_t i = 0; i < messages.size(); ++i) {
        const SysMsgInfo& message = messages[i];
        const int row = static_cast<int>(i);
        m_table->insertRow(row);
        m_table->SetCellText(row, "msg_id", std::to_string(message.id));
        m_table->SetCellText(row, "title", message.title);
        m_table->SetCellText(row, "content", message.content);
        m_table->SetCellQText(row, "status", message.read ? QStringLiteral("已读") : QStringLiteral("未读"));
    }
}

void QueryTipsDlg::on_m_btn_readall_clicked()
{
    // Set before the refresh, which reads the filter from this member.
    m_filter = kAll;
    RefreshList();
}

void QueryTipsDlg::on_m_btnReaded_clicked()
{
    m_filter = kRead;
    RefreshList();
}

void QueryTipsDlg::on_m_btnUnReaded_clicked()
{
    m_filter = kUnread;
    RefreshList();
}

void QueryTipsDlg::ShowMsgInfo()
{
    const int row = m_table->CurrentRow();
    // The id is read before anything can refresh the table, since a refresh clears the row it
    // comes from.
    const int id = std::atoi(m_table->CellText(row, "msg_id").toStdString().c_str());
    CSysMsgList& list = CSysMsgList::Instance();
    const std::intptr_t popup = list.GetPopupMark(id);
    // The mark is 1 only around the announcement and the read update; the value saved above is put
    // back afterwards, so viewing a message again does not change its stored mark.
    list.SetPopupMark(id, 1);
    CMessageBus::Instance().Publish(CSysMsgList::kBusMessageId, static_cast<WPARAM>(id), CSysMsgList::kAnnounceAdded,
                                    CSysMsgList::kBusFlag);
    list.MarkRead(id);
    list.SetPopupMark(id, popup);
    // Shows the new read state; with the unread filter on, the message just opened drops out of
    // the list.
    RefreshList();
}
