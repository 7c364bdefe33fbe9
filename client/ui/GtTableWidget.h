// Internal: the client's sortable table over a column file.
#pragma once

#include <QTableWidget>

#include "client/ui/TableColumn.h"

class GtTableWidget : public QTableWidget, public TableColumn
{
    Q_OBJECT
public:
    explicit GtTableWidget(QWidget* parent = nullptr);
    ~GtTableWidget() override;
};
