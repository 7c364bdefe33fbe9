#include "client/etf/ETFFundInformation.h"

#include "client/comm/CMessageBus.h"
#include "client/etf/CEtfInfoMgr.h"
#include "client/etf/EtfBusMsg.h"
#include "client/etf/EtfRecordTable.h"
#include "client/ui/EtfFundInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>

namespace {

constexpr int kDefaultColumnWidth = 140;

int CodeNumber(const std::string& code)
{
    // A code that is no number reads as 0.
    return Util::TextToInt(code, 10);
}

} // namespace

ETFFundInformation::ETFFundInformation(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ETFFundInformation"));
    resize(897, 509);
    QGridLayout* grid = nullptr;
    QGridLayout* frameGrid = nullptr;
    FrameCentral* frame = FrameCentral::FillWithGrid(this, grid, frameGrid);
    tableWidget = new GtTableWidget(frame);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    tableWidget->setSizePolicy(policy);
    tableWidget->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    tableWidget->verticalHeader()->hide();
    frameGrid->addWidget(tableWidget, 0, 0);

    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    tableWidget->SetMenuEnabled(true);
    connect(tableWidget->AddMenuAction(QStringLiteral("刷新")), &QAction::triggered, this,
            &ETFFundInformation::HandleRefresh);
    Fill();
}

ETFFundInformation::~ETFFundInformation() = default;

void ETFFundInformation::Fill()
{
    tableWidget->ClearRows();
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    for (const auto& [code, fund] : CEtfInfoMgr::Instance().EnsureLoaded()) {
        // Before the first row whose code is not smaller: numeric order.
        const int number = CodeNumber(code);
        int row = 0;
        while (row < tableWidget->rowCount() && CodeNumber(tableWidget->GetCellText(row, "etf_id")) < number)
            ++row;
        tableWidget->insertRow(row);
        // Every field under the column of its name, but the date and the
        // product codes, which the table does not show; the two flags show
        // their descriptions.
        for (const EtfField<EtfFundInfo>& field : EtfFundRowFields()) {
            const std::string key = field.key;
            if (key != "c_date" && key.rfind("prod_code", 0) != 0)
                tableWidget->SetCellText(row, key, fund.*field.text);
        }
        tableWidget->SetCellText(row, "subs_rede_flag", codes.GetCodeDesc("b_etf_subs_rede_flag", fund.subs_rede_flag));
        tableWidget->SetCellText(row, "etf_sub_state", codes.GetCodeDesc("b_etf_sub_state", fund.etf_sub_state));
    }
}

void ETFFundInformation::HandleRefresh()
{
    // The result does not matter: a failed reload keeps the cache and is
    // reported by the request's system message; the others reload all the same.
    CEtfInfoMgr::Instance().Refresh();
    Fill();
    CMessageBus::Instance().Publish(EtfBusMsg::kFundsReloaded, 0, 0, 1);
}
