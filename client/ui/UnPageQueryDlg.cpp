#include "client/ui/UnPageQueryDlg.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "client/ui/DebouncedButton.h"
#include "client/ui/GtTableWidget.h"

UnPageQueryDlg::UnPageQueryDlg(QWidget* parent) : QueryBase(parent) {}

int UnPageQueryDlg::LoadQuery(const std::string& menuKey, const std::string& name)
{
    if (QueryBase::LoadQuery(menuKey, name) != 0)
        return -1;
    // The button leaves the conditions' rows for column 0 of a row of its own.
    m_grid->removeWidget(m_queryButton);
    m_grid->addWidget(m_queryButton, m_grid->rowCount(), 0);
    return 0;
}
