/*
 * Keeps buttons in a row in front of an expanding spacer and joins them in a group that lets one
 * be checked at a time.
 */
#include "client/ui/ssTitleMenu.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVariant>

ssTitleMenu::ssTitleMenu(int style, QWidget* parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_layout->addSpacerItem(m_spacer);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    setProperty("type", style == 1 ? QStringLiteral("default_2") : QStringLiteral("default"));
}

void ssTitleMenu::AddButton(QAbstractButton* button)
{
    if (!button)
        return;
    m_group->addButton(button);
    // The last index is the spacer's: with two buttons count() is 3, so the third goes in at 2.
    m_layout->insertWidget(m_layout->count() - 1, button);
}
