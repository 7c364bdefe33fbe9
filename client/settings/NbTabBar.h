// Internal: the tab bar of the main window's navigation bar. Every tab is
// 40 x 110 pixels with a horizontal label, and the wheel never switches tabs.
#pragma once

#include <QTabBar>

class NbTabBar : public QTabBar
{
public:
    static constexpr int kTabWidth = 40;
    static constexpr int kTabHeight = 110;

    explicit NbTabBar(QWidget* parent = nullptr);
    ~NbTabBar() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;
};
