/*
 * Creates the filters, buttons and table shared by the list windows and turns the filter contents
 * into a query request. The constructor only creates and names the widgets; the member lays them
 * out, and FinishForm then loads the columns and the instruments and connects the slots by those
 * names. A press on the find button enters RunQuery of the query base, to which the overrides here
 * supply the table, the widget, the title and the filters.
 */
#include "client/otc/posttrade/CPostTradeListDlg.h"

#include "client/otc/api/OtcRecords.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/XlsxExport.h"
#include "framework/log/CLogger.h"

#include <QLineEdit>
#include <QModelIndex>
#include <QPushButton>

namespace {

const QString kWireDate = QStringLiteral("yyyyMMdd");

} // namespace

// Copies the Spec but not the strings it points to. They must outlive the dialog, since the title,
// the export name and the query title are read from them later.
CPostTradeListDlg::CPostTradeListDlg(QWidget* parent, const Spec& spec) : BaseDialog(parent), m_spec(spec)
{
    setObjectName(QString::fromLatin1(spec.objectName));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(spec.width, spec.height);
    m_editMatchNo = new QLineEdit(this);
    m_editMatchNo->setObjectName(QStringLiteral("m_editMatchNo"));
    m_cmbProdCode = new CmbInstOtc(this);
    m_cmbProdCode->setObjectName(QStringLiteral("m_cmbProdCode"));
    m_timeTradeDateStart = posttradeform::DateEdit(this, "m_timeTradeDateStart");
    m_timeTradeDateEnd = posttradeform::DateEdit(this, "m_timeTradeDateEnd");
    m_btnFind = posttradeform::Button(this, "m_btnFind", "查询");
    m_btnExcel = posttradeform::Button(this, "m_btnExcel", spec.excelCaption);
    tableWidget = new GtTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
}

CPostTradeListDlg::~CPostTradeListDlg() = default;

void CPostTradeListDlg::FinishForm()
{
    resetLayout(this);
    setWindowTitle(QString::fromUtf8(m_spec.windowTitle));
    const std::string path = CSysConfig::Instance().GetListIniPath(m_spec.layoutKey);
    // An unreadable column file is only logged; the window still opens and the steps below still
    // run.
    if (tableWidget->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "post-trade list %s: the column file %s cannot be read", m_spec.layoutKey, path.c_str());
    m_cmbProdCode->Fill(m_spec.tradeType, true, true);
    // Connected last, so signals raised while the combo is being filled reach no slot that is
    // matched by name.
    QMetaObject::connectSlotsByName(this);
}

void CPostTradeListDlg::on_m_btnFind_clicked()
{
    RunQuery(true);
}

void CPostTradeListDlg::on_m_btnExcel_clicked()
{
    Util::ExportTableToXlsx(m_spec.windowTitle, tableWidget);
}

void CPostTradeListDlg::on_tableWidget_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The detail reads the clicked row as the table shows it now.
    posttradeform::SelectClickedRow(tableWidget, index);
    OpenDetail(index.row());
}

// Does nothing by default, so in a member without a detail a double-click opens no window.
void CPostTradeListDlg::OpenDetail(int)
{
}

GtTableWidget* CPostTradeListDlg::ListTable() const
{
    return tableWidget;
}

QWidget* CPostTradeListDlg::ListWidget()
{
    return this;
}

std::string CPostTradeListDlg::QueryTitle() const
{
    return m_spec.queryTitle;
}

// An override that adds filters has to call this one as well, or the request loses the query kind
// and the shared filters. An empty deal number is passed on as an empty string.
void CPostTradeListDlg::FillQuery(ReqI427& request) const
{
    request.oper_flag = m_spec.queryKind;
    request.match_no = m_editMatchNo->text().toStdString();
    request.start_date = m_timeTradeDateStart->DateText(kWireDate);
    request.end_date = m_timeTradeDateEnd->DateText(kWireDate);
    request.prod_code = ComboCurrentData(m_cmbProdCode);
}
