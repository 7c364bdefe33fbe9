/*
 * Lets the user pick instruments by moving rows between two tables, the available ones on the left
 * and the chosen ones on the right, and put the chosen ones in order. Each row carries its
 * instrument id as row data under Qt::UserRole, and that id, not the visible text, is what Save
 * writes. Fill loads both tables once, at construction. The buttons change only the tables and
 * announce an edit when something moved; Save then writes the right table from top to bottom,
 * reloads the optional-instrument manager and publishes the change.
 */
#include "client/preferences/OptionSelInst.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "client/comm/AlmSeparators.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/BusinessInstKeys.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/IniFile.h"
#include "client/ui/GtTableWidget.h"

namespace {

constexpr int kWidth = 577;
constexpr int kHeight = 438;
constexpr int kButtonGap = 40;
const char* const kNameColumn = "instName";
const char* const kCodeColumn = "instID";
const char* const kMarketFilter = "default";
// Fixing-price instruments are not followed by the quotation panels.
const char* const kFixingMarket = "05";

GtTableWidget* Table(QWidget* parent, const char* name, const char* listName)
{
    auto* table = new GtTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->InitColumns(CSysConfig::Instance().GetListIniPath(listName).c_str());
    table->SetKeyColumn(kCodeColumn);
    // The order of the chosen list is what is stored: no sorting by the header.
    table->setSortingEnabled(false);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return table;
}

QVBoxLayout* ButtonColumn(QPushButton* first, QPushButton* second)
{
    auto* column = new QVBoxLayout();
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(first);
    column->addItem(new QSpacerItem(20, kButtonGap, QSizePolicy::Minimum, QSizePolicy::Fixed));
    column->addWidget(second);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return column;
}

// The type must stay the one AppendRow stores, std::string; a QVariant holding something not
// convertible to it yields an empty id.
std::string RowId(const GtTableWidget* table, int row)
{
    return table->RowData(row, Qt::UserRole).value<std::string>();
}

}  // namespace

OptionSelInst::OptionSelInst(QWidget* parent) : OptionPageBase(parent)
{
    BuildForm();
    Fill();
    QMetaObject::connectSlotsByName(this);
}

void OptionSelInst::BuildForm()
{
    setObjectName(QStringLiteral("OptionSelInst"));
    resize(kWidth, kHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    twInst = Table(this, "twInst", "instlist");
    twSelInst = Table(this, "twSelInst", "selinstlist");
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral(">"));
    btnDel = button("btnDel", QStringLiteral("<"));
    btnUp = button("btnUp", QStringLiteral("上移"));
    btnDown = button("btnDown", QStringLiteral("下移"));
    grid->addWidget(twInst, 0, 0);
    grid->addLayout(ButtonColumn(btnAdd, btnDel), 0, 1);
    grid->addWidget(twSelInst, 0, 2);
    grid->addLayout(ButtonColumn(btnUp, btnDown), 0, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
}

void OptionSelInst::AppendRow(GtTableWidget* table, const std::string& id, const QString& name, const QString& code)
{
    const int row = table->rowCount();
    table->insertRow(row);
    table->SetCellQText(row, kNameColumn, name);
    table->SetCellQText(row, kCodeColumn, code);
    table->SetRowObject(row, id, Qt::UserRole);
}

// Runs once on empty tables; it does not clear them, so a second call would add every row again.
void OptionSelInst::Fill()
{
    std::vector<InsInfo> chosen;
    COptionalInstMgr::Instance().GetInsts(chosen, kGroup, kMarketFilter);
    std::vector<InsInfo> all;
    const CInstMgr& insts = CInstMgr::Instance();
    insts.GetInstList(all, kGroup, kMarketFilter);
    // Filters the full list only; a chosen instrument of this market still gets its row on the
    // right.
    Business::RemoveInstsOfMarket(kFixingMarket, all);

    // Code and bourse must both match, so an instrument with the same code at another bourse stays
    // available on the left.
    const auto isChosen = [&chosen](const InsInfo& key) {
        return std::any_of(chosen.begin(), chosen.end(), [&key](const InsInfo& c) {
            return c.prodCode == key.prodCode && c.bourseId == key.bourseId;
        });
    };
    const auto append = [&insts](GtTableWidget* table, const InsInfo& key) {
        const InstRecord* record = insts.GetInst(key);
        if (record)
            AppendRow(table, record->key.prodCode, QString::fromStdString(record->prod_name),
                      QString::fromStdString(record->inst_code));
    };
    for (const InsInfo& key : all)
        if (!isChosen(key))
            append(twInst, key);
    // Chosen instruments the table does not know are left out, and so dropped by Save.
    for (const InsInfo& key : chosen)
        append(twSelInst, key);
}

std::vector<std::string> OptionSelInst::RowIds(const GtTableWidget* table)
{
    std::vector<std::string> ids;
    for (int row = 0; row < table->rowCount(); ++row)
        ids.push_back(RowId(table, row));
    return ids;
}

// Appends the selected rows to the other table in their visual order, leaves them selected there
// and removes them from the source. False means nothing was selected and nothing changed.
bool OptionSelInst::MoveRows(GtTableWidget* from, GtTableWidget* to)
{
    std::vector<int> rows = from->SelectedRows();
    if (rows.empty())
        return false;
    // Sorted and without duplicates, so that each row is copied once and the removal below can
    // rely on the order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    to->clearSelection();
    // In this mode selectRow adds to the selection; in the extended mode each call would replace
    // the row selected before it.
    to->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int row : rows) {
        AppendRow(to, RowId(from, row), from->CellText(row, kNameColumn), from->CellText(row, kCodeColumn));
        to->selectRow(to->rowCount() - 1);
    }
    to->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Removes from the bottom up, because each removal shifts the rows below it. With rows 1 and
    // 3, removing 1 first would turn 3 into 2, and the wrong row would go next.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        from->removeRow(*it);
    to->setFocus();
    return true;
}

void OptionSelInst::on_btnAdd_clicked()
{
    if (MoveRows(twInst, twSelInst))
        NotifyChanged();
}

void OptionSelInst::on_btnDel_clicked()
{
    if (MoveRows(twSelInst, twInst))
        NotifyChanged();
}

// Moves one row by swapping its contents with the neighbour at the given step. False means no
// selection or no neighbour, so the callers announce nothing.
bool OptionSelInst::MoveChosen(int step)
{
    const QList<QTableWidgetSelectionRange> ranges = twSelInst->selectedRanges();
    if (ranges.isEmpty())
        return false;
    // Just the top row of the first selected range moves, even when more rows are selected.
    const int row = ranges.first().topRow();
    const int other = row + step;
    // Stops at both ends: row 0 with step -1 gives -1, and the last of 5 rows, row 4, with step 1
    // gives 5.
    if (other < 0 || other >= twSelInst->rowCount())
        return false;
    // The row's id and texts are saved first, since the next lines overwrite them with the
    // neighbour's. The id has to travel with the texts, or Save would store an order other than
    // the one shown.
    const std::string id = RowId(twSelInst, row);
    const QString name = twSelInst->CellText(row, kNameColumn);
    const QString code = twSelInst->CellText(row, kCodeColumn);
    twSelInst->SetCellQText(row, kNameColumn, twSelInst->CellText(other, kNameColumn));
    twSelInst->SetCellQText(row, kCodeColumn, twSelInst->CellText(other, kCodeColumn));
    twSelInst->SetRowObject(row, RowId(twSelInst, other), Qt::UserRole);
    twSelInst->SetCellQText(other, kNameColumn, name);
    twSelInst->SetCellQText(other, kCodeColumn, code);
    twSelInst->SetRowObject(other, id, Qt::UserRole);
    twSelInst->clearSelection();
    // The selection follows the moved row, so repeated clicks carry the same instrument further.
    twSelInst->selectRow(other);
    twSelInst->setFocus();
    return true;
}

void OptionSelInst::on_btnUp_clicked()
{
    if (MoveChosen(-1))
        NotifyChanged();
}

void OptionSelInst::on_btnDown_clicked()
{
    if (MoveChosen(1))
        NotifyChanged();
}

// Writes and publishes on every call, without checking whether the list changed.
void OptionSelInst::Save()
{
    std::string value;
    // Each entry is the id, a level-1 separator, the group, another level-1 separator and a
    // level-0 separator. The last entry ends with its separators too, and an empty table gives an
    // empty value.
    for (const std::string& id : RowIds(twSelInst))
        value += id + AlmSep::kLevel1 + kGroup + AlmSep::kLevel1 + AlmSep::kLevel0;
    IniPutString(kGroup, "inst", value, CSysConfig::Instance().GetSettingIniPath("DIRUruvuvav"));
    // Reloaded after the write and before the message, so that a receiver asking the manager does
    // not get the list from before this save.
    COptionalInstMgr::Instance().Load();
    CMessageBus::Instance().Publish(BusMsgId::kOptionalInsts, 0, 0, 0);
}
