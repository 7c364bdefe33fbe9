// rfqdemo: the margin-RFQ order ticket on its own, over built-in demo data
// (three RFQ instruments, the tenors TODAY to 3M, standard quotations of their
// lines, the trade-type code table), answering its orders itself.
//
//   rfqdemo [collapsed|expanded|swap|confirm|click|boards|sorted|boardclick] [--shot <file.png>]
//
// collapsed: the ticket on a spot line, depth with five levels a side;
// expanded: the same with all ten; swap: a SPOT-1M swap line; confirm: the
// confirmation before sending; click: the click-to-trade ticket of the first
// sell level; boards: both quotation boards beside the ticket with live
// quotations; sorted: the standard board sorted by its last price while
// quotations arrive; boardclick: "点价成交" from a bid price of the board.
// lists, lists-invalid, lists-match, lists-all: the ticket beside the RFQ
// order flow (under that filter), match flow and positions; cancelconfirm:
// "撤单确认" for two selected orders. negswap: the SPOT-1M swap quoted below
// zero, "点价成交" from its first sell level and the confirmation of one hand
// (the R401 price sent is printed); staleboard: the standard board built over
// a stored quotation, then a quotation that returns its cells to empty.
// With --shot the window (or the dialog) is saved as a PNG picture and the
// program exits.
//
// Registration views (RegDemo.h): reglist the registration list; regadd the
// new registration over it; regswap the same as a swap; regmodify the
// registration the customer sells opened for change; regdelete the list
// asking to delete a registration.

#include "tests/client/DemoDriverSupport.h"
#include "client/rfq/demo/RegDemo.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CSimulateMgr.h"
#include "client/orders/OrdersInstaller.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/MultiQuotation.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqInstaller.h"
#include "client/rfq/RfqMgr.h"
#include "client/rfq/RfqQtDlg.h"
#include "client/rfq/RfqUnStdQtDlg.h"
#include "client/rfq/TradeRfq.h"
#include "client/rfq/demo/RfqListsDemo.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/CusTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPixmap>
#include <QSpinBox>
#include <QTableWidget>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int kShotDelayMs = 1200;

// Answers every request of the ticket itself.
class DemoComm : public CommHandlerBase
{
public:
    DemoComm() { SetCurrent(this); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (IsRegDemoCode(ctx.code))
            return CSimulateMgr::Instance().GetPacket(rsp, req, ctx);
        if (ctx.code == "R401")
            std::printf("R401 entr_price=%s\n", req.Value("entr_price").c_str());
        rsp.SetAnswer("#rsp_msg=询价下单成功#local_order_no=RFQ00000901#", "00000000", ctx);
        return 0;
    }
};

CAlmRecordSet Set(const std::string& text)
{
    CAlmRecordSet set;
    set.Parse(text);
    return set;
}

void LoadDemoData()
{
    InstMgrRfq::Instance().Fill(Set("instid｜instno｜instname｜instunit｜∧"
                                    "Au99.99_RFQˇ1001ˇ黄金询价ˇ1000ˇ｜Au99.95_RFQˇ1002ˇ黄金99.95询价ˇ1000ˇ｜"
                                    "Ag99.99_RFQˇ1003ˇ白银询价ˇ1000ˇ｜∧"));
    RfqMgr::Instance().SetTenors(Set("duedatetype｜duedate｜ternorname｜∧"
                                     "sˇ2026-12-17ˇTODAYˇ｜sˇ2026-12-18ˇTOMˇ｜sˇ2026-12-21ˇSPOTˇ｜"
                                     "sˇ2027-01-18ˇ1Mˇ｜sˇ2027-03-17ˇ3Mˇ｜∧"));
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    codes.AddCode("b_rfqtradetype", CodeItem{"s", "即期"});
    codes.AddCode("b_rfqtradetype", CodeItem{"f", "远期"});
    codes.AddCode("b_rfqtradetype", CodeItem{"w", "掉期"});
    CGlobalMgr::Instance().SetExchDate("20261217");
    CGlobalMgr::Instance().SetLoginUserId("1001000001");

    struct Line
    {
        const char* tenor;
        const char* due;
        const char* farTenor;
        const char* farDue;
        const char* type;
        double last;
    };
    const Line lines[] = {{"SPOT", "20261221", " ", " ", "s", 452.30},
                          {"SPOT", "20261221", "1M", "20270118", "w", 1.250}};
    for (const Line& l : lines) {
        CBroadcastPacket p;
        p.SetString("instID", "Au99.99_RFQ");
        p.SetString("instNo", "1001");
        p.SetString("dueDate", l.due);
        p.SetString("farDueDate", l.farDue);
        p.SetString("ternorName", l.tenor);
        p.SetString("farTernorName", l.farTenor);
        p.SetString("tradeType", l.type);
        const double step = l.type[0] == 'w' ? 0.005 : 0.05;
        for (int i = 0; i < 10; ++i) {
            const std::string k = std::to_string(i + 1);
            p.SetString("askPrice" + k, std::to_string(l.last + step * (i + 1)));
            p.SetString("bidPrice" + k, std::to_string(l.last - step * i));
            p.SetString("askLot" + k, std::to_string(3 + i));
            p.SetString("bidLot" + k, std::to_string(5 + 2 * i));
        }
        p.SetString("lastPrice", std::to_string(l.last));
        QuoteMgrRfq::GetInstance().OnRecvStdQuotation(p);
    }
}

// One round of live data: every standard line of two instruments (plain or
// compact-looking prices moving up and down, some levels missing), a book
// change of a broken-date and of a swap line, now and then a match.
void FeedRound(int n)
{
    std::vector<RfqQuoteKey> lines;
    InstMgrRfq::Instance().BuildStdQuoteKeys(lines);
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    for (size_t i = 0; i < lines.size(); ++i) {
        const RfqQuoteKey& k = lines[i];
        if (k.instID == "Ag99.99_RFQ" || (i + n) % 3 != 0)
            continue;
        const bool swap = !k.farTernorName.empty();
        const double base = swap ? 1.2 : 452.3;
        const double step = swap ? 0.005 : 0.05;
        const double last = base + step * static_cast<double>((static_cast<int>(i) * 7 + n * 3) % 11 - 5);
        CBroadcastPacket p;
        for (const auto& f : {std::make_pair("instID", k.instID), std::make_pair("instNo", k.instNo),
                              std::make_pair("dueDate", k.dueDate), std::make_pair("farDueDate", k.farDueDate),
                              std::make_pair("ternorName", k.ternorName),
                              std::make_pair("farTernorName", k.farTernorName)})
            p.SetString(f.first, f.second.empty() ? " " : f.second);
        p.SetString("instID", k.instID);
        p.SetString("dueDate", k.dueDate);
        p.SetString("tradeType", k.TradeType());
        p.SetString("lastPrice", std::to_string(last));
        p.SetString("openPrice", std::to_string(base));
        p.SetString("highPrice", std::to_string(base + 5 * step));
        p.SetString("lowPrice", std::to_string(base - 5 * step));
        p.SetString("lastSettle", std::to_string(base));
        p.SetString("bidPrice1", std::to_string(last - step));
        p.SetString("askPrice1", (i % 5 == 4) ? "88888.888" : std::to_string(last + step));
        p.SetString("bidLot1", std::to_string(2 + (n + i) % 9));
        p.SetString("askLot1", (i % 5 == 4) ? "88888888" : std::to_string(1 + (n * 2 + i) % 7));
        p.SetString("tradeVolume", std::to_string(10 * n + static_cast<int>(i)));
        p.SetString("Posi", std::to_string(500 + n));
        p.SetString("singleWeight", "1000");
        p.SetString("turnOver", std::to_string((10 * n + static_cast<int>(i)) * 452300));
        p.SetString("quoteDate", "20261217");
        p.SetString("quoteTime", "0930" + std::to_string(10 + n % 50));
        p.SetString("sequenceNo", std::to_string(n));
        store.OnRecvStdQuotation(p);
    }
    const struct
    {
        const char* due;
        const char* far;
        double price;
    } unstd[] = {{"20270215", "", 452.1}, {"20261221", "20270301", 1.27}};
    for (const auto& u : unstd) {
        CBroadcastPacket p;
        p.SetString("instID", "Au99.99_RFQ");
        p.SetString("instNo", "1001");
        p.SetString("dueDate", u.due);
        p.SetString("farDueDate", u.far);
        p.SetString("tradeType", *u.far ? "w" : "f");
        p.SetString("buyOrSell", n % 2 ? "b" : "s");
        const double step = *u.far ? 0.005 : 0.05;
        p.SetString("price", std::to_string(u.price + (n % 2 ? -step : step) * (1 + n % 3)));
        p.SetString("quantity", std::to_string(1 + n % 4));
        p.SetString("quoteDate", "20261217");
        p.SetString("naturalDate", "20261217");
        p.SetString("quoteTime", "0931" + std::to_string(10 + n % 50));
        p.SetString("sequenceNo", std::to_string(n + 1));
        store.OnRecvUnStdQuotation(p);
        if (n % 4 == 3) {
            p.SetString("matchPrice", std::to_string(u.price));
            p.SetString("tradeVolume", "2");
            p.SetString("sequenceNo", std::to_string(n + 1000));
            store.OnRecvUnStdMatch(p);
        }
    }
}

// A standard quotation of one Au99.99_RFQ line, first levels only.
void StdQuote(const char* tenor, const char* due, const char* farTenor, const char* farDue, const char* type,
              std::vector<std::pair<const char*, const char*>> fields)
{
    CBroadcastPacket p;
    p.SetString("instID", "Au99.99_RFQ");
    p.SetString("instNo", "1001");
    p.SetString("ternorName", tenor);
    p.SetString("dueDate", due);
    p.SetString("farTernorName", farTenor);
    p.SetString("farDueDate", farDue);
    p.SetString("tradeType", type);
    for (const auto& [key, value] : fields)
        p.SetString(key, value);
    QuoteMgrRfq::GetInstance().OnRecvStdQuotation(p);
}

// Grabs the top window (a dialog when one is open) after the delay, then quits.
void ShootLater(QWidget* main, const QString& file)
{
    QTimer::singleShot(kShotDelayMs, [main, file] {
        QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : main;
        target->grab().save(file);
        QApplication::exit(0);
        if (QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    StartDemoClient(false, [] {
        InstallOrderServices();
        InstallRfqServices();
    });
    DemoComm comm;
    LoadDemoData();

    std::string mode = "collapsed";
    QString shot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else
            mode = arg;
    }
    // The order flow, match flow and positions beside the ticket.
    if (ShowRfqListsDemo(mode, shot))
        return app.exec();
    if (IsRegDemoMode(mode)) {
        StartRegDemo(mode, shot.toStdString());
        return app.exec();
    }

    if (mode == "staleboard") {
        // Stored before the board is built, as when the page is opened late.
        StdQuote("TODAY", "20261217", " ", " ", "s",
                 {{"bidPrice1", "452.35"}, {"bidLot1", "3"}, {"tradeVolume", "10"}, {"sequenceNo", "5"},
                  {"lastPrice", "452.30"}, {"askPrice1", "452.40"}, {"askLot1", "2"}});
        auto* board = new RfqQtDlg;
        board->setWindowTitle(QString::fromUtf8("标准行情"));
        board->resize(1500, 420);
        board->show();
        // The line in view; with --shot the board before the quotation goes
        // to <file>-before.png.
        QTimer::singleShot(200, [board, shot] {
            RfqQuoteKey today;
            today.instID = "Au99.99_RFQ";
            today.dueDate = "20261217";
            CusTableView* table = board->Table();
            table->scrollTo(table->model()->index(board->RowOf(today), 0), QAbstractItemView::PositionAtTop);
            if (!shot.isEmpty())
                board->grab().save(QString(shot).replace(QStringLiteral(".png"), QStringLiteral("-before.png")));
        });
        QTimer::singleShot(400, [] {
            std::thread([] {
                StdQuote("TODAY", "20261217", " ", " ", "s",
                         {{"bidPrice1", "88888.888"}, {"bidLot1", "0"}, {"tradeVolume", "0"}, {"sequenceNo", ""},
                          {"lastPrice", "452.30"}, {"askPrice1", "452.40"}, {"askLot1", "2"}});
            }).join();
        });
        if (!shot.isEmpty())
            ShootLater(board, shot);
        return app.exec();
    }
    if (mode == "negswap") {
        // Ten levels a side, every one below zero.
        static std::vector<std::string> texts;
        std::vector<std::pair<const char*, const char*>> levels = {{"lastPrice", "-1.52"}};
        for (int i = 0; i < 10; ++i) {
            const std::string k = std::to_string(i + 1);
            for (const std::string& text : {"askPrice" + k, Util::FormatDoubleFixed(-1.5 + 0.05 * i, 3),
                                            "askLot" + k, std::to_string(3 + i), "bidPrice" + k,
                                            Util::FormatDoubleFixed(-1.55 - 0.05 * i, 3), "bidLot" + k,
                                            std::to_string(5 + i)})
                texts.push_back(text);
        }
        texts.shrink_to_fit();
        for (size_t i = 0; i < texts.size(); i += 2)
            levels.push_back({texts[i].c_str(), texts[i + 1].c_str()});
        StdQuote("SPOT", "20261221", "1M", "20270118", "w", levels);
        CSysConfig::Instance().SetConfirmSendOrder(true);
        auto* ticket = new TradeRfq;
        ticket->setWindowTitle(QString::fromUtf8("保证金询价"));
        ticket->resize(720, 620);
        ticket->move(20, 20);
        ticket->show();
        RfqQuoteKey swap;
        swap.instID = "Au99.99_RFQ";
        swap.ternorName = "SPOT";
        swap.farTernorName = "1M";
        CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(&swap), 0, 0);
        // Each step runs inside the loop of the dialog the step before opened.
        QTimer::singleShot(300, [ticket] {
            QTableWidget* table = ticket->Depth()->Table();
            emit table->itemDoubleClicked(table->item(9, 1));
        });
        QTimer::singleShot(700, [] {
            for (TradeRfq* t : QApplication::activeModalWidget()->findChildren<TradeRfq*>()) {
                t->findChild<QSpinBox*>("spbAmount")->setValue(1);
                t->on_btnAsk_clicked();
            }
        });
        QTimer::singleShot(1300, [shot] {
            if (!shot.isEmpty())
                QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            if (auto* ok = QApplication::activeModalWidget()->findChild<QPushButton*>("btnOK"))
                ok->click();
        });
        QTimer::singleShot(1800, [] {
            std::fflush(stdout);
            std::exit(0);
        });
        return app.exec();
    }

    const bool boards = mode == "boards" || mode == "sorted" || mode == "boardclick";
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("保证金询价"));
    TradeRfq ticket(boards ? &window : nullptr);
    RfqQtDlg* stdBoard = nullptr;
    QWidget* shown = &ticket;
    if (boards) {
        FeedRound(0);
        auto* layout = new QHBoxLayout(&window);
        auto* split = new QSplitter(Qt::Vertical, &window);
        stdBoard = new RfqQtDlg(split);
        new RfqUnStdQtDlg(split); // owned by the splitter
        split->setSizes({560, 240});
        layout->addWidget(split, 3);
        layout->addWidget(&ticket, 2);
        window.resize(1560, 820);
        shown = &window;
        auto* feed = new QTimer(&window);
        QObject::connect(feed, &QTimer::timeout, [] {
            static int n = 1;
            FeedRound(n++);
        });
        feed->start(250);
    } else {
        ticket.setWindowTitle(QString::fromUtf8("保证金询价"));
        ticket.resize(720, 620);
    }
    shown->show();
    if (mode == "sorted")
        stdBoard->Table()->sortByColumn(stdBoard->FieldColumn(RfqQtDlg::kLast), Qt::DescendingOrder);
    if (mode == "boardclick") {
        QTimer::singleShot(600, [stdBoard] {
            CusTableView* table = stdBoard->Table();
            const int column = stdBoard->FieldColumn(RfqQtDlg::kBid1);
            for (int row = 0; row < table->RowCount(); ++row) {
                const QModelIndex cell = table->model()->index(row, column);
                if (cell.data().toString() != "-") {
                    emit table->doubleClicked(cell);
                    break;
                }
            }
        });
    }
    RfqQuoteKey key;
    key.instID = "Au99.99_RFQ";
    key.ternorName = "SPOT";
    key.dueDate = "20261221";
    if (mode == "swap") {
        key.farTernorName = "1M";
        key.farDueDate = "20270118";
    }
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(&key), 0, 0);
    ticket.findChild<QSpinBox*>("spbAmount")->setValue(3);
    if (mode == "expanded")
        QTimer::singleShot(100, [&ticket] { ticket.Depth()->ToolButton()->click(); });
    if (mode == "confirm") {
        CSysConfig::Instance().SetConfirmSendOrder(true);
        ticket.findChild<QDoubleSpinBox*>("dspbPrice")->setValue(452.35);
        QTimer::singleShot(300, [&ticket] { ticket.on_btnAsk_clicked(); });
    }
    if (mode == "click") {
        QTimer::singleShot(300, [&ticket] {
            QTableWidget* table = ticket.Depth()->Table();
            emit table->itemDoubleClicked(table->item(9, 1));
        });
    }
    if (!shot.isEmpty())
        ShootLater(shown, shot);
    return app.exec();
}
