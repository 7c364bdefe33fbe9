// etfdemo: the gold ETF forms on their own, answered from the offline demo
// data (Simulate/Data.ini).
//
//   etfdemo [bind|bind-bound|bind-unbound|bind-ask|bind-refused|
//            page|page-purchase|page-redeem-refused] [--shot <file.png>]
//
// bind the binding form after its query; bind-bound with a bound fund
// chosen (only "解绑" open); bind-unbound with a fund not bound chosen;
// bind-ask the bind question for a fund without binding record and an
// account entered by hand; bind-refused the same bind refused by the server,
// with its reason (offline every bind is accepted: this view answers the bind
// of 159937 as the stand-in does). page the whole ETF page with its
// three docks; page-purchase a purchase of 1000 g of Au99.99 and 2000 g of
// Au(T+D) with its estimate and question; page-redeem-refused a redemption
// of 50000 shares refused below the minimum weight. With --shot the window
// (the whole screen for the boxes) is saved as a PNG picture and the program
// exits.

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/etf/ETFBind.h"
#include "client/etf/ETFTransactionflow.h"
#include "client/etf/EtfInstaller.h"
#include "client/etf/ExchangeTradedFund.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/ui/BusinessPages.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>


namespace {

constexpr int kShotDelayMs = 2500;
constexpr int kClickDelayMs = 400;
const char* const kBound = "518880";
const char* const kUnbound = "159934";
const char* const kRefused = "159937";

// Offline answers, except the bind of 159937: refused with a reason.
class RefusingBindHandler : public CommHandlerBase
{
public:
    explicit RefusingBindHandler(CommHandlerBase& offline) : m_offline(offline) { SetCurrent(this); }
    ~RefusingBindHandler() { SetCurrent(&m_offline); }

    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket&, CReqPacket&, CallContext&) override { return -1; }
    int HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx) override
    {
        if (ctx.code == "4530" && req.Value("oper_flag") == "2" && req.Value("etf_id") == kRefused) {
            rsp.SetAnswer("#rsp_msg=绑定申请未受理#oper_flag=2#etf_bind_rsp_code=RSP200017#"
                          "etf_bind_rsp_msg=证券账号与交易单元不匹配，请核对后重新申请#",
                          "00000000", ctx);
            return 0;
        }
        return m_offline.HandlePacketCommon(rsp, answer, req, ctx);
    }

private:
    CommHandlerBase& m_offline;
};

void LoadDemoSession()
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    session.SetLoginUserId("1001000001");
    session.SetExchDate("20261217");
    // The ETF code tables of the login answer, and the instrument table.
    const char* const codes[][3] = {
        {"b_etf_bind_flag", "0", "未绑定"},       {"b_etf_bind_flag", "1", "已绑定"},
        {"b_etf_bind_flag", "2", "绑定申请中"},   {"b_etf_bind_flag", "3", "解绑申请中"},
        {"b_etf_subs_rede_flag", "0", "认购"},    {"b_etf_subs_rede_flag", "1", "申购赎回"},
        {"b_etf_subs_rede_flag", "2", "仅申购"},  {"b_etf_subs_rede_flag", "3", "仅赎回"},
        {"b_etf_sub_state", "0", "认购期"},       {"b_etf_sub_state", "1", "正常交易"},
        {"b_etf_trade_type", "020", "认购"},      {"b_etf_trade_type", "022", "申购"},
        {"b_etf_trade_type", "024", "赎回"}};
    for (const auto& c : codes)
        CCodeTableMgr::Instance().AddCode(c[0], CodeItem{c[1], c[2]});
    CInstMgr::Instance().Load();
}

// The ETF page; for the trade views the panel's trade is entered and sent.
QWidget* MakePage(const QString& view)
{
    auto* page = qobject_cast<ExchangeTradedFund*>(BusinessPages::Build(QStringLiteral("ETF")));
    page->setWindowTitle(QStringLiteral("ETF"));
    page->resize(1560, 860);
    ETFTransactionflow* panel = page->TransactionFlow();
    if (view == "page-purchase") {
        panel->comboBox->SetCurrentByData(kBound);
        panel->spbProdCode[0]->setValue(1000);
        panel->spbProdCode[2]->setValue(2000);
    } else if (view == "page-redeem-refused") {
        panel->radioRed->click();
        panel->comboBox->SetCurrentByData(kBound);
        panel->spbProdCode[0]->setValue(50000);
    }
    if (view != "page")
        QTimer::singleShot(kClickDelayMs, panel, [panel] { panel->btnOK->click(); });
    return page;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartDemoClient(true, [] {
        InstallRefDataLookups();
        InstallEtfServices();
    });
    LoadDemoSession();
    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("bind"));
    const QString& view = args.view;
    RefusingBindHandler refusing(CommHandlerBase::Current());

    QWidget* window = nullptr;
    if (view.startsWith("page")) {
        window = MakePage(view);
    } else {
        auto* form = new ETFBind;
        form->setWindowTitle(QStringLiteral("ETF绑定"));
        form->resize(900, 480);
        if (view == "bind-bound") {
            form->comboBox->SetCurrentByData(kBound);
        } else if (view == "bind-unbound") {
            form->comboBox->SetCurrentByData(kUnbound);
        } else if (view != "bind") {
            // A fund without binding record: the account is entered by hand.
            form->comboBox->SetCurrentByData(kRefused);
            form->leAcctStockNo->setText(QStringLiteral("A880123456"));
            form->leDepositUnit->setText(QStringLiteral("00109"));
            QTimer::singleShot(kClickDelayMs, form, [form] { form->pushButton_bind->click(); });
        }
        window = form;
    }
    window->show();

    const bool box = view == "bind-ask" || view == "bind-refused" || view == "page-purchase" ||
                     view == "page-redeem-refused";
    if (view == "bind-refused") {
        // Yes to the question; the reason's box follows.
        QTimer::singleShot(kClickDelayMs * 3, [] {
            if (QWidget* question = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(question, "accept");
        });
    }
    SaveShotLater(window, args.shot, kShotDelayMs, box);
    return app.exec();
}
