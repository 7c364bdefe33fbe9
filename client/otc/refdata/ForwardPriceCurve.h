#pragma once
// Internal to the client: the forward price curve of one instrument
// ("AUX.CNY", "AUY.CNY" or "PAg99.99"), one row per date with a column per
// tenor (List/ForwardPriceCurve.ini), exported to a workbook on "导出".

#include "client/otc/refdata/OtcCurveView.h"

class QComboBox;

class ForwardPriceCurve : public OtcCurveView
{
    Q_OBJECT
public:
    explicit ForwardPriceCurve(QWidget* parent = nullptr);

    QComboBox* InstrumentBox() const { return m_inst; }
    QPushButton* ExportButton() const { return m_export; }

public slots:
    // "远期价格曲线查询": curve_type "1" of the chosen instrument.
    void on_pushButton_Find_clicked();
    // The table as shown into "<time>_远期价格曲线.xlsx", then opened.
    void on_pushButton_Export_clicked();

private:
    QComboBox* m_inst = nullptr;
    QPushButton* m_export = nullptr;
};
