/*
 * Shows a list of storage flows as two tables side by side, one with the data and one with a strip
 * of row buttons per record, and keeps them acting as one. FillList empties both, fills the data
 * table, stores a copy of the records and then builds strips for the rows in view; scrolling,
 * resizing and showing build more of them later. A strip takes its record from that stored copy by
 * row number, so both tables and the copy must keep the same order. Scrolling and selection are
 * mirrored both ways, with the receiving side's handler disconnected during the change so that it
 * does not echo back.
 */
#include "client/storage/StorageFlowWidget.h"

#include "client/settings/CSysConfig.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/LendOperWidget.h"
#include "client/ui/GtTableWidget.h"

#include "framework/log/CLogger.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kFormWidth = 854;
constexpr int kFormHeight = 329;
constexpr int kDefaultSectionSize = 150;
constexpr int kOperFormWidth = 160;
constexpr int kMaxHeight = 16777215;

}  // namespace

// The child widgets and their layout. The pointers own nothing: Qt's parent chain from the form
// down deletes the widgets, and destroying this struct only drops the pointers.
struct StorageFlowWidget::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QTableWidget* twOper = nullptr;
    QScrollBar* horizontalScrollBar = nullptr;

    void setupUi(QWidget* form)
    {
        form->resize(kFormWidth, kFormHeight);
        form->setWindowTitle(QStringLiteral("Form"));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        frame = new QFrame(form);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        horizontalLayout = new QHBoxLayout(frame);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, -1, 0, 0);  // top: the style's own

        tableWidget = new GtTableWidget(frame);
        tableWidget->setObjectName(QStringLiteral("tableWidget"));
        // Hidden bars still hold a range and a value, and ConnectScrolling relies on that: the
        // visible bars move the table through them.
        tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidget->horizontalHeader()->setDefaultSectionSize(kDefaultSectionSize);
        horizontalLayout->addWidget(tableWidget, 1);

        twOper = new QTableWidget(frame);
        twOper->setObjectName(QStringLiteral("twOper"));
        twOper->setMinimumSize(kOperFormWidth, 0);
        twOper->setMaximumSize(kOperFormWidth, kMaxHeight);
        twOper->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        twOper->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        horizontalLayout->addWidget(twOper);

        verticalLayout->addWidget(frame);
        // Lies below the frame and so spans both tables, though it moves just the data table
        // sideways.
        horizontalScrollBar = new QScrollBar(Qt::Horizontal, form);
        horizontalScrollBar->setObjectName(QStringLiteral("horizontalScrollBar"));
        verticalLayout->addWidget(horizontalScrollBar);
    }
};

StorageFlowWidget::StorageFlowWidget(QWidget* parent) : QWidget(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    ui->tableWidget->setStyleSheet(QStringLiteral("border-right:none"));
    // Rows stay in record order: the button strips and the stored records
    // are matched to the table by row, and a sort would move only the table.
    ui->tableWidget->setSortingEnabled(false);
    ui->tableWidget->horizontalHeader()->setSortIndicatorShown(false);
    // The column has to exist before its width and header label are set below; with no column the
    // label would have nothing to go to.
    ui->twOper->setColumnCount(1);
    ui->tableWidget->verticalHeader()->hide();
    ui->twOper->verticalHeader()->hide();
    ui->twOper->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->twOper->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ConnectScrolling();
    // Strips are built on scrolling and filling, but a taller or newly shown viewport also
    // uncovers rows. Those events go to the viewport, not to the table, hence the filter there.
    ui->twOper->viewport()->installEventFilter(this);
    // Overrides the minimum and maximum of 160 that setupUi gave the column; the fixed width of
    // 250 is what counts.
    ui->twOper->setFixedWidth(kOperColumnWidth);
    ui->twOper->setColumnWidth(0, kOperColumnWidth);
    ui->twOper->setHorizontalHeaderLabels({QStringLiteral("操作")});
}

// Defined here, where Form is complete; the header only declares it, and unique_ptr cannot delete
// an incomplete type.
StorageFlowWidget::~StorageFlowWidget() = default;

void StorageFlowWidget::ConnectScrolling()
{
    connect(ui->tableWidget->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StorageFlowWidget::HandleListScroll);
    connect(ui->twOper->verticalScrollBar(), &QScrollBar::valueChanged, this, &StorageFlowWidget::HandleListScroll);
    // Also when the table drives the operations column's bar.
    connect(ui->twOper->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StorageFlowWidget::BuildVisibleStrips);
    // The range goes from the table's hidden bar to the visible one, and the value goes back the
    // other way. When new columns shrink the range, the visible bar clamps its value and passes
    // the clamped value on to the table.
    QScrollBar* below = ui->horizontalScrollBar;
    connect(ui->tableWidget->horizontalScrollBar(), &QScrollBar::rangeChanged,
            [below](int minimum, int maximum) { below->setRange(minimum, maximum); });
    connect(below, &QScrollBar::valueChanged, this, &StorageFlowWidget::on_horizontalScrollBar_valueChanged);
    connect(ui->tableWidget, &QTableWidget::itemSelectionChanged, this,
            &StorageFlowWidget::tableWidget_itemSelectionChanged);
    connect(ui->twOper, &QTableWidget::itemSelectionChanged, this, &StorageFlowWidget::twOper_itemSelectionChanged);
}

// Strips read the kind and the button set at the moment they are built, so a later call would not
// change those that already exist. A column file that fails to load is only logged; kind and set
// are kept all the same.
void StorageFlowWidget::SetListInfo(int listKind, int buttonSet, const std::string& listName)
{
    m_listKind = listKind;
    m_buttonSet = buttonSet;
    const std::string path = CSysConfig::Instance().GetListIniPath(listName);
    if (ui->tableWidget->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "column file %s cannot be loaded: the flow list has no columns", path.c_str());
}

void StorageFlowWidget::ClearList()
{
    ui->tableWidget->ClearRows();
    // Removing the rows removes their strips (deleted once control returns to
    // the event loop: a strip whose button started this refill is still
    // handling its click).
    ui->twOper->setRowCount(0);
}

void StorageFlowWidget::FillList(const CAlmRecordSet& records)
{
    // Without emptying first, rows that already carry a strip would keep it, since
    // BuildVisibleStrips skips them, and its buttons would be enabled by the previous record.
    ClearList();
    ui->tableWidget->FillRows(records);
    ui->tableWidget->resizeColumnsToContents();
    // Must precede BuildVisibleStrips: AddOperRow enables the buttons from m_records, and with the
    // old set a strip would reflect another flow.
    m_records = records;
    const int rows = ui->tableWidget->rowCount();
    ui->twOper->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        ui->twOper->setItem(row, 0, new QTableWidgetItem);
    BuildVisibleStrips();
}

// Builds the missing strips for the rows in view plus kStripMargin on both sides, and leaves
// existing ones alone, so it can be called as often as needed. With 1000 rows and rows 40 to 59 in
// view it covers 30 to 69.
void StorageFlowWidget::BuildVisibleStrips()
{
    QTableWidget* oper = ui->twOper;
    const int rows = oper->rowCount();
    if (rows == 0)
        return;
    // rowAt gives -1 above the first row and below the last one.
    const int top = oper->rowAt(0);
    // A list that ends above the viewport's bottom gives -1 here. With 5 rows, last then becomes
    // min(4, 4 + 10) = 4, the final row.
    const int bottom = oper->rowAt(oper->viewport()->height() - 1);
    const int first = std::max(0, (top < 0 ? 0 : top) - kStripMargin);
    const int last = std::min(rows - 1, (bottom < 0 ? rows - 1 : bottom) + kStripMargin);
    for (int row = first; row <= last; ++row)
        if (!oper->cellWidget(row, 0))
            AddOperRow(row);
}

bool StorageFlowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->twOper->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        BuildVisibleStrips();
    // The event is only observed; passing it on lets the viewport handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void StorageFlowWidget::AddOperRow(int row)
{
    // The strip is given its row number once and hands it back with its clicks, so rows must not
    // be inserted or moved after a fill. It starts without a parent; setCellWidget below gives it
    // to the table, which deletes it with its row.
    auto* strip = new LendOperWidget(m_buttonSet, row);
    strip->SetEnabledButtons(FlowButtons::EnabledButtons(m_listKind, RowRecord(row)));
    connect(strip, &LendOperWidget::BtnModifyClicked, this, &StorageFlowWidget::HandleBtnModifyClicked);
    connect(strip, &LendOperWidget::BtnViewClicked, this, &StorageFlowWidget::HandleBtnViewClicked);
    connect(strip, &LendOperWidget::BtnReturnClicked, this, &StorageFlowWidget::HandleBtnPaybackClicked);
    connect(strip, &LendOperWidget::BtnDelClicked, this, &StorageFlowWidget::HandleBtnDelClicked);
    connect(strip, &LendOperWidget::BtnCancelClicked, this, &StorageFlowWidget::HandleBtnCancelClicked);
    connect(strip, &LendOperWidget::BtnSubmitClicked, this, &StorageFlowWidget::HandleBtnSubmitClicked);
    connect(strip, &LendOperWidget::BtnRevokeClicked, this, &StorageFlowWidget::HandleBtnRevokeClicked);
    ui->twOper->setCellWidget(row, 0, strip);
}

StorageFlowWidget::RowFields StorageFlowWidget::RowRecord(int row) const
{
    // Checked against the stored records, not the table: after ClearList the table has no rows
    // while the old records can still be read.
    if (row < 0 || static_cast<size_t>(row) >= m_records.RowCount())
        return RowFields();
    return m_records.Row(static_cast<size_t>(row));
}

GtTableWidget* StorageFlowWidget::Table() const
{
    return ui->tableWidget;
}

QTableWidget* StorageFlowWidget::OperColumn() const
{
    return ui->twOper;
}

LendOperWidget* StorageFlowWidget::OperWidget(int row)
{
    if (row < 0 || row >= ui->twOper->rowCount())
        return nullptr;
    // Builds the strip of a row that has not been in view yet, so a caller gets the same widget
    // scrolling would have produced.
    if (!ui->twOper->cellWidget(row, 0))
        AddOperRow(row);
    return qobject_cast<LendOperWidget*>(ui->twOper->cellWidget(row, 0));
}

int StorageFlowWidget::BuiltStrips() const
{
    int built = 0;
    for (int row = 0; row < ui->twOper->rowCount(); ++row)
        built += ui->twOper->cellWidget(row, 0) != nullptr;
    return built;
}

// Connected by hand in ConnectScrolling. Its name also fits Qt's connection by name, which setupUi
// does not use; adding that would connect it twice.
void StorageFlowWidget::on_horizontalScrollBar_valueChanged(int value)
{
    ui->tableWidget->horizontalScrollBar()->setValue(value);
}

// Serves both vertical bars and finds the sender by comparing values. If the table moves from 5 to
// 12, its bar already reads 12 and the operations bar follows; if the operations bar moves to 12,
// the table's still reads 5 and follows. Only this handler is disconnected, so a following
// operations bar still triggers BuildVisibleStrips.
void StorageFlowWidget::HandleListScroll(int value)
{
    QScrollBar* tableBar = ui->tableWidget->verticalScrollBar();
    QScrollBar* operBar = ui->twOper->verticalScrollBar();
    // The bar that already stands at the value moved; the other follows,
    // disconnected meanwhile so that the two do not drive each other.
    QScrollBar* follower = tableBar->value() == value ? operBar : tableBar;
    disconnect(follower, &QScrollBar::valueChanged, this, &StorageFlowWidget::HandleListScroll);
    follower->setValue(value);
    connect(follower, &QScrollBar::valueChanged, this, &StorageFlowWidget::HandleListScroll);
}

void StorageFlowWidget::tableWidget_itemSelectionChanged()
{
    MirrorSelection(ui->tableWidget, ui->twOper, &StorageFlowWidget::twOper_itemSelectionChanged);
}

void StorageFlowWidget::twOper_itemSelectionChanged()
{
    MirrorSelection(ui->twOper, ui->tableWidget, &StorageFlowWidget::tableWidget_itemSelectionChanged);
}

// toHandler must be the slot that listens to `to`, or the wrong connection is cut and the two
// tables answer each other's changes.
void StorageFlowWidget::MirrorSelection(QTableWidget* from, QTableWidget* to, void (StorageFlowWidget::*toHandler)())
{
    disconnect(to, &QTableWidget::itemSelectionChanged, this, toHandler);
    const QModelIndexList selected = from->selectionModel()->selectedRows(0);
    to->clearSelection();
    const QAbstractItemView::SelectionMode mode = to->selectionMode();
    // Multi-selection lets selectRow add to what is selected. In single or extended mode each call
    // would replace the one before, and of rows 2 and 5 only 5 would remain.
    to->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const QModelIndex& index : selected)
        to->selectRow(index.row());
    to->setSelectionMode(mode);
    connect(to, &QTableWidget::itemSelectionChanged, this, toHandler);
}
