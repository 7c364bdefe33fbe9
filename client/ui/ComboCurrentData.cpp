/*
 * Turns a combo's current code into a string, checking the pointer before the index.
 */
#include "client/ui/ComboCurrentData.h"

#include <QComboBox>

std::string ComboCurrentData(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return std::string();
    return combo->currentData(Qt::UserRole).toString().toUtf8().toStdString();
}
