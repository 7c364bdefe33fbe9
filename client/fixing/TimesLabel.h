#pragma once
// Internal to the client: the round number of the fixing-price trade form,
// drawn as its text on a filled circle (the form fixes it at 32 x 32).

#include <QLabel>

class TimesLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TimesLabel(QWidget* parent = nullptr);

    static QColor FillColour() { return QColor(241, 165, 47, 255); }
    static QColor TextColour() { return QColor(250, 250, 250, 255); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
