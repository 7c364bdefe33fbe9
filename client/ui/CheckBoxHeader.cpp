/*
 * Paints a check box over section 0 of a header and turns a left press there into one state for
 * the whole column. The press flips m_checked, repaints the section and writes the state into the
 * parent table's column 0 items. Ticking a single row does not feed back into m_checked.
 */
#include "client/ui/CheckBoxHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTableWidget>

CheckBoxHeader::CheckBoxHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
}

// Centres the box vertically: a section 30 high with top 0 puts it at y = (30 - 20) / 2 = 5.
QRect CheckBoxHeader::BoxRect(const QRect& section)
{
    return QRect(section.left() + kBoxLeft, section.top() + (section.height() - kBoxSize) / 2, kBoxSize, kBoxSize);
}

void CheckBoxHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && logicalIndexAt(event->pos()) == 0) {
        m_checked = !m_checked;
        updateSection(0);
        if (auto* table = qobject_cast<QTableWidget*>(parentWidget())) {
            const Qt::CheckState state = m_checked ? Qt::Checked : Qt::Unchecked;
            for (int row = 0; row < table->rowCount(); ++row)
                if (QTableWidgetItem* cell = table->item(row, 0))
                    cell->setCheckState(state);
        }
    }
    QHeaderView::mousePressEvent(event);
}

void CheckBoxHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The base goes first, or its background would cover the box; save and restore undo its
    // painter changes.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0)
        return;
    QStyleOptionButton box;
    box.rect = BoxRect(rect);
    box.state = QStyle::State_Enabled | QStyle::State_Active | (m_checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawControl(QStyle::CE_CheckBox, &box, painter);
}
