// Internal: the painted quick-ratio selector of the order-entry panel: five
// circles on a line, "100%" to "10%"; pressing one marks it and emits its
// rate, with which the panel sets the quantity to that share of the maximum.
#pragma once

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

class OrderRateWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCircleWidth = 15;
    static constexpr int kCircleHeight = 15;
    static constexpr int kLeftMargin = 6;
    static constexpr int kPenWidth = 2;
    static constexpr int kCircleTop = 10;

    explicit OrderRateWidget(QWidget* parent = nullptr);

    // The rate of a choice: 1.0, 0.75, 0.5, 0.25, 0.1; 0 outside the table.
    static double RateOf(int index);

    // Empty until the first paint.
    const std::vector<QRect>& Circles() const { return m_circles; }
    int ChosenIndex() const { return m_chosen; }
    int HoverIndex() const { return m_hover; }

signals:
    void sig_chooseRate(double rate);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // First circle holding the point, edges included; -1 when none.
    int CircleAt(const QPoint& point) const;

    std::vector<QRect> m_circles;
    QStringList m_labels;
    int m_count = 0;
    int m_chosen = -1;
    int m_hover = -1;
    QColor m_colour{241, 165, 47, 255};
};
