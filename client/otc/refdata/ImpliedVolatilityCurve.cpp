/*
 * Sets up a query form for implied volatilities on the shared curve base, which does the querying
 * and the table work.
 */
#include "client/otc/refdata/ImpliedVolatilityCurve.h"

namespace {

const OtcCurveView::RowKeys& VolatilityKeys()
{
    // Unlike in the forward curve, "period" is part of the row key here, and the columns come from
    // "opt_target".
    static const OtcCurveView::RowKeys keys = {{"ann_date", "inst_id", "period"}, "opt_target", "opt_delta"};
    return keys;
}

} // namespace

ImpliedVolatilityCurve::ImpliedVolatilityCurve(QWidget* parent)
    : OtcCurveView(parent, "horizontalLayout_2", "label_4", "label_5")
{
    setObjectName(QStringLiteral("ImpliedVolatilityCurve"));
    setWindowTitle(QStringLiteral("Form"));
    resize(954, 360);
    InitTable("ImpliedVolatilityCurve");
    QMetaObject::connectSlotsByName(this);
}

void ImpliedVolatilityCurve::on_pushButton_Find_clicked()
{
    Query(std::string(), "3", "隐含波动率曲线", VolatilityKeys());
}
