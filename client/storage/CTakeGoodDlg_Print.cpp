// The pickup panel's "打印": the bilingual sheet of an accepted application
// in a print preview, from which the customer prints.

#include "client/storage/CTakeGoodDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/storage/CTakeGoodDlgForm.h"
#include "client/storage/TakeGoodRequestApi.h"
#include "client/storage/TakeGoodSheet.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/TemplateFonts.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace {

// The preview draws the sheet as the screen does, so no print system is
// needed until the customer prints.
constexpr int kPreviewDpi = 96;
constexpr int kPreviewSize = 900;

}  // namespace

void CTakeGoodDlg::on_btnPrint_clicked()
{
    GtTableWidget* table = ui->tableWidget;
    const int row = table->currentRow();
    if (row < 0) {
        ShowInfoBox(this, QStringLiteral("请选择一条提货信息"), Form::Tip());
        return;
    }
    // The cell shows the state's description; the code behind it decides.
    const std::string state = CCodeTableMgr::Instance().GetCodeId("b_sheet_stat", table->GetCellText(row, "stat"));
    if (state != Form::kSheetAccepted) {
        ShowInfoBox(this, QStringLiteral("非申请成功状态提货单不能打印"), Form::Tip());
        return;
    }
    if (FillSheet(row))
        ShowPrintPreview();
}

bool CTakeGoodDlg::FillSheet(int row)
{
    QString html;
    // Without its template the preview shows the sheet printed last.
    if (!TakeGoodSheet::ReadTemplate(html))
        return true;
    GtTableWidget* table = ui->tableWidget;
    ReqTakeSheet request;
    request.oper_flag = 1;
    request.sheet_no = table->GetCellText(row, "sheet_no");
    RspTakeSheet answer;
    if (TakeGoodRequestApi::Instance().QueryTakeSheet(answer, request, "查询提货单信息",
                                                      CommHandlerBase::kNotifyFailure) != 0) {
        ShowInfoBox(this, QStringLiteral("查询提货单信息失败！"), Form::Tip());
        return false;
    }
    const QString variety = QString::fromStdString(table->GetCellText(row, "variety_id"));
    m_sheet->setHtml(TakeGoodSheet::Fill(html, answer.alm_take_sheet_detail.GetChild(0), variety));
    return true;
}

void CTakeGoodDlg::ShowPrintPreview()
{
    AliasTemplateFonts();
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(kPreviewDpi);
    auto preview = std::make_unique<QPrintPreviewDialog>(
        &printer, this, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    preview->setWindowTitle(QStringLiteral("打印预览"));
    preview->resize(kPreviewSize, kPreviewSize);
    preview->setWindowModality(Qt::WindowModal);
    connect(preview.get(), &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        if (target)
            m_sheet->print(target);
    });
    preview->exec();
}
