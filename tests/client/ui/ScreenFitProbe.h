// What a customer on a small screen sees of a shown window: whether it lies
// inside the available area of its screen, and whether a part of it can be
// scrolled whole into view. The offscreen platform's screen (800x600) is
// smaller than a laptop's, so a dialog shown there meets what a laptop
// screen would do to it.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <sstream>
#include <string>

namespace screenfit {

inline std::string Text(const QRect& rect)
{
    std::ostringstream out;
    out << rect.width() << "x" << rect.height() << "+" << rect.x() << "+" << rect.y();
    return out.str();
}

inline QRect AvailableArea(const QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The shown window lies whole inside its screen's available area.
inline ::testing::AssertionResult InsideScreen(const QWidget& window)
{
    const QRect area = AvailableArea(window);
    const QRect frame = window.frameGeometry();
    if (window.isVisible() && area.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << Text(frame) << " outside the screen's " << Text(area)
                                         << (window.isVisible() ? "" : " (not shown)");
}

// Scrolls `area` (a rectangle of `widget`) into view in every scroll area
// around the widget, innermost first.
inline void ScrollIntoView(QWidget* widget, const QRect& area)
{
    for (QWidget* inner = widget; inner && !inner->isWindow(); inner = inner->parentWidget()) {
        QWidget* viewport = inner->parentWidget();
        auto* scroll = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (!scroll || scroll->viewport() != viewport || !scroll->widget())
            continue;
        const QRect at(widget->mapTo(scroll->widget(), area.topLeft()), area.size());
        scroll->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1, at.height() / 2 + 1);
    }
    QCoreApplication::processEvents();
}

// Whether `area` of the shown `widget` lies whole on the screen, nothing of
// it clipped by a scroll area's viewport, the widget's parents or the window.
inline ::testing::AssertionResult OnScreen(QWidget* widget, const QRect& area, const std::string& name)
{
    const QRect global(widget->mapToGlobal(area.topLeft()), area.size());
    const QRect screen = AvailableArea(*widget->window());
    const QRegion cut = QRegion(area) - widget->visibleRegion();
    if (widget->isVisible() && cut.isEmpty() && screen.contains(global))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " at " << Text(global) << " on the screen's " << Text(screen)
                                         << (cut.isEmpty() ? "" : ", cut off") << (widget->isVisible() ? "" : ", hidden");
}

// `part`, scrolled into view, shows whole on the screen, and is no narrower
// or lower than it reads whole.
inline ::testing::AssertionResult ShowsWhole(QWidget* part, const char* name)
{
    if (!part)
        return ::testing::AssertionFailure() << name << " missing";
    ScrollIntoView(part, part->rect());
    // As a layout reads it: a minimum set on the widget stands for its hint.
    const QSize hint = part->minimumSizeHint();
    const QSize whole(part->minimumWidth() > 0 ? part->minimumWidth() : hint.width(),
                      part->minimumHeight() > 0 ? part->minimumHeight() : hint.height());
    if (part->width() < whole.width() || part->height() < whole.height())
        return ::testing::AssertionFailure() << name << " squeezed to " << part->width() << "x" << part->height()
                                             << ", wants " << whole.width() << "x" << whole.height();
    return OnScreen(part, part->rect(), name);
}

// The width a header needs to paint the caption of `column` unelided: its
// text in bold (a section whose column holds a selection reads bold) within
// the style's margins.
inline int CaptionWidth(const QHeaderView& header, int column)
{
    QFont bold = header.font();
    bold.setBold(true);
    const QString caption = header.model()->headerData(column, header.orientation()).toString();
    return QFontMetrics(bold).horizontalAdvance(caption) +
           2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
}

// The header section of `column`, scrolled into view, shows whole on the
// screen, wide enough for its caption.
inline ::testing::AssertionResult ColumnShowsWhole(QTableView& table, int column)
{
    QHeaderView* header = table.horizontalHeader();
    const std::string name = "column " + header->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    if (header->sectionSize(column) < CaptionWidth(*header, column))
        return ::testing::AssertionFailure() << name << " " << header->sectionSize(column) << " px for a caption of "
                                             << CaptionWidth(*header, column);
    table.scrollTo(table.model()->index(0, column));
    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    ScrollIntoView(header->viewport(), section);
    const QRect now(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    return OnScreen(header->viewport(), now, name);
}

}  // namespace screenfit
