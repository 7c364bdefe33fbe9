/*
 * Shows one option deal as pairs of caption and value and sends an exercise application for it.
 * Static tables describe the pairs, the constructor turns them into labels in three boxes, and the
 * base class fills those labels from the list row. A click on the button enters the base class's
 * operation sequence, which comes back here for the confirmation, the request and the success
 * message. The request is built from the label texts and the identity passed in, so the label
 * names in the tables are also the keys of the request.
 */
#include "client/otc/posttrade/CSubsistOptionExerciseApplyMListDataDlg.h"

#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

using Pair = CPostTradeDetailDlg::ValuePair;

constexpr int kWidth = 1022;
constexpr int kHeight = 629;
constexpr int kGap = 40;
constexpr int kGridSpacing = 12;
// The list dialog uses flag 3 of the same request for its synchronisation; 2 is the application
// for a single deal.
constexpr int kApplyOperFlag = 2;

// Each entry holds the caption label's object name, the caption text, the value label's object
// name and the column of the list row. The third and fourth differ where a column is shown twice
// or the form uses another name. The application reads "match_no" and "prod_code" back through
// ValueText, so these two entries must stay.
const std::vector<Pair> kHead = {
    {"label_5", "成交单编号：", "match_no", "match_no"},
    {"label_7", "合约代码：", "prod_code", "prod_code"},
    {"label_9", "报单编号：", "order_no", "order_no"},
    {"label_11", "成交单状态：", "otc_match_state", "otc_match_state"},
};

// The customer column goes into a label named "cust_id_2", because "cust_id" is already the name
// of the current customer's label in the top box. SetIdentityLabels refers to "cust_id_2" and
// "member_id" by these names.
const std::vector<Pair> kOwnSide = {
    {"label_13", "会员代码：", "member_no", "member_no"},
    {"label_23", "席位代码：", "member_id", "member_id"},
    {"label_14", "客户代码：", "cust_id_2", "cust_id"},
    {"label_24", "交易员代码：", "trader_id", "trader_id"},
    {"label_15", "经济机构代码：", "broker_id", "broker_id"},
    {"label_25", "经济机构用户：", "broker_cust_id", "broker_cust_id"},
    {"label_16", "客户简称：", "acct_abbr", "acct_abbr"},
    {"label_26", "客户英文简称：", "acct_abbr_en", "acct_abbr_en"},
    {"label_17", "席位角色：", "trade_role", "trade_role"},
    {"label_27", "渠道代码：", "source_id", "source_id"},
};

// Mirrors the own side entry by entry, so both boxes line up row for row. "counter_member_id" and
// "counter_cust_id" are read again when the application is sent; removing either would leave the
// request without its counterparty.
const std::vector<Pair> kCounterSide = {
    {"label_33", "会员代码：", "counter_member_no", "counter_member_no"},
    {"label_43", "席位代码：", "counter_member_id", "counter_member_id"},
    {"label_34", "客户代码：", "counter_cust_id", "counter_cust_id"},
    {"label_44", "交易员代码：", "counter_trader_id", "counter_trader_id"},
    {"label_35", "经济机构代码：", "counter_broker_id", "counter_broker_id"},
    {"label_45", "经济机构用户：", "counter_broker_cust_id", "counter_broker_cust_id"},
    {"label_36", "客户简称：", "counter_acct_abbr", "counter_acct_abbr"},
    {"label_46", "客户英文简称：", "counter_acct_abbr_en", "counter_acct_abbr_en"},
    {"label_37", "席位角色：", "counter_trade_role", "counter_trade_role"},
    {"label_47", "渠道代码：", "counter_source", "counter_source"},
};

// The order of the entries is the order on screen, four pairs to a row: the 41 entries give ten
// full rows and "remark" alone in the eleventh. An entry inserted in the middle moves all later
// ones. "option_exercise_status_2" repeats the state already shown in the top box and so needs its
// own name, and "feeing_date" shows the column "account_date".
const std::vector<Pair> kDeal = {
    {"label_53", "自然日期：", "apply_date", "apply_date"},
    {"label_75", "交易日期：", "exch_date", "exch_date"},
    {"label_95", "交易时间：", "exch_time", "exch_time"},
    {"label_115", "登记时间：", "apply_time", "apply_time"},
    {"label_54", "交易/登记：", "trade_or_registe", "trade_or_registe"},
    {"label_76", "期权类型：", "option_type", "option_type"},
    {"label_96", "行权方式：", "exe_type", "exe_type"},
    {"label_116", "行权截止时间：", "end_time", "end_time"},
    {"label_55", "行权状态：", "option_exercise_status_2", "option_exercise_status"},
    {"label_77", "期限：", "period", "period"},
    {"label_97", "交易单位数量：", "exch_unit", "exch_unit"},
    {"label_117", "数量：", "match_amount", "match_amount"},
    {"label_56", "行权交易成交单号：", "exercise_reg_no", "exercise_reg_no"},
    {"label_78", "行权价：", "price", "price"},
    {"label_98", "行权日：", "exe_date", "exe_date"},
    {"label_118", "实际行权日：", "actual_exercise_date", "actual_exercise_date"},
    {"label_57", "权利金：", "option_money", "option_money"},
    {"label_79", "权利金支付状态：", "option_payment_state", "option_payment_state"},
    {"label_99", "结算日：", "settle_accouts_date", "settle_accouts_date"},
    {"label_119", "实际结算日：", "actual_interest_date", "actual_interest_date"},
    {"label_58", "收费日期：", "feeing_date", "account_date"},
    {"label_80", "结算方式：", "settle_accouts_type", "settle_accouts_type"},
    {"label_100", "权利金支付日：", "option_pay_date", "option_pay_date"},
    {"label_120", "实际权利金支付日：", "actual_option_pay_date", "actual_option_pay_date"},
    {"label_59", "发生标准重量：", "match_weight", "match_weight"},
    {"label_81", "平仓收费日期：", "clos_feeing_date", "clos_feeing_date"},
    {"label_101", "平仓权利金清算信息：", "clos_option_payment_liqu_info", "clos_option_payment_liqu_info"},
    {"label_121", "平仓权利金支付日：", "clos_option_pay_date", "clos_option_pay_date"},
    {"label_60", "收费状态：", "feeing_state", "feeing_state"},
    {"label_82", "平仓收费状态：", "clos_feeing_state", "clos_feeing_state"},
    {"label_102", "平仓权利金支付状态：", "clos_position_payment_state", "clos_position_payment_state"},
    {"label_122", "实际平仓权利金支付日：", "actual_clos_option_pay_date", "actual_clos_option_pay_date"},
    {"label_61", "仓库代码：", "warehouseID", "warehouseID"},
    {"label_83", "权利金/行权报价单位：", "price_unit", "price_unit"},
    {"label_103", "期权参考价格类型：", "ref_price_type", "ref_price_type"},
    {"label_123", "权利金清算信息：", "option_payment_liqu_info", "option_payment_liqu_info"},
    {"label_62", "是否公开成交报价：", "public_offer_flag", "public_offer_flag"},
    {"label_84", "实物交割的合约期限：", "day", "day"},
    {"label_104", "期权参考价格调整项：", "ref_price_up_down", "ref_price_up_down"},
    {"label_124", "本方交易方向：", "bs", "bs"},
    {"label_63", "附加条款：", "remark", "remark"},
};


} // namespace

// Builds the form from top to bottom: the action row, the two parties and the deal's data. Only
// labels and layouts are made here; the values come later, when the list dialog calls FillFromRow.
CSubsistOptionExerciseApplyMListDataDlg::CSubsistOptionExerciseApplyMListDataDlg(QWidget* parent)
    : CPostTradeDetailDlg(parent, "期权行权申请", nullptr)
{
    using posttradeform::Caption;
    setObjectName(QStringLiteral("CSubsistOptionExerciseApplyMListDataDlg"));
    resize(kWidth, kHeight);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));

    auto* top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("groupBox"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout"));
    topRow->addWidget(Caption(top, "label", "当前客户："));
    topRow->addWidget(AddCustomerLabel(top, "cust_id"));
    topRow->addSpacing(kGap);
    topRow->addWidget(Caption(top, "label_3", "行权状态："));
    topRow->addWidget(AddValue(top, "option_exercise_status", "option_exercise_status"));
    topRow->addSpacing(kGap);
    m_btnApply = posttradeform::Button(top, "m_btnApply", "申请行权");
    topRow->addWidget(m_btnApply);
    // Registers the button with the base class, which governs the action widgets; this class never
    // enables or disables it itself.
    AddActionWidget(m_btnApply);
    topRow->addItem(new QSpacerItem(643, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addWidget(top, 0, 0);

    auto* deal = new QGroupBox(this);
    deal->setObjectName(QStringLiteral("groupBox_2"));
    auto* dealGrid = new QGridLayout(deal);
    dealGrid->setObjectName(QStringLiteral("gridLayout_2"));
    dealGrid->setVerticalSpacing(kGridSpacing);
    auto* head = new QHBoxLayout();
    head->setObjectName(QStringLiteral("horizontalLayout_2"));
    AddPairRow(head, deal, kHead);
    // The head row spans all eight columns, and the two party boxes below take four each, so they
    // share its width equally.
    dealGrid->addLayout(head, 0, 0, 1, 8);
    // Both pointers are set by GridGroup through its last argument, so they can be used only after
    // the two calls below.
    QGridLayout* ownGrid = nullptr;
    QGridLayout* counterGrid = nullptr;
    dealGrid->addWidget(posttradeform::GridGroup(deal, "groupBox_3", "本方信息", "gridLayout_3", ownGrid), 1, 0, 1, 4);
    dealGrid->addWidget(posttradeform::GridGroup(deal, "groupBox_4", "对手方信息", "gridLayout_4", counterGrid), 1, 4, 1, 4);
    ownGrid->setVerticalSpacing(kGridSpacing);
    counterGrid->setVerticalSpacing(kGridSpacing);
    // The labels become children of the group box that owns the grid, hence parentWidget and not
    // the outer box. With two pairs to a row, the ten entries give five rows on either side.
    AddPairGrid(ownGrid, ownGrid->parentWidget(), kOwnSide, 2);
    AddPairGrid(counterGrid, counterGrid->parentWidget(), kCounterSide, 2);
    dealGrid->setRowStretch(1, 1);
    outer->addWidget(deal, 1, 0);

    auto* basics = new QGroupBox(QStringLiteral("交易基本信息"), this);
    basics->setObjectName(QStringLiteral("groupBox_5"));
    auto* basicsGrid = new QGridLayout(basics);
    basicsGrid->setObjectName(QStringLiteral("gridLayout_5"));
    AddPairGrid(basicsGrid, basics, kDeal, 4);
    outer->addWidget(basics, 2, 0);
    // The party and deal boxes share spare height equally, while the top row, without a stretch,
    // keeps its own.
    outer->setRowStretch(1, 1);
    outer->setRowStretch(2, 1);

    // Tells the base class which labels hold the deal's own customer and member. It has to be
    // "cust_id_2", the row's customer, since "cust_id" names the label of the current customer.
    SetIdentityLabels("cust_id_2", "member_id");
    FinishForm();
}

CSubsistOptionExerciseApplyMListDataDlg::~CSubsistOptionExerciseApplyMListDataDlg() = default;

void CSubsistOptionExerciseApplyMListDataDlg::on_m_btnApply_clicked()
{
    // The code stays empty because this dialog has a single action and the request has no field
    // for one.
    ApplyOperation(kApplyOperFlag, std::string());
}

bool CSubsistOptionExerciseApplyMListDataDlg::CheckOperation(int, const std::string&)
{
    // Flag and code are ignored, as there is only one operation to confirm. Answering no returns
    // false, which keeps the application from being sent.
    return AskYesNo(this, QStringLiteral("确认要行权吗？"), QStringLiteral("确认"));
}

int CSubsistOptionExerciseApplyMListDataDlg::SendOperation(int operFlag, const std::string&,
                                                           const PostTradeIdentity& own, std::string& message)
{
    // The own side comes from the identity passed in and the counterparty from the labels, so the
    // row must have been filled before. The account number is the session's customer, not a value
    // of the row.
    ReqI420 request;
    request.oper_flag = operFlag;
    request.match_no = ValueText("match_no").toStdString();
    request.prod_code = ValueText("prod_code").toStdString();
    request.member_id = own.memberId;
    request.cust_id = own.custId;
    request.op_member_id = ValueText("counter_member_id").toStdString();
    request.op_cust_id = ValueText("counter_cust_id").toStdString();
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    // Send gets the API function as a pointer together with the request; its result and the
    // message go back to the base class unchanged.
    return Send(&OtcRequestApi::ApplyOptionExercise, request, message);
}

void CSubsistOptionExerciseApplyMListDataDlg::ShowSuccess(const std::string&)
{
    // The answer's text is ignored: the user sees only that the request was sent and that the list
    // has to be refreshed by hand.
    ShowInfoBox(this, QStringLiteral("请求成功，稍后请手动刷新流水... ..."), QStringLiteral("提示"));
}
