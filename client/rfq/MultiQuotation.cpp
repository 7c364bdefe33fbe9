/*
 * Shows a price ladder with ten sell levels above ten buy levels, the first level of each side
 * meeting in the middle at rows 9 and 10. SetSellLevels and SetBuyLevels both write through
 * SetRow, which puts formatted text in the cells and the unrounded price in m_prices; a double
 * click emits the latter. The tool button switches between five and ten levels a side, and its
 * text is the only record of that state. Row heights depend on it, so they are set again after
 * each switch.
 */
#include "client/rfq/MultiQuotation.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/BusMsgId.h"
#include "client/rfq/RfqOrder.h"
#include "client/settings/NumberText.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Listed from the top row down: the sell index is the row itself, the buy index is the row minus
// 10. Row 12, for instance, is kBuyNames[2], "买三".
const char* const kSellNames[] = {"卖十", "卖九", "卖八", "卖七", "卖六", "卖五", "卖四", "卖三", "卖二", "卖一"};
const char* const kBuyNames[] = {"买一", "买二", "买三", "买四", "买五", "买六", "买七", "买八", "买九", "买十"};
const QColor kSellColour(40, 125, 70);
const QColor kBuyColour(219, 63, 67);

}  // namespace

MultiQuotation::MultiQuotation(QWidget* parent) : QWidget(parent), m_prices(kRows, 0.0)
{
    BuildForm();
    InitTable();
    // Needs the items made by InitTable, as it writes to them without a null test. Subscribing
    // comes last, so a message finds the table complete.
    HandleSystemInit();
    CMessageBus::Instance().Subscribe(BusMsgId::kSysInit, this);
}

MultiQuotation::~MultiQuotation()
{
    CMessageBus::Instance().Unsubscribe(BusMsgId::kSysInit, this);
}

void MultiQuotation::BuildForm()
{
    setObjectName("MultiQuotation");
    resize(286, 381);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(this);
    m_table->setObjectName("tableWidget");
    grid->addWidget(m_table, 0, 0, 2, 1);
    auto* side = new QVBoxLayout();
    side->setObjectName("verticalLayout");
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_toolButton = new QToolButton(this);
    m_toolButton->setObjectName("toolButton");
    m_toolButton->setText("-");
    side->addWidget(m_toolButton);
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addLayout(side, 0, 1, 2, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    // Connects the on_<object>_<signal> slots by object name, so it must follow the setObjectName
    // calls. Renaming the table or the button without its slots would disconnect the clicks.
    QMetaObject::connectSlotsByName(this);
}

void MultiQuotation::InitTable()
{
    m_table->setRowCount(kRows);
    m_table->setColumnCount(3);
    for (int row = 0; row < kRows; ++row) {
        const bool sell = row < 10;
        m_table->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(sell ? kSellNames[row] : kBuyNames[row - 10])));
        for (int col = 1; col < 3; ++col) {
            auto* item = new QTableWidgetItem("0");
            item->setForeground(sell ? kSellColour : kBuyColour);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, col, item);
        }
    }
    m_table->horizontalHeader()->setVisible(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setDefaultSectionSize(70);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(true);
    m_table->setGridStyle(Qt::SolidLine);
}

void MultiQuotation::HandleSystemInit()
{
    for (int row = 0; row < kRows; ++row) {
        // A volume of "0" also makes the row ignore double clicks until a level is set.
        m_table->item(row, 1)->setText("0");
        m_table->item(row, 2)->setText("0");
        m_prices[row] = 0;
    }
}

void MultiQuotation::SetRow(int row, const Level& level, int decimals)
{
    const bool noPrice = IsRfqEmptyPrice(level.price);
    m_table->item(row, 1)->setText(noPrice ? QString("-")
                                           : QString::fromStdString(Util::FormatDouble(level.price, decimals, true)));
    m_table->item(row, 2)->setText(IsRfqEmptyVolume(level.volume)
                                       ? QString("-")
                                       : QString::number(static_cast<uint32_t>(level.volume)));
    // Stored even when the price is empty; the "-" in the cell then keeps a double click from
    // emitting it.
    m_prices[row] = level.price;
}

void MultiQuotation::SetSellLevels(const Level* levels, int count, int decimals)
{
    // levels[0] goes to row 9 ("卖一") and levels[2] to row 7. Levels past the tenth are ignored,
    // and rows beyond count keep their contents.
    for (int k = 0; k < count && k < 10; ++k)
        SetRow(9 - k, levels[k], decimals);
}

void MultiQuotation::SetBuyLevels(const Level* levels, int count, int decimals)
{
    // Runs downwards instead: levels[0] goes to row 10 ("买一") and levels[2] to row 12.
    for (int k = 0; k < count && k < 10; ++k)
        SetRow(10 + k, levels[k], decimals);
}

void MultiQuotation::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    // Runs at once on the widget's own thread and is queued from another. The call is by name, so
    // HandleSystemInit must remain a slot or otherwise invokable.
    if (msgId == BusMsgId::kSysInit)
        QMetaObject::invokeMethod(this, "HandleSystemInit", Qt::AutoConnection);
}

void MultiQuotation::on_tableWidget_clicked(const QModelIndex&)
{
    // A single click only selects the row.
}

// Emits the side opposite to the row: a buy level, row 10 or below it on screen, gives "s" and a
// sell level gives "b". It works only while the widget's dynamic property "type" is "rfq".
void MultiQuotation::on_tableWidget_itemDoubleClicked(QTableWidgetItem* item)
{
    if (!item || property("type").toString() != "rfq")
        return;
    const int row = item->row();
    const QString priceText = m_table->item(row, 1)->text();
    const QString volumeText = m_table->item(row, 2)->text();
    // atoi turns "-" into 0 too, so an empty volume stops here just like a zero one.
    if (priceText == "-" || std::atoi(volumeText.toStdString().c_str()) == 0)
        return;
    // The level's own price: the cell shows it rounded to the line's decimals.
    emit sig_QtDoubleClicked(row >= 10 ? "s" : "b", m_prices[row]);
}

bool MultiQuotation::IsCollapsed() const
{
    return m_toolButton->text() == "+";
}

void MultiQuotation::Toggle()
{
    // Flips rows 0 to 4 and 15 to 19, leaving rows 5 to 14, five levels a side, in view. Hidden
    // flags and button text must change together, because each is flipped rather than set.
    for (int row = 0; row < kRows; ++row)
        if (row < 5 || row > 14)
            m_table->setRowHidden(row, !m_table->isRowHidden(row));
    m_toolButton->setText(m_toolButton->text() == "+" ? "-" : "+");
    // ApplyRowHeights reads the button text when it runs, so after two quick toggles both calls
    // apply the final state.
    QTimer::singleShot(20, this, &MultiQuotation::ApplyRowHeights);
}

void MultiQuotation::on_toolButton_clicked()
{
    Toggle();
}

void MultiQuotation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The form starts expanded with "-", so this one toggle collapses it; later shows keep the
    // state the user chose.
    if (m_firstShow) {
        m_firstShow = false;
        Toggle();
    }
}

void MultiQuotation::ApplyRowHeights()
{
    if (IsCollapsed()) {
        // The ten visible rows share the height by integer division: a table 305 high gives (305 -
        // 2) / 10 = 30.
        const int height = (m_table->height() - 2) / 10;
        for (int row = 5; row <= 14; ++row)
            m_table->setRowHeight(row, height);
    } else {
        for (int row = 0; row < kRows; ++row)
            m_table->setRowHeight(row, kExpandedRowHeight);
        // Scrolls to the middle of the range, around the rows where the two sides meet.
        QScrollBar* bar = m_table->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
    }
}

void MultiQuotation::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitRows(IsCollapsed() ? 5 : 0);
}

void MultiQuotation::FitRows(int firstRow)
{
    const int height = (m_table->height() - 2) / 10;
    // From row 5 this covers rows 5 to 14; the second condition keeps the run inside the table.
    for (int row = firstRow; row < firstRow + 10 && row < kRows; ++row)
        m_table->setRowHeight(row, height);
}
