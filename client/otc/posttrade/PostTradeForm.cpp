/*
 * Small factories that create a widget under a given parent, set its object name and return it,
 * plus one helper that selects a table row. The parent owns the result, so callers keep plain
 * pointers.
 */
#include "client/otc/posttrade/PostTradeForm.h"

#include "client/ui/CusDateEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>

namespace posttradeform {

QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    // Texts are decoded as UTF-8 because they hold Chinese; object names are decoded as Latin-1,
    // so they should stay plain ASCII.
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text, Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    // The default argument is an empty flag set, which leaves the label's own alignment untouched.
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

QLabel* GridCaption(QWidget* parent, const char* name, const char* text)
{
    return Caption(parent, name, text, Qt::AlignRight | Qt::AlignVCenter);
}

QGroupBox* GridGroup(QWidget* parent, const char* name, const char* title, const char* gridName, QGridLayout*& grid,
                     int verticalSpacing)
{
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    group->setObjectName(QString::fromLatin1(name));
    // Constructing the grid with the group as parent installs it as the group's layout; the caller
    // gets it through the reference to add cells.
    grid = new QGridLayout(group);
    grid->setObjectName(QString::fromLatin1(gridName));
    if (verticalSpacing >= 0)
        grid->setVerticalSpacing(verticalSpacing);
    return group;
}

CusDateEdit* DateEdit(QWidget* parent, const char* name)
{
    auto* edit = new CusDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

void SelectClickedRow(QTableWidget* table, const QModelIndex& index)
{
    // One call sets both the current cell and the selection; the Rows flag widens the selection
    // from the clicked cell to its whole row.
    if (QItemSelectionModel* selection = table->selectionModel())
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace posttradeform
