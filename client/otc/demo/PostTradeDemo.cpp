#include "client/otc/demo/PostTradeDemo.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/otc/posttrade/CSubsistChangeRefPriceByMaualInputMListDataDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyMListDataDlg.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kClickDelayMs = 400;
// Deals of the offline demo data.
const char* const kManualNearDeal = "M25261215001";
const char* const kForeignDeal = "M25261217007";

void Find(QWidget* list)
{
    list->findChild<QPushButton*>(QStringLiteral("m_btnFind"))->click();
}

QWidget* PriceDetail(const char* matchNo, bool pressApply)
{
    auto* list = new SubsistChangeRefPriceByMaualInputDlg;
    Find(list);
    GtTableWidget* table = list->Table();
    table->selectRow(table->FindRow(0, "match_no", matchNo));
    auto* detail = new CSubsistChangeRefPriceByMaualInputMListDataDlg(list, table);
    if (pressApply)
        QTimer::singleShot(kClickDelayMs, detail, [detail] {
            detail->findChild<QPushButton*>(QStringLiteral("m_btnApply"))->click();
        });
    return detail;
}

} // namespace

bool IsPostTradeView(const QString& view)
{
    return view.startsWith(QStringLiteral("post-"));
}

bool PostTradeViewShotsScreen(const QString& view)
{
    return view == QStringLiteral("post-price-incomplete") || view == QStringLiteral("post-price-foreign");
}

QWidget* MakePostTradeView(const QString& view)
{
    if (!OfflineDemoLogIn())
        return nullptr;
    InstallRefDataLookups();
    if (view == QStringLiteral("post-lend") || view == QStringLiteral("post-lend-detail")) {
        auto* list = new CSubsistLendActveReturnApplyDlg;
        Find(list);
        if (view == QStringLiteral("post-lend"))
            return list;
        auto* detail = new CSubsistLendActveReturnApplyMListDataDlg(list);
        detail->FillFromRow(list->Table(), 0);
        return detail;
    }
    if (view == QStringLiteral("post-price")) {
        auto* list = new SubsistChangeRefPriceByMaualInputDlg;
        Find(list);
        return list;
    }
    if (view == QStringLiteral("post-price-detail") || view == QStringLiteral("post-price-incomplete"))
        return PriceDetail(kManualNearDeal, view == QStringLiteral("post-price-incomplete"));
    if (view == QStringLiteral("post-price-foreign"))
        return PriceDetail(kForeignDeal, true);
    return nullptr;
}
