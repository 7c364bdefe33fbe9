// korvane_otccheck: drives the OTC inquiry-price tab through the program's
// own windows on a real X display with a window manager (scripts/check-otc):
// log in and open "询\n价"; on 定向询价 send a forward inquiry of 5 lots to
// the seats of rows 1 and 3; the replies arrive and the inquiry, opened from
// the flow table of sent inquiries, takes one with 接受; on 定向报价 a
// received swap is answered and the answer withdrawn; a swap contract that
// only the OTC instrument list holds is chosen without a box and shows both
// full prices; a lending inquiry is sent from a form listing its contract's
// warehouses; a borrowing deal is renewed at its rate in percent; both curves
// are queried and "公开报价最优行情" opened from the menu;
// the three management menus are pictured open; then the step groups of
// their own files: both flow tables, a registration of each group entered,
// the registration list, the own public quotes and the post-trade windows.
// Online the stand-in replies (and pushes the swap on request); offline the
// run replays what it would have pushed from the demo broadcasts. Every step
// and every box is pictured; boxes are answered "确定".
// Usage: korvane_otccheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringList>

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <cstdio>

#include "client/comm/CSimulateMgr.h"
#include "client/otc/flows/CQpTradeDlgEx.h"
#include "client/otc/flows/CQpTradeInfoRecvFlowDlg.h"
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"
#include "client/otc/inquiry/CLoanOrderDlg.h"
#include "client/otc/inquiry/CLoanOrderDlgForm.h"
#include "client/otc/inquiry/CSFSOrderDlg.h"
#include "client/otc/inquiry/CSFSOrderDlgForm.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/page/EPDetaileQuote.h"
#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EPTargetedInquiry.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/refdata/COtcPublicQtDlg.h"
#include "client/otc/refdata/ForwardPriceCurve.h"
#include "client/otc/refdata/ImpliedVolatilityCurve.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/OtcRun.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"

namespace {

using otccheck::ClickLater;
using otccheck::Picture;
using otccheck::Run;
using otccheck::TakeTip;
using scripted::Check;
using scripted::Wait;

const QString kOtcTab = QStringLiteral("询\n价");
constexpr int kInquiryPage = 0; // 定向询价
constexpr int kQuotePage = 1;   // 定向报价
constexpr int kSfsSubPage = 0;  // 即远掉
constexpr int kLendSubPage = 2; // 拆借

CQpTradeDlgEx* Flows(EnquiryPrice& page)
{
    return qobject_cast<CQpTradeDlgEx*>(page.Management()->List(0));
}

// The form of a sub-page of 定向询价 (mode 1) or 定向报价 (mode 2), brought to
// the front through the buttons as a user would.
template <class Form>
Form* ShowForm(EnquiryPrice& page, int mode, int subPage)
{
    page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kProcessingDock));
    page.Processing()->Button(mode - 1)->click();
    EPTargetedInquiry* targeted = page.Processing()->TargetedPage(mode);
    if (!targeted)
        return nullptr;
    targeted->Button(subPage)->click();
    Wait(300);
    return qobject_cast<Form*>(targeted->Page(subPage));
}

// The first order the flow table lists now that `before` did not; "" when none.
std::string NewOrder(const CQpTradeInfoBaseFlowDlg& flow, const std::set<std::string>& before,
                     const char* marker = "")
{
    for (const std::string& order : otccheck::ListedOrders(flow))
        if (!before.count(order) && order.find(marker) != std::string::npos)
            return order;
    return std::string();
}

// Opens the order of a flow row as a double click does (bus 138, then 143).
bool OpenFromFlow(CQpTradeInfoBaseFlowDlg& flow, const std::string& localOrderNo)
{
    const int row = flow.FindRowByLocalOrderNo(localOrderNo);
    QTableWidgetItem* item = row >= 0 ? flow.Table()->item(row, 0) : nullptr;
    if (!item)
        return false;
    flow.Table()->selectRow(row);
    flow.on_tableWidget_itemDoubleClicked(item);
    Wait(500);
    return true;
}

// Clicks a form's button and takes the tip of its request; true when the
// tip names `title` and success.
bool SendAndTip(Run& run, QPushButton* button, const QString& title, const QString& picture)
{
    if (!button)
        return false;
    ClickLater(button);
    Wait(1200);
    const QString tip = TakeTip(run.window, picture);
    return tip.contains(title + QStringLiteral("成功"));
}

// After a request: online the stand-in pushes within its polling period;
// offline the demo broadcasts of `section` stand for it.
void Pushed(Run& run, const char* section)
{
    if (run.offline)
        CSimulateMgr::Instance().ReplayBrcSection(section);
    Wait(1500);
}

void PagePhase(Run& run)
{
    EnquiryPrice& page = run.page;
    for (const char* title : {EnquiryPrice::kForwardDock, EnquiryPrice::kVolatilityDock,
                              EnquiryPrice::kManagementDock, EnquiryPrice::kProcessingDock})
        Check(page.DockManager()->findDockWidget(QString::fromUtf8(title)) != nullptr, title);
    Check(page.Management()->Button(0)->text() == QStringLiteral("定向交易处理"),
          "the first management button reads 定向交易处理");
    EPTargetedInquiry* inquiry = page.Processing()->TargetedPage(1);
    Check(page.Processing()->Stack()->currentIndex() == kInquiryPage && inquiry &&
              inquiry->CurrentIndex() == kSfsSubPage && qobject_cast<CSFSOrderDlg*>(inquiry->Page(kSfsSubPage)),
          "定向询价 shows its 即远掉 form");
    Picture(QStringLiteral("otc-page"));
}

// A forward inquiry of 5 lots to the seats of rows 1 and 3; the replies; the
// order opened from the flow table; 接受 on the first reply.
void ForwardInquiryPhase(Run& run)
{
    auto* form = ShowForm<CSFSOrderDlg>(run.page, 1, kSfsSubPage);
    CQpTradeDlgEx* flows = Flows(run.page);
    Check(form && flows, "定向询价 offers the 即远掉 form and the flow tables");
    if (!form || !flows)
        return;
    const std::set<std::string> before = otccheck::ListedOrders(*flows->SendFlow());
    CSFSOrderDlg::Form& ui = form->Ui();
    ui.m_TradeType->SetCurrentByData("26");
    Wait(200);
    if (ui.m_TradeProd->SetCurrentByData("AU9999.F") != 0)
        ui.m_TradeProd->setCurrentIndex(ui.m_TradeProd->count() > 1 ? 1 : 0);
    Wait(600);
    ui.m_BS->SetCurrentByData("b");
    ui.m_Volume->setText(QStringLiteral("5"));
    ui.m_AccoutsType->SetCurrentByData("1");
    ui.m_LiquType->SetCurrentByData("0");
    ui.m_period->SetCurrentByData("1M");
    ui.m_ValidTime->setValue(30);
    ui.m_Remark->setText(QStringLiteral("远期1个月"));
    otccheck::TypeSeat(*form, 0, "001700");
    otccheck::TypeSeat(*form, 2, "002100");
    Wait(300);
    Picture(QStringLiteral("forward-inquiry-filled"));
    Check(SendAndTip(run, ui.btnSend, QStringLiteral("发起方即远期询价"), QStringLiteral("forward-inquiry-sent")),
          "发起方即远期询价成功");

    Pushed(run, "otcforward");
    const std::string order = NewOrder(*flows->SendFlow(), before);
    std::printf("own forward inquiry: %s\n", order.c_str());
    Check(!order.empty(), "the sent inquiry is listed among the own inquiries");
    const int listed = flows->SendFlow()->FindRowByLocalOrderNo(order);
    Check(listed >= 0 && !flows->SendFlow()->Table()->GetCellText(listed, "orderNo").empty(),
          "its row shows the order number the return named");
    run.page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kManagementDock));
    Picture(QStringLiteral("own-inquiry-listed"));
    Check(OpenFromFlow(*flows->SendFlow(), order), "a double click opens the inquiry");
    Check(form->OrderKey() == order && form->CurrentView() == OtcOrderForm::View::OwnOrder,
          "the form shows the own inquiry");
    GtTableWidget* table = form->Table();
    Check(table->rowCount() == 2, "one row per target seat");
    bool replied = table->rowCount() == 2;
    for (int row = 0; row < table->rowCount(); ++row)
        replied = replied && !table->GetCellText(row, "spot_price").empty() && !form->RowKey(row).empty();
    Check(replied, "both seats replied with prices");
    Picture(QStringLiteral("own-order-replies"));

    const std::string stateBefore = table->GetCellText(0, "state");
    table->selectRow(0);
    Check(SendAndTip(run, ui.btnAccept, QStringLiteral("定向询价即远掉发起方接受"), QStringLiteral("accept-sent")),
          "定向询价即远掉发起方接受成功");
    Pushed(run, "otcforwardaccept");
    std::printf("reply state: %s -> %s\n", stateBefore.c_str(), table->GetCellText(0, "state").c_str());
    Check(table->GetCellText(0, "state") != stateBefore, "the accepted reply changes its state");
    Picture(QStringLiteral("reply-accepted"));
}

// On 定向报价 a received swap: 3 lots answered, the answer withdrawn.
void ReceivedSwapPhase(Run& run)
{
    auto* form = ShowForm<CSFSOrderDlg>(run.page, 2, kSfsSubPage);
    CQpTradeDlgEx* flows = Flows(run.page);
    if (!form || !flows)
        return;
    CQpTradeInfoRecvFlowDlg* received = flows->RecvFlow();
    const std::set<std::string> before = otccheck::ListedOrders(*received);
    if (!run.offline)
        otccheck::AskStandIn("swap2");
    Pushed(run, "otcsfsrecv");
    const std::string order = NewOrder(*received, before, run.offline ? "ROTC27Q00504" : "ROTC27R");
    std::printf("received swap: %s\n", order.c_str());
    Check(!order.empty(), "the received swap is listed");
    flows->ReceiveButton()->click();
    Check(OpenFromFlow(*received, order), "a double click opens the received swap");
    Check(form->OrderKey() == order && form->CurrentView() == OtcOrderForm::View::ReceivedOrder,
          "the quote page's form shows the received swap");
    Check(run.page.Processing()->Stack()->currentIndex() == kQuotePage, "定向报价 is in front");
    GtTableWidget* table = form->Table();
    Check(table->rowCount() == 1, "one reply row");
    table->SetCellText(0, "number", "3");
    form->HandleInputVolume(0);
    table->SetCellText(0, "validity_min", "30");
    Wait(200);
    Picture(QStringLiteral("received-swap"));
    CSFSOrderDlg::Form& ui = form->Ui();
    Check(SendAndTip(run, ui.btnReplytoSend, QStringLiteral("掉期响应发送"), QStringLiteral("swap-answer-sent")),
          "掉期响应发送成功");
    Pushed(run, "otcswapreply");
    OpenFromFlow(*received, order);
    Check(!form->RowKey(0).empty() && table->GetCellText(0, "number") == "3",
          "the reopened swap shows the own answer with its key");
    Picture(QStringLiteral("received-swap-answered"));
    const std::string stateBefore = table->GetCellText(0, "state");
    Check(SendAndTip(run, ui.btnReplytoCancel, QStringLiteral("即远掉应答撤销"), QStringLiteral("answer-withdrawn")),
          "即远掉应答撤销成功");
    Pushed(run, "otcswapwithdraw");
    std::printf("answer state: %s -> %s\n", stateBefore.c_str(), table->GetCellText(0, "state").c_str());
    Check(table->GetCellText(0, "state") != stateBefore, "the withdrawn answer changes its state");
    Picture(QStringLiteral("answer-withdrawn-state"));
    flows->SendButton()->click();
}

// On 定向报价 a swap of AU9999.W, which only the OTC instrument list holds:
// no box about its contract, and both full prices from its variety's type
// (gold counts its points in hundredths).
void FullPricePhase(Run& run)
{
    auto* form = ShowForm<CSFSOrderDlg>(run.page, 2, kSfsSubPage);
    Check(form != nullptr, "定向报价 offers the 即远掉 form");
    if (!form)
        return;
    // A new inquiry: the form still shows the swap answered before.
    form->on_btnReset_clicked();
    Wait(200);
    Check(form->CurrentView() == OtcOrderForm::View::NewInquiry, "重置 returns the form to a new inquiry");
    CSFSOrderDlg::Form& ui = form->Ui();
    const std::size_t boxesBefore = run.boxes.texts.size();
    ui.m_TradeType->SetCurrentByData("27");
    Wait(200);
    Check(ui.m_TradeProd->SetCurrentByData("AU9999.W") == 0, "the swap contract AU9999.W is offered");
    Wait(800);
    ui.m_SpotPrice->setText(QStringLiteral("452.30"));
    ui.m_datepoint->setText(QStringLiteral("12"));
    ui.m_RomotePoint->setText(QStringLiteral("24.5"));
    form->on_m_SpotPrice_editingFinished();
    Wait(300);
    bool contractBox = false;
    for (std::size_t i = boxesBefore; i < run.boxes.texts.size(); ++i)
        contractBox = contractBox || run.boxes.texts[i].contains(QStringLiteral("合约信息失败"));
    Check(!contractBox, "choosing the contract shows no box about its information");
    std::printf("full prices: %s / %s\n", ui.leFullPrice->text().toUtf8().constData(),
                ui.leFarFullPrice->text().toUtf8().constData());
    Check(ui.leFullPrice->text() == QStringLiteral("452.420") && ui.leFarFullPrice->text() == QStringLiteral("452.545"),
          "near and far full prices: the spot price and the points in hundredths");
    Picture(QStringLiteral("swap-full-prices"));
}

void LendingPhase(Run& run)
{
    auto* form = ShowForm<CLoanOrderDlg>(run.page, 1, kLendSubPage);
    Check(form != nullptr, "定向询价 offers the 拆借 form");
    if (!form)
        return;
    CLoanOrderDlg::Form& ui = form->Ui();
    if (ui.m_ProdCode->SetCurrentByData("AU9999.L") != 0)
        ui.m_ProdCode->setCurrentIndex(ui.m_ProdCode->count() > 1 ? 1 : 0);
    Wait(300);
    ui.m_LoanBs->SetCurrentByData("s");
    QStringList warehouses;
    for (int i = 1; i < ui.m_StorId->count(); ++i)
        warehouses << ui.m_StorId->itemText(i);
    std::printf("lending warehouses: %s\n", warehouses.join(QStringLiteral(" ")).toUtf8().constData());
    Check(!warehouses.isEmpty() && ui.m_StorId->isEnabled(), "a lender's form lists its contract's warehouses");
    ui.m_StorId->showPopup();
    Wait(400);
    Picture(QStringLiteral("lending-warehouses"));
    ui.m_StorId->hidePopup();
    ui.m_Volume->setText(QStringLiteral("20"));
    ui.m_StorId->setCurrentIndex(1);
    ui.m_period->SetCurrentByData("1M");
    ui.m_InterestType->SetCurrentByData("1");
    ui.m_LiquType->SetCurrentByData("0");
    ui.m_ValidTime->setValue(30);
    otccheck::TypeSeat(*form, 0, "001700");
    otccheck::TypeSeat(*form, 1, "002100");
    Wait(300);
    Picture(QStringLiteral("lending-inquiry-filled"));
    Check(SendAndTip(run, ui.btnSend, QStringLiteral("拆借发送"), QStringLiteral("lending-inquiry-sent")),
          "拆借发送成功");
}

void CurvesPhase(Run& run)
{
    EnquiryPrice& page = run.page;
    page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kForwardDock));
    page.ForwardCurve()->on_pushButton_Find_clicked();
    Wait(800);
    Check(page.ForwardCurve()->Table()->model()->rowCount() > 0, "the forward price curve lists rows");
    Picture(QStringLiteral("forward-curve"));
    page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kVolatilityDock));
    page.VolatilityCurve()->on_pushButton_Find_clicked();
    Wait(800);
    Check(page.VolatilityCurve()->Table()->model()->rowCount() > 0, "the implied volatility curve lists rows");
    Picture(QStringLiteral("volatility-curve"));
}

void PublicQuotesPhase(Run& run)
{
    QMenu holder;
    QAction* entry = otccheck::OtcMenuEntry(run.window, holder, QStringLiteral("报价"));
    Check(entry != nullptr, "the menu entry of 公开报价最优行情");
    if (!entry)
        return;
    entry->trigger();
    Wait(1200);
    auto* board = scripted::Shown<COtcPublicQtDlg>();
    Check(board != nullptr, "公开报价最优行情 opens");
    Picture(QStringLiteral("public-best-quotes"));
    if (board)
        board->close();
    Wait(300);
}

void ManagementMenusPhase(Run& run)
{
    run.page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kManagementDock));
    EPRequestQuote* management = run.page.Management();
    for (int i = 0; i < EPRequestQuote::kListCount; ++i) {
        QMenu* menu = management->Menu(i);
        QPushButton* button = management->Button(i);
        if (!menu || !button)
            continue;
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        Wait(400);
        Picture(QStringLiteral("management-menu-%1").arg(i + 1));
        menu->hide();
        Wait(200);
    }
}

void OtcPhase(MainWindow& window, bool offline)
{
    otccheck::Boxes boxes(&window);
    window.SwitchToTab(kOtcTab);
    Wait(1500);
    auto* page = qobject_cast<EnquiryPrice*>(window.Page(kOtcTab));
    Check(page != nullptr, "询价 builds the inquiry-price page");
    if (!page)
        return;
    Run run{window, *page, offline, boxes};
    PagePhase(run);
    ForwardInquiryPhase(run);
    ReceivedSwapPhase(run);
    FullPricePhase(run);
    LendingPhase(run);
    otccheck::RunOtcRenewalSteps(run);
    CurvesPhase(run);
    PublicQuotesPhase(run);
    ManagementMenusPhase(run);
    otccheck::RunOtcFlowSteps(run);
    otccheck::RunOtcRegistrationEntrySteps(run);
    otccheck::RunOtcRegistrationListSteps(run);
    otccheck::RunOtcOpenPriceSteps(window, offline, boxes);
    otccheck::RunOtcPostTradeSteps(run);
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_otccheck", "otc", OtcPhase);
}
