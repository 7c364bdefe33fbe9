#include "client/otc/demo/PostTradeDemo.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/otc/posttrade/CSubsistChangeRefPriceByMaualInputMListDataDlg.h"
#include "client/otc/posttrade/CSubsistEcoSuppleInputMListDataDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyMListDataDlg.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/otc/posttrade/SubsistEcoSuppleInputDlg.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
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

// The broker entry over the first demo deal: its combo opened, or "录入"
// pressed with the second broker and the success box closed again.
QWidget* BrokerDetail(bool enter)
{
    auto* list = new SubsistEcoSuppleInputDlg;
    Find(list);
    list->Table()->selectRow(0);
    auto* detail = new CSubsistEcoSuppleInputMListDataDlg(list, list->Table());
    QTimer::singleShot(kClickDelayMs, detail, [detail, enter] {
        if (!enter) {
            detail->BrokerCombo()->showPopup();
            return;
        }
        detail->BrokerCombo()->setCurrentIndex(1);
        QTimer::singleShot(kClickDelayMs, detail, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        detail->ApplyButton()->click();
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
    return view == QStringLiteral("post-price-incomplete") || view == QStringLiteral("post-price-foreign") ||
           view == QStringLiteral("post-broker-dates") || view == QStringLiteral("post-broker-detail");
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
    if (view == QStringLiteral("post-broker") || view == QStringLiteral("post-broker-dates")) {
        auto* list = new SubsistEcoSuppleInputDlg;
        Find(list);
        if (view == QStringLiteral("post-broker-dates")) {
            // A start after the end: the date-range box over the listed deals.
            list->findChild<CusDateEdit*>(QStringLiteral("m_timeTradeDateStart"))
                ->setDate(QDate::currentDate().addDays(1));
            QTimer::singleShot(kClickDelayMs, list, [list] { Find(list); });
        }
        return list;
    }
    if (view == QStringLiteral("post-broker-detail") || view == QStringLiteral("post-broker-entered"))
        return BrokerDetail(view == QStringLiteral("post-broker-entered"));
    return nullptr;
}
