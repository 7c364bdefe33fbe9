// otcdemo: the OTC market views and combos on their own, answered from the
// offline demo data (Simulate/Data.ini: instruments, periods, curves).
//
//   otcdemo [curves|board|board-lend|board-option|board-quotes|
//            board-lend-quotes|board-option-quotes|board-sorted|period|
//            period-broken] [--shot <file.png>]
//
// curves both curve views queried for 2026-12-15 to 2026-12-17, as the
// inquiry page docks them; board, board-lend and board-option the three tabs
// of the public best-quote board before any quote, with "-quotes" after
// quotes pushed on the GUI thread (buses 103 to 105); board-sorted the first
// tab with quotes after a sort by the best bid, then one more quote; period a
// swap period combo on "1M" with its date edit; period-broken on "BROKEN".
// With --shot the window is saved as a PNG picture and the program exits.
// The views of the order forms are listed in InquiryViews.h.
//
// The registration list and its detail dialogs: reg-list, reg-list-counter,
// reg-forward, reg-lend, reg-option, reg-sfs, reg-disabled, reg-cust-pass,
// reg-member-refuse and reg-member-refuse-failed (RegDemo.h).
//
// The post-trade lists and details: post-lend, post-lend-detail, post-price,
// post-price-detail, post-price-incomplete, post-price-foreign, post-broker,
// post-broker-dates, post-broker-detail and post-broker-entered
// (PostTradeDemo.h).

#include "tests/client/DemoDriverSupport.h"

#include "client/otc/demo/RegDemo.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/demo/InquiryViews.h"

#include "client/otc/demo/PostTradeDemo.h"
#include "client/otc/refdata/COtcPublicQtDlg.h"
#include "client/otc/refdata/CSfsPublicQt.h"
#include "client/otc/refdata/ForwardPriceCurve.h"
#include "client/otc/refdata/ImpliedVolatilityCurve.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/otc/refdata/OtcPublicQuote.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "client/ui/GtTableWidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kShotDelayMs = 1500;

OtcPublicQuote Quote(const std::string& rowText, const std::string& period, const char* bid, const char* ask,
                     int n)
{
    OtcPublicQuote q;
    q.rowText = rowText;
    q.period = period;
    q.localNo = "P26121700" + std::to_string(10 + n);
    q.quoteTime = "0935" + std::to_string(10 + n);
    q.bidPrice = bid;
    q.bidSeatID = "001700";
    q.bidMemberAbbrID = "甲银行";
    q.bidValidTime = "300";
    q.bidOrderNo = "OTC" + std::to_string(500000 + n);
    q.bidQuoteTime = q.quoteTime;
    if (*ask) {
        q.askPrice = ask;
        q.askSeatID = "002100";
        q.askMemberAbbrID = "乙银行";
        q.askValidTime = "300";
        q.askOrderNo = "OTC" + std::to_string(600000 + n);
        q.askQuoteTime = q.quoteTime;
    }
    return q;
}

void Publish(int bus, const OtcPublicQuote& quote)
{
    CMessageBus::Instance().Publish(bus, reinterpret_cast<WPARAM>(&quote), 0, 0);
}

// Quotes of a few rows of each tab, one without an ask.
void PushQuotes()
{
    Publish(OtcBusMsg::kSfsPublicQuote, Quote("AU9999.W T+2", "T+2", "0.35", "0.42", 1));
    Publish(OtcBusMsg::kSfsPublicQuote, Quote("AU9999.W 1M", "1M", "2.10", "2.35", 2));
    Publish(OtcBusMsg::kSfsPublicQuote, Quote("AG9999.W 3M", "3M", "38", "", 3));
    Publish(OtcBusMsg::kLendPublicQuote, Quote("AU9999.L 1M", "1M", "0.0245", "0.0260", 4));
    Publish(OtcBusMsg::kLendPublicQuote, Quote("AG9999.L 3M", "3M", "0.0310", "", 5));
    Publish(OtcBusMsg::kOptionPublicQuote, Quote("AU9999.O 1M PUT 25D", "1M", "3.20", "3.45", 6));
    Publish(OtcBusMsg::kOptionPublicQuote, Quote("AU9999.O 3M CALL 50D", "3M", "7.80", "8.10", 7));
}

QWidget* Curves()
{
    auto* host = new QWidget;
    host->setWindowTitle(QStringLiteral("远期价格曲线 / 期权隐含波动率曲线"));
    auto* layout = new QVBoxLayout(host);
    auto* forward = new ForwardPriceCurve(host);
    auto* volatility = new ImpliedVolatilityCurve(host);
    layout->addWidget(new QLabel(QStringLiteral("远期价格曲线"), host));
    layout->addWidget(forward);
    layout->addWidget(new QLabel(QStringLiteral("期权隐含波动率曲线"), host));
    layout->addWidget(volatility);
    for (OtcCurveView* view : std::initializer_list<OtcCurveView*>{forward, volatility}) {
        view->StartDate()->SetDateText("20261215");
        view->EndDate()->SetDateText("20261217");
        view->FindButton()->click();
    }
    host->resize(1000, 720);
    return host;
}

QWidget* Period(bool broken)
{
    auto* host = new QWidget;
    host->setWindowTitle(QStringLiteral("期限"));
    auto* form = new QFormLayout(host);
    auto* period = new CmbPeriodOtc(host);
    auto* date = new CusDateEdit(host);
    date->setCalendarPopup(true);
    form->addRow(QStringLiteral("期限"), period);
    form->addRow(QStringLiteral("到期日"), date);
    period->Fill("27", false, nullptr, date);
    period->setCurrentIndex(broken ? period->count() - 1 : period->findData(QStringLiteral("1M")));
    host->resize(320, 110);
    return host;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Table cells show codes by their descriptions, as in the client.
    StartDemoClient(true, [] { InstallRefDataLookups(); });
    OtcMgr::Instance().LoadAll();

    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("curves"));
    const QString& view = args.view;
    if (IsRegView(view))
        return RunRegView(app, args);
    QWidget* window = nullptr;
    if (view == "curves") {
        window = Curves();
    } else if (view.startsWith("board")) {
        auto* board = new COtcPublicQtDlg();
        if (view.endsWith("-quotes") || view == "board-sorted")
            PushQuotes();
        if (view.startsWith("board-lend"))
            board->Tabs()->setCurrentIndex(1);
        if (view.startsWith("board-option"))
            board->Tabs()->setCurrentIndex(2);
        if (view == "board-sorted") {
            GtTableWidget* table = board->Board(0)->Table();
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == QStringLiteral("最优买价"))
                    table->sortByColumn(c, Qt::DescendingOrder);
            Publish(OtcBusMsg::kSfsPublicQuote, Quote("AU9999.W 1M", "1M", "2.15", "2.30", 8));
        }
        window = board;
    } else if (view == "period" || view == "period-broken") {
        window = Period(view == "period-broken");
    } else if (QWidget* form = InquiryView(view)) {
        window = form;
    } else if (IsPostTradeView(view)) {
        window = MakePostTradeView(view);
        if (!window)
            return 2;
    } else {
        return 2;
    }
    window->show();
    SaveShotLater(window, args.shot, kShotDelayMs, IsPostTradeView(view) && PostTradeViewShotsScreen(view));
    return app.exec();
}
