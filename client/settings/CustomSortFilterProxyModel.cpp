/*
 * Hides the rows of a source model that fail a column's filter list. SetColumnFilter only stores a
 * list; filterAcceptsRow reads the lists when Qt filters the rows, and a row must pass each column
 * that has one.
 */
#include "client/settings/CustomSortFilterProxyModel.h"

CustomSortFilterProxyModel::CustomSortFilterProxyModel(int columnCount, QObject* parent)
    : QSortFilterProxyModel(parent),
      m_columnFilters(columnCount > 0 ? columnCount : kMaxFilterColumns)
{
    // Lets a Qt::SortOrder travel as an argument of queued signals.
    qRegisterMetaType<Qt::SortOrder>("Qt::SortOrder");
}

CustomSortFilterProxyModel::~CustomSortFilterProxyModel() = default;

void CustomSortFilterProxyModel::SetColumnFilter(int column, const QStringList& values)
{
    if (column < 0 || column >= kMaxFilterColumns
        || column >= static_cast<int>(m_columnFilters.size()))
        return;
    m_columnFilters[column] = values;
}

bool CustomSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return true;
    for (int c = 0; c < static_cast<int>(m_columnFilters.size()); ++c) {
        const QStringList& filter = m_columnFilters[c];
        if (filter.isEmpty())
            continue;
        const QString text = source->index(sourceRow, c, sourceParent).data(Qt::DisplayRole).toString();
        // With the single entry "AB" the cell "xABy" passes; with "AB" and "CD" it does not.
        const bool pass = filter.size() == 1 ? text.contains(filter.front(), Qt::CaseSensitive)
                                             : filter.contains(text, Qt::CaseSensitive);
        if (!pass)
            return false;
    }
    return true;
}
