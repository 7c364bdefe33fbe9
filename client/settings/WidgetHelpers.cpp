#include "client/settings/WidgetHelpers.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QStyle>

#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/DockWidgetTab.h>

#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"

namespace {

const char* const kActiveOrderProperty = "activeOrder";
constexpr double kMaxPrice = 100000000;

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

bool SetupPriceSpinBox(QDoubleSpinBox* spinBox, const InsInfo& instrument)
{
    ApplyPriceTick(spinBox, InstPriceTick(instrument));
    return true;
}

void ApplyPriceTick(QDoubleSpinBox* spinBox, double tick)
{
    if (!spinBox)
        return;
    // Decimals first: the spin box rounds its range to them.
    spinBox->setDecimals(tick >= 1 ? 0 : DecimalsOf(tick));
    spinBox->setRange(0, kMaxPrice);
    spinBox->setSingleStep(tick);
    // "." whatever the user's regional settings say: a locale with a decimal
    // comma would read a typed "12.5" as 125.
    spinBox->setLocale(QLocale::c());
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
