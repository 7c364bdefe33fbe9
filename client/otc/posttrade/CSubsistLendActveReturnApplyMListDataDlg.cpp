/*
 * Builds the dialog that shows one lending deal and applies for the active return of its gold. The
 * constructor creates the labels from the tables below but leaves them empty; the list dialog then
 * calls FillFromRow and runs the dialog. A click on "还金申请" passes through the base class's
 * ApplyOperation to SendOperation, which sends the deal number read from its label together with
 * the codes of the identity it is given.
 */
#include "client/otc/posttrade/CSubsistLendActveReturnApplyMListDataDlg.h"

#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

using Pair = CPostTradeDetailDlg::ValuePair;

constexpr int kWidth = 1099;
constexpr int kHeight = 696;
constexpr int kGridSpacing = 12;
// The only operation of this dialog; SendOperation receives it as operFlag and copies it into the
// request.
constexpr int kApplyOperFlag = 1;

// An entry holds the caption's object name, its text, the value label's object name and the list
// column. The last two often differ here: the label "matchNo" is filled from the column
// "match_no", and code that reads a value has to use the label's name.
const std::vector<Pair> kHead = {
    {"label_3", "成交单编号：", "matchNo", "match_no"},
    {"label_5", "合约代码：", "prodCode", "prod_code"},
    {"label_7", "成交单状态：", "otc_match_state", "otc_match_state"},
    {"label_9", "本方交易方向：", "bs", "bs"},
};

// The customer code's label is "clientID1_2" because "clientID1" is already the name of the
// current-customer label in the top bar. Both "clientID1_2" and "seatID1" are repeated in the
// SetIdentityLabels call and must change together with it.
const std::vector<Pair> kOwnSide = {
    {"label_11", "会员代码：", "memberID1", "member_no"},
    {"label_21", "席位代码：", "seatID1", "member_id"},
    {"label_12", "客户代码：", "clientID1_2", "cust_id"},
    {"label_22", "交易员代码：", "traderID1", "trader_id"},
    {"label_13", "经纪机构代码：", "brokerID1", "broker_id"},
    {"label_23", "经纪机构用户：", "brokerCust1", "brokerCust1"},
    {"label_14", "客户简称：", "clientAbbr1", "acct_abbr"},
    {"label_24", "客户英文简称：", "clientAbbrEn1", "clientAbbrEn1"},
    {"label_15", "席位角色：", "tradeRole1", "trade_role"},
    {"label_25", "渠道代码：", "sourceID1", "source_id"},
};

// The labels mirror the own side's with a 2 at the end, while the columns carry the "counter_"
// prefix. As the labels' names end in 1 or 2, the two sides can share one dialog without a clash.
const std::vector<Pair> kCounterSide = {
    {"label_31", "会员代码：", "memberID2", "counter_member_no"},
    {"label_41", "席位代码：", "seatID2", "counter_member_id"},
    {"label_32", "客户代码：", "clientID2", "counter_cust_id"},
    {"label_42", "交易员代码：", "traderID2", "counter_trader_id"},
    {"label_33", "经纪机构代码：", "brokerID2", "counter_broker_id"},
    {"label_2", "经纪机构用户：", "brokerCust2", "brokerCust2"},
    {"label_34", "客户简称：", "clientAbbr2", "counter_acct_abbr"},
    {"label_44", "客户英文简称：", "clientAbbrEn2", "clientAbbrEn2"},
    {"label_35", "席位角色：", "tradeRole2", "counter_trade_role"},
    {"label_45", "渠道代码：", "sourceID2", "counter_source"},
};

// "登记时间：" has no column: it is always empty.
const std::vector<Pair> kDeal = {
    {"label_51", "交易日期：", "tradeDate", "exch_date"},
    {"label_69", "交易时间：", "tradeTime", "exch_time"},
    {"label_89", "自然日期：", "applyDate", "apply_date"},
    {"label_107", "登记时间：", "createTime", ""},
    {"label_52", "交易/登记：", "tradeOrRegiste", "trade_or_registe"},
    {"label_70", "拆借类型：", "lend_type", "lend_type"},
    {"label_90", "线下成交日期：", "createDate", "create_date"},
    {"label_108", "是否公开成交报价：", "public_offer_flag", "public_offer_flag"},
    {"label_53", "数量(手)：", "tradeVolume", "match_amount"},
    {"label_71", "重量：", "otcTradeWeight", "match_weight"},
    {"label_91", "前接成交单号：", "bef_match_no", "bef_match_no"},
    {"label_109", "后续成交单标号：", "aft_match_no", "aft_match_no"},
    {"label_54", "交易单位数量：", "exch_unit", "inst_unit"},
    {"label_72", "期限：", "period", "period"},
    {"label_92", "到期日：", "due_date", "due_date"},
    {"label_110", "实际到期日：", "actual_due_date", "actual_due_date"},
    {"label_55", "计息基准价单位：", "base_price_unit", "price_unit"},
    {"label_73", "计息基准：", "interest_type", "interest_type"},
    {"label_93", "计息基准价：", "base_price", "base_price"},
    {"label_111", "名义本金：", "notional_principal", "notional_principal"},
    {"label_56", "借金状态：", "lend_state", "lend_state"},
    {"label_74", "起息日：", "value_date", "value_date"},
    {"label_94", "还金类型：", "return_ware_type", "return_ware_type"},
    {"label_112", "还金状态：", "return_ware_state", "return_ware_state"},
    {"label_57", "付息状态：", "pay_state", "pay_state"},
    {"label_75", "付息日：", "pay_date", "pay_date"},
    {"label_95", "实际付息日：", "actual_interest_date", "actual_interest_date"},
    {"label_113", "是否交易所清算：", "liqu_type", "liqu_type"},
    {"label_58", "年利率（%）：", "annualrate", "annualrate"},
    {"label_76", "利息：", "interest", "interest"},
    {"label_96", "借金仓库：", "ware_stor_id", "ware_stor_id"},
    {"label_114", "还金仓库：", "back_stor_id", "back_stor_id"},
    {"label_59", "还金交割品种：", "variety_id", "variety_id"},
    {"label_77", "过户失败原因：", "transfer_fail_info", "transfer_fail_info"},
    {"label_97", "收费状态：", "feeing_state", "feeing_state"},
    {"label_115", "收费日期：", "feeing_date", "account_date"},
    {"label_78", "附件条款：", "remark", "remark"},
};

} // namespace

CSubsistLendActveReturnApplyMListDataDlg::CSubsistLendActveReturnApplyMListDataDlg(
    CSubsistLendActveReturnApplyDlg* parent)
    : CPostTradeDetailDlg(parent, "拆借主动还金申请", nullptr)
{
    // The base class got a null table above, so at this point the dialog has no deal; its owner
    // has to call FillFromRow before the user can act on it.
    setObjectName(QStringLiteral("CSubsistLendActveReturnApplyMListDataDlg"));
    resize(kWidth, kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("groupBox"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout"));
    topRow->addWidget(posttradeform::Caption(top, "label", "当前客户："));
    topRow->addWidget(AddCustomerLabel(top, "clientID1"));
    // The expanding spacer takes the spare width and so keeps the button at the right edge, away
    // from the customer.
    topRow->addItem(new QSpacerItem(668, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButton = posttradeform::Button(top, "pushButton", "还金申请");
    topRow->addWidget(pushButton);
    // Makes the button known to the base class as a widget that triggers an operation.
    AddActionWidget(pushButton);
    outer->addWidget(top, 1);

    auto* deal = new QGroupBox(this);
    deal->setObjectName(QStringLiteral("groupBox_2"));
    auto* dealGrid = new QGridLayout(deal);
    dealGrid->setObjectName(QStringLiteral("gridLayout_4"));
    dealGrid->setVerticalSpacing(kGridSpacing);
    auto* head = new QHBoxLayout();
    head->setObjectName(QStringLiteral("horizontalLayout_2"));
    AddPairRow(head, deal, kHead);
    // The head takes row 0 across both columns, so it runs above the own side in column 0 and the
    // counterparty in column 1.
    dealGrid->addLayout(head, 0, 0, 1, 2);
    QGridLayout* ownGrid = nullptr;
    QGridLayout* counterGrid = nullptr;
    // GridGroup creates the box and sets the grid pointer through its last argument. Both pointers
    // are null before these two calls, so the pairs can only be added after them.
    dealGrid->addWidget(posttradeform::GridGroup(deal, "groupBox_3", "本方信息", "gridLayout", ownGrid), 1, 0);
    dealGrid->addWidget(posttradeform::GridGroup(deal, "groupBox_4", "对手信息", "gridLayout_2", counterGrid), 1, 1);
    AddPairGrid(ownGrid, ownGrid->parentWidget(), kOwnSide, 2);
    AddPairGrid(counterGrid, counterGrid->parentWidget(), kCounterSide, 2);
    // Row 1 is the only row given a stretch, so extra height goes to the two sides and the head
    // stays low.
    dealGrid->setRowStretch(1, 1);
    // With 1 for the top bar, 5 here and 6 for the basics, the blocks share the height in twelve
    // parts.
    outer->addWidget(deal, 5);

    auto* basics = new QGroupBox(QStringLiteral("交易基本信息"), this);
    basics->setObjectName(QStringLiteral("groupBox_5"));
    auto* basicsRow = new QHBoxLayout(basics);
    basicsRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto* basicsGrid = new QGridLayout();
    basicsGrid->setObjectName(QStringLiteral("gridLayout_3"));
    basicsRow->addLayout(basicsGrid);
    // At four pairs to a row the 37 entries of kDeal fill nine rows and leave the remark alone in
    // a tenth. The labels get the group box as parent, since the grid is only a layout nested in
    // basicsRow.
    AddPairGrid(basicsGrid, basics, kDeal, 4);
    outer->addWidget(basics, 6);

    // Both arguments are label names, the third field of the kOwnSide entries, not list columns.
    SetIdentityLabels("clientID1_2", "seatID1");
    FinishForm();
}

CSubsistLendActveReturnApplyMListDataDlg::~CSubsistLendActveReturnApplyMListDataDlg() = default;

// The name follows Qt's pattern for connecting slots by name, with the object name "pushButton" in
// the middle; renaming either the button or the slot alone would break such a connection.
void CSubsistLendActveReturnApplyMListDataDlg::on_pushButton_clicked()
{
    // The code is empty because this operation has no variants, and SendOperation leaves that
    // parameter unnamed.
    ApplyOperation(kApplyOperFlag, std::string());
}

int CSubsistLendActveReturnApplyMListDataDlg::SendOperation(int operFlag, const std::string&,
                                                            const PostTradeIdentity& own, std::string& message)
{
    ReqI424 request;
    request.oper_flag = operFlag;
    // Looked up by the label's name "matchNo"; "match_no" is the column and names no label in this
    // dialog.
    request.match_no = ValueText("matchNo").toStdString();
    // Both codes come from the identity passed in, not from the labels "seatID1" and "clientID1_2"
    // that show the deal's own side.
    request.member_id = own.memberId;
    request.cust_id = own.custId;
    // The result code goes back to the caller unchanged, with the text in message.
    return Send(&OtcRequestApi::ApplyLendActiveReturn, request, message);
}
