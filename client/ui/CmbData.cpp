/*
 * Stores a code beside each caption and finds items by that code. FindData is the shared search
 * behind selecting and removing, so both act on the first match only. Opening the popup measures
 * the captions afresh, so items may change between openings.
 */
#include "client/ui/CmbData.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QListView>
#include <QStyle>
#include <QStyleOptionComboBox>

CmbData::CmbData(QWidget* parent) : QComboBox(parent)
{
    setView(new QListView(this));
}

void CmbData::AddItem(const std::string& text, const std::string& data)
{
    addItem(QString::fromStdString(text), QString::fromStdString(data));
}

void CmbData::InsertEmptyItem(int index)
{
    insertItem(index, QString(), QString());
}

int CmbData::FindData(const std::string& data) const
{
    // Codes are compared as text, so "2" does not find "02". An empty `data` finds the empty item.
    const QString wanted = QString::fromStdString(data);
    for (int i = 0; i < count(); ++i)
        if (itemData(i, Qt::UserRole).toString() == wanted)
            return i;
    return -1;
}

int CmbData::SetCurrentByData(const std::string& data)
{
    const int index = FindData(data);
    if (index < 0)
        return -1;
    setCurrentIndex(index);
    return 0;
}

int CmbData::RemoveItemByData(const std::string& data)
{
    const int index = FindData(data);
    if (index < 0)
        return -1;
    removeItem(index);
    return 0;
}

std::string CmbData::ItemDataText(int index) const
{
    // Also covers -1, Qt's index for no current item.
    if (index < 0 || index >= count())
        return std::string();
    return itemData(index, Qt::UserRole).toString().toStdString();
}

bool CmbData::ClearItems(QComboBox* combo)
{
    if (combo)
        combo->clear();
    return true;
}

void CmbData::showPopup()
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QSize text = metrics.size(Qt::TextSingleLine, itemText(i));
        const QSize box = style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
        widest = std::max(widest, box.width());
    }
    // Set before the base opens the list, so that it counts for this opening; a widest item of 120
    // gives 140.
    view()->setMinimumWidth(widest + kPopupMargin);
    QComboBox::showPopup();
}
