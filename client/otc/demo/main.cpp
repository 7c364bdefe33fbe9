// otcdemo: the OTC market views and combos on their own, answered from the
// offline demo data (Simulate/Data.ini: instruments, periods, curves).
//
//   otcdemo [curves|board|board-lend|board-option|board-quotes|
//            board-lend-quotes|board-option-quotes|board-sorted|period|
//            period-broken|flows-sent|flows-received|flows-received-before|
//            flows-scrolled] [--shot <file.png>]
//
// curves both curve views queried for 2026-12-15 to 2026-12-17, as the
// inquiry page docks them; board, board-lend and board-option the three tabs
// of the public best-quote board before any quote, with "-quotes" after
// quotes pushed on the GUI thread (buses 103 to 105); board-sorted the first
// tab with quotes after a sort by the best bid, then one more quote; period a
// swap period combo on "1M" with its date edit; period-broken on "BROKEN".
// flows-sent and flows-received the inquiry flows after the broadcasts of
// the demo section "otcflows" (each kind sent and received, replies, states,
// a refused inquiry), sorted by the volume column; flows-received-before the
// received table before another account's reply removed the option inquiry;
// flows-scrolled the sent table scrolled sideways with "orderNo" frozen.
// With --shot the window is saved as a PNG picture and the program exits.
// The views of the order forms are listed in InquiryViews.h, those of the
// spot/forward/swap form and of the whole page in SfsViews.h, those of the
// registration entry form in RegFormViews.h.
//
// The registration list and its detail dialogs: reg-list, reg-list-counter,
// reg-forward, reg-lend, reg-option, reg-sfs, reg-disabled, reg-cust-pass,
// reg-member-refuse and reg-member-refuse-failed (RegDemo.h).
//
// The post-trade lists and details: the views post-* (PostTradeDemo.h).

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CConfigMgrL.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSimulateMgr.h"
#include "client/otc/demo/InquiryViews.h"
#include "client/otc/demo/PostTradeDemo.h"
#include "client/otc/demo/RegDemo.h"
#include "client/otc/demo/RegFormViews.h"
#include "client/otc/demo/SfsViews.h"
#include "client/otc/flows/CQpTradeDlgEx.h"
#include "client/otc/flows/CQpTradeInfoRecvFlowDlg.h"
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"
#include "client/otc/refdata/COtcPublicQtDlg.h"
#include "client/otc/refdata/COtcTradeMgr.h"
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
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>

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

// Feeds the lines of the demo section "otcflows" to the order book on the
// GUI thread, by their broadcast names (the driver sits below the area's
// installer, which routes them in the program); with `keepForeign` false the
// reply of another account to the received option inquiry is left out.
void FeedFlows(bool keepForeign)
{
    using Push = void (COtcTradeMgr::*)(const CBroadcastPacket&);
    static const std::map<std::string, Push> kBook = {
        {"onOtcBroadcastSFReq", &COtcTradeMgr::OnSfsOrderReq},
        {"onOtcBroadcastSFRsp", &COtcTradeMgr::OnSfsOrderRsp},
        {"onOtcBroadcastSF", &COtcTradeMgr::OnSfsOrderRtn},
        {"onOtcBroadcastLendReq", &COtcTradeMgr::OnLendOrderReq},
        {"onOtcBroadcastLendRsp", &COtcTradeMgr::OnLendOrderRsp},
        {"onOtcBroadcastLend", &COtcTradeMgr::OnLendOrderRtn},
        {"onOtcBroadcastOptionReq", &COtcTradeMgr::OnOptionOrderReq},
        {"onOtcBroadcastOptionRsp", &COtcTradeMgr::OnOptionOrderRsp},
        {"onOtcBroadcastOption", &COtcTradeMgr::OnOptionOrderRtn},
        {"onOtcBroadcastInquiryState", &COtcTradeMgr::OnInquiryState},
        {"onOtcBroadcastReplyState", &COtcTradeMgr::OnReplyState},
        {"onOtcBroadcastReplySFS", &COtcTradeMgr::OnReplySfs},
        {"onOtcBroadcastReplyLend", &COtcTradeMgr::OnReplyLend},
        {"onOtcBroadcastReplyOption", &COtcTradeMgr::OnReplyOption}};
    CConfigMgrL brc;
    const std::string path = CSimulateMgr::Instance().GetBrcIniPath();
    if (brc.Load(path, "otcflows") != 0 || !brc.FindSection("otcflows"))
        return;
    for (const std::string& line : brc.FindSection("otcflows")->lines) {
        CBroadcastPacket packet;
        packet.Decode(line);
        const std::string api = packet.Value("ApiName");
        if (!keepForeign && api == "onOtcBroadcastReplyOption" && packet.Value("acctNo") != "1001000001")
            continue;
        const auto push = kBook.find(api);
        if (push != kBook.end())
            (COtcTradeMgr::Instance().*push->second)(packet);
    }
}

QWidget* Flows(const QString& view)
{
    // The customer of the demo data: own replies are those of his account.
    OfflineDemoLogIn();
    auto* flows = new CQpTradeDlgEx();
    flows->resize(1100, 360);
    FeedFlows(view != "flows-received-before");
    const bool received = view.startsWith("flows-received");
    if (received)
        flows->ReceiveButton()->click();
    CQpTradeInfoBaseFlowDlg* flow = received ? static_cast<CQpTradeInfoBaseFlowDlg*>(flows->RecvFlow())
                                             : flows->SendFlow();
    GtTableWidget* table = flow->Table();
    if (view == "flows-scrolled") {
        QTimer::singleShot(300, [table] {
            table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum() / 2);
        });
    } else {
        table->sortByColumn(table->ColumnIndex("tradeVolume"), Qt::DescendingOrder);
    }
    return flows;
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
    } else if (view.startsWith("flows")) {
        window = Flows(view);
    } else if (view == "period" || view == "period-broken") {
        window = Period(view == "period-broken");
    } else if (QWidget* form = InquiryView(view)) {
        window = form;
    } else if (QWidget* sfs = SfsView(view)) {
        window = sfs;

    } else if (QWidget* regForm = RegFormView(view)) {
        window = regForm;
    } else if (IsPostTradeView(view)) {
        window = MakePostTradeView(view);
        if (!window)
            return 2;
    } else {
        return 2;
    }
    window->show();
    // The refusal of "其他价格" is a box of its own: the whole screen shows it.
    SaveShotLater(window, args.shot, kShotDelayMs,
                  RegFormViewShotsScreen(view) || (IsPostTradeView(view) && PostTradeViewShotsScreen(view)));
    return app.exec();
}
