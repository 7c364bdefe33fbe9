#include "client/settings/WidgetHelpers.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/DockWidgetTab.h>

#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"

namespace {

const char* const kActiveOrderProperty = "activeOrder";
constexpr double kMaxPrice = 100000000;
// Prices and ticks are counted in whole units of at most this many places.
constexpr int kMaxStepPlaces = 6;
// Above this many units a double no longer holds every whole number exactly.
constexpr double kMaxExactUnits = 9e15;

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
    const double held = spinBox->value();
    // Decimals first: the spin box rounds its range to them.
    spinBox->setDecimals(tick >= 1 ? 0 : DecimalsOf(tick));
    spinBox->setRange(0, kMaxPrice);
    spinBox->setSingleStep(tick);
    // "." whatever the user's regional settings say: a locale with a decimal
    // comma would read a typed "12.5" as 125.
    spinBox->setLocale(QLocale::c());
    // The box rounded the value it held by its binary value when the
    // decimals changed; round it again the way prices are printed.
    SetPriceValue(spinBox, held);
}

double RoundPrice(double price, int decimals)
{
    if (!std::isfinite(price))
        return price;
    const double rounded = ReadDecimal(RemoveCommas(FormatDouble(price, decimals, true)));
    return rounded == 0 ? 0.0 : rounded;
}

void SetPriceValue(QDoubleSpinBox* spinBox, double price)
{
    if (spinBox)
        spinBox->setValue(RoundPrice(price, spinBox->decimals()));
}

double SteppedPrice(double price, double tick, int steps, int decimals)
{
    if (steps == 0 || !(tick > 0) || !std::isfinite(price))
        return RoundPrice(price, decimals);
    // Whole units of the finer of the price's and the tick's places, so that
    // "on the tick" is an exact test.
    const int places = std::min(kMaxStepPlaces, std::max(decimals, DecimalsOf(tick)));
    const double scale = std::pow(10.0, places);
    const double units = RoundPrice(price, places) * scale;
    const long long unit = std::llround(RoundPrice(tick, places) * scale);
    if (unit <= 0 || std::fabs(units) > kMaxExactUnits)
        return RoundPrice(price + steps * tick, decimals);
    const long long at = std::llround(units);
    long long below = at / unit;  // the tick at or below the price
    if (at % unit != 0 && at < 0)
        --below;
    long long index = below + steps;
    if (at % unit != 0 && steps < 0)
        ++index;  // landing on the tick below is the first step down
    return RoundPrice(static_cast<double>(index * unit) / scale, decimals);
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
