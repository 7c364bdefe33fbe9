/*
 * Shows one option deal and lets the user apply to close the position for a premium, withdraw that
 * application, or answer the counterparty's. AfterFill takes the premium from the table row and
 * the state from its label, then enables the controls that fit the state. The buttons hand an
 * oper_flag and a code to ApplyOperation in the base, and the overrides below check the premium,
 * build the ReqI421 and synchronise the deal. The premium field has two roles: it is the input for
 * a new application and the display of a pending one.
 */
#include "client/otc/posttrade/CSubsistOptionClosePositionApplyMListDataDlg.h"

#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

using Pair = CPostTradeDetailDlg::ValuePair;

constexpr int kWidth = 1031;
constexpr int kHeight = 738;
constexpr int kGap = 40;
// The numbering belongs to ReqI421 and differs from that of the lending dialog's ReqI422: there 1
// is an own application and 2 a synchronisation, here it is the other way round. The constants
// must not be shared or copied between the two dialogs.
constexpr int kOwnOperFlag = 2;
constexpr int kAnswerOperFlag = 3;
constexpr int kSynchroniseOperFlag = 1;
// Has a name because CheckOperation must recognise an application. The codes of the other actions
// are "2", "3" and "4", written where they are used, so no code is repeated between actions.
const char* const kApplyFlag = "1";

// "match_no" and "prod_code" are read back by these names when a request is built, so an entry
// cannot be renamed or dropped without changing SendOperation, and for "match_no" Synchronise too.
const std::vector<Pair> kHead = {
    {"label_6", "成交单号：", "match_no", "match_no"},
    {"label_8", "合约代码：", "prod_code", "prod_code"},
    {"label_10", "报单编号：", "order_no", "order_no"},
    {"label_12", "成交单状态：", "otc_match_state", "otc_match_state"},
};

// Holds the "cust_id" and "member_id" labels that the constructor names as the identity of this
// side.
const std::vector<Pair> kOwnSide = {
    {"label_14", "会员代码：", "member_no", "member_no"},
    {"label_24", "席位代码：", "member_id", "member_id"},
    {"label_15", "客户代码：", "cust_id", "cust_id"},
    {"label_25", "交易员代码：", "trader_id", "trader_id"},
    {"label_16", "经纪机构代码：", "broker_id", "broker_id"},
    {"label_26", "经纪机构用户：", "broker_cust_id", "broker_cust_id"},
    {"label_17", "客户简称：", "acct_abbr", "acct_abbr"},
    {"label_27", "客户英文简称：", "acct_abbr_en", "acct_abbr_en"},
    {"label_18", "席位角色：", "trade_role", "trade_role"},
    {"label_28", "渠道代码：", "source_id", "source_id"},
};

// Mirrors the own side entry by entry under "counter_" names, which keeps a lookup of "cust_id"
// from meaning the counterparty.
const std::vector<Pair> kCounterSide = {
    {"label_34", "会员代码：", "counter_member_no", "counter_member_no"},
    {"label_44", "席位代码：", "counter_member_id", "counter_member_id"},
    {"label_35", "客户代码：", "counter_cust_id", "counter_cust_id"},
    {"label_45", "交易员代码：", "counter_trader_id", "counter_trader_id"},
    {"label_36", "经纪机构代码：", "counter_broker_id", "counter_broker_id"},
    {"label_46", "经纪机构用户：", "counter_broker_cust_id", "counter_broker_cust_id"},
    {"label_37", "客户简称：", "counter_acct_abbr", "counter_acct_abbr"},
    {"label_47", "客户英文简称：", "counter_acct_abbr_en", "counter_acct_abbr_en"},
    {"label_38", "席位角色：", "counter_trade_role", "counter_trade_role"},
    {"label_48", "渠道代码：", "counter_source", "counter_source"},
};

// For display alone: neither the checks nor the requests read these values. The option's original
// premium, "option_money", is in this table, whereas the premium for closing has the edit field in
// the top row.
const std::vector<Pair> kDeal = {
    {"label_54", "自然日期：", "apply_date", "apply_date"},
    {"label_74", "交易日期：", "exch_date", "exch_date"},
    {"label_94", "交易时间：", "exch_time", "exch_time"},
    {"label_115", "登记时间：", "apply_time", "apply_time"},
    {"label_55", "交易 /登记：", "trade_or_registe", "trade_or_registe"},
    {"label_75", "期权类型：", "option_type", "option_type"},
    {"label_95", "行权方式：", "exe_type", "exe_type"},
    {"label_116", "行权截止时间：", "end_time", "end_time"},
    {"label_56", "行权状态：", "option_exercise_status", "option_exercise_status"},
    {"label_76", "期限：", "period", "period"},
    {"label_96", "交易单位数量：", "exch_unit", "exch_unit"},
    {"label_117", "数量：", "match_amount", "match_amount"},
    {"label_57", "行权交易成交单号：", "exercise_reg_no", "exercise_reg_no"},
    {"label_77", "行权价：", "price", "price"},
    {"label_97", "行权日：", "exe_date", "exe_date"},
    {"label_118", "实际行权日：", "actual_exercise_date", "actual_exercise_date"},
    {"label_58", "权利金：", "option_money", "option_money"},
    {"label_78", "权利金支付状态：", "option_payment_state", "option_payment_state"},
    {"label_98", "结算日：", "settle_accouts_date", "settle_accouts_date"},
    {"label_119", "实际结算日：", "actual_interest_date", "actual_interest_date"},
    {"label_59", "收费日期：", "account_date", "account_date"},
    {"label_79", "结算方式：", "settle_accouts_type", "settle_accouts_type"},
    {"label_99", "权利金支付日：", "option_pay_date", "option_pay_date"},
    {"label_120", "实际权利金支付日：", "actual_option_pay_date", "actual_option_pay_date"},
    {"label_60", "发生标准重量：", "match_weight", "match_weight"},
    {"label_80", "平仓收费日期：", "clos_feeing_date", "clos_feeing_date"},
    {"label_100", "平仓权利金清算信息：", "clos_option_payment_liqu_info", "clos_option_payment_liqu_info"},
    {"label_121", "平仓权利金支付日：", "clos_option_pay_date", "clos_option_pay_date"},
    {"label_61", "收费状态：", "feeing_state", "feeing_state"},
    {"label_81", "平仓收费状态：", "clos_feeing_state", "clos_feeing_state"},
    {"label_101", "平仓权利金支付状态：", "clos_position_payment_state", "clos_position_payment_state"},
    {"label_122", "实际平仓权利金支付日：", "actual_clos_option_pay_date", "actual_clos_option_pay_date"},
    {"label_62", "仓库代码：", "warehouseID", "warehouseID"},
    {"label_82", "权利金/行权报价单位：", "price_unit", "price_unit"},
    {"label_102", "期权参考价格类型：", "ref_price_type", "ref_price_type"},
    {"label_123", "权利金清算信息：", "option_payment_liqu_info", "option_payment_liqu_info"},
    {"label_63", "是否公开成交报价：", "public_offer_flag", "public_offer_flag"},
    {"label_83", "实物交割合约期限：", "day", "day"},
    {"label_103", "期权参考价格调整项：", "ref_price_up_down", "ref_price_up_down"},
    {"label_124", "本方卖方方向：", "bs", "bs"},
    {"label_134", "附加条款：", "remark", "remark"},
};


} // namespace

// Builds the top row with the state, premium and buttons, then the two sides, then the deal's
// details. The buttons get no enabled state here; AfterFill decides that for the row that is
// shown.
CSubsistOptionClosePositionApplyMListDataDlg::CSubsistOptionClosePositionApplyMListDataDlg(QWidget* parent)
    : CPostTradeDetailDlg(parent, "期权平仓申请", nullptr)
{
    using posttradeform::Button;
    using posttradeform::Caption;
    setObjectName(QStringLiteral("CSubsistOptionClosePositionApplyMListDataDlg"));
    resize(kWidth, kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("groupBox"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout_9"));
    topRow->addWidget(Caption(top, "label", "当前客户："));
    topRow->addWidget(AddCustomerLabel(top, "acct_no"));
    topRow->addSpacing(kGap);
    topRow->addWidget(Caption(top, "label_3", "平仓申请状态："));
    // The two names differ here, unlike those in the tables above: the label goes by
    // "close_position_apply_state", and AfterFill has to ask for it by that name.
    topRow->addWidget(AddValue(top, "close_position_apply_state", "otc_port_operation_state"));
    topRow->addSpacing(kGap);
    topRow->addWidget(Caption(top, "label_5", "平仓权利金：", Qt::AlignRight | Qt::AlignVCenter));
    m_editClosPositionAmount = new QLineEdit(top);
    m_editClosPositionAmount->setObjectName(QStringLiteral("m_editClosPositionAmount"));
    topRow->addWidget(m_editClosPositionAmount);
    m_btnApply = Button(top, "m_btnApply", "申请");
    m_btnCancel = Button(top, "m_btnCancel", "撤销");
    m_btnAgree = Button(top, "m_btnAgree", "同意");
    m_btnRefuse = Button(top, "m_btnRefuse", "拒绝");
    // The premium field runs through the loop to be registered as an action widget like the
    // buttons. It is already in the row, right after its caption, so the inner test keeps it from
    // being added a second time behind them.
    for (QWidget* action : std::initializer_list<QWidget*>{m_editClosPositionAmount, m_btnApply, m_btnCancel,
                                                            m_btnAgree, m_btnRefuse}) {
        if (action != m_editClosPositionAmount)
            topRow->addWidget(action);
        AddActionWidget(action);
    }
    // Absorbs the remaining width, which keeps the controls at the left of the row.
    topRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addWidget(top, 1);

    outer->addWidget(AddDealGroup(kHead, "horizontalLayout_4", {"groupBox_3", "本方信息", "gridLayout", kOwnSide},
                                  {"groupBox_4", "对手方信息", "gridLayout_2", kCounterSide}),
                     5);

    auto* basics = new QGroupBox(QStringLiteral("交易基本信息"), this);
    basics->setObjectName(QStringLiteral("groupBox_5"));
    auto* basicsGrid = new QGridLayout(basics);
    basicsGrid->setObjectName(QStringLiteral("gridLayout_3"));
    AddPairGrid(basicsGrid, basics, kDeal, 4, 7);
    outer->addWidget(basics, 8);

    // The own side's value names, so requests carry the customer and member of this side of the
    // deal.
    SetIdentityLabels("cust_id", "member_id");
    FinishForm();
}

CSubsistOptionClosePositionApplyMListDataDlg::~CSubsistOptionClosePositionApplyMListDataDlg() = default;

// Expects the labels to be filled, since the state is read from one of them. The premium has no
// label and comes straight from the table row.
void CSubsistOptionClosePositionApplyMListDataDlg::AfterFill(GtTableWidget* table, int row)
{
    const QString premium = table->CellText(row, "clos_position_amount");
    // An empty cell leaves the field as it is, which in a newly built dialog means blank, and an
    // application then needs the user to type a premium.
    if (!premium.isEmpty())
        m_editClosPositionAmount->setText(premium);
    const QString state = ValueText("close_position_apply_state");
    // A state no text is known for opens nothing.
    const bool apply = OpenToApplication(state);
    // The state is matched by its displayed text, so the wording here must follow the list's. For
    // "本方已申请" just the withdraw button is enabled; for "对方已申请" agree and refuse are.
    const bool cancel = state == QStringLiteral("本方已申请");
    const bool answer = state == QStringLiteral("对方已申请");
    // The premium can be edited exactly when applying is possible. For a pending application the
    // field is locked and shows the amount that was applied for.
    m_editClosPositionAmount->setEnabled(apply);
    m_btnApply->setEnabled(apply);
    m_btnCancel->setEnabled(cancel);
    m_btnAgree->setEnabled(answer);
    m_btnRefuse->setEnabled(answer);
}

// The premium is not passed along; CheckOperation and SendOperation each read it from the field.
void CSubsistOptionClosePositionApplyMListDataDlg::on_m_btnApply_clicked()
{
    ApplyOperation(kOwnOperFlag, kApplyFlag);
}

// Shares the oper_flag of an application, and code "2" makes the difference, so a blank premium
// does not hold up a withdrawal.
void CSubsistOptionClosePositionApplyMListDataDlg::on_m_btnCancel_clicked()
{
    ApplyOperation(kOwnOperFlag, "2");
}

// An answer to the counterparty has its own oper_flag; code "3" accepts the premium shown in the
// locked field.
void CSubsistOptionClosePositionApplyMListDataDlg::on_m_btnAgree_clicked()
{
    ApplyOperation(kAnswerOperFlag, "3");
}

// Differs from agreeing in the code alone, "4" instead of "3".
void CSubsistOptionClosePositionApplyMListDataDlg::on_m_btnRefuse_clicked()
{
    ApplyOperation(kAnswerOperFlag, "4");
}

// Stops one case: an application, flag 2 with code "1", whose premium field is blank. Flag 2 with
// code "2" passes on the code, and flag 3 passes on the flag, whatever the field holds. The test
// is for presence only; the text itself is not examined.
bool CSubsistOptionClosePositionApplyMListDataDlg::CheckOperation(int operFlag, const std::string& code)
{
    // Only an application names a premium of its own; the other actions
    // answer or withdraw one that stands.
    if (operFlag != kOwnOperFlag || code != kApplyFlag || !m_editClosPositionAmount->text().isEmpty())
        return true;
    // Shown before returning false, so the user learns why nothing was sent.
    ShowInfoBox(this, QStringLiteral("平仓时，平仓权利金必填！"), QStringLiteral("提示"));
    return false;
}

// Builds the request for all four buttons. The deal and contract come from the labels, the
// customer from the identity passed in, and the action's code goes into opt_cov_flag.
int CSubsistOptionClosePositionApplyMListDataDlg::SendOperation(int operFlag, const std::string& code,
                                                                const PostTradeIdentity& own, std::string& message)
{
    ReqI421 request;
    request.oper_flag = operFlag;
    request.match_no = ValueText("match_no").toStdString();
    request.cust_id = own.custId;
    request.prod_code = ValueText("prod_code").toStdString();
    request.opt_cov_flag = code;
    // Sent with each action, not just an application. When withdrawing or answering, the locked
    // field holds the amount AfterFill took from the row, so the standing premium goes along.
    request.clos_position_amount = m_editClosPositionAmount->text().toStdString();
    return Send(&OtcRequestApi::ApplyOptionClosePosition, request, message);
}

// Requests the current state of this one deal through the same API call as the operations. It
// identifies the deal by number, customer and member, and sets neither a code nor a premium, since
// it changes nothing in the application.
int CSubsistOptionClosePositionApplyMListDataDlg::Synchronise(const PostTradeIdentity& own, std::string& message)
{
    ReqI421 request;
    request.oper_flag = kSynchroniseOperFlag;
    request.match_no = ValueText("match_no").toStdString();
    request.cust_id = own.custId;
    request.member_id = own.memberId;
    return Send(&OtcRequestApi::ApplyOptionClosePosition, request, message);
}
