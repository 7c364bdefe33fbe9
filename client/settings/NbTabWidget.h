// Internal: the vertical page tabs of the main window's navigation bar. The
// owner sets the tab position to west and turns tab moving off.
#pragma once

#include <QTabWidget>

class NbTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit NbTabWidget(QWidget* parent = nullptr);

signals:
    // For the owner to connect to its tab handler; never emitted here.
    void sig_wheelClicked(int index);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
