// korvane_otcpopups: the system-message pop-ups of OTC requests sent through
// the OTC request facade, in the program's own main window on a real X
// display: an inquiry ("I402") the stand-in accepts, then one it refuses (the
// switch file "otc_refuse_next" in its settings' folder, bankserver_data
// beside the program), a deal cancellation ("I418") it refuses, and a deal
// query ("I427") whose gold trading code ("2012") is refused, answered here in
// place of the stand-in. Offline the demo data accepts the inquiry and
// nothing else is sent.
// Usage: korvane_otcpopups <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QPushButton>
#include <QTextEdit>

#include <fstream>
#include <functional>

#include "client/comm/CCommHandler.h"
#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/shell/MainWindow.h"
#include "client/shell/TipsDlg.h"
#include "client/shell/app/ScriptedRun.h"

namespace {

using scripted::Check;
using scripted::Wait;

// Sends a request; the pop-up that follows is pictured, checked for its
// text and closed.
void SendAndPicture(MainWindow& window, const std::function<int()>& send, int expected, const QString& text,
                    const QString& picture)
{
    Check(send() == expected, qPrintable(picture + QStringLiteral(": result")));
    Wait(600);
    TipsDlg* tips = window.TipPager();
    Check(tips && tips->isVisible() && (tips->windowTitle() + tips->ContentView()->toPlainText()).contains(text),
          qPrintable(picture + QStringLiteral(": pop-up ") + text));
    scripted::NumberedPicture(picture);
    if (tips && tips->isVisible())
        if (auto* ok = tips->findChild<QPushButton*>(QStringLiteral("pushButton")))
            ok->click();
    Wait(300);
}

// A spot inquiry as the order form sends it.
int SendInquiry()
{
    ReqI402 request;
    request.list_counter_member_id = "002100,";
    request.bs = "b";
    request.otc_trade_type = "25";
    request.trade_init_mode = "1";
    request.prod_code = "Au99.99";
    request.volume = 2;
    request.period = "SPOT";
    request.valid_time = "5";
    RspI402 answer;
    return OtcRequestApi::SendSfsInquiry(answer, request, "即远期询价", CommHandlerBase::kNotifyAlways);
}

void RefuseNextOtcRequest()
{
    std::ofstream(QCoreApplication::applicationDirPath().toStdString() + "/bankserver_data/otc_refuse_next");
}

// The program's handler, except that "2012" is refused.
class Refusing2012 : public CommHandlerBase
{
public:
    Refusing2012() { SetCurrent(this); }
    ~Refusing2012() { SetCurrent(nullptr); }
    int Init(StrRecord2& result, CallContext& params) override { return CCommHandler::Instance().Init(result, params); }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (ctx.code != "2012")
            return CCommHandler::Instance().SendAndReceive(rsp, req, ctx);
        rsp.SetError("ERR20120", "客户信息不存在");
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const auto phase = [](MainWindow& window, bool offline) {
        SendAndPicture(window, SendInquiry, 0, QStringLiteral("即远期询价成功"), QStringLiteral("otc-accepted"));
        if (offline)
            return;
        RefuseNextOtcRequest();
        SendAndPicture(window, SendInquiry, -1, QStringLiteral("即远期询价失败"), QStringLiteral("otc-refused"));

        // A post-trade window's deal cancellation: failures only, no caption.
        RefuseNextOtcRequest();
        const auto cancel = [] {
            ReqI418 request;
            request.oper_flag = 1;
            request.match_no = "M25000001";
            request.cust_id = "1000000001";
            request.cancel_flag = "1";
            request.otc_trade_type = "25";
            RspI418 answer;
            return OtcRequestApi::ApplyDealCancel(answer, request, "", CommHandlerBase::kNotifyFailure);
        };
        SendAndPicture(window, cancel, -1, QStringLiteral("成交单状态不允许撤销"), QStringLiteral("otc-i418-refused"));

        // The deal query while the gold trading code cannot be had: only the
        // failure of "2012" is reported, and no query goes out.
        Refusing2012 refusing;
        const auto query = [] {
            ReqI427 request;
            request.oper_flag = 1;
            request.otc_trade_type = "25";
            RspI427 answer;
            return OtcRequestApi::QueryMatchFlow(answer, request, "询价即远掉交易查询", CommHandlerBase::kNotifyFailure);
        };
        SendAndPicture(window, query, -1, QStringLiteral("获取客户黄金交易编码失败"),
                       QStringLiteral("otc-i427-no-gold-code"));
    };
    return scripted::RunLoggedIn(argc, argv, "korvane_otcpopups", "otc pop-ups", phase);
}
