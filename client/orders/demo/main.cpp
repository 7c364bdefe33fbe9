// ordersdemo: the batch order window, the forecast-order window and the
// exchange-time converter on their own, over built-in demo data and a
// built-in stand-in for the server's answers.
//
//   ordersdemo [batch|forecast3|forecast4|modify|revoke|converter] [--shot <file.png>]
//
// batch both order rows filled and sent, with the result box open;
// forecast3 the list and an add with send type "3"; forecast4 an add with
// send type "4" whose start time came from the converter; modify and revoke
// a listed order being changed or revoked (their question open); converter
// the converter on its own. With --shot the screen is saved as a PNG picture
// after a moment and the program exits.

#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/CommHandlerBase.h"
#include "client/orders/BatchTradeDlg.h"
#include "client/orders/ConvertTimeDlg.h"
#include "client/orders/ForecastsOrderDlg.h"
#include "client/orders/OrdersInstaller.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

#include <map>
#include <string>

namespace {

// Has to outlast two action delays. In the batch and forecast4 views one 300 ms timer starts a
// second one, so the last scripted click lands at about 600 ms, and a picture at 1500 ms still
// leaves some 900 ms for the boxes to paint.
constexpr int kShotDelayMs = 1500;
constexpr int kActionDelayMs = 300;

// Answers by request code; "4073" by its oper_flag.
class DemoComm : public CommHandlerBase
{
public:
    int Init(StrRecord2&, CallContext&) override { return 0; }
    // Returns 0 whatever is asked, so a refusal shows only in the answer code put into rsp, as
    // with the "HJ4042" entry. The answer is set before the call returns, with no waiting, which
    // lets the view scripts in main() read a queried table on the next line.
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        // One code can serve several operations: a "4073" request with oper_flag 1 is looked up as
        // "4073_1" and finds the order list, with 4 as "4073_4" and finds the converted time.
        // Other codes are looked up unchanged.
        std::string key = ctx.code;
        if (key == "4073")
            key += "_" + req.Fields().GetValue("oper_flag");
        auto it = answers.find(key);
        // A code without an entry counts as accepted, with "00000000" and the message "ok". Only
        // refusals and answers whose fields a window reads need an entry in the map.
        const std::pair<std::string, std::string> answer =
            it != answers.end() ? it->second : std::make_pair(std::string("00000000"), std::string("#rsp_msg=ok#"));
        rsp.SetAnswer(answer.second, answer.first, ctx);
        return 0;
    }
    // Each value holds the answer code first and the "#key=value#" text second, the reverse of the
    // order in which SetAnswer takes them.
    std::map<std::string, std::pair<std::string, std::string>> answers;
};

// Takes the price step as a plain number: 0.01 for the gold instruments below, 1 for "Ag(T+D)".
void AddInst(const std::string& code, const std::string& market, double tick, const std::string& variety)
{
    AddInstRecord(InsInfo(code), market, tick, variety);
}

// Fills the shared managers as well as comm, so it runs before any window is built. The parts
// depend on each other: the user id stored at login is the cust_id of the "2012" answer and of the
// listed orders.
void LoadDemoData(DemoComm& comm)
{
    AddInst("Au99.99", "00", 0.01, "Au99.99");
    AddInst("Au(T+5)", "01", 0.01, "Au99.99");
    AddInst("Au(T+D)", "02", 0.01, "Au99.99");
    AddInst("Ag(T+D)", "02", 1, "Ag99.9");
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    // Each triple is code table, code, shown text. The views in main() select by code, so the
    // codes they use (4011, 4041 and 4042, send types 3 and 4, states 5 and 6) have to stay in
    // this list.
    const char* const pairs[][3] = {
        {"exch_code", "4011", "现货实盘买入"},       {"exch_code", "4012", "现货实盘卖出"},
        {"exch_code", "4021", "现货即期买入"},       {"exch_code", "4022", "现货即期卖出"},
        {"exch_code", "4041", "现货延期交收开多仓"}, {"exch_code", "4042", "现货延期交收开空仓"},
        {"exch_code", "4043", "现货延期交收平多仓"}, {"exch_code", "4044", "现货延期交收平空仓"},
        {"exch_code", "4045", "现货延期交收收货申报"}, {"exch_code", "4046", "现货延期交收交货申报"},
        {"exch_code", "4047", "现货延期交收中立仓买"}, {"exch_code", "4048", "现货延期交收中立仓卖"},
        {"acct_type", "1", "机构客户"},              {"acct_stat", "1", "正常"},
        {"order_send_type", "3", "状态触发"},        {"order_send_type", "4", "时间触发"},
        {"b_send_stat", "01", "未发送"},             {"b_send_stat", "02", "已发送"},
        {"b_send_stat", "03", "已撤消"},             {"b_inst_stat", "5", "连续交易"},
        {"b_inst_stat", "6", "暂停"},                {"b_inst_stat", "7", "交割申报"},
        {"b_inst_stat", "8", "交割申报结束"},        {"b_inst_stat", "9", "中立仓申报"}};
    for (const auto& p : pairs)
        codes.AddCode(p[0], CodeItem{p[1], p[2]});

    // Quotes are stored for three of the four instruments; "Au(T+5)" has none. "Au99.99" carries
    // "lastClose", the two T+D instruments "lastSettle".
    StoreQuote("Au99.99", {{"last", "452.30"}, {"bid1", "452.28"}, {"ask1", "452.35"}, {"highLimit", "481.61"},
                           {"lowLimit", "418.59"}, {"lastClose", "450.10"}});
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}, {"highLimit", "487.30"},
                           {"lowLimit", "414.70"}, {"lastSettle", "451.00"}});
    StoreQuote("Ag(T+D)", {{"last", "5720"}, {"bid1", "5719"}, {"ask1", "5721"}, {"highLimit", "6086"},
                           {"lowLimit", "5290"}, {"lastSettle", "5688"}});

    LoginAnswer login;
    login.user_id = "1001000001";
    login.acct_type = "1";
    login.branch_name = "上海分行营业部";
    CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);

    comm.answers["2012"] = {"00000000", "#rsp_msg=查询成功#oper_flag=7#cust_id=1001000001#cust_abbr=演示客户#"};
    comm.answers["1020"] = {"00000000",
                            "#rsp_msg=查询成功#oper_flag=1#c_acct_stat=1#f_curr_bal=5000000.00#"
                            "f_can_use_bal=4200000.00#f_can_get_bal=4180000.00#f_base_margin=72288.00#"};
    // The one entry that refuses. The batch view gives its second row trade type 4042 and its
    // first row 4011, which has no entry and falls to the default acceptance.
    comm.answers["4042"] = {"HJ4042", "#rsp_msg=可用资金不足#"};
    // Rows end with "∧" and values are parted by "｜", so an empty value keeps its separator or the
    // later ones shift. Rows of send type 4 fill the two time columns, as 09:00:00 and 09:30:00 in
    // the first; rows of send type 3 leave those empty and fill the two state columns after them,
    // as 6 and 5 in the second.
    comm.answers["4073_1"] = {
        "00000000",
        "#rsp_msg=查询成功#oper_flag=1#alm_result_list="
        "20261217｜F26121700001｜1001000001｜4041｜｜Au(T+D)｜451.25｜2｜4｜01｜09:00:00｜09:30:00｜｜｜∧"
        "20261217｜F26121700002｜1001000001｜4012｜｜Au99.99｜452.50｜1｜3｜01｜｜｜6｜5｜∧"
        "20261217｜F26121700003｜1001000001｜4042｜｜Au(T+D)｜455.00｜3｜4｜02｜20:00:00｜20:05:00｜｜｜∧"
        "20261217｜F26121700004｜1001000001｜4045｜｜Ag(T+D)｜0｜5｜3｜03｜｜｜5｜7｜∧#"};
    // A fixed answer whatever time is sent; for the 09:00:00 the views enter it reads as five
    // seconds later.
    comm.answers["4073_4"] = {"00000000", "#rsp_msg=转换成功#try_m_exch_time=09:00:05#"};
}

// Compares the "seq_no" cell of one row after another and gives the first match, or -1 when no row
// has that number, as in an empty table.
int RowOf(const GtTableWidget* table, const std::string& seq)
{
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->CellText(r, "seq_no").toStdString() == seq)
            return r;
    return -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Comes after QApplication, which Qt needs before any widget exists, and before the views
    // below build their windows.
    StartDemoClient(false, [] {
        InstallOrderServices();
        InstallRefDataLookups();
    });
    DemoComm comm;
    // Set before the first window, because the forecast view queries while it is being set up. The
    // handler lives on main()'s stack, so the pointer is cleared again once the event loop has
    // ended.
    CommHandlerBase::SetCurrent(&comm);
    LoadDemoData(comm);

    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("batch"));
    const QString& view = args.view;
    const QString& shot = args.shot;

    QWidget* window = nullptr;
    if (view == "batch") {
        auto* batch = new BatchTradeDlg;
        batch->cmbInst->SelectInst(InsInfo("Au99.99"));
        batch->cmbTradeType->SetCurrentByData("4011");
        batch->spinHand->setValue(2);
        batch->cmbInst2->SelectInst(InsInfo("Au(T+D)"));
        batch->cmbTradeType2->SetCurrentByData("4042");
        batch->spinHand2->setValue(3);
        window = batch;
        // Through the confirmation to the result box, which stays open.
        QTimer::singleShot(kActionDelayMs, batch, [batch] {
            // Started before the commit click: click() runs its slot at once, and a modal
            // confirmation keeps that call from returning, so only a timer already running can
            // press "确定". It fires once, which leaves the result box that follows open.
            QTimer::singleShot(kActionDelayMs, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->inherits("TemplateDialog"))
                        for (QPushButton* b : w->findChildren<QPushButton*>())
                            if (b->text() == QStringLiteral("确定"))
                                b->click();
            });
            batch->btnCommit->click();
        });
    } else if (view == "converter") {
        auto* converter = new ConvertTimeDlg;
        converter->setAttribute(Qt::WA_DeleteOnClose);
        converter->timeEdit->setTime(QTime(9, 0, 0));
        window = converter;
    } else {
        auto* forecast = new ForecastsOrderDlg;
        // Queries first, so that the modify and revoke branch finds its order in the table. A view
        // name that matches no branch also ends here and shows just the list.
        forecast->btnQry->click();
        window = forecast;
        if (view == "forecast3" || view == "forecast4") {
            forecast->btnAdd->click();
            forecast->cmbInst->SelectInst(InsInfo("Au(T+D)"));
            forecast->cmbTradeType->SetCurrentByData(view == "forecast3" ? "4041" : "4042");
            forecast->dbspinPrice->setValue(view == "forecast3" ? 451.25 : 452.00);
            forecast->spinAmt->setValue(2);
            forecast->cmbSendType->SetCurrentByData(view == "forecast3" ? "3" : "4");
            if (view == "forecast3") {
                forecast->cmbSrcStat->SetCurrentByData("6");
                forecast->cmbTargetStat->SetCurrentByData("5");
            } else {
                // "转" beside the start time: convert 09:00:00 exchange time.
                QTimer::singleShot(kActionDelayMs, forecast, [forecast] {
                    // Armed before the click on btnTranStart for the same reason as in the batch
                    // view: the converter has to be reached while that click is still running.
                    QTimer::singleShot(kActionDelayMs, [] {
                        for (QWidget* w : QApplication::topLevelWidgets())
                            if (auto* c = qobject_cast<ConvertTimeDlg*>(w); c && c->isVisible()) {
                                c->timeEdit->setTime(QTime(9, 0, 0));
                                c->btnConvert->click();
                            }
                    });
                    forecast->btnTranStart->click();
                    forecast->timeEnd->setTime(QTime(9, 30, 0));
                });
            }
        } else if (view == "modify" || view == "revoke") {
            const int row = RowOf(forecast->tableWidget, "F26121700001");
            forecast->tableWidget->selectRow(row);
            // selectRow() does not emit itemClicked, so the slot is called by hand; otherwise the
            // window would not handle the row as a clicked one.
            forecast->on_tableWidget_itemClicked(forecast->tableWidget->item(row, 0));
            if (view == "modify") {
                forecast->btnModify->click();
                forecast->timeEnd->setTime(QTime(10, 0, 0));
            }
            QPushButton* button = view == "modify" ? forecast->btnSave : forecast->btnRevoke;
            // Delayed so that the question opens inside app.exec(), after the window is shown and
            // the picture scheduled. A direct click here would hold main() at a modal question
            // before either had happened.
            QTimer::singleShot(kActionDelayMs, button, [button] { button->click(); });
        }
    }
    window->show();
    SaveShotLater(window, shot, kShotDelayMs, true);
    const int result = app.exec();
    CommHandlerBase::SetCurrent(nullptr);
    return result;
}
