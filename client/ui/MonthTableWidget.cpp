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
constexpr int kTableWidth = 302;
constexpr int kTableHeight = 200;
constexpr int kCellWidth = 75;
constexpr int kCellHeight = 65;
constexpr int kFrameInset = 5;
constexpr int kShadowBlur = 10;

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
    frame->setGeometry(kFrameInset, kFrameInset, width() - 2 * kFrameInset, height() - 2 * kFrameInset);
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(kShadowBlur);
    frame->setGraphicsEffect(shadow);

    auto* previous = new QPushButton(QStringLiteral("<<"), frame);
    previous->setFixedWidth(kYearButtonWidth);
    auto* next = new QPushButton(QStringLiteral(">>"), frame);
    next->setFixedWidth(kYearButtonWidth);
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
    FillMonths();

    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_table);
    layout->addStretch();

    // The year has no bound; the month selection stays as it is.
    connect(previous, &QPushButton::clicked, this, [this] { SetYear(m_year - 1); });
    connect(next, &QPushButton::clicked, this, [this] { SetYear(m_year + 1); });
    connect(m_table, &QTableWidget::itemClicked, this, &MonthTableWidget::TableWidgetItemClicked);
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
        m_table->setItem(month / kColumns, month % kColumns, item);
    }
}

void MonthTableWidget::SetYear(int year)
{
    m_year = year;
    m_yearLabel->setText(QStringLiteral("%1 年").arg(year));
}

void MonthTableWidget::SelectMonth(int month)
{
    m_table->clearSelection();
    if (month >= 1 && month <= kRows * kColumns)
        m_table->setCurrentCell((month - 1) / kColumns, (month - 1) % kColumns);
}

void MonthTableWidget::TableWidgetItemClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    const int month = item->row() * m_table->columnCount() + item->column() + 1;
    const QDate date(m_year, month, 1);
    hide();
    emit SigItemClicked(date);
}
