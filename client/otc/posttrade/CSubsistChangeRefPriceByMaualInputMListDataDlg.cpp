/*
 * Shows one deal with its two legs and sends a reference price change for it: an application, its
 * withdrawal, or the agreement or refusal of the counterparty's. The constructor builds the form
 * from the pair tables and fills it from the list row, after which AfterFill lets RefPriceEnabling
 * decide which buttons and price fields are open. Each button passes an operation flag and a code
 * to the base's ApplyOperation. That calls back into CheckOperation, SendOperation and, once the
 * request is accepted, Synchronise.
 */
#include "client/otc/posttrade/CSubsistChangeRefPriceByMaualInputMListDataDlg.h"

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
#include <QStringList>
#include <QVBoxLayout>

namespace {

using Pair = CPostTradeDetailDlg::ValuePair;

constexpr int kWidth = 1200;
constexpr int kHeight = 865;
constexpr int kGap = 10;
constexpr int kGridSpacing = 12;
// The three oper_flag values of the same request: 2 for the own application and its withdrawal, 3
// for the answer to the counterparty, 1 for the synchronisation that follows either.
constexpr int kOwnApplication = 2;
constexpr int kAnswer = 3;
constexpr int kSynchronise = 1;
// A code has meaning only together with its operation flag: "1" applies under flag 2 but refuses
// under flag 3. Code that tests for an application must therefore compare both.
const char* const kApply = "1";
const char* const kWithdraw = "2";
const char* const kAgree = "0";
const char* const kRefuse = "1";

const char* const kManual = "手工输入";
// Deal states in which either leg's price may still change, and those in
// which only the far leg's may.
const QStringList kBothLegStates = {QStringLiteral("已成交"), QStringLiteral("清算失败"), QStringLiteral("再次清算"),
                                    QStringLiteral("近端清算失败"), QStringLiteral("近端再次清算")};
const QStringList kFarLegStates = {QStringLiteral("近端清算成功"), QStringLiteral("远端清算失败"),
                                   QStringLiteral("远端再次清算")};

// The third text of each entry is the label's object name, the fourth the column it is filled
// from. The code reads "match_no" and "otc_match_state" back by object name, so renaming either
// here breaks the request or the enabling rules.
const std::vector<Pair> kHead = {
    {"label_7", "成交单编号：", "match_no", "match_no"},
    {"label_8", "外汇成交单编号：", "cfets_match_no", "cfets_match_no"},
    {"label_9", "合约代码：", "prod_code", "prod_code"},
    {"label_10", "成交单状态：", "otc_match_state", "otc_match_state"},
};

// The labels "cust_id" and "member_id" of this table identify the deal's owner for the check
// before each request. The counterparty's labels need their "counter_" prefix to stay distinct
// from them.
const std::vector<Pair> kOwnSide = {
    {"label_15", "会员代码：", "member_no", "member_no"},
    {"label_25", "席位代码：", "member_id", "member_id"},
    {"label_16", "客户代码：", "cust_id", "cust_id"},
    {"label_26", "交易员代码：", "trader_id", "trader_id"},
    {"label_17", "客户简称：", "acct_abbr", "acct_abbr"},
    {"label_27", "客户英文简称：", "acct_abbr_en", "acct_abbr_en"},
    {"label_18", "经纪机构代码：", "broker_id", "broker_id"},
    {"label_28", "经纪机构用户：", "broker_cust", "broker_cust"},
    {"label_19", "席位角色：", "trade_role", "trade_role"},
    {"label_29", "渠道代码：", "source_id", "source_id"},
};

const std::vector<Pair> kCounterSide = {
    {"label_35", "会员代码：", "counter_member_no", "counter_member_no"},
    {"label_45", "席位代码：", "counter_member_id", "counter_member_id"},
    {"label_36", "客户代码：", "counter_cust_id", "counter_cust_id"},
    {"label_46", "交易员代码：", "counter_trader_id", "counter_trader_id"},
    {"label_37", "客户简称：", "counter_acct_abbr", "counter_acct_abbr"},
    {"label_47", "客户英文简称：", "counter_acct_abbr_en", "counter_acct_abbr_en"},
    {"label_38", "经纪机构代码：", "counter_broker_id", "counter_broker_id"},
    {"label_48", "经纪机构用户：", "counter_broker_cust", "counter_broker_cust"},
    {"label_39", "席位角色：", "counter_trade_role", "counter_trade_role"},
    {"label_49", "渠道代码：", "counter_source", "counter_source"},
};

// Laid out four pairs to a row, the 21 entries fill five rows, and the remark stands alone in the
// sixth. Adding or removing an entry shifts all that follow and changes which one gets the wider
// last cell.
const std::vector<Pair> kDeal = {
    {"label_55", "本方卖方方向：", "bs", "bs"},
    {"label_67", "交易日期：", "exch_date", "exch_date"},
    {"label_77", "交易时间：", "exch_time", "exch_time"},
    {"label_87", "自然日期：", "apply_date", "apply_date"},
    {"label_56", "交易/登记：", "trade_or_registe", "trade_or_registe"},
    {"label_68", "线下成交日期：", "create_date", "create_date"},
    {"label_78", "登记时间：", "apply_time", "apply_time"},
    {"label_88", "相关成交单号：", "ref_ticket_id", "ref_ticket_id"},
    {"label_57", "交易类型：", "otc_trade_type", "otc_trade_type"},
    {"label_69", "交易类别：", "trade_type", "trade_type"},
    {"label_79", "交易单位数量：", "exch_unit", "exch_unit"},
    {"label_89", "报价单位：", "price_unit", "price_unit"},
    {"label_58", "数量：", "match_amount", "match_amount"},
    {"label_70", "重量：", "match_weight", "match_weight"},
    {"label_80", "是否公开报价成交：", "public_offer_flag", "public_offer_flag"},
    {"label_90", "结算方式：", "settle_accouts_type", "settle_accouts_type"},
    {"label_59", "交易算清算：", "liqu_type", "liqu_type"},
    {"label_71", "清算信息：", "liqu_info", "liqu_info"},
    {"label_81", "收费状态：", "feeing_state", "feeing_state"},
    {"label_91", "收费日期：", "feeing_date", "feeing_date"},
    {"label_60", "附加条款：", "remark", "remark"},
};

// "ref_price_type" here and "remot_ref_price_type" in the far table are more than display: their
// texts decide which price field is open.
const std::vector<Pair> kNearLeg = {
    {"label_97", "价格：", "price", "price"},
    {"label_107", "期限：", "period", "period"},
    {"label_98", "到期日：", "due_date", "due_date"},
    {"label_108", "实际到期日：", "actual_due_date", "actual_due_date"},
    {"label_99", "参考价格类型：", "ref_price_type", "ref_price_type"},
    {"label_109", "参考价格调整项：", "ref_price_up_down", "ref_price_up_down"},
    {"label_100", "参考价格日期：", "ref_price_date", "ref_price_date"},
    {"label_110", "参考价格：", "ref_price", "ref_price"},
    {"label_101", "其它参考价格说明：", "other_ref_price_info", "other_ref_price_info"},
    {"label_111", "白银指定仓库：", "stor_id", "stor_id"},
};

// The far price's label is "remote_price", its column "remot_price".
const std::vector<Pair> kFarLeg = {
    {"label_117", "价格：", "remote_price", "remot_price"},
    {"label_127", "期限：", "remot_period", "remot_period"},
    {"label_118", "到期日：", "remot_due_date", "remot_due_date"},
    {"label_128", "实际到期日：", "remot_actual_due_date", "remot_actual_due_date"},
    {"label_119", "参考价格类型：", "remot_ref_price_type", "remot_ref_price_type"},
    {"label_129", "参考价格调整项：", "remot_ref_price_up_down", "remot_ref_price_up_down"},
    {"label_120", "参考价格日期：", "remot_ref_price_date", "remot_ref_price_date"},
    {"label_130", "参考价格：", "remot_ref_price", "remot_ref_price"},
    {"label_121", "其它参考价格说明：", "remot_other_ref_price_info", "remot_other_ref_price_info"},
    {"label_131", "·白银指定仓库：", "remot_stor_id", "remot_stor_id"},
};

QLineEdit* PriceEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

void AddGap(QHBoxLayout* row)
{
    row->addItem(new QSpacerItem(kGap, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

} // namespace

// Depends on its four texts alone. The application state is judged first, and the deal state and
// price types count only when a new application is possible. The rules only switch flags off,
// apart from the single-leg case, which assigns both price flags.
CSubsistChangeRefPriceByMaualInputMListDataDlg::Enabling
CSubsistChangeRefPriceByMaualInputMListDataDlg::RefPriceEnabling(const QString& entrStat, const QString& matchState,
                                                                 const QString& nearType, const QString& farType)
{
    Enabling e;
    // With the own application pending, only the withdrawal is left untouched.
    if (entrStat == QStringLiteral("本方已申请")) {
        e.apply = e.agree = e.refuse = false;
        e.nearPrice = e.farPrice = false;
        return e;
    }
    // With the counterparty's application pending, only the two answers are left untouched.
    if (entrStat == QStringLiteral("对方已申请")) {
        e.apply = e.cancel = false;
        e.nearPrice = e.farPrice = false;
        return e;
    }
    // From here on no application is pending, so there is nothing to withdraw or answer.
    e.cancel = e.agree = e.refuse = false;
    if (!OpenToApplication(entrStat)) {
        // A state no rule knows opens nothing: the customer cannot tell
        // which action it allows.
        e.apply = false;
        e.nearPrice = e.farPrice = false;
        return e;
    }
    // Compares the texts the list shows, so a change in how the list words a price type changes
    // the outcome here.
    const bool nearManual = nearType == QString::fromUtf8(kManual);
    const bool farManual = farType == QString::fromUtf8(kManual);
    if (kBothLegStates.contains(matchState)) {
        // One manual leg alone is the only one open; both or neither leave both.
        if (nearManual != farManual) {
            // For example, in state "已成交" with a manual near leg and another type on the far leg,
            // the near field opens and the far one closes.
            e.nearPrice = nearManual;
            e.farPrice = farManual;
        }
    } else if (kFarLegStates.contains(matchState)) {
        // The far field stays open here whatever the two price types are.
        e.nearPrice = false;
    } else {
        // Closes the price fields but leaves the apply flag alone; CheckOperation then still
        // demands that one of the fields holds a price.
        e.nearPrice = e.farPrice = false;
    }
    return e;
}

// The order matters: the value labels must exist before SetIdentityLabels looks them up, and the
// buttons and price fields before FillFromListRow, because that ends in AfterFill, which uses
// them. Both calls into virtual methods work here because this class's constructor body is already
// running.
CSubsistChangeRefPriceByMaualInputMListDataDlg::CSubsistChangeRefPriceByMaualInputMListDataDlg(QWidget* parent,
                                                                                               GtTableWidget* table,
                                                                                               int row)
    : CPostTradeDetailDlg(parent, "即远掉手工输入参考价格变更", table, row)
{
    using posttradeform::Button;
    using posttradeform::Caption;
    setObjectName(QStringLiteral("CSubsistChangeRefPriceByMaualInputMListDataDlg"));
    resize(kWidth, kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("groupBox"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout_8"));
    topRow->addWidget(posttradeform::GridCaption(top, "label", "当前客户："));
    topRow->addWidget(AddCustomerLabel(top, "acct_no"));
    AddGap(topRow);
    topRow->addWidget(posttradeform::GridCaption(top, "label_3", "申请状态："));
    topRow->addWidget(AddValue(top, "entr_stat", "entr_stat"));
    AddGap(topRow);
    topRow->addWidget(posttradeform::GridCaption(top, "label_5", "新参考价格："));
    m_editNewRefPrice = PriceEdit(top, "m_editNewRefPrice");
    topRow->addWidget(m_editNewRefPrice);
    AddGap(topRow);
    topRow->addWidget(posttradeform::GridCaption(top, "label_6", "新远端参考价格："));
    m_editNewReRefPrice = PriceEdit(top, "m_editNewReRefPrice");
    topRow->addWidget(m_editNewReRefPrice);
    m_btnApply = Button(top, "m_btnApply", "申请");
    m_btnCancel = Button(top, "m_btnCancel", "撤销");
    m_btnAgree = Button(top, "m_btnAgree", "同意");
    m_btnRefuse = Button(top, "m_btnRefuse", "拒绝");
    for (QPushButton* button : {m_btnApply, m_btnCancel, m_btnAgree, m_btnRefuse})
        topRow->addWidget(button);
    topRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Stretch 1 against 5 for each of the three parts below, so extra height goes mostly to the
    // deal data.
    outer->addWidget(top, 1);

    outer->addWidget(AddDealGroup(kHead, "horizontalLayout_4", {"groupBox_3", "本方客户信息", "gridLayout", kOwnSide},
                                  {"groupBox_4", "对手客户信息", "gridLayout_2", kCounterSide}, kGridSpacing),
                     5);

    QGridLayout* basicsGrid = nullptr;
    QGroupBox* basics = posttradeform::GridGroup(this, "groupBox_5", "交易基本信息", "gridLayout_3", basicsGrid, kGridSpacing);
    // The last pair has n = 20, so its caption sits in row 5, column 0, and its value covers
    // columns 1 and 2.
    AddPairGrid(basicsGrid, basics, kDeal, 4, 2);
    outer->addWidget(basics, 5);

    outer->addLayout(AddGroupRow(this, "horizontalLayout_3", {"groupBox_6", "近端交易要素", "gridLayout_4", kNearLeg},
                                 {"groupBox_7", "远端交易要素", "gridLayout_5", kFarLeg}, kGridSpacing),
                     5);

    // The price fields are listed with the buttons so that the prices of an accepted request can
    // no longer be edited.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_btnApply, m_btnCancel, m_btnAgree, m_btnRefuse,
                                                           m_editNewRefPrice, m_editNewReRefPrice})
        AddActionWidget(widget);
    SetIdentityLabels("cust_id", "member_id");
    FinishForm();
    FillFromListRow();
}

CSubsistChangeRefPriceByMaualInputMListDataDlg::~CSubsistChangeRefPriceByMaualInputMListDataDlg() = default;

// Runs only for an existing table and a row of 0 or above, since FillFromRow returns early
// otherwise; the table therefore needs no null test here.
void CSubsistChangeRefPriceByMaualInputMListDataDlg::AfterFill(GtTableWidget* table, int row)
{
    // These two columns have no value label, so they are read from the table directly. They
    // prefill the fields with the prices the row already carries, and an empty cell leaves its
    // field as it is.
    const QString nearPrice = table->CellText(row, "new_refprice");
    const QString farPrice = table->CellText(row, "new_re_refprice");
    if (!nearPrice.isEmpty())
        m_editNewRefPrice->setText(nearPrice);
    if (!farPrice.isEmpty())
        m_editNewReRefPrice->setText(farPrice);
    // The label texts are already those of this row, because the base writes them before it calls
    // this method.
    const Enabling e = RefPriceEnabling(ValueText("entr_stat"), ValueText("otc_match_state"),
                                        ValueText("ref_price_type"), ValueText("remot_ref_price_type"));
    m_btnApply->setEnabled(e.apply);
    m_btnCancel->setEnabled(e.cancel);
    m_btnAgree->setEnabled(e.agree);
    m_btnRefuse->setEnabled(e.refuse);
    m_editNewRefPrice->setEnabled(e.nearPrice);
    m_editNewReRefPrice->setEnabled(e.farPrice);
}

void CSubsistChangeRefPriceByMaualInputMListDataDlg::on_m_btnApply_clicked()
{
    ApplyOperation(kOwnApplication, kApply);
}

void CSubsistChangeRefPriceByMaualInputMListDataDlg::on_m_btnAgree_clicked()
{
    ApplyOperation(kAnswer, kAgree);
}

void CSubsistChangeRefPriceByMaualInputMListDataDlg::on_m_btnCancel_clicked()
{
    // Shares the flag with the application but carries "2", so CheckOperation lets it pass without
    // looking at the prices.
    ApplyOperation(kOwnApplication, kWithdraw);
}

void CSubsistChangeRefPriceByMaualInputMListDataDlg::on_m_btnRefuse_clicked()
{
    ApplyOperation(kAnswer, kRefuse);
}

bool CSubsistChangeRefPriceByMaualInputMListDataDlg::CheckOperation(int operFlag, const std::string& code)
{
    // Only a new application needs prices; a withdrawal or an answer passes at once.
    if (operFlag != kOwnApplication || code != kApply)
        return true;
    // The enabled states set by AfterFill serve as the record of which leg may be changed.
    const bool nearOpen = m_editNewRefPrice->isEnabled();
    const bool farOpen = m_editNewReRefPrice->isEnabled();
    const bool nearEmpty = m_editNewRefPrice->text().isEmpty();
    const bool farEmpty = m_editNewReRefPrice->text().isEmpty();
    // Both fields open with one price given goes on, and so do two closed
    // fields with a price carried over from the list.
    const bool incomplete = (nearEmpty && farEmpty) || (nearOpen && !farOpen && nearEmpty) ||
                            (!nearOpen && farOpen && farEmpty);
    if (incomplete)
        ShowInfoBox(this, QStringLiteral("请将价格填写完整！"), QStringLiteral("提示"));
    return !incomplete;
}

int CSubsistChangeRefPriceByMaualInputMListDataDlg::SendOperation(int operFlag, const std::string& code,
                                                                  const PostTradeIdentity& own, std::string& message)
{
    ReqI429 request;
    request.oper_flag = operFlag;
    // The flag selects the field that carries the code, so "1" goes out as apply_flag under flag 2
    // and as cmnfirm_flag under flag 3. The other field keeps its initial value.
    if (operFlag == kOwnApplication)
        request.apply_flag = code;
    else
        request.cmnfirm_flag = code;
    request.match_no = ValueText("match_no").toStdString();
    // Customer and member come from the identity the ownership check produced, while the deal
    // number is read back from its label.
    request.cust_id = own.custId;
    request.member_id = own.memberId;
    // Both texts go out with every operation, including a withdrawal or an answer, and also when a
    // field is closed.
    request.new_ref_price = m_editNewRefPrice->text().toStdString();
    request.new_remot_ref_price = m_editNewReRefPrice->text().toStdString();
    return Send(&OtcRequestApi::ApplyRefPriceChange, request, message);
}

// Uses the same request as the operation, told apart by flag 1, and sets no code or price. Its
// answer replaces the first one's text in message, so the success box shows the synchronisation's
// text. On failure the base returns before showing either.
int CSubsistChangeRefPriceByMaualInputMListDataDlg::Synchronise(const PostTradeIdentity& own, std::string& message)
{
    ReqI429 request;
    request.oper_flag = kSynchronise;
    request.cust_id = own.custId;
    request.member_id = own.memberId;
    request.match_no = ValueText("match_no").toStdString();
    return Send(&OtcRequestApi::ApplyRefPriceChange, request, message);
}

QString CSubsistChangeRefPriceByMaualInputMListDataDlg::SuccessSuffix() const
{
    return QStringLiteral("稍后请手动刷新流水...");
}
