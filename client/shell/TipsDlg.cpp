/*
 * Pages through the system messages held by CSysMsgList, one at a time, by a zero-based id.
 * ShowTip fetches a message, fills the caption and the text and moves m_currentId; the two paging
 * slots call it with the neighbouring id and mark that id read themselves. The confirm button
 * marks the current message read and hides the window, so text and position stay for the next
 * show.
 */
#include "client/shell/TipsDlg.h"

#include "client/settings/CSysMsgList.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

namespace {
constexpr int kFormWidth = 381;
constexpr int kFormHeight = 248;
} // namespace

TipsDlg::TipsDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("TipsDlg"));
    resize(kFormWidth, kFormHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_content = new QTextEdit(this);
    m_content->setObjectName(QStringLiteral("TEContent"));
    m_content->setReadOnly(true);
    m_content->setAcceptRichText(false);
    m_content->setFrameShape(QFrame::NoFrame);
    m_content->setFrameShadow(QFrame::Plain);
    m_content->setLineWidth(1);
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->setFont(QFont(QStringLiteral("SimSun"), 9));
    grid->addWidget(m_content, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto* previous = new QPushButton(QStringLiteral("上一条"), this);
    previous->setObjectName(QStringLiteral("btnPre"));
    auto* next = new QPushButton(QStringLiteral("下一条"), this);
    next->setObjectName(QStringLiteral("btnNext"));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("pushButton"));
    row->addWidget(previous);
    row->addWidget(next);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(ok);
    grid->addLayout(row, 1, 0);
    grid->setRowStretch(0, 1);
    // Binds on_btnPre_clicked and its siblings by object name, so it has to follow the creation
    // and naming of the buttons; renaming a button without its slot leaves it dead.
    QMetaObject::connectSlotsByName(this);
    resetLayout(this);
}

int TipsDlg::ShowTip(int id)
{
    SysMsgInfo message;
    if (!CSysMsgList::Instance().GetById(id, message))
        return -1;
    // The title goes in last: a "%1" inside it would otherwise be filled by a later arg().
    setWindowTitle(QStringLiteral("(%1/%2)%3")
                       .arg(id + 1)
                       .arg(CSysMsgList::Instance().Size())
                       .arg(QString::fromStdString(message.title)));
    // Messages carry the server's answer texts: never rendered as markup.
    m_content->setPlainText(QString::fromStdString(message.content));
    m_currentId = id;
    return 0;
}

void TipsDlg::SetStaysOnTop(bool on)
{
    // Without a native window the call does nothing and the wish is not remembered, so it has to
    // come after the window has been created.
    if (!windowHandle())
        return;
    // Read before the flag changes, because the change itself hides the window.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the flags hides a native window; keep it where it was.
    if (visible)
        show();
}

void TipsDlg::on_btnPre_clicked()
{
    // -1 means that no tip has been shown yet.
    if (m_currentId < 0)
        return;
    const int id = m_currentId - 1;
    ShowTip(id);
    CSysMsgList::Instance().MarkRead(id);
}

void TipsDlg::on_btnNext_clicked()
{
    if (m_currentId >= CSysMsgList::Instance().Size())
        return;
    const int id = m_currentId + 1;
    ShowTip(id);
    CSysMsgList::Instance().MarkRead(id);
}

void TipsDlg::on_pushButton_clicked()
{
    CSysMsgList::Instance().MarkRead(m_currentId);
    hide();
}

void TipsDlg::showEvent(QShowEvent* event)
{
    raise();
    activateWindow();
    BaseDialog::showEvent(event);
}
