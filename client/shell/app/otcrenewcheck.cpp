// The lending renewal steps of the scripted OTC run: "拆借续租查询" lists the
// customer's lending deals with their rates as percent; a double click on
// the borrowing deal M28000101 (3.5 %, a fraction in the deal row) fills
// "拆借续借", which shows 3.50 and sends "I406" with the percent "3.5" under
// the deal's match number. The request is read as it leaves the client.
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <map>
#include <string>

#include "client/comm/CommHandlerBase.h"
#include "client/otc/inquiry/CLendRenewOrderDlg.h"
#include "client/otc/inquiry/CLoanOrderDlgForm.h"
#include "client/otc/inquiry/COtcReLendDlg.h"
#include "client/otc/page/EPDetaileQuote.h"
#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/OtcRun.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"

namespace otccheck {
namespace {

using scripted::Check;
using scripted::Wait;

// Carries one deal from the renewal query to the renewal form and on to the outgoing request,
// checking the rate at each stage as text. Every stage needs the one before it, so a missing query
// window, deal row or form ends the steps at once. For the last stage a watcher takes the place of
// the current communication handler, forwards all calls and is removed when the function returns.
constexpr int kRenewalQueryList = 1;
constexpr int kRenewalPage = 2;
const char* const kDeal = "M28000101";

// Passes every request on to the handler it replaces and keeps the fields
// of the last one of `code`, as they leave the client.
class RequestWatch : public CommHandlerBase
{
public:
    // The current handler is read in the initializer list, before the body installs this object.
    // In the reverse order m_next would refer to the watch itself and forwarding would never end.
    explicit RequestWatch(const char* code) : m_code(code), m_next(CommHandlerBase::Current())
    {
        CommHandlerBase::SetCurrent(this);
    }
    // Puts the replaced handler back, so nested watches have to be destroyed in reverse order of
    // creation.
    ~RequestWatch() { CommHandlerBase::SetCurrent(&m_next); }

    int HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx) override
    {
        // Other codes pass through unrecorded. A second request with the watched code writes over
        // the fields of the first.
        if (ctx.code == m_code) {
            m_seen = true;
            for (const char* key : {"annualrate", "bef_match_no", "lend_type", "prod_code", "volume"})
                req.GetString(key, m_fields[key]);
        }
        // Forwarded after the fields are copied, because the next handler gets the request by
        // non-const reference and could change it.
        return m_next.HandlePacketCommon(rsp, answer, req, ctx);
    }
    int Init(StrRecord2& result, CallContext& params) override { return m_next.Init(result, params); }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        return m_next.SendAndReceive(rsp, req, ctx);
    }

    bool Seen() const { return m_seen; }
    std::string Field(const char* key) const
    {
        // Uses find because operator[] would insert and cannot be called on a const map. Before a
        // matching request has been seen, each field reads as an empty string.
        const auto it = m_fields.find(key);
        return it == m_fields.end() ? std::string() : it->second;
    }

private:
    std::string m_code;
    // A reference that is not owned: the replaced handler must outlive the watch.
    CommHandlerBase& m_next;
    bool m_seen = false;
    std::map<std::string, std::string> m_fields;
};

} // namespace

void RunOtcRenewalSteps(Run& run)
{
    EnquiryPrice& page = run.page;
    ChooseManagementList(page, kRenewalQueryList);
    auto* query = qobject_cast<COtcReLendDlg*>(page.Management()->List(kRenewalQueryList));
    Check(query != nullptr, "拆借续租查询 shows the renewal query");
    if (!query)
        return;
    // Removes any match number left in the field, so the query does not start from an earlier
    // entry.
    query->Ui().m_MatchNo->clear();
    query->on_m_BtnQuery_clicked();
    Wait(800);
    GtTableWidget* deals = query->Ui().tableView;
    // A negative row means the deal is not listed; the return below keeps it from reaching
    // GetCellText and selectRow.
    const int row = deals->FindRow(0, "match_no", kDeal);
    Check(row >= 0, "the renewal query lists the borrowing deal M28000101");
    if (row < 0)
        return;
    std::printf("deal %s rate shown: %s\n", kDeal, deals->GetCellText(row, "annualrate").c_str());
    Check(deals->GetCellText(row, "annualrate") == "3.50", "the deal's rate 0.035 is listed as 3.50 (%)");
    deals->selectRow(row);
    Picture(QStringLiteral("renewal-deals"));
    // The slot is called directly with an index in the deal's row, in place of a mouse double
    // click. It must run before the form is read, since it supplies the form's values.
    query->on_tableView_doubleClicked(deals->model()->index(row, 0));

    page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kProcessingDock));
    page.Processing()->Button(kRenewalPage)->click();
    Wait(300);
    auto* form = qobject_cast<CLendRenewOrderDlg*>(page.Processing()->Page(kRenewalPage));
    Check(form != nullptr, "拆借续借 shows the renewal form");
    if (!form)
        return;
    CLoanOrderDlg::Form& ui = form->Ui();
    std::printf("renewal form: contract %s, rate %s, match %s\n", ComboCurrentData(ui.m_ProdCode).c_str(),
                qPrintable(ui.m_AnnualRate->text()), qPrintable(ui.m_Pre_MatchNo->text()));
    // Compares the displayed text, not a number, so "3.5" would fail here although it is the same
    // rate.
    Check(ui.m_AnnualRate->text() == QStringLiteral("3.50") && ui.m_Pre_MatchNo->text() == QString::fromLatin1(kDeal),
          "the renewal form shows the deal's rate as 3.50 and its match number");
    Picture(QStringLiteral("renewal-form"));

    // Installed just before the click and alive until the function returns, so the request is
    // caught even though the click is deferred.
    RequestWatch watch("I406");
    ClickLater(ui.btnSend);
    Wait(1200);
    const QString tip = TakeTip(run.window, QStringLiteral("renewal-sent"));
    std::printf("I406 annualrate=%s bef_match_no=%s lend_type=%s\n", watch.Field("annualrate").c_str(),
                watch.Field("bef_match_no").c_str(), watch.Field("lend_type").c_str());
    // The rate changes its notation on the way: 0.035 in the deal, 3.50 on the form, 3.5 in the
    // request. As this is a string comparison, a request carrying "3.50" would fail.
    Check(watch.Seen() && watch.Field("annualrate") == "3.5" && watch.Field("bef_match_no") == kDeal &&
              watch.Field("lend_type") == "2",
          "I406 goes out with annualrate 3.5, the deal's match number and lending type 2");
    // Covers the answer, where the check above covers only what was sent; a correct request that
    // is refused passes there and fails here.
    Check(tip.contains(QStringLiteral("续借交易请求成功")), "续借交易请求成功");
}

} // namespace otccheck
