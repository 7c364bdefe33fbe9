// entrflowdemo: the entrust flow "报单流水(F4)" on its own, over a built-in
// order book of the trade day (working, partly filled, filled, cancelled and
// refused orders), with a request handler that accepts every request and
// reports nothing back.
//
//   entrflowdemo [valid|invalid|match|all|cancel|modify|timeout] [--shot <file.png>]
//
// valid, invalid, match, all: the panel under that state group while a
// working order is matched (its row blinks) and a match of the partly filled
// order arrives; cancel: two working orders selected and "撤单" pressed with
// "撤单确认" asked; modify: one working order selected and "改单" pressed
// (the dialog with the quotation's limits); timeout: the modification sent
// while the exchange never reports the cancel, with the system messages
// listed under the panel. With --shot the window (or the box that is asked)
// is saved as a PNG picture and the program exits.

#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"
#include "tests/client/comm/FakeCommHandler.h"

#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/orders/OrdersInstaller.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CustomSortFilterProxyModel.h"
#include "client/trading/EntryFlowDlg.h"
#include "client/trading/ModifyOrderDlg.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/CusTreeView.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr int kShotDelayMs = 1500;
constexpr int kMatchDelayMs = 700;
// Into the second half-period of the blinking, the coloured one.
constexpr int kBlinkShotMs = 750;

void AddInst(const std::string& code, const std::string& market, double tick, const std::string& variety)
{
    AddInstRecord(InsInfo(code), market, tick, variety);
}

// remain is the lots still open, so lots minus remain is what has been filled; the caller must
// keep it in step with status and with the matches pushed for the order. Order 905 has 6 lots with
// 3 open, status p, and one match of 3.
OrderInfo Order(const std::string& local, const std::string& orderNo, const std::string& inst, int direction,
                int kind, double price, int lots, int remain, const std::string& status, const std::string& time,
                const std::string& msg)
{
    OrderInfo o;
    o.localOrderNo = local;
    o.orderNo = orderNo;
    o.req.ins = InsInfo(inst);
    o.req.tradeType.direction = direction;
    o.req.tradeType.kind = kind;
    o.req.price = price;
    o.req.amount = lots;
    o.req.orderType = "0";
    o.remainAmount = remain;
    o.status = status;
    o.applyTime = time;
    o.RspMsg = msg;
    return o;
}

// local and orderNo must repeat those of the order the match belongs to, while matchNo differs for
// each match: 905 gets M905a at start-up and M905b later. lots counts this match alone, not a
// running total.
MatchInfo Match(const std::string& local, const std::string& orderNo, const std::string& matchNo,
                const std::string& inst, int direction, int kind, double price, int lots)
{
    MatchInfo m;
    m.localOrderNo = local;
    m.orderNo = orderNo;
    m.matchNo = matchNo;
    m.req.ins = InsInfo(inst);
    m.req.tradeType.direction = direction;
    m.req.tradeType.kind = kind;
    m.req.price = price;
    m.req.amount = lots;
    return m;
}

void LoadDemoData()
{
    AddInst("Au99.99", "00", 0.01, "Au99.99");
    AddInst("Au(T+D)", "02", 0.01, "Au99.99");
    AddInst("Ag(T+D)", "02", 1, "Ag99.9");
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    // Each row is table, code and text. The b_entr_stat rows cover the status codes of the orders
    // below, so a new status there needs a row here.
    const char* const tables[][3] = {
        {"b_entr_stat", "o", "已报入"},      {"b_entr_stat", "p", "部分成交"},    {"b_entr_stat", "c", "全部成交"},
        {"b_entr_stat", "d", "已撤单"},      {"b_entr_stat", "2", "无效"},        {"b_entr_stat", "s", "系统撤单"},
        {"b_order_type", "0", "普通限价指令"}, {"b_order_type", "1", "限价FAK"},
        {"exch_code", "4011", "现货实盘买入"}, {"exch_code", "4012", "现货实盘卖出"},
        {"exch_code", "4041", "现货延期交收开多仓"}, {"exch_code", "4042", "现货延期交收开空仓"},
        {"exch_code", "4043", "现货延期交收平多仓"}, {"exch_code", "4044", "现货延期交收平空仓"}};
    for (const auto& t : tables)
        codes.AddCode(t[0], CodeItem{t[1], t[2]});
    StoreQuote("Au(T+D)", {{"last", "451.80"}, {"highLimit", "481.07"}, {"lowLimit", "418.13"}});
    StoreQuote("Ag(T+D)", {{"last", "5720"}, {"highLimit", "6086"}, {"lowLimit", "5290"}});

    LoginAnswer answer;
    answer.acct_type = "1";
    CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), answer);

    // Orders go in before their matches, and the filled lots agree: 903 has 1 lot with none open
    // and a match of 1, 905 has 3 of 6 open and a match of 3. 904 was refused and has an empty
    // orderNo, so only its local number identifies it.
    COrderHandler& book = COrderHandler::Instance();
    book.OnOrder(Order("901", "10000000000000000901", "Au(T+D)", 1, 3, 451.80, 2, 2, "o", "09:30:20", "已报入交易所"));
    book.OnOrder(Order("902", "10000000000000000902", "Ag(T+D)", 2, 3, 5730, 5, 5, "d", "09:30:25", "撤单成功"));
    book.OnOrder(Order("903", "10000000000000000903", "Au99.99", 1, 1, 452.35, 1, 0, "c", "09:30:30", "全部成交"));
    book.OnOrder(Order("904", "", "Au99.99", 2, 1, 480.00, 1, 1, "2", "09:30:35", "委托价格超出涨跌停板"));
    book.OnOrder(Order("905", "10000000000000000905", "Au(T+D)", 2, 3, 452.10, 6, 3, "p", "09:31:02", "部分成交"));
    book.OnOrder(Order("906", "10000000000000000906", "Au(T+D)", 1, 4, 451.60, 3, 3, "o", "09:31:40", "已报入交易所"));
    book.OnOrder(Order("907", "10000000000000000907", "Ag(T+D)", 1, 3, 5712, 4, 4, "o", "09:32:05", "已报入交易所"));
    book.OnMatch(Match("903", "10000000000000000903", "M903", "Au99.99", 1, 1, 452.35, 1));
    book.OnMatch(Match("905", "10000000000000000905", "M905a", "Au(T+D)", 2, 3, 452.10, 3));
}

void SelectOrders(EntryFlowDlg& flow, const std::vector<std::string>& locals)
{
    CusTreeView* table = flow.Table();
    table->clearSelection();
    for (const std::string& local : locals) {
        const int row = flow.FindOrderRow(local, "01");
        if (row < 0)
            continue;
        // FindOrderRow gives a row of the source model, while the selection model works on what
        // the table shows. With a filter model the index must be mapped, or sorting and filtering
        // could put the selection on another order. An order that is filtered out maps to an
        // invalid index and is not selected.
        QModelIndex index = table->ModelIndex(row);
        if (table->FilterModel())
            index = table->FilterModel()->mapFromSource(index);
        // Select without Clear adds the row to those already chosen, which is how the cancel view
        // gets 906 and 901 together.
        table->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Must be started before the box opens, because opening it blocks the code that clicked. The timer
// still fires inside the box's own event loop, grabs only the box and then ends the program; if no
// modal window is open it exits without a file.
void ShotOfModal(const QString& shot, int delayMs)
{
    QTimer::singleShot(delayMs, [shot] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->grab().save(shot);
        QApplication::exit(0);
    });
}

// Fills the modification dialog with a new price and lots, then accepts it.
class DemoFlow : public EntryFlowDlg
{
public:
    // While false, the dialog opens for the user as usual; only the timeout view sets it to true.
    bool answerModify = false;

protected:
    // With answerModify set, the dialog is never run: the values are entered, OK is clicked in
    // code, and result() tells the caller whether the dialog accepted. In the timeout view this
    // asks to turn order 906 from 3 lots at 451.60 into 2 lots at 451.95.
    int RunModifyDialog(ModifyOrderDlg* dialog) override
    {
        if (!answerModify)
            return EntryFlowDlg::RunModifyDialog(dialog);
        dialog->Ui().dsbPrice->setValue(451.95);
        dialog->Ui().sbAmount->setValue(2);
        dialog->Ui().btnOK->click();
        return dialog->result();
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartDemoClient(false, [] {
        InstallOrderServices();
        InstallRefDataLookups();
    });
    FakeCommHandler requests;
    LoadDemoData();
    CSysConfig& config = CSysConfig::Instance();
    config.m_ConfirmModifyOrder = false;

    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("valid"));
    const QString& view = args.view;
    const QString& shot = args.shot;

    QWidget window;
    window.setWindowTitle(QStringLiteral("报单流水(F4)"));
    auto* layout = new QVBoxLayout(&window);
    // The layout makes flow a child of window, which destroys it. The timer lambdas use flow and
    // its form, and both stay alive while exec runs.
    auto* flow = new DemoFlow;
    layout->addWidget(flow, 3);
    window.resize(1100, 420);
    const EntryFlowDlg::Form& ui = flow->Ui();

    if (view == "invalid")
        ui.radioButton_Invalid->setChecked(true);
    else if (view == "match")
        ui.radioButton_Match->setChecked(true);
    else if (view == "all")
        ui.radioButton_All->setChecked(true);

    window.show();
    if (view == "valid" || view == "invalid" || view == "match" || view == "all") {
        // M905b brings order 905 to 4 of 6 lots, and M901 fills 1 of the 2 lots of the working
        // order 901.
        QTimer::singleShot(kMatchDelayMs, [] {
            COrderHandler& book = COrderHandler::Instance();
            book.OnMatch(Match("905", "10000000000000000905", "M905b", "Au(T+D)", 2, 3, 452.10, 1));
            book.OnMatch(Match("901", "10000000000000000901", "M901", "Au(T+D)", 1, 3, 451.80, 1));
            book.OnMatch(Match("903", "10000000000000000903", "M903b", "Au99.99", 1, 1, 452.35, 1));
        });
        // The picture is taken at 700 + 750 = 1450 ms, so the blinking that the matches start is
        // in its coloured half.
        SaveShotLater(&window, shot, kMatchDelayMs + kBlinkShotMs, false);
    } else if (view == "cancel") {
        config.m_ConfirmCancelOrder = true;
        // The click waits for the answer to the box, so this lambda is still running when the
        // picture is taken at 1500 ms.
        QTimer::singleShot(300, [flow, &ui] {
            SelectOrders(*flow, {"906", "901"});
            ui.btnCancel->click();
        });
        if (!shot.isEmpty())
            ShotOfModal(shot, kShotDelayMs);
    } else if (view == "modify") {
        QTimer::singleShot(300, [flow, &ui] {
            SelectOrders(*flow, {"905"});
            ui.btnModify->click();
        });
        if (!shot.isEmpty())
            ShotOfModal(shot, kShotDelayMs);
    } else if (view == "timeout") {
        // The system messages of the run, as the message list shows them.
        auto* messages = new QPlainTextEdit;
        messages->setReadOnly(true);
        layout->addWidget(messages, 2);
        window.resize(1100, 620);
        // Has to be set before the timer fires, or the dialog would wait for the user and the
        // message text would stay empty until then.
        flow->answerModify = true;
        QTimer::singleShot(300, [flow, &ui, messages] {
            SelectOrders(*flow, {"906"});
            ui.btnModify->click();
            // Title and content go to one arg() call, which fills %2 and %3 in a single pass, so a
            // %3 inside a title is not replaced. The list is read once, after the click returns;
            // later messages do not show.
            QString text;
            for (const SysMsgInfo& m : CSysMsgList::Instance().GetAll())
                text += QStringLiteral("[%1] %2\n%3\n\n")
                            .arg(m.id)
                            .arg(QString::fromStdString(m.title), QString::fromStdString(m.content));
            messages->setPlainText(text);
        });
        SaveShotLater(&window, shot, kShotDelayMs, false);
    }
    return app.exec();
}
