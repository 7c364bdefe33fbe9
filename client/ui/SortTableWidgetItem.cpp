#include "client/ui/SortTableWidgetItem.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVariant>

#include "client/settings/CellTextOrder.h"

SortTableWidgetItem::SortTableWidgetItem(const QString& text, QTableWidget* table)
    : QTableWidgetItem(text, QTableWidgetItem::Type), m_table(table)
{
}

SortTableWidgetItem::~SortTableWidgetItem() = default;

int SortTableWidgetItem::TextClass(const QVariant& value) const
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        return CellTextOrder::kBoolClass;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return CellTextOrder::kIntClass;
    default:
        break;
    }
    const Qt::SortOrder order = SortOrder();
    // Only a string is tested for digits; a value of another type is ranked by its letters.
    if (value.type() == QVariant::String)
        return CellTextOrder::TextClass(value.toString(), order);
    return CellTextOrder::LetterClass(value.toString(), order);
}

Qt::SortOrder SortTableWidgetItem::SortOrder() const
{
    // Without a table the texts of no class count as the smallest.
    const bool ascending = m_table && m_table->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
    return ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

bool SortTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    return CellTextOrder::Less(text(), other.text(), SortOrder());
}
