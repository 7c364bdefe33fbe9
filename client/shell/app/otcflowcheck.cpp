// The steps of the scripted OTC run in the management switcher's lists: both
// inquiry flow tables filled with inquiries and replies of every kind (the
// stand-in's "flows" push, offline the demo broadcasts of [otcflows]) and a
// double click opening a received lending inquiry in its form; the
// registration list queried, a registration in which the customer buys from
// the seller who registered it shown with him as buyer, and a registration
// passed by the customer in its detail dialog.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>

#include "client/comm/CSimulateMgr.h"
#include "client/otc/flows/CQpTradeDlgEx.h"
#include "client/otc/flows/CQpTradeInfoRecvFlowDlg.h"
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"
#include "client/otc/inquiry/CLoanOrderDlg.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/page/EPDetaileQuote.h"
#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EPTargetedInquiry.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/registration/OtcBaseRegInfo.h"
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/OtcRun.h"
#include "client/ui/GtTableWidget.h"

namespace otccheck {
namespace {

using scripted::Check;
using scripted::Wait;

constexpr int kFlowList = 0;
constexpr int kRegistrationList = 2;

// The rows of a flow table that show a reply (a cell of the reply columns
// written); the received table shows the own reply only.
int RowsWithReplies(const CQpTradeInfoBaseFlowDlg& flow)
{
    int rows = 0;
    GtTableWidget* table = flow.Table();
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem* header = table->horizontalHeaderItem(column);
            const QTableWidgetItem* cell = table->item(row, column);
            if (header && cell && header->text().contains(QStringLiteral("应答")) && !cell->text().isEmpty()) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// Scrolls a flow table sideways to its first reply column, for the picture.
void ShowReplyColumns(const CQpTradeInfoBaseFlowDlg& flow, const char* column)
{
    GtTableWidget* table = flow.Table();
    const int at = table->ColumnIndex(column);
    if (at >= 0 && table->rowCount() > 0)
        table->scrollTo(table->model()->index(0, at), QAbstractItemView::PositionAtCenter);
    Wait(300);
}

// The first row of a flow table whose inquiry is of that trade type.
int RowOfType(const CQpTradeInfoBaseFlowDlg& flow, const char* tradeType)
{
    for (int row = 0; row < flow.Table()->rowCount(); ++row)
        if (flow.RowPara(row).otcTradeType == tradeType)
            return row;
    return -1;
}

} // namespace

void RunOtcFlowSteps(Run& run)
{
    ChooseManagementList(run.page, kFlowList);
    auto* flows = qobject_cast<CQpTradeDlgEx*>(run.page.Management()->List(kFlowList));
    Check(flows != nullptr, "定向交易处理 shows the inquiry flows");
    if (!flows)
        return;
    const int sent = flows->SendFlow()->Table()->rowCount();
    const int received = flows->RecvFlow()->Table()->rowCount();
    if (run.offline)
        CSimulateMgr::Instance().ReplayBrcSection("otcflows");
    else
        AskStandIn("flows");
    Wait(2000);
    std::printf("flows: sent %d -> %d, received %d -> %d; rows with replies: sent %d, received %d\n", sent,
                flows->SendFlow()->Table()->rowCount(), received, flows->RecvFlow()->Table()->rowCount(),
                RowsWithReplies(*flows->SendFlow()), RowsWithReplies(*flows->RecvFlow()));
    Check(flows->SendFlow()->Table()->rowCount() >= sent + 3, "an own inquiry of each kind is listed");
    Check(RowsWithReplies(*flows->SendFlow()) >= 3, "the own inquiries show their replies");
    ShowReplyColumns(*flows->SendFlow(), "seatID[1]");
    Picture(QStringLiteral("flows-sent"));
    flows->ReceiveButton()->click();
    Wait(300);
    // The received option inquiry leaves the list: another account answered it.
    Check(flows->RecvFlow()->Table()->rowCount() == received + 2, "the received spot and lending inquiries are listed");
    Check(RowsWithReplies(*flows->RecvFlow()) >= 1, "the own answer to a received inquiry is shown");
    ShowReplyColumns(*flows->RecvFlow(), "bidState");
    Picture(QStringLiteral("flows-received"));

    // A received lending inquiry opened by a double click: the lending form of
    // its page in front, showing it.
    const int row = RowOfType(*flows->RecvFlow(), "28");
    Check(row >= 0, "a received lending inquiry");
    if (row >= 0) {
        const OtcOrderWPara para = flows->RecvFlow()->RowPara(row);
        flows->RecvFlow()->Table()->selectRow(row);
        flows->RecvFlow()->on_tableWidget_itemDoubleClicked(flows->RecvFlow()->Table()->item(row, 0));
        Wait(600);
        EPTargetedInquiry* targeted = run.page.Processing()->TargetedPage(para.tradeInitMode == "2" ? 2 : 1);
        auto* form = targeted ? qobject_cast<CLoanOrderDlg*>(targeted->Page(2)) : nullptr;
        Check(form && targeted->CurrentIndex() == 2 && form->OrderKey() == para.localOrderNo &&
                  form->CurrentView() == OtcOrderForm::View::ReceivedOrder,
              "the double click shows the received lending inquiry in its form");
        Picture(QStringLiteral("flows-lending-opened"));
    }
    flows->SendButton()->click();
}

void RunOtcRegistrationListSteps(Run& run)
{
    ChooseManagementList(run.page, kRegistrationList);
    Check(run.page.Management()->Button(0)->text() == QStringLiteral("登记确认"), "the list button reads 登记确认");
    auto* list = qobject_cast<QpRegInfoFlowDlgEx*>(run.page.Management()->List(kRegistrationList));
    Check(list != nullptr, "登记确认 shows the registration list");
    if (!list)
        return;
    list->on_m_BtnQuery_clicked();
    Wait(800);
    GtTableWidget* table = list->Table();
    Check(table->rowCount() > 0, "the registration list is queried");
    Picture(QStringLiteral("registrations"));

    // M26000201: registered by a seller, the customer its counterparty buys;
    // his detail puts him under 买方信息.
    const int bought = table->FindRow(0, "match_no", "M26000201");
    std::printf("M26000201 direction: %s\n", bought >= 0 ? table->GetCellText(bought, "buyorsell").c_str() : "-");
    Check(bought >= 0 && table->GetCellText(bought, "buyorsell") == "买方",
          "the customer as counterparty of a seller reads 买方");
    if (bought >= 0) {
        const std::string own = table->GetCellText(bought, "cust_id");
        bool buyer = false;
        QTimer::singleShot(700, [&buyer, own] {
            QPointer<OtcBaseRegInfo> detail = scripted::Shown<OtcBaseRegInfo>();
            if (!detail)
                return;
            auto* cust = detail->findChild<QLabel*>(QStringLiteral("m_CustId"));
            buyer = cust && !own.empty() && cust->text().toStdString() == own;
            Picture(QStringLiteral("registration-bought-detail"));
            detail->close();
        });
        table->selectRow(bought);
        list->on_tableWidget_itemDoubleClicked(table->item(bought, 0));
        Wait(200);
        Check(buyer, "its detail shows the customer under 买方信息");
    }

    // Each registration's detail in turn until one offers 客户通过: passed,
    // its answer pictured, the dialog closed.
    bool passed = false;
    for (int row = 0; row < table->rowCount() && !passed; ++row) {
        QTimer::singleShot(700, [&run, &passed] {
            QPointer<OtcBaseRegInfo> detail = scripted::Shown<OtcBaseRegInfo>();
            if (!detail)
                return;
            auto* pass = detail->findChild<QPushButton*>(QStringLiteral("m_BtnPass"));
            if (pass && pass->isEnabled()) {
                Picture(QStringLiteral("registration-detail"));
                pass->click();
                Wait(800);
                passed = TakeTip(run.window, QStringLiteral("registration-passed")).contains(QStringLiteral("成功"));
            }
            if (detail)
                detail->close();
        });
        table->selectRow(row);
        list->on_tableWidget_itemDoubleClicked(table->item(row, 0));
        Wait(200);
    }
    Check(passed, "a registration passed by the customer in its detail dialog");
    ChooseManagementList(run.page, kFlowList);
}

} // namespace otccheck
