// The trade of the ETF panel: its checks, the question and the request.

#include "client/etf/ETFTransactionflow.h"

#include "client/comm/CommHandlerBase.h"
#include "client/etf/CEtfInfoMgr.h"
#include "client/etf/EtfFormParts.h"
#include "client/etf/EtfRequestApi.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/ComboCurrentData.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

using namespace EtfFormParts;
using namespace EtfTradeNumbers;

constexpr int kNotifyFailure = CommHandlerBase::kNotifyFailure;
constexpr int kSentDecimals = 6;      // shares and weights of a subscription or purchase
// Has to match the decimals of the weight fields; fewer would send a weight other than the one
// entered and checked.
constexpr int kWeightDecimals = 2;    // a component's weight, as its field holds it

} // namespace

// Stops at the first failure, after its message, and changes nothing in the form. The totals
// checked are those UpdateEstimate stored at the last change of a field.
bool ETFTransactionflow::CheckTradeInput()
{
    if (leDepositUnit->text().isEmpty()) {
        Tell(this, QStringLiteral("交易单元不能为空"));
        return false;
    }
    // Written as a negated comparison so that a value that is not a number fails as well as 0 or
    // less.
    if (Redemption() ? !(m_dVolume > 0) : !(m_dTotalWeight > 0)) {
        Tell(this, Redemption() ? QStringLiteral("请输入有效赎回份额") : QStringLiteral("请输入有效重量"));
        return false;
    }
    // A fund without the weight of one share has no estimate to check: its
    // shares would be a division by zero.
    const EtfFundInfo* fund = CEtfInfoMgr::Instance().Find(ComboCurrentData(comboBox));
    if (!fund || !(Read(fund->weight_of_share) > 0)) {
        Tell(this, QStringLiteral("获取ETF基金信息失败！"));
        return false;
    }
    const double minimum = Read(fund->min_exch_weight);
    if (Redemption()) {
        // A total that falls short by no more than the tolerance passes, so rounding in the
        // floating-point estimate does not reject an exact minimum.
        if (minimum - m_dTotalWeight > kTolerance) {
            Tell(this, QStringLiteral("总重量(%1克)小于最小赎回重量(%2克)")
                           .arg(Q(General(m_dTotalWeight)), Q(General(minimum))));
            return false;
        }
        // The component checks below do not apply: slot 0 holds shares here, not a contract's
        // weight.
        return true;
    }
    double sum = 0;
    for (QDoubleSpinBox* spin : spbProdCode)
        sum += spin->value();
    // Compares the fields with the stored estimate: 100.50 and 200.25 must stand against a total
    // of 300.75. A total that no longer fits the fields is stopped here.
    if (std::fabs(sum - m_dTotalWeight) > kTolerance) {
        Tell(this, QStringLiteral("重量1+重量2+重量3+重量4+重量5不等于总重量！"));
        return false;
    }
    for (int i = 0; i < kComponents; ++i)
        if (!CheckComponentWeight(i))
            return false;
    if (minimum - m_dTotalWeight > kTolerance) {
        Tell(this, QStringLiteral("总重量(%1克)小于最小申购重量(%2克)")
                       .arg(Q(General(m_dTotalWeight)), Q(General(minimum))));
        return false;
    }
    // A minimum of 0 (or none) has no multiples.
    if (!IsWholeMultiple(m_dTotalWeight, minimum)) {
        Tell(this, QStringLiteral("总重量不是最小重量的整数倍！"));
        return false;
    }
    return true;
}

// The slot must lie in 0 to kComponents - 1; it is not checked here.
bool ETFTransactionflow::CheckComponentWeight(int slot)
{
    const double value = spbProdCode[slot]->value();
    // This also lets unused slots through, whose labels are empty and name no contract to look up.
    if (value == 0)
        return true;
    const QString code = lbProdCode[slot]->text();
    const InstRecord* inst = CInstMgr::Instance().GetInst(InsInfo(Text(code)));
    if (!inst) {
        Tell(this, QStringLiteral("获取%1合约信息失败！").arg(code));
        return false;
    }
    // For a disabled field the multiple is not tested, though its contract must still be known.
    // With a unit of 1000 grams, an enabled field passes with 3000 and fails with 2500.
    if (spbProdCode[slot]->isEnabled()) {
        const double unit = GramsPerUnit(*inst);
        if (!IsWholeMultiple(value, unit)) {
            Tell(this, QStringLiteral("重量不等于%1合约最小交易单位(%2克)的整数倍")
                           .arg(code, Q(General(unit))));
            return false;
        }
    }
    return true;
}

void ETFTransactionflow::HandleBtnOKClicked()
{
    if (!CheckTradeInput())
        return;
    if (Redemption())
        SubmitRedemption();
    else
        SubmitPurchase();
}

void ETFTransactionflow::SubmitPurchase()
{
    const bool subscription = m_sTradeType == EtfRequestApi::kSubscription;
    // Formatted once and used for both the question and the request, so the two cannot differ.
    const std::string weight = Trimmed(m_dTotalWeight, kSentDecimals);
    const QString question =
        (subscription ? QStringLiteral("确认提交以下ETF认购:\n\t购买基金: %1 \n\t购买总重量: %2克\n")
                      : QStringLiteral("确认提交以下ETF申购:\n\t购买基金: %1 \n\t购买总重量: %2克\n"))
            .arg(Q(m_fundInfo.etf_name), Q(weight));
    // A refusal sends nothing and leaves the entries in place.
    if (!Ask(this, question))
        return;

    ReqEtfTrade request;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.etf_id = ComboCurrentData(comboBox);
    request.acct_stock_no = Text(leStockNo->text());
    request.deposit_unit = Text(leDepositUnit->text());
    request.total_weight = weight;
    request.total_volume = Trimmed(m_dVolume, kSentDecimals);
    request.trade_purpose_no = ComboCurrentData(cmbTradePrupose);
    // The weighed components, packed from the first pair whatever their slot.
    const std::string* codes[kComponents] = {&m_fundInfo.prod_code1, &m_fundInfo.prod_code2, &m_fundInfo.prod_code3,
                                             &m_fundInfo.prod_code4, &m_fundInfo.prod_code5};
    std::string* prodCodes[kComponents] = {&request.prod_code1, &request.prod_code2, &request.prod_code3,
                                           &request.prod_code4, &request.prod_code5};
    std::string* weights[kComponents] = {&request.weight1, &request.weight2, &request.weight3, &request.weight4,
                                         &request.weight5};
    // next counts the filled pairs and never runs ahead of i, so it stays within the arrays. If
    // slots 1 and 3 hold 100 and 50, they go out as pairs 1 and 2, and the remaining pairs stay as
    // constructed.
    int next = 0;
    for (int i = 0; i < kComponents; ++i) {
        const double value = spbProdCode[i]->value();
        if (Util::IsZero(value))
            continue;
        *prodCodes[next] = *codes[i];
        *weights[next] = Trimmed(value, kWeightDecimals);
        ++next;
    }

    RspEtfTrade answer;
    int result = 0;
    if (subscription) {
        // A subscription carries the purchase's fields but its kind and oper_flag.
        ReqEtfSubscribe subscribe = request;
        result = EtfRequestApi::Subscribe(answer, subscribe, kNotifyFailure);
    } else {
        // Set on the purchase request alone; the subscription was copied from the request without
        // it.
        request.b_etf_trade_type = m_sTradeType;
        result = EtfRequestApi::Purchase(answer, request, kNotifyFailure);
    }
    // After a failure the form keeps its entries, and neither funds nor flow are queried again.
    if (result != 0)
        return;
    const QString taken = subscription ? QStringLiteral("已认购, 认购流水号为: %1, 请等待交易所的确认,请稍后查询")
                                       : QStringLiteral("已申购, 申购流水号为: %1, 请等待交易所的确认,请稍后查询");
    Tell(this, taken.arg(Q(answer.local_serial_no)));
    // An accepted trade can change both the balance and the list, so both are fetched anew, the
    // list without filters.
    QueryCustomerFunds();
    RefreshTradeFlow(true);
}

// Sends shares alone, with no component codes or weights. The request is filled before the
// question, which quotes its fund and volume, so what is confirmed is what goes out.
void ETFTransactionflow::SubmitRedemption()
{
    ReqEtfRedeem request;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.etf_id = ComboCurrentData(comboBox);
    request.exch_date = CGlobalMgr::Instance().GetExchDate();
    request.trade_purpose_no = ComboCurrentData(cmbTradePrupose);
    // The field holds whole shares: this text is the number the customer entered.
    request.total_volume = Trimmed(m_dVolume, 0);
    request.acct_stock_no = Text(leStockNo->text());
    request.deposit_unit = Text(leDepositUnit->text());
    const QString question =
        QStringLiteral("确认赎回ETF基金: %1 , 总份额为: %2 ?\n").arg(Q(request.etf_id), Q(request.total_volume));
    if (!Ask(this, question))
        return;
    RspEtfTrade answer;
    // As with a purchase, a failure ends here with the entries kept and nothing reloaded.
    if (EtfRequestApi::Redeem(answer, request, kNotifyFailure) != 0)
        return;
    Tell(this, QStringLiteral("已赎回,请等待交易所的确认,请稍后查询"));
    QueryCustomerFunds();
    RefreshTradeFlow(true);
}
