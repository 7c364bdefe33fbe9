/*
 * Builds the dialog that shows one deal of a list row and enters a broker for its own side. The
 * constructor lays out the labels from the tables below, fills the broker combo by a query and
 * then fills the labels from the row. A click on "录入" goes to the base class's ApplyOperation,
 * which leads to SendOperation for the request and to Succeeded once it is accepted. SendOperation
 * reads the deal number back from its label and the broker from the combo, so these two widgets
 * hold the state the request is built from.
 */
#include "client/otc/posttrade/CSubsistEcoSuppleInputMListDataDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/ui/StandardBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

using Pair = CPostTradeDetailDlg::ValuePair;

constexpr int kWidth = 1178;
constexpr int kHeight = 787;
// Handed to ApplyOperation on a click; it arrives in SendOperation as operFlag and goes into the
// request unchanged.
constexpr int kEntryOperFlag = 1;
constexpr int kBrokerQuery = 5;

// An entry holds the caption's object name, its text, the value label's object name and the list
// column that fills it. SendOperation looks the deal number up by the third field, "match_no", so
// that name can't be changed here alone.
const std::vector<Pair> kHead = {
    {"label_4", "成交单编号:", "match_no", "match_no"},
    {"label_6", "外汇成交单编号：", "cfets_match_no", "cfets_match_no"},
    {"label_8", "合约代码：", "prod_code", "prod_code"},
    {"label_10", "成交单状态：", "otc_match_state", "otc_match_state"},
};

// The value names "cust_id" and "member_id" are also passed to SetIdentityLabels in the
// constructor and must stay in step with it.
const std::vector<Pair> kOwnSide = {
    {"label_12", "会员代码:", "member_no", "member_no"},       {"label_22", "席位代码:", "member_id", "member_id"},
    {"label_13", "客户代码:", "cust_id", "cust_id"},           {"label_23", "交易员代码:", "trader_id", "trader_id"},
    {"label_14", "客户简介:", "acct_abbr", "acct_abbr"},       {"label_24", "客户英文简称:", "acct_abbr_en", "acct_abbr_en"},
    {"label_15", "经济机构代码:", "broker_id", "broker_id"},   {"label_25", "经济机构用户:", "broker_cust", "broker_cust"},
    {"label_16", "席位角色:", "trade_role", "trade_role"},     {"label_26", "渠道代码:", "source_id", "source_id"},
};

// The columns are the own side's with "counter_" in front, except the channel code:
// "counter_source" stands against "source_id". The keys therefore can't be derived by adding the
// prefix.
const std::vector<Pair> kCounterSide = {
    {"label_32", "会员代码:", "counter_member_no", "counter_member_no"},
    {"label_42", "席位代码:", "counter_member_id", "counter_member_id"},
    {"label_33", "客户代码:", "counter_cust_id", "counter_cust_id"},
    {"label_43", "交易员代码:", "counter_trader_id", "counter_trader_id"},
    {"label_34", "客户简介:", "counter_acct_abbr", "counter_acct_abbr"},
    {"label_44", "客户英文简称:", "counter_acct_abbr_en", "counter_acct_abbr_en"},
    {"label_35", "经济机构代码:", "counter_broker_id", "counter_broker_id"},
    {"label_45", "经济机构用户:", "counter_broker_cust", "counter_broker_cust"},
    {"label_36", "席位角色:", "counter_trade_role", "counter_trade_role"},
    {"label_46", "渠道代码:", "counter_source", "counter_source"},
};

// The entries run left to right, then down. At four pairs to a row the 21 entries make five full
// rows and leave the remark alone in a sixth; one inserted in the middle shifts all that follow.
const std::vector<Pair> kDeal = {
    {"label_52", "本方买卖方向:", "bs", "bs"},
    {"label_64", "交易日期:", "exch_date", "exch_date"},
    {"label_74", "交易时间:", "exch_time", "exch_time"},
    {"label_84", "自然日期:", "apply_date", "apply_date"},
    {"label_53", "交易/登记:", "trade_or_registe", "trade_or_registe"},
    {"label_65", "线下成交日期:", "create_date", "create_date"},
    {"label_75", "登记时间:", "apply_time", "apply_time"},
    {"label_85", "相关成交单号:", "ref_ticket_id", "ref_ticket_id"},
    {"label_54", "交易类型:", "otc_trade_type", "otc_trade_type"},
    {"label_66", "交易类别:", "trade_type", "trade_type"},
    {"label_76", "交易单位数量:", "exch_unit", "exch_unit"},
    {"label_86", "报价单位:", "price_unit", "price_unit"},
    {"label_55", "数量:", "match_amount", "match_amount"},
    {"label_67", "重量:", "match_weight", "match_weight"},
    {"label_77", "是否公开成交报价:", "public_offer_flag", "public_offer_flag"},
    {"label_87", "结算方式:", "settle_accouts_type", "settle_accouts_type"},
    {"label_56", "交易所清算:", "liqu_type", "liqu_type"},
    {"label_68", "清算信息:", "liqu_info", "liqu_info"},
    {"label_78", "收费状态:", "feeing_state", "feeing_state"},
    {"label_88", "收费日期:", "feeing_date", "feeing_date"},
    {"label_57", "附件条款:", "remark", "remark"},
};

const std::vector<Pair> kNearLeg = {
    {"label_94", "价格:", "price", "price"},
    {"label_104", "期限:", "period", "period"},
    {"label_95", "到期日:", "due_date", "due_date"},
    {"label_105", "实际到期日:", "actual_due_date", "actual_due_date"},
    {"label_96", "参考价格类型:", "ref_price_type", "ref_price_type"},
    {"label_106", "参考价格调整项:", "ref_price_up_down", "ref_price_up_down"},
    {"label_97", "参考价格日期:", "ref_price_date", "ref_price_date"},
    {"label_107", "参考价格:", "ref_price", "ref_price"},
    {"label_98", "其它参考价格说明:", "other_ref_price_info", "other_ref_price_info"},
    {"label_108", "白银指定仓库:", "stor_id", "stor_id"},
};

// The keys have to match the list's columns letter for letter: the price is "remote_price", while
// the other columns here begin with "remot_".
const std::vector<Pair> kFarLeg = {
    {"label_114", "价格:", "remote_price", "remote_price"},
    {"label_124", "期限:", "remot_period", "remot_period"},
    {"label_115", "到日期:", "remot_due_date", "remot_due_date"},
    {"label_125", "实际到期日:", "remot_actual_due_date", "remot_actual_due_date"},
    {"label_116", "参考价格类型:", "remot_ref_price_type", "remot_ref_price_type"},
    {"label_126", "参考价格调整项:", "remot_ref_price_up_down", "remot_ref_price_up_down"},
    {"label_117", "参考价格日期:", "remot_ref_price_date", "remot_ref_price_date"},
    {"label_127", "参考价格:", "remot_ref_price", "remot_ref_price"},
    {"label_118", "其它参考价格说明:", "remot_other_ref_price_info", "remot_other_ref_price_info"},
    {"label_128", "白银指定仓库:", "remot_stor_id", "remot_stor_id"},
};

// The brokers of "I111" kind 5; false when the query failed.
bool QueryBrokers(RspI111& answer)
{
    ReqI111 request;
    request.oper_flag = kBrokerQuery;
    // The call returns 0 on success, and the answer is filled by then, since both callers read its
    // rows straight away. They skip the rows when this gives false.
    return OtcRequestApi::QueryReferenceInfo(answer, request, std::string(), CommHandlerBase::kNotifyFailure) == 0;
}

} // namespace

CSubsistEcoSuppleInputMListDataDlg::CSubsistEcoSuppleInputMListDataDlg(QWidget* parent, GtTableWidget* table,
                                                                       int row)
    : CPostTradeDetailDlg(parent, "即远掉经纪机构补录入", table, row)
{
    setObjectName(QStringLiteral("CSubsistEcoSuppleInputMListDataDlg"));
    resize(kWidth, kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("groupBox"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    topRow->addWidget(posttradeform::Caption(top, "label", "当前客户："));
    topRow->addWidget(AddCustomerLabel(top, "acct_no"));
    topRow->addWidget(posttradeform::Caption(top, "label_3", "本方申请录入经济机构："));
    m_cmbBokerid = new QComboBox(top);
    m_cmbBokerid->setObjectName(QStringLiteral("m_cmbBokerid"));
    topRow->addWidget(m_cmbBokerid);
    m_btnApply = posttradeform::Button(top, "m_btnApply", "录入");
    topRow->addWidget(m_btnApply);
    topRow->addItem(new QSpacerItem(677, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The base class has to know the button, because no code in this class disables it after an
    // accepted entry.
    AddActionWidget(m_btnApply);
    // The stretch factors are 1 here and 5 for each of the three blocks below, so the top bar gets
    // one of 16 shares of the height.
    outer->addWidget(top, 1);

    outer->addWidget(AddDealGroup(kHead, "horizontalLayout", {"groupBox_3", "本方客户信息", "gridLayout_4", kOwnSide},
                                  {"groupBox_4", "对手方客户信息", "gridLayout_5", kCounterSide}),
                     5);

    QGridLayout* dealGrid = nullptr;
    // GridGroup sets dealGrid through its last argument; the pointer is null until then, so this
    // line must come before the grid is used.
    outer->addWidget(posttradeform::GridGroup(this, "groupBox_5", "交易基本信息", "gridLayout", dealGrid), 5);
    AddPairGrid(dealGrid, dealGrid->parentWidget(), kDeal, 4, 7);

    outer->addLayout(AddGroupRow(this, "horizontalLayout_6", {"groupBox_6", "近端交易要素", "gridLayout_2", kNearLeg},
                                 {"groupBox_7", "远端交易要素", "gridLayout_3", kFarLeg}),
                     5);

    // The head's second and fourth captions sit left, as the form has them.
    for (const char* name : {"label_6", "label_10"})
        if (auto* caption = findChild<QLabel*>(QString::fromLatin1(name)))
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    SetIdentityLabels("cust_id", "member_id");
    FinishForm();
    // Needs the combo created above. The query runs inside the constructor, so the dialog can't be
    // shown before it has returned.
    FillBrokers();
    // Comes last because the labels it fills must already exist; the table and row were given to
    // the base constructor.
    FillFromListRow();
}

CSubsistEcoSuppleInputMListDataDlg::~CSubsistEcoSuppleInputMListDataDlg() = default;

void CSubsistEcoSuppleInputMListDataDlg::FillBrokers()
{
    RspI111 answer;
    if (!QueryBrokers(answer))
        return;
    const size_t count = answer.htm.RowCount();
    for (size_t row = 0; row < count; ++row) {
        const QString id = QString::fromStdString(answer.htm.GetString(row, "broker_id"));
        const QString name = QString::fromStdString(answer.htm.GetString(row, "broker_name"));
        // The item's index equals the answer's row, and the id goes in as user data so that
        // SendOperation needn't parse the text. Id "B1" with name "X" shows as "[B1]X". The
        // two-argument arg() replaces both places in one pass, so a "%2" inside an id stays as it
        // is.
        m_cmbBokerid->insertItem(static_cast<int>(row), QStringLiteral("[%1]%2").arg(id, name), id);
    }
}

void CSubsistEcoSuppleInputMListDataDlg::on_m_btnApply_clicked()
{
    ApplyOperation(kEntryOperFlag, std::string());
}

int CSubsistEcoSuppleInputMListDataDlg::SendOperation(int operFlag, const std::string&, const PostTradeIdentity& own,
                                                      std::string& message)
{
    ReqI419 request;
    request.oper_flag = operFlag;
    // The member and customer codes are taken from the identity passed in, not from the labels of
    // the same names on the form.
    request.member_id = own.memberId;
    request.cust_id = own.custId;
    // Reads the id stored by FillBrokers, not the visible "[id]name" text; an empty combo gives an
    // empty id.
    request.broker_id = m_cmbBokerid->count() > 0 ? m_cmbBokerid->currentData().toString().toStdString() : std::string();
    // The broker's name from a fresh list: empty when the query fails or no
    // longer lists the broker.
    RspI111 brokers;
    if (QueryBrokers(brokers))
        for (size_t row = 0; row < brokers.htm.RowCount(); ++row)
            if (brokers.htm.GetString(row, "broker_id") == request.broker_id) {
                // The first row with the chosen id wins and ends the search. The answer's
                // "broker_name" column goes into the field broker_abbr.
                request.broker_abbr = brokers.htm.GetString(row, "broker_name");
                break;
            }
    // Taken from the label, not from the list, so the request names the deal on display even if
    // the list has changed since.
    request.match_no = ValueText("match_no").toStdString();
    return Send(&OtcRequestApi::ApplyBrokerSupplement, request, message);
}

// The message of the accepted request is left unused; the user sees the fixed text below.
void CSubsistEcoSuppleInputMListDataDlg::Succeeded(const std::string&)
{
    // The dialog stays open over the deal as it was; the list is refreshed by hand.
    ShowInfoBox(this, QStringLiteral("操作成功，稍后请手动刷新流水... ..."), QStringLiteral("提示"));
}
