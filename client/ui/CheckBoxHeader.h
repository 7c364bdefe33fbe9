// Internal: a table header whose first section carries a check box that
// ticks or clears the check mark of every row's first cell.
#pragma once

#include <QHeaderView>

class CheckBoxHeader : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr int kBoxSize = 20;
    static constexpr int kBoxLeft = 3;

    // `parent` is the table whose first column it controls.
    CheckBoxHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool IsChecked() const { return m_checked; }
    // The check box of section 0 within a section rectangle.
    static QRect BoxRect(const QRect& section);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool m_checked = true;
};
