/*
 * Shows the RFQ ticket beside the order, match and position lists and plays the server for them
 * within the same process. ShowRfqListsDemo loads the code tables, lets a static ListsDemoServer
 * push a fixed set of orders into OrderMgrRfq, and only then builds the window. Requests sent
 * later end in SendAndReceive, which answers at once and queues the matching pushes for the event
 * loop. The server keeps each accepted order with its unfilled hands, so Accept has to come before
 * Match or Cancel for the same order number.
 */
#include "client/rfq/demo/RfqListsDemo.h"

#include "tests/client/BrcTestSupport.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/EntryFlowRfq.h"
#include "client/rfq/MatchFlowRfq.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/PosiRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/TradeRfq.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace {

constexpr int kShotDelayMs = 1500;

// The head names eight fields, each ended by a bar, and each record then gives its values in that
// order. The quantities agree with each other: yesterday's position plus bought less sold is the
// current one, as 2 + 3 - 0 = 5 in the first record. Keep that when changing a row.
const char* const kPositions =
    "#rsp_msg=查询成功#htm_agreement_mag=instno｜duedate｜last_rfq_posi_amt｜curr_rfq_posi_amt｜curr_rfq_can_use｜"
    "curr_buy_amt｜curr_sell_amt｜curr_posi_bal｜∧1001ˇ20270317ˇ2ˇ5ˇ5ˇ3ˇ0ˇ2261750.9ˇ｜1001ˇ20270118ˇ0ˇ3ˇ3ˇ3ˇ0ˇ"
    "1357050.5ˇ｜1002ˇ20270118ˇ1ˇ1ˇ1ˇ0ˇ0ˇ-3.7ˇ｜1009ˇ20261221ˇ0ˇ2ˇ2ˇ2ˇ0ˇ904700ˇ｜∧#";

// Filled by position in the demo table and in the R401 branch, so a new or moved member has to be
// followed in both places; the strings would otherwise shift without a compile error.
struct DemoOrder
{
    std::string local, orderNo, inst, bs, type, due, tenor, farDue, farTenor, price;
    int amount;
};

// Builds the fields that order and cancel pushes share, always with the success code. ApiName is
// left out because the same fields go out under several names; the caller appends it.
BrcFields OrderFields(const DemoOrder& o, const std::string& state, int remain, const std::string& msg,
                      const std::string& time)
{
    return {{"quoteLocalOrderNo", o.local}, {"quoteOrderNo", o.orderNo},   {"orderStatus", state},
            {"instID", o.inst},             {"price", o.price},            {"quantity", std::to_string(o.amount)},
            {"remainQuantity", std::to_string(remain)}, {"buyOrSell", o.bs}, {"rfqTradeType", o.type},
            {"dueDate", o.due},             {"farDueDate", o.farDue},      {"ternorName", o.tenor},
            {"farTernorName", o.farTenor},  {"applyTime", time},           {"NodeType", "10"},
            {"RspCode", "RSP000000"},       {"RspMsg", msg}};
}

void OrderPush(const char* api, const DemoOrder& o, const std::string& state, int remain, const std::string& msg,
               const std::string& time = "093200")
{
    BrcFields f = OrderFields(o, state, remain, msg, time);
    f.push_back({"ApiName", api});
    OrderMgrRfq::Instance().OnOrderPush(MakeBrc(f));
}

// Reports one hand at the order's own price. It leaves the unfilled quantity alone; Match lowers
// that and sends the order push that goes with it.
void MatchPush(const DemoOrder& o, const std::string& matchNo, const std::string& time)
{
    OrderMgrRfq::Instance().OnMatchPush(MakeBrc({{"ApiName", "onRecVtCBonRtnT222"}, {"quoteMatchNo", matchNo},
                                                 {"quoteOrderNo", o.orderNo}, {"quoteLocalOrderNo", o.local},
                                                 {"instID", o.inst}, {"matchPrice", o.price}, {"tradeVolume", "1"},
                                                 {"matchTime", time}, {"buyOrSell", o.bs},
                                                 {"rfqTradeType", o.type}, {"dueDate", o.due},
                                                 {"ternorName", o.tenor}, {"farTernorName", o.farTenor},
                                                 {"tradeOrRegist", "0"}, {"matchType", "0"}, {"nearOrFar", "n"},
                                                 {"forceOrderFlag", "0"}, {"NodeType", "10"}}));
}

// The server's side of the demo: an accepted order is echoed, answered,
// returned and matched in two parts; a cancel is answered and returned.
class ListsDemoServer : public CommHandlerBase
{
public:
    ListsDemoServer() { SetCurrent(this); }

    // The state goes from "1" in the echo to "o" in the answer and the return, with all hands
    // still unfilled. The order is stored first, since Match and Cancel find it by its order
    // number.
    void Accept(const DemoOrder& o)
    {
        m_orders[o.orderNo] = o;
        m_remain[o.orderNo] = o.amount;
        OrderPush("onReqVtidsT200", o, "1", o.amount, "");
        OrderPush("onRecVtCBonRspT201", o, "o", o.amount, "报单已受理");
        OrderPush("onRecVtCBonRtnT202", o, "o", o.amount, "已报入交易所");
    }
    void Match(const std::string& orderNo, const std::string& matchNo, const std::string& time)
    {
        const DemoOrder& o = m_orders[orderNo];
        // A reference, so the decrement below is kept for the next match or cancel. Order 903 with
        // 2 hands goes to 1 ("p") and then 0 ("c"); order 901 with 3 hands is left at 1 and stays
        // "p". The caller must not match an order that has no hands left.
        int& remain = m_remain[orderNo];
        MatchPush(o, matchNo, time);
        --remain;
        OrderPush("onRecVtCBonRtnT202", o, remain > 0 ? "p" : "c", remain, remain > 0 ? "部分成交" : "全部成交");
    }
    // An unknown order number gives no push at all. Otherwise both pushes carry state "d" and the
    // hands that were still unfilled, for example 5 for order 904.
    void Cancel(const std::string& orderNo)
    {
        auto it = m_orders.find(orderNo);
        if (it == m_orders.end())
            return;
        for (const char* api : {"onRecVtCBonRspT211", "onRecVtCBonRtnT212"}) {
            BrcFields f = OrderFields(it->second, "d", m_remain[orderNo], "撤单成功", "093200");
            f.push_back({"ApiName", api});
            OrderMgrRfq::Instance().OnCancelPush(MakeBrc(f));
        }
    }

    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (ctx.code == "R405") {
            rsp.SetAnswer(kPositions, "00000000", ctx);
        } else if (ctx.code == "R402") {
            rsp.SetAnswer("#rsp_msg=询价撤单成功#", "00000000", ctx);
            const std::string orderNo = req.Value("order_no");
            // The cancel pushes wait for the event loop, so the sender has its answer first. The
            // order number is copied out beforehand because the request may no longer exist by
            // then.
            QTimer::singleShot(0, [this, orderNo] { Cancel(orderNo); });
        } else if (ctx.code == "R401") {
            // Numbers count up from 910, above the 901 to 906 of the prepared orders, so a ticket
            // order never overwrites one of them in the maps. The first one gets the local number
            // RFQ0000910.
            const std::string local = "RFQ0000" + std::to_string(m_next);
            DemoOrder o{local, "R00000000000" + std::to_string(m_next), req.Value("instno"), req.Value("bs"),
                        req.Value("rfqtradetype"), req.Value("duedate"), req.Value("ternorname"),
                        req.Value("farduedate"), req.Value("farternorname"), req.Value("entr_price"),
                        std::atoi(req.Value("entr_amount").c_str())};
            ++m_next;
            rsp.SetAnswer("#rsp_msg=询价下单成功#local_order_no=" + local + "#", "00000000", ctx);
            // The answer with the local order number is returned before any push for that order
            // runs. The order is captured by value, as the local one ends with this call.
            QTimer::singleShot(0, [this, o] {
                Accept(o);
                // At most two hands are matched: an order for 1 hand stops after one part as fully
                // matched, one for 3 hands keeps 1 open and can still be cancelled.
                for (int part = 0; part < 2 && m_remain[o.orderNo] > 0; ++part)
                    Match(o.orderNo, "M" + o.orderNo.substr(1) + std::to_string(part), "093300");
            });
        } else {
            rsp.SetAnswer("#rsp_msg=ok#", "00000000", ctx);
        }
        return 0;
    }

private:
    std::map<std::string, DemoOrder> m_orders;
    std::map<std::string, int> m_remain;
    int m_next = 910;
};

// Leaves one order in each situation the filters tell apart: 901 partly matched, 902 and 905
// untouched, 903 fully matched, 904 cancelled and 906 refused. The cancel view relies on 902 and
// 905 still being open.
void PlayDemoOrders(ListsDemoServer& server)
{
    const DemoOrder orders[] = {
        {"RFQ00000901", "R000000000000901", "1001", "b", "s", "20261221", "SPOT", "", "", "452.350", 3},
        {"RFQ00000902", "R000000000000902", "1001", "s", "f", "20270118", "1M", "", "", "453.100", 2},
        {"RFQ00000903", "R000000000000903", "1001", "b", "w", "20261221", "SPOT", "20270118", "1M", "1.250", 2},
        {"RFQ00000904", "R000000000000904", "1003", "s", "s", "20261218", "TOM", "", "", "5720.000", 5},
        {"RFQ00000905", "R000000000000905", "1001", "b", "f", "20270215", "Broken", "", "", "452.800", 4},
    };
    for (const DemoOrder& o : orders)
        server.Accept(o);
    server.Match("R000000000000901", "M000000000000901", "093201");
    server.Match("R000000000000901", "M000000000000902", "093203");
    server.Match("R000000000000903", "M000000000000903", "093210");
    server.Match("R000000000000903", "M000000000000904", "093212");
    server.Cancel("R000000000000904");
    // A refused order: the answer carries another code.
    DemoOrder refused{"RFQ00000906", "", "1001", "b", "s", "20261221", "SPOT", "", "", "449.000", 1};
    // The refused order goes straight to OrderMgrRfq and has no order number, so the server does
    // not know it and cannot match or cancel it.
    BrcFields f = OrderFields(refused, "o", 1, "询价报单被拒绝：报价已失效", "093220");
    f.push_back({"ApiName", "onRecVtCBonRspT201"});
    // The code is replaced in place because OrderFields has already written the success code;
    // appending another would leave the field in the message twice.
    for (auto& kv : f)
        if (kv.first == "RspCode")
            kv.second = "RSP100023";
    OrderMgrRfq::Instance().OnOrderPush(MakeBrc(f));
}

// The content becomes a child of the box, which belongs to the parent, so the lists created
// without a parent are deleted together with the window.
QWidget* Titled(const char* title, QWidget* content, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(QString::fromUtf8(title), box);
    label->setStyleSheet("font-weight: bold; padding: 2px;");
    layout->addWidget(label);
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

}  // namespace

// The view is looked up before anything is changed, so false means that no code table, order or
// window was touched and the caller can try another demo.
bool ShowRfqListsDemo(const std::string& view, const QString& shot)
{
    static const std::map<std::string, const char*> filters = {{"lists", "radioButton_Valid"},
                                                               {"lists-invalid", "radioButton_Invalid"},
                                                               {"lists-match", "radioButton_Match"},
                                                               {"lists-all", "radioButton_All"},
                                                               {"cancelconfirm", "radioButton_Valid"}};
    const auto filter = filters.find(view);
    if (filter == filters.end())
        return false;

    // The code tables the login answer brings.
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const std::vector<std::vector<const char*>> tables = {
        {"b_entr_stat", "o", "已报入", "p", "部分成交", "c", "全部成交", "d", "已撤单", "1", "未报入", "2", "无效"},
        {"b_buyorsell", "b", "买", "s", "卖"},
        {"b_tradeorregist", "0", "交易", "1", "登记"},
        {"b_rfqmatch_type", "0", "询价成交", "1", "点价成交"},
        {"b_nearorfar", "n", "近端", "f", "远端"},
        {"b_forceorderflag", "0", "正常", "1", "强平"},
    };
    // The first entry is the table name and the rest are pairs of code and text. With the five
    // entries of "b_buyorsell" the index takes 1 and 3 and then stops.
    for (const auto& t : tables)
        for (size_t i = 1; i + 1 < t.size(); i += 2)
            codes.AddCode(t[0], CodeItem{t[i], t[i + 1]});

    // Static because the queued pushes hold its address and requests still arrive after this
    // function has returned.
    static ListsDemoServer server;
    PlayDemoOrders(server);

    auto* window = new QWidget();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromUtf8("保证金询价"));
    auto* layout = new QHBoxLayout(window);
    auto* ticket = new TradeRfq(window);
    layout->addWidget(ticket, 2);
    auto* split = new QSplitter(Qt::Vertical, window);
    auto* orders = new EntryFlowRfq();
    auto* matches = new MatchFlowRfq();
    auto* positions = new PosiRfq();
    split->addWidget(Titled("询价委托", orders, split));
    split->addWidget(Titled("询价成交", matches, split));
    split->addWidget(Titled("询价持仓", positions, split));
    split->setSizes({340, 260, 200});
    layout->addWidget(split, 5);
    window->resize(1580, 860);
    window->show();

    // A click, unlike setting the button checked, also emits the clicked signal, so the filter is
    // applied as it is for a user.
    orders->findChild<QRadioButton*>(filter->second)->click();
    RfqQuoteKey line;
    line.instID = "Au99.99_RFQ";
    line.ternorName = "SPOT";
    line.dueDate = "20261221";
    // Sent after the ticket exists, so that it can receive the line. The message carries the
    // address of a local variable, so a receiver has to copy what it wants to keep.
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(&line), 0, 0);
    // The positions as a refresh from the context menu fetches them.
    QTimer::singleShot(100, positions, [positions] { positions->RefreshAction()->trigger(); });
    if (view == "cancelconfirm") {
        CSysConfig::Instance().SetConfirmCancelOrder(true);
        // Runs well before the picture at 1500 ms, so that a confirmation box is already open by
        // then. With the list as context object, the timer does nothing if the window has been
        // closed.
        QTimer::singleShot(300, orders, [orders] {
            GtTableWidget* table = orders->Table();
            QItemSelectionModel* selection = table->selectionModel();
            // Select without clearing adds each row to the selection, so both orders go into the
            // same cancel.
            for (const char* local : {"RFQ00000905", "RFQ00000902"})
                selection->select(table->model()->index(orders->FindRow(local), 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            orders->on_btnCancel_clicked();
        });
    }
    if (!shot.isEmpty()) {
        QTimer::singleShot(kShotDelayMs, [window, shot] {
            // An open box is saved alone, without the window behind it; with none open the whole
            // window is saved.
            QWidget* modal = QApplication::activeModalWidget();
            (modal ? modal : window)->grab().save(shot);
            QApplication::exit(0);
            if (modal)
                modal->close();
        });
    }
    return true;
}
