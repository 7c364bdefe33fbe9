#include "client/ui/GtTableWidget.h"

GtTableWidget::GtTableWidget(QWidget* parent) : QTableWidget(parent) {}

GtTableWidget::~GtTableWidget()
{
    ClearColumns();
}
