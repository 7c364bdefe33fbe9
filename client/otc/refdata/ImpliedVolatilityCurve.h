#pragma once
// Internal to the client: the options' implied volatilities by date, one row
// per date and period with a column per option target
// (List/ImpliedVolatilityCurve.ini). No instrument choice, no export.

#include "client/otc/refdata/OtcCurveView.h"

class ImpliedVolatilityCurve : public OtcCurveView
{
    Q_OBJECT
public:
    explicit ImpliedVolatilityCurve(QWidget* parent = nullptr);

public slots:
    // "隐含波动率曲线": curve_type "3", an empty instID.
    void on_pushButton_Find_clicked();
};
