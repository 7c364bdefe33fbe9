/*
 * Sets up the query form for one instrument's forward prices. The shared base supplies the row of
 * controls, the table and the query; the constructor adds the instrument choice and the export
 * button, and the two slots run the query and the export.
 */
#include "client/otc/refdata/ForwardPriceCurve.h"

#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/XlsxExport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kInstruments[] = {"AUX.CNY", "AUY.CNY", "PAg99.99"};

const OtcCurveView::RowKeys& ForwardKeys()
{
    // Records that agree in date and instrument share a row; "period" selects the column and
    // "price" fills the cell.
    static const OtcCurveView::RowKeys keys = {{"ann_date", "inst_id"}, "period", "price"};
    return keys;
}

} // namespace

ForwardPriceCurve::ForwardPriceCurve(QWidget* parent) : OtcCurveView(parent, "horizontalLayout", "label_2", "label_3")
{
    setObjectName(QStringLiteral("ForwardPriceCurve"));
    setWindowTitle(QStringLiteral("Form"));
    resize(894, 345);
    // The instrument comes first in the row, the export after "查询".
    auto* label = new QLabel(QStringLiteral("品种ID"), this);
    label->setObjectName(QStringLiteral("label"));
    m_inst = new QComboBox(this);
    m_inst->setObjectName(QStringLiteral("cmb_inst"));
    m_row->insertWidget(0, label);
    m_row->insertWidget(1, m_inst);
    m_row->insertSpacerItem(2, new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_export = new QPushButton(QStringLiteral("导出"), this);
    m_export->setObjectName(QStringLiteral("pushButton_Export"));
    CtrlUtl::SetOkStyle(m_export);
    // The position is looked up after the three inserts above, because they moved the find button
    // along.
    m_row->insertWidget(m_row->indexOf(m_find) + 1, m_export);

    m_inst->clear();
    for (const char* inst : kInstruments)
        m_inst->addItem(QString::fromLatin1(inst), QString::fromLatin1(inst));
    m_inst->setCurrentIndex(0);
    InitTable("ForwardPriceCurve");
    // Must follow the creation and naming of the buttons: it matches slots to existing children by
    // object name, so "pushButton_Export" gets on_pushButton_Export_clicked.
    QMetaObject::connectSlotsByName(this);
}

void ForwardPriceCurve::on_pushButton_Find_clicked()
{
    Query(ComboCurrentData(m_inst), "1", "远期价格曲线查询", ForwardKeys());
}

void ForwardPriceCurve::on_pushButton_Export_clicked()
{
    Util::ExportStdTableToXlsx("远期价格曲线", m_table);
}
