#include "client/otc/demo/RegDemo.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/registration/COtcLendRegInfoDlg.h"
#include "client/otc/registration/COtcOptionRegInfo.h"
#include "client/otc/registration/COtcSfsRegInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CSysMsgList.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <map>
#include <string>

namespace {

constexpr int kClickDelayMs = 400;
constexpr int kShotDelayMs = 1500;
constexpr int kMessageWidth = 420;
constexpr int kMessageMargin = 24;

using Row = std::map<std::string, std::string>;

// The demo customer of the offline login is "1001000001".
Row Parties(bool ownSideSells)
{
    Row own = {{"member_no", "0016"},       {"member_id", "001600"}, {"cust_id", "1001000001"},
               {"acct_abbr", "演示客户"},     {"trader_id", "T0016001"}, {"trade_role", "1"},
               {"broker_id", "B0016"},        {"source_id", "01"}};
    Row counter = {{"counter_member_no", "0017"},   {"counter_member_id", "001700"},
                   {"counter_cust_id", "1001000002"}, {"counter_acct_abbr", "华东金银"},
                   {"counter_trader_id", "T0017001"}, {"counter_trade_role", "2"},
                   {"counter_broker_id", "B0017"},   {"counter_source", "02"}};
    own.insert(counter.begin(), counter.end());
    own["buyorsell"] = ownSideSells ? "拆出" : "买方";
    return own;
}

// Registration rows as "I414" lists them: codes as they travel.
Row LendRow()
{
    Row row = Parties(true);
    row.insert({{"match_no", "M28000101"}, {"order_no", "OTC28000101"}, {"prod_code", "AU9999.L"},
                {"otc_trade_type", "28"}, {"trade_or_registe", "登记"}, {"liqu_type", "是"},
                {"bef_match_no", ""}, {"match_amount", "10"}, {"match_weight", "10000"}, {"period", "3M"},
                {"due_date", "20270317"}, {"lend_type", "黄金拆借"}, {"value_date", "20261217"},
                {"pay_date", "20270317"}, {"notional_principal", "4518000.00"}, {"annualrate", "2.45"},
                {"price_unit", "元/克"}, {"base_price", "451.80"}, {"interest", "27672.75"},
                {"return_ware_type", "实物还金"}, {"ware_stor_id", "上海一号库"}, {"back_stor_id", "上海一号库"},
                {"variety_id", "Au99.99"}, {"exch_date", "20261217"}, {"apply_time", "10:15:32"},
                {"apply_date", "20261217"}, {"create_date", "20261216"},
                {"remark", "到期一次还本付息；<b>提前还金需双方书面同意</b>"}, {"cust_confirm_state", "0"},
                {"member_confirm_state", "0"}});
    return row;
}

Row OptionRow()
{
    Row row = Parties(false);
    row.insert({{"match_no", "M29000101"}, {"order_no", "OTC29000101"}, {"prod_code", "AU9999.O"},
                {"otc_trade_type", "29"}, {"trade_or_registe", "登记"}, {"option_type", "看涨"},
                {"exe_type", "欧式"}, {"match_amount", "5"}, {"inst_unit", "1000"}, {"match_weight", "5000"},
                {"price", "455.00"}, {"period", "1M"}, {"exe_date", "20270117"}, {"end_time", "15:00:00"},
                {"settle_accouts_date", "20270119"}, {"option_money", "3.20"}, {"settle_accouts_type", "实物交割"},
                {"public_offer_flag", "否"}, {"option_pay_date", "20261218"}, {"ref_price_type", "上金所基准价"},
                {"ref_price_up_down", "0"}, {"create_date", "20261216"}, {"exch_date", "20261217"},
                {"apply_date", "20261217"}, {"otcregconfirmtime", "2026-12-17 10:20:05"}, {"stor_id", "S01"},
                {"remark", "行权以当日午盘基准价为准"}, {"cust_confirm_state", "1"}, {"member_confirm_state", "0"}});
    return row;
}

Row SfsRow(bool spot)
{
    Row row = Parties(false);
    row.insert({{"match_no", spot ? "M25000101" : "M27000101"}, {"order_no", spot ? "OTC25000101" : "OTC27000101"},
                {"prod_code", spot ? "AU9999.S" : "AG9999.W"}, {"otc_trade_type", spot ? "25" : "27"},
                {"trade_or_registe", "登记"}, {"match_amount", "2"}, {"match_weight", spot ? "2000" : "30000"},
                {"price_unit", spot ? "1" : "3"}, {"exch_unit", spot ? "1000" : "15"}, {"liqu_type", "是"},
                {"settle_accouts_type", "实物交割"}, {"apply_date", "20261217"}, {"exch_date", "20261217"},
                {"otc_reg_confirm_time", "2026-12-17 09:45:12"}, {"create_date", "20261216"},
                {"public_offer_flag", "否"}, {"cfets_match_no", ""}, {"ref_ticket_id", ""},
                {"price", spot ? "451.80" : "5720"}, {"period", spot ? "T+2" : "1M"},
                {"due_date", spot ? "20261221" : "20270117"}, {"ref_price_type", "固定价格"},
                {"ref_price_date", ""}, {"ref_price", ""}, {"ref_price_up_down", ""},
                {"other_ref_price_info", ""}, {"stor_id", spot ? "" : "S01"},
                {"remark", spot ? "" : "近端买入、远端卖出"},
                {"cust_confirm_state", spot ? "3" : "0"}, {"member_confirm_state", spot ? "0" : "2"}});
    if (!spot)
        row.insert({{"remot_price", "5765"}, {"remot_period", "3M"}, {"remot_due_date", "20270317"},
                    {"remot_ref_price_type", "固定价格"}, {"remot_ref_price_date", ""}, {"remot_ref_price", ""},
                    {"remot_ref_price_up_down", ""}, {"remot_other_ref_price_info", ""},
                    {"remote_stor_id", "S01"}});
    return row;
}

// The row as the registration list shows it: the trade type and the states
// by their descriptions, and the columns whose value depends on the trade
// type. Spot, forward and swap rows keep the raw "price_unit" and
// "exch_unit", as the list hands them to their dialog.
OtcRegFieldMap Shown(const Row& row)
{
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    OtcRegFieldMap map = row;
    const std::string type = row.at("otc_trade_type");
    const bool sfs = type == "25" || type == "26" || type == "27";
    auto field = [&row](const char* key) {
        const auto it = row.find(key);
        return it == row.end() ? std::string() : it->second;
    };
    map["otc_trade_type"] = codes.GetCodeDesc("b_otc_trade_type", type);
    map["cust_confirm_state"] = codes.GetCodeDesc("b_cust_confirm_state", field("cust_confirm_state"));
    map["member_confirm_state"] = codes.GetCodeDesc("b_m_confirm_state", field("member_confirm_state"));
    map["SpotPrice/annualrate/optionMoney"] =
        sfs ? field("price") : type == "28" ? field("annualrate") : field("option_money");
    map["due_date/settle_accouts_date"] = type == "29" ? field("settle_accouts_date") : field("due_date");
    if (!sfs)
        map["otc_reg_confirm_time"] = field("otcregconfirmtime");
    return map;
}

// Refuses the next member confirmation as the exchange would.
class RefuseMemberConfirmation : public CommHandlerBase
{
public:
    RefuseMemberConfirmation() : m_inner(CommHandlerBase::Current()) { SetCurrent(this); }

    int Init(StrRecord2& result, CallContext& params) override { return m_inner.Init(result, params); }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        return m_inner.SendAndReceive(rsp, req, ctx);
    }
    int HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx) override
    {
        if (ctx.code != "I414")
            return m_inner.HandlePacketCommon(rsp, answer, req, ctx);
        rsp.SetError("ERR4140", "登记状态不允许会员确认");
        return 0;
    }

private:
    CommHandlerBase& m_inner;
};

// The system messages of the run, at the lower right as the main window
// pops them up.
void ShowMessages()
{
    auto* box = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    box->setObjectName(QStringLiteral("SysMsgDemo"));
    box->setStyleSheet(QStringLiteral("#SysMsgDemo { background: #fdf6e3; border: 1px solid #c0a060; }"));
    auto* layout = new QVBoxLayout(box);
    auto* head = new QLabel(QStringLiteral("系统消息"), box);
    head->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(head);
    for (const SysMsgInfo& m : CSysMsgList::Instance().GetAll()) {
        auto* text = new QLabel(QString::fromStdString(m.content + "\n" + m.title), box);
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
    }
    box->setFixedWidth(kMessageWidth);
    box->adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    box->move(screen.right() - box->width() - kMessageMargin, screen.bottom() - box->height() - kMessageMargin);
    box->show();
}

// Presses a button of the dialog a moment after it shows, then lists the
// system messages.
void PressLater(OtcBaseRegInfo* dialog, const char* button)
{
    QTimer::singleShot(kClickDelayMs, dialog, [dialog, button] {
        dialog->findChild<QPushButton*>(QString::fromUtf8(button))->click();
        ShowMessages();
    });
}

} // namespace

bool IsRegView(const QString& view)
{
    return view.startsWith(QLatin1String("reg-"));
}

int RunRegView(QApplication& app, const DemoArgs& args)
{
    if (!OfflineDemoLogIn())
        return 1;
    OtcInstList::Instance().Load();
    const QString& view = args.view;
    OtcBaseRegInfo* dialog = nullptr;
    if (view == "reg-lend" || view == "reg-cust-pass")
        dialog = new COtcLendRegInfoDlg(nullptr, Shown(LendRow()));
    else if (view == "reg-option" || view.startsWith("reg-member-refuse"))
        dialog = new COtcOptionRegInfo(nullptr, Shown(OptionRow()));
    else if (view == "reg-sfs" || view == "reg-disabled")
        dialog = new COtcSfsRegInfo(nullptr, Shown(SfsRow(view == "reg-disabled")));
    else
        return 2;
    dialog->show();
    if (view == "reg-cust-pass")
        PressLater(dialog, "m_BtnPass");
    if (view.startsWith("reg-member-refuse")) {
        if (view.endsWith("-failed")) {
            static RefuseMemberConfirmation refusing;
            (void)refusing;
        }
        PressLater(dialog, "m_BtnMemberNotPass");
    }
    SaveShotLater(dialog, args.shot, kShotDelayMs, true);
    return app.exec();
}
