// Internal: the frame that holds a panel's content ("frame_central" takes
// the white panel background of the theme) and applies its margins to its
// layout on the first show.
#pragma once

#include <QFrame>

class QGridLayout;

class FrameCentral : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kDefaultMargin = 6;

    explicit FrameCentral(QWidget* parent = nullptr);

    // Fills `owner` with a new frame, in a grid without margins
    // ("gridLayout"), and gives the frame a grid of its own for the content
    // ("gridLayout_2"); returns the frame.
    static FrameCentral* FillWithGrid(QWidget* owner, QGridLayout*& ownerLayout, QGridLayout*& frameLayout);

    // Stored, and applied at once when the frame has a layout.
    void SetMargins(int left, int top, int right, int bottom);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyMargins();

    bool m_firstShow = true;
    int m_top = kDefaultMargin;
    int m_bottom = kDefaultMargin;
    int m_left = kDefaultMargin;
    int m_right = kDefaultMargin;
};
