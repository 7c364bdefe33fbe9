#include "client/shell/NavigationBar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

#include "client/settings/NbTabWidget.h"

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationBar"));
    resize(617, 360);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_tabWidget = new NbTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_tabWidget->setTabPosition(QTabWidget::West);
    m_tabWidget->setMovable(false);
    grid->addWidget(m_tabWidget, 0, 0, 1, 1);
    // Queued: the tab bar emits the click from inside its press handler and
    // then selects the tab under the pointer itself. Selecting and building
    // from inside that handler can scroll a bar taller than the window (the
    // page put back into its tab lays the bar out again, and the bar scrolls
    // its current tab into view), and the tab bar would then select the tab
    // that scrolled under the pointer, a placeholder nobody builds. Run after
    // the press, the selection is the clicked tab's and the page shown is the
    // one built.
    connect(m_tabWidget, &QTabWidget::tabBarClicked, this, &NavigationBar::on_tabWidget_tabBarClicked,
            Qt::QueuedConnection);
    // A tab chosen without a click (arrow keys on the bar, Ctrl+Tab) is taken
    // as chosen too, so that its page is built rather than its placeholder
    // left showing. Queued like the click, and only while it is still the
    // current tab: the tabs that are current for a moment while a built page
    // takes its placeholder's place are not chosen.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &NavigationBar::OnCurrentChanged,
            Qt::QueuedConnection);
}

void NavigationBar::OnCurrentChanged(int index)
{
    if (index == m_tabWidget->currentIndex())
        on_tabWidget_tabBarClicked(index);
}

void NavigationBar::on_tabWidget_tabBarClicked(int index)
{
    if (index < 0 || index >= m_tabWidget->count())
        return;
    SelectTab(m_tabWidget->tabText(index));
}

QRect NavigationBar::TabShownRect(int index) const
{
    QTabBar* bar = m_tabWidget->tabBar();
    int bottom = bar->height();
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        if (button->isVisible())
            bottom = std::min(bottom, button->y());
    }
    return bar->tabRect(index).intersected(QRect(0, 0, bar->width(), bottom));
}

void NavigationBar::SelectTab(const QString& text)
{
    for (int i = 0; i < m_tabWidget->count(); ++i) {
        if (m_tabWidget->tabText(i) != text)
            continue;
        m_tabWidget->setCurrentIndex(i);
        QCoreApplication::processEvents();
        emit sig_tabClicked(i, text);
        return;
    }
}

void NavigationBar::AddTab(QWidget* page, const QString& text)
{
    if (page)
        m_tabWidget->addTab(page, text);
}

void NavigationBar::InsertTab(int index, QWidget* page, const QString& text)
{
    m_tabWidget->insertTab(index, page, text);
}

void NavigationBar::RemoveTab(int index)
{
    QWidget* old = m_tabWidget->widget(index);
    m_tabWidget->removeTab(index);
    // The placeholder label is not kept once its page replaces it.
    if (old)
        old->deleteLater();
}
