/*
 * Lists the unread bulletins and fetches the detail of the selected one through CTradeHandler. The
 * constructor builds the table and the button, then InitTable sets up the columns and FillList
 * copies number and title into columns 0 and 1. A click reads these two cells back for the
 * request, shows the answer in a MemberNoticeDetailsDlg and removes the row. The table is thus the
 * working state; m_bulletins is read just for filling and keeps its entries.
 */
#include "client/shell/UnReadBulletinsDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/settings/CSysConfig.h"
#include "client/session/AccountQueryRecords.h"
#include "client/session/CTradeHandler.h"
#include "client/shell/MemberNoticeDetailsDlg.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
constexpr int kFormWidth = 671;
constexpr int kFormHeight = 482;

// A cell without an item reads as an empty string, since item() returns null there.
std::string CellOf(const GtTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().toStdString() : std::string();
}
} // namespace

UnReadBulletinsDlg::UnReadBulletinsDlg(const CAlmList& bulletins, QWidget* parent)
    : BaseDialog(parent), m_bulletins(bulletins)
{
    setObjectName(QStringLiteral("UnReadBulletinsDlg"));
    resize(kFormWidth, kFormHeight);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(0, 0, 0, 0);
    m_table = new GtTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->verticalHeader()->setVisible(false);
    column->addWidget(m_table);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("widget"));
    auto* row = new QHBoxLayout(bar);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(275, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* button = new QPushButton(QStringLiteral("公告详情"), bar);
    button->setObjectName(QStringLiteral("pushButton"));
    row->addWidget(button);
    row->addItem(new QSpacerItem(274, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(bar);
    QMetaObject::connectSlotsByName(this);

    resetLayout(this);
    setWindowTitle(QStringLiteral("未读公告"));
    // Replaces the 671 x 482 set above with a fixed 710 x 525.
    setFixedSize(kWidth, kHeight);
    m_table->setShowGrid(false);
    InitTable();
}

void UnReadBulletinsDlg::InitTable()
{
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath("UnReadBulletins").c_str());
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    FillList();
    // Preselects the first row so that the button works at once; on an empty table this selects
    // nothing.
    m_table->selectRow(0);
}

void UnReadBulletinsDlg::FillList()
{
    for (size_t i = 0; i < m_bulletins.Count(); ++i) {
        const int row = static_cast<int>(i);
        const CAlmList bulletin = m_bulletins.GetChild(i);
        m_table->insertRow(row);
        m_table->SetCellByIndex(row, 0, bulletin.GetString(0));
        m_table->SetCellByIndex(row, 1, bulletin.GetString(1));
    }
}

void UnReadBulletinsDlg::on_pushButton_clicked()
{
    const int row = m_table->currentRow();
    if (row < 0) {
        ShowInfoBox(this, QStringLiteral("当前没有选中项"), QStringLiteral("提示"));
        return;
    }
    BulletinRequest request;
    request.oper_flag = 1;
    // Taken from the table and not from m_bulletins, whose indexes stop matching once a row is
    // gone: after row 0 of three is removed, table row 0 holds entry 1.
    request.bulletin_id = CellOf(m_table, row, 0);
    request.title = CellOf(m_table, row, 1);
    BulletinAnswer answer;
    if (CTradeHandler::Instance().GetBulletins(answer, request, CommHandlerBase::kNotifyFailure) != 0) {
        // The failed request's system message already carries the answer's text.
        ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QStringLiteral("提示"));
        // The row stays, so the same bulletin can be asked for again.
        return;
    }
    if (answer.alm_result.Count() > 0) {
        const CAlmList bulletin = answer.alm_result.GetChild(0);
        auto* detail = new MemberNoticeDetailsDlg(this);
        detail->SetBulletin(QString::fromStdString(bulletin.GetString(1)), QString::fromStdString(bulletin.GetString(3)),
                            MemberNoticeDetailsDlg::DecodeContent(bulletin.GetString(2)));
        detail->ExecAndDelete();
    }
    // Also reached when the request succeeded but the answer held no bulletin: the row then goes
    // without a detail window.
    m_table->removeRow(row);
    if (m_table->rowCount() == 0)
        close();
    // Moves on to the new first row, so repeated clicks walk down the list.
    m_table->selectRow(0);
    m_table->setFocus();
}
