/*
 * Queries member bulletins and lists them in a four-column table. The query button runs the date
 * checks first, then sends number, title and date range in one request and rebuilds the rows from
 * the answer. After that the table is the dialog's only store of the bulletins: a double click
 * reads title, time and content back out of the cells and hands them to a detail dialog. The
 * column order used by FillRow and by slot_NotifyDetail must therefore stay in step.
 */
#include "client/shell/QueryMemberNoticeDlg.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CommHandlerBase.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/session/AccountQueryRecords.h"
#include "client/session/CTradeHandler.h"
#include "client/shell/MemberNoticeDetailsDlg.h"
#include "client/shell/ShellWidgets.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/StandardBoxes.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int kFormWidth = 893;
constexpr int kFormHeight = 610;
constexpr int kColumnWidth = 130;
// The first day count that is refused: 365 days between the two dates still pass.
constexpr int kMaxRangeDays = 366;
constexpr int kHistoryYears = 3;
// A row needs number, title, content and time to be a bulletin.
constexpr size_t kMinItems = 4;

QLabel* Label(const char* name, const QString& text, QWidget* parent)
{
    return ShellWidgets::MakeLabel(parent, text, name);
}

// Starts from the day every date input starts from: offline, the demo data's
// trade date.
QDateEdit* DateEdit(const char* name, QWidget* parent)
{
    auto* edit = new QDateEdit(CusDateEdit::Today(), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QString::fromLatin1(Util::kShownDateFormat));
    edit->setCalendarPopup(true);
    return edit;
}

// A cell that was never given an item reads as empty text, because item() returns null for it.
QString CellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}
} // namespace

QueryMemberNoticeDlg::QueryMemberNoticeDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("QueryMemberNoticeDlg"));
    resize(kFormWidth, kFormHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(12);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    m_seq = new QLineEdit(this);
    m_seq->setObjectName(QStringLiteral("leSeq"));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("leTitle"));
    m_start = DateEdit("dtStart", this);
    m_end = DateEdit("dtEnd", this);
    auto* query = new QPushButton(QStringLiteral("查询"), this);
    query->setObjectName(QStringLiteral("btnQuery"));
    query->setMinimumWidth(80);
    row->addWidget(Label("label", QStringLiteral("公告序号"), this));
    row->addWidget(m_seq);
    row->addWidget(Label("label_2", QStringLiteral("公告标题"), this));
    row->addWidget(m_title);
    row->addWidget(Label("label_3", QStringLiteral("开始日期"), this));
    row->addWidget(m_start);
    row->addWidget(Label("label_4", QStringLiteral("结束日期"), this));
    row->addWidget(m_end);
    row->addWidget(query);
    grid->addLayout(row, 0, 0);
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("发布时间"), QStringLiteral("标题"), QStringLiteral("内容")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    m_table->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(m_table, 2, 0);
    grid->addWidget(Label("label_5", QStringLiteral("*双击查看公告详情"), this), 3, 0);
    // Connects the slots named after btnQuery and tableWidget, so it has to run once both widgets
    // exist and carry their object names. Renaming either one leaves its slot unconnected.
    QMetaObject::connectSlotsByName(this);

    resetLayout(this);
    setWindowTitle(CTextMgr::Instance().GetQTextStd("会员公告查询", "Info"));
}

// Works on its arguments alone, with today passed in, so the rules do not depend on the widgets or
// the clock. The first failed check decides the message; equal start and end dates pass as a
// one-day range.
QString QueryMemberNoticeDlg::DateRangeError(const QDate& start, const QDate& end, const QDate& today)
{
    if (start > end)
        return QStringLiteral("开始日期需小于结束日期!");
    // With today at 2025-06-10 the limit is 2022-06-10: an end date on that day passes, the day
    // before is refused.
    if (end < today.addYears(-kHistoryYears))
        return QStringLiteral("只能查询近三年的公告!");
    // 2023-01-01 to 2024-01-01 is 365 days and passes; 2024-01-01 to 2025-01-01 spans a leap day,
    // makes 366 and is refused.
    if (start.daysTo(end) >= kMaxRangeDays)
        return QStringLiteral("开始日期和结束日期间隔不能超过一年!");
    return QString();
}

bool QueryMemberNoticeDlg::CheckDates()
{
    const QString error = DateRangeError(m_start->date(), m_end->date(), CusDateEdit::Today());
    if (error.isEmpty())
        return true;
    ShowInfoBox(this, error, QStringLiteral("提示"));
    return false;
}

void QueryMemberNoticeDlg::on_btnQuery_clicked()
{
    if (!CheckDates())
        return;
    BulletinRequest request;
    request.oper_flag = 1;
    request.bulletin_id = m_seq->text().toStdString();
    request.title = m_title->text().toStdString();
    // The request carries dates as eight digits, such as 20240305, independent of the format the
    // edits display.
    request.s_exch_date = m_start->date().toString(QStringLiteral("yyyyMMdd")).toStdString();
    request.e_exch_date = m_end->date().toString(QStringLiteral("yyyyMMdd")).toStdString();
    BulletinAnswer answer;
    if (CTradeHandler::SendBulletinRequest(answer, request, "会员公告查询", CommHandlerBase::kNotifyFailure) != 0)
        return;
    // Cleared only after the request has succeeded, so a failed query leaves the earlier rows on
    // screen, while an empty answer removes them.
    m_table->setRowCount(0);
    if (answer.alm_result.Count() == 0) {
        ShowInfoBox(this, QStringLiteral("当前无记录"), QStringLiteral("提示"));
        return;
    }
    for (size_t i = 0; i < answer.alm_result.Count(); ++i) {
        const CAlmList bulletin = answer.alm_result.GetChild(i);
        if (bulletin.Count() < kMinItems)
            continue;
        // Taken from the table and not from i, since short rows are skipped: if the second of
        // three bulletins is short, the third lands in row 1.
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        FillRow(row, bulletin);
    }
}

// The answer's item order differs from the column order: items 0 number, 1 title, 2 content, 3
// time go to columns 0, 2, 3, 1. The content is decoded here, so the detail dialog gets readable
// text from the cell.
void QueryMemberNoticeDlg::FillRow(int row, const CAlmList& bulletin)
{
    m_table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(bulletin.GetString(0))));
    m_table->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(bulletin.GetString(3))));
    m_table->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(bulletin.GetString(1))));
    m_table->setItem(row, 3, new QTableWidgetItem(MemberNoticeDetailsDlg::DecodeContent(bulletin.GetString(2))));
}

void QueryMemberNoticeDlg::slot_NotifyDetail()
{
    // Without a current cell the index is invalid and its row is -1.
    const int row = m_table->currentIndex().row();
    if (row < 0) {
        ShowInfoBox(this, QStringLiteral("请选中一行记录"), QStringLiteral("提示"));
        return;
    }
    auto* detail = new MemberNoticeDetailsDlg(this);
    detail->SetBulletin(CellText(m_table, row, 2), CellText(m_table, row, 1), CellText(m_table, row, 3));
    detail->show();
}

void QueryMemberNoticeDlg::on_tableWidget_itemDoubleClicked(QTableWidgetItem*)
{
    slot_NotifyDetail();
}
