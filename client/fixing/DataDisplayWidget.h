#pragma once
// Internal to the client: a title above a value, for the round statistics and
// the prices of the fixing-price trade form.

#include <QWidget>

#include <string>

class QLabel;

class DataDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    // An empty value leaves "0" shown.
    DataDisplayWidget(const std::string& title, const std::string& value, QWidget* parent = nullptr);

    void SetTitle(const std::string& title);
    void SetValue(const std::string& value);
    QString Title() const;
    QString Value() const;

private:
    QLabel* label_Title = nullptr;
    QLabel* label_val = nullptr;
};
