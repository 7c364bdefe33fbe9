// Internal: one item of the fund tool bar: a caption above its value.
#pragma once

#include <QWidget>

class QLabel;

class GtToolLabel : public QWidget
{
    Q_OBJECT
public:
    explicit GtToolLabel(QWidget* parent = nullptr);
    void SetCaption(const QString& text);
    void SetValue(const QString& text);
    QString Caption() const;
    QString Value() const;

private:
    QLabel* m_caption = nullptr;
    QLabel* m_value = nullptr;
};
