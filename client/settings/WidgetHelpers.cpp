#include "client/settings/WidgetHelpers.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QStyle>

#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/DockWidgetTab.h>

namespace {

const char* const kActiveOrderProperty = "activeOrder";

void Repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

namespace Util {

bool SetDockActiveOrderFlag(QWidget* widget, bool active)
{
    if (!widget)
        return false;
    ads::CDockWidget* dock = nullptr;
    for (QWidget* w = widget->parentWidget(); w && !dock; w = w->parentWidget())
        dock = qobject_cast<ads::CDockWidget*>(w);
    if (!dock)
        return false;
    ads::CDockWidgetTab* tab = dock->tabWidget();
    if (!tab)
        return false;
    if (tab->property(kActiveOrderProperty).toBool() != active) {
        tab->setProperty(kActiveOrderProperty, active);
        Repolish(tab);
        if (auto* label = tab->findChild<QLabel*>())
            Repolish(label);
    }
    return true;
}

void SetViewReadOnlySingle(QAbstractItemView* view)
{
    if (!view)
        return;
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}

void SetDwmFrame(quintptr /*window*/, bool /*enable*/) {}

QStringList ListCssFiles(const QString& directory)
{
    QStringList files;
    QDir dir(directory);
    if (!dir.exists())
        return files;
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.css")}, QDir::Files, order))
        files << file.absoluteFilePath();
    // Linked folders are not followed: a link back up the tree would never end.
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, order))
        files << ListCssFiles(sub.absoluteFilePath());
    return files;
}

}  // namespace Util
