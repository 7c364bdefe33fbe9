#pragma once
// Internal to the client: the initial and benchmark (fixing) prices of the
// morning and the afternoon game, on the fixing-price trade form.

#include <QWidget>

#include <string>

class QLabel;

class PriceDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PriceDisplayWidget(QWidget* parent = nullptr);

    void SetMorningPrices(const std::string& initPrice, const std::string& fixingPrice);
    void SetAfternoonPrices(const std::string& initPrice, const std::string& fixingPrice);

    QLabel* lbMInitPrice = nullptr;
    QLabel* lbMFixingPrice = nullptr;
    QLabel* lbNInitPrice = nullptr;
    QLabel* lbNFixingPrice = nullptr;

protected:
    // The "bgCol" background of the style sheet needs a styled paint.
    void paintEvent(QPaintEvent* event) override;
};
