// Internal: the title row of a frameless dialog: its title and a close button.
// Dragging the row with the left button moves the window.
#pragma once

#include <QWidget>

class BaseDialog;
class QLabel;
class QToolButton;

class TitleBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    static constexpr int kCloseButtonSide = 18;
    static constexpr int kMargin = 9;

    explicit TitleBar(BaseDialog* parent);

    QLabel* TitleLabel() const { return m_title; }
    QToolButton* CloseButton() const { return m_close; }

public slots:
    void SetTitle(const QString& title);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_offsetX = 0;
    int m_offsetY = 0;
    bool m_pressed = false;
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
};
