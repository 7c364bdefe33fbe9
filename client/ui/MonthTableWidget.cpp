/*
 * Shows the twelve months of one year in a table, with buttons to change the year, and reports a
 * clicked month as the date of its first day. The shown year and the allowed range are the shared
 * state: SetYear and SetRange change them, and both end in ApplyRange, which enables or disables
 * the year buttons and the month cells. A disabled month is not reported.
 */
#include "client/ui/MonthTableWidget.h"

#include <QDate>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 330;
constexpr int kHeight = 250;
constexpr int kYearButtonWidth = 60;
// Slightly more than the cells need: four columns of 75 make 300, three rows of 65 make 195.
constexpr int kTableWidth = 302;
constexpr int kTableHeight = 200;
constexpr int kCellWidth = 75;
constexpr int kCellHeight = 65;
constexpr int kFrameInset = 5;
constexpr int kShadowBlur = 10;
// The range of a date edit that nobody has limited.
constexpr int kFirstYear = 1752;
constexpr int kFirstMonth = 9;
constexpr int kFirstDay = 14;
constexpr int kLastYear = 9999;

// FillMonths reads this by index up to kRows * kColumns, so that product must not exceed twelve.
const char* const kMonthNames[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                   "七月", "八月", "九月", "十月", "十一月", "十二月"};

}  // namespace

MonthTableWidget::MonthTableWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                   Qt::CustomizeWindowHint);

    auto* frame = new QFrame(this);
    m_frame = frame;
    // The window itself is see-through: without a background of its own the
    // year row would float over whatever lies behind the drop-down.
    frame->setAutoFillBackground(true);
    // The inset of 5 on each side leaves a frame of 320 by 240 and a see-through margin in which
    // the shadow can be drawn.
    frame->setGeometry(kFrameInset, kFrameInset, width() - 2 * kFrameInset, height() - 2 * kFrameInset);
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(kShadowBlur);
    frame->setGraphicsEffect(shadow);

    auto* previous = new QPushButton(QStringLiteral("<<"), frame);
    previous->setFixedWidth(kYearButtonWidth);
    m_previous = previous;
    auto* next = new QPushButton(QStringLiteral(">>"), frame);
    next->setFixedWidth(kYearButtonWidth);
    m_next = next;
    m_yearLabel = new QLabel(frame);
    QFont font = m_yearLabel->font();
    font.setPointSize(12);
    font.setWeight(QFont::Bold);
    m_yearLabel->setFont(font);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(15, 5, 15, 5);
    header->addWidget(previous);
    header->addStretch();
    header->addWidget(m_yearLabel);
    header->addStretch();
    header->addWidget(next);

    m_table = new QTableWidget(frame);
    // The cells must exist before SetRange at the end of the constructor, because ApplyRange skips
    // cells without an item and they would stay enabled.
    FillMonths();

    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_table);
    layout->addStretch();

    // The month selection stays as it is.
    connect(previous, &QPushButton::clicked, this, [this] { SetYear(m_year - 1); });
    connect(next, &QPushButton::clicked, this, [this] { SetYear(m_year + 1); });
    connect(m_table, &QTableWidget::itemClicked, this, &MonthTableWidget::TableWidgetItemClicked);

    // Comes last since it uses the year buttons and the table, and the year label too when the
    // year has to be moved into the range.
    SetRange(QDate(kFirstYear, kFirstMonth, kFirstDay), QDate(kLastYear, 12, 31));
}

void MonthTableWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The theme colours the month table; the frame around it takes the same
    // background.
    m_table->ensurePolished();
    QPalette palette = m_frame->palette();
    palette.setColor(QPalette::Window, m_table->palette().color(QPalette::Base));
    m_frame->setPalette(palette);
}

void MonthTableWidget::FillMonths()
{
    m_table->setRowCount(kRows);
    m_table->setColumnCount(kColumns);
    m_table->horizontalHeader()->setVisible(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->setFixedSize(kTableWidth, kTableHeight);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    for (int column = 0; column < kColumns; ++column)
        m_table->setColumnWidth(column, kCellWidth);
    for (int row = 0; row < kRows; ++row)
        m_table->setRowHeight(row, kCellHeight);
    for (int month = 0; month < kRows * kColumns; ++month) {
        auto* item = new QTableWidgetItem(QString::fromUtf8(kMonthNames[month]));
        item->setTextAlignment(Qt::AlignCenter);
        // Months fill the table row by row, and the table takes ownership of the item. With four
        // columns, index 6 (July) lands in row 1, column 2.
        m_table->setItem(month / kColumns, month % kColumns, item);
    }
}

// A year outside the range is moved to the nearest allowed one: with a range of 2020 to 2024,
// asking for 2025 shows 2024. The label and the enabled months follow the result.
void MonthTableWidget::SetYear(int year)
{
    m_year = qBound(m_minimum.year(), year, m_maximum.year());
    m_yearLabel->setText(QStringLiteral("%1 年").arg(m_year));
    ApplyRange();
}

// An invalid or reversed range is ignored and the former one stays, so m_minimum never exceeds
// m_maximum, as qBound in SetYear requires.
void MonthTableWidget::SetRange(const QDate& minimum, const QDate& maximum)
{
    if (!minimum.isValid() || !maximum.isValid() || maximum < minimum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    // A year now outside the range goes through SetYear, which limits it, renews the label and
    // calls ApplyRange itself.
    if (m_year < minimum.year() || m_year > maximum.year())
        SetYear(m_year);
    else
        ApplyRange();
}

void MonthTableWidget::ApplyRange()
{
    m_previous->setEnabled(m_year > m_minimum.year());
    m_next->setEnabled(m_year < m_maximum.year());
    // A month counts when any of its days lies within the range.
    const int first = m_minimum.year() * 12 + m_minimum.month();
    // Counting in months makes dates comparable across years. A minimum of 15 May 2023 gives 2023
    // * 12 + 5 = 24281, so May is enabled and April, 24280, is not.
    const int last = m_maximum.year() * 12 + m_maximum.month();
    for (int month = 1; month <= kRows * kColumns; ++month) {
        QTableWidgetItem* item = m_table->item((month - 1) / kColumns, (month - 1) % kColumns);
        if (!item)
            continue;
        const int shown = m_year * 12 + month;
        const Qt::ItemFlags flags = item->flags();
        // Only the enabled flag changes; the item's other flags are kept.
        item->setFlags(shown >= first && shown <= last ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
    }
}

// A month outside the table leaves nothing selected. The selection is independent of the year and
// may fall on a disabled month.
void MonthTableWidget::SelectMonth(int month)
{
    m_table->clearSelection();
    if (month >= 1 && month <= kRows * kColumns)
        m_table->setCurrentCell((month - 1) / kColumns, (month - 1) % kColumns);
}

void MonthTableWidget::TableWidgetItemClicked(QTableWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // The reverse of the placement in FillMonths: with four columns, row 1, column 2 gives 1 * 4 +
    // 2 + 1 = 7.
    const int month = item->row() * m_table->columnCount() + item->column() + 1;
    const QDate date(m_year, month, 1);
    // Hiding comes before the signal, so directly connected receivers find the drop-down already
    // closed.
    hide();
    emit SigItemClicked(date);
}
