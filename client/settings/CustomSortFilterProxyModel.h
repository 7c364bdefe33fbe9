// Internal: sort and filter proxy of the tree tables. Rows are filtered by one
// value list per source column, set from the header's filter menu.
#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

#include <vector>

class CustomSortFilterProxyModel : public QSortFilterProxyModel
{
public:
    // Filter lists made when no column count is given, and the bound on the
    // columns that can carry a filter.
    static constexpr int kMaxFilterColumns = 100;

    explicit CustomSortFilterProxyModel(int columnCount, QObject* parent = nullptr);
    ~CustomSortFilterProxyModel() override;

    // Replaces the filter list of a column; an empty list removes the filter.
    // Columns of 100 or more, or beyond the filter lists, are ignored. Call
    // invalidateFilter() afterwards to filter the rows again.
    void SetColumnFilter(int column, const QStringList& values);
    using QSortFilterProxyModel::invalidateFilter;

protected:
    // One entry: the cell must contain it. Several: the cell must equal one.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::vector<QStringList> m_columnFilters;
};
