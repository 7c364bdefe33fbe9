/*
 * Shows one deal in full and lets either side act on a change of its silver warehouse. One class
 * serves two forms, the option's and the spot/forward/swap one, each described by a Form record of
 * captions and column ids that the constructor turns into widgets. The list row is then loaded,
 * and AfterFill sets the buttons and warehouse combos by the application state. Each button passes
 * a role and a code to the base's ApplyOperation, while CheckOperation, SendOperation and
 * RefreshOwner supply the selection check, the request and the refresh of the matching list tab.
 */
#include "client/otc/posttrade/WareHouseAdjustDetailDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcVariety.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/StorRecord.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/GtTableWidget.h"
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

// The role is sent as oper_flag and also decides which field carries the code: entr_flag for the
// own side's apply and cancel, cmnfirm_flag for the answer to the other side.
constexpr int kOwnRole = 2;
constexpr int kAnswerRole = 3;
constexpr int kSynchroniseOperFlag = 1;
// Means "apply" only together with kOwnRole; the same "1" under kAnswerRole is a refusal.
const char* const kApply = "1";
const char* const kOptionTradeType = "29";
const char* const kSfsTradeType = "25";

// A pair whose value label bears its column id.
constexpr Pair P(const char* caption, const char* id)
{
    // The id fills both trailing fields. Pairs whose two names differ are written out in full
    // instead, as with "remote_price" and "remot_price" in the far leg.
    return {"", caption, id, id};
}

const std::vector<Pair> kOptionHead = {P("成交单编号：", "match_no"), P("合约代码：", "prod_code"),
                                       P("报单编号：", "order_no"), P("成交状态：", "otc_match_state")};
const std::vector<Pair> kOptionOwn = {
    P("会员代码：", "member_no"),     P("会员席位代码：", "member_id"), P("客户代码：", "cust_id"),
    P("交易员代码：", "trader_id"),   P("经纪机构代码：", "broker_id"), P("经纪机构用户：", "broker_cust_id"),
    P("客户简称：", "acct_abbr"),     P("英文客户简称：", "acct_abbr_en"), P("席位角色：", "trade_role"),
    P("渠道代码：", "source_id")};
// The ids are listed in full because they cannot be derived by a prefix: "source_id" on the own
// side corresponds to "counter_source" here.
const std::vector<Pair> kOptionCounter = {
    P("会员代码：", "counter_member_no"),   P("会员席位代码：", "counter_member_id"),
    P("客户代码：", "counter_cust_id"),     P("交易员代码：", "counter_trader_id"),
    P("经纪机构代码：", "counter_broker_id"), P("经纪机构用户：", "counter_broker_cust_id"),
    P("客户简称：", "counter_acct_abbr"),   P("英文客户简称：", "counter_acct_abbr_en"),
    P("席位角色：", "counter_trade_role"),  P("渠道代码：", "counter_source")};
const std::vector<Pair> kOptionDeal = {
    P("自然日期：", "apply_date"), P("交易日期：", "exch_date"), P("交易时间：", "exch_time"),
    P("登记时间：", "apply_time"), P("交易/登记：", "trade_or_registe"), P("期权类型：", "option_type"),
    P("行权方式：", "exe_type"), P("截至登记时间：", "end_time"), P("行权状态：", "option_exercise_status"),
    P("期限：", "period"), P("交易单位数量：", "exch_unit"), P("数量：", "match_amount"),
    P("行权交易成单号：", "exercise_reg_no"), P("行权价：", "price"), P("行权日：", "exe_date"),
    P("实际行权日：", "actual_exercise_date"), P("权利金：", "option_money"),
    P("权利金支付状态：", "option_payment_state"), P("结算日：", "settle_accouts_date"),
    P("实际结算日：", "actual_settle_accouts_date"), P("收费日期：", "account_date"),
    P("结算方式：", "settle_accouts_type"), P("权利金支付日：", "option_pay_date"),
    P("实际权利金支付日：", "actual_option_pay_date"), P("发生标准重量：", "match_weight"),
    P("平仓收费日期：", "clos_feeing_date"), P("平仓权利金清算信息：", "clos_option_payment_liqu_info"),
    P("平仓权利金支付日：", "clos_option_pay_date"), P("收费状态：", "feeing_state"),
    P("平仓收费状态：", "clos_feeing_state"), P("平仓权利金支付状态：", "clos_position_payment_state"),
    P("实际平仓权利金支付日：", "actual_clos_option_pay_date"), P("仓库代码：", "stor_id"),
    P("报价单位：", "price_unit"), P("期权参考价格类型：", "ref_price_type"),
    P("权利金清算信息：", "option_payment_liqu_info"), P("是否公开报价成交：", "public_offer_flag"),
    P("标的合约期限：", "day"), P("期权参考价格调整项：", "ref_price_up_down"), P("本方买卖方向：", "bs"),
    P("附加条款：", "remark")};

const std::vector<Pair> kSfsHead = {P("成交单编号：", "match_no"), P("外汇成交单编号：", "cfets_match_no"),
                                    P("合约代码：", "prod_code"), P("成交单状态：", "otc_match_state")};
// The broker user's column is "broker_cust" in this form, but "broker_cust_id" in the option form,
// so the two lists cannot be shared.
const std::vector<Pair> kSfsOwn = {
    P("会员代码：", "member_no"),   P("席位代码：", "member_id"),     P("客户代码：", "cust_id"),
    P("交易员代码：", "trader_id"), P("客户简称：", "acct_abbr"),     P("客户英文简称：", "acct_abbr_en"),
    P("经纪机构代码：", "broker_id"), P("经纪机构用户：", "broker_cust"), P("席位角色：", "trade_role"),
    P("渠道代码：", "source_id")};
const std::vector<Pair> kSfsCounter = {
    P("会员代码：", "counter_member_no"),   P("席位代码：", "counter_member_id"),
    P("客户代码：", "counter_cust_id"),     P("交易员代码：", "counter_trader_id"),
    P("客户简称：", "counter_acct_abbr"),   P("客户英文简称：", "counter_acct_abbr_en"),
    P("经纪机构代码：", "counter_broker_id"), P("经纪机构用户：", "counter_broker_cust"),
    P("席位角色：", "counter_trade_role"),  P("渠道代码：", "counter_source")};
const std::vector<Pair> kSfsDeal = {
    P("本方买卖方向：", "bs"), P("交易日期：", "exch_date"), P("交易时间：", "exch_time"),
    P("自然日期：", "apply_date"), P("交易/登记：", "trade_or_registe"), P("线下成交日期：", "create_date"),
    P("登记时间：", "apply_time"), P("相关成交单号：", "ref_ticket_id"), P("交易类型：", "otc_trade_type"),
    P("交易类别：", "trade_type"), P("交易单位数量：", "exch_unit"), P("报价单位：", "price_unit"),
    P("数量：", "match_amount"), P("重量：", "match_weight"), P("是否公开报价成交：", "public_offer_flag"),
    P("结算方式：", "settle_accouts_type"), P("交易所清算：", "liqu_type"), P("清算信息：", "liqu_info"),
    P("收费状态：", "feeing_state"), P("收费日期：", "feeing_date"), P("附加条款：", "remark")};
const std::vector<Pair> kSfsNear = {
    P("价格：", "price"), P("期限：", "period"), P("到期日：", "due_date"), P("实际到期日：", "actual_due_date"),
    P("参考价格类型：", "ref_price_type"), P("参考价格调整项：", "ref_price_up_down"),
    P("参考价格日期：", "ref_price_date"), P("参考价格：", "ref_price"),
    P("其他参考价格说明：", "other_ref_price_info"), P("白银指定仓库：", "stor_id")};
// The column ids start with "remot_", without the "e". They are lookup keys, so correcting the
// spelling on this side alone would lose the values.
const std::vector<Pair> kSfsFar = {
    {"", "价格：", "remote_price", "remot_price"}, P("期限：", "remot_period"), P("到日期：", "remot_due_date"),
    P("实际到日期：", "remot_actual_due_date"), P("参考价格类型：", "remot_ref_price_type"),
    P("参考价格调整项：", "remot_ref_price_up_down"), P("参考价格日期：", "remot_ref_price_date"),
    P("参考价格：", "remot_ref_price"), P("其他参考价格说明：", "remot_other_ref_price_info"),
    {"", "白银指定仓库：", "remot_stor_id", "remote_stor_id"}};

} // namespace

// The two forms: the option's, and the spot/forward/swap one with its legs.
struct CWareHouseAdjustDetailDlg::Form
{
    const char* objectName;
    const char* title;
    int width;
    int height;
    // The record only points to its lists and does not own them; they are file-level constants and
    // outlive every dialog.
    const std::vector<Pair>* head;
    const char* ownTitle;
    const std::vector<Pair>* own;
    const char* counterTitle;
    const std::vector<Pair>* counter;
    const std::vector<Pair>* deal;
    const std::vector<Pair>* nearLeg; // null without legs
    // Read only when nearLeg is set, so the two legs are given together or both left null.
    const std::vector<Pair>* farLeg;
};

namespace {

// The values are matched to the fields by position, so a field added to Form needs its value at
// the same place in both records.
const CWareHouseAdjustDetailDlg::Form kOptionForm = {
    "SubsistOptionWareHouseAdjustMListDataDlg", "期权白银仓库调整", 959, 718, &kOptionHead, "本方信息", &kOptionOwn,
    "对手方信息", &kOptionCounter, &kOptionDeal, nullptr, nullptr};
// The non-null near leg is what makes m_sfs true, and with it the second warehouse combo and the
// leg groups.
const CWareHouseAdjustDetailDlg::Form kSfsForm = {
    "CSubsistSFSWareHouseAdjustMListDataDlg", "即远掉白银仓库调整", 1039, 675, &kSfsHead, "本方客户信息", &kSfsOwn,
    "对手方客户信息", &kSfsCounter, &kSfsDeal, &kSfsNear, &kSfsFar};

// A titled group of pairs added to `into`; its grid.
QGridLayout* Group(QWidget* parent, QBoxLayout* into, const char* title)
{
    // GridGroup hands the new grid back through its last argument; null is only the starting
    // value.
    QGridLayout* grid = nullptr;
    into->addWidget(posttradeform::GridGroup(parent, "", title, "", grid));
    return grid;
}

QComboBox* StoreCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Only listed warehouses can be chosen, so the current item has stored data from which the id
    // is sent.
    combo->setEditable(false);
    combo->setMinimumWidth(150);
    return combo;
}

// The row's requested warehouse alone, when it shows one.
void FillRequested(QComboBox* combo, const QString& shown)
{
    // An empty cell adds no item and so leaves the combo without a selection. For "[0012]North"
    // the item shows the whole text and stores "0012" as its data.
    if (!shown.isEmpty())
        combo->insertItem(0, shown, QString::fromStdString(CWareHouseAdjustDetailDlg::StoreIdOf(shown)));
}

} // namespace

// m_sfs is set in the initialiser list because BuildHeader and the leg section below already
// depend on it. The widgets are built first, and the row is loaded only when they all exist.
CWareHouseAdjustDetailDlg::CWareHouseAdjustDetailDlg(QWidget* parent, GtTableWidget* table, int row,
                                                     const Form& form)
    : CPostTradeDetailDlg(parent, form.title, table, row), m_sfs(form.nearLeg != nullptr)
{
    setObjectName(QString::fromLatin1(form.objectName));
    resize(form.width, form.height);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGroupBox(this);
    auto* topRow = new QHBoxLayout(top);
    BuildHeader(top, topRow);
    outer->addWidget(top);
    auto* deal = new QGroupBox(this);
    auto* dealRows = new QVBoxLayout(deal);
    auto* head = new QHBoxLayout();
    AddPairRow(head, deal, *form.head);
    dealRows->addLayout(head);
    auto* sides = new QHBoxLayout();
    dealRows->addLayout(sides);
    QGridLayout* ownGrid = Group(deal, sides, form.ownTitle);
    QGridLayout* counterGrid = Group(deal, sides, form.counterTitle);
    // The pairs are parented to the group box that holds the grid, which is reached through the
    // grid itself, since Group returns only the grid.
    AddPairGrid(ownGrid, ownGrid->parentWidget(), *form.own, 2);
    AddPairGrid(counterGrid, counterGrid->parentWidget(), *form.counter, 2);
    outer->addWidget(deal);
    QGridLayout* basics = Group(this, outer, "交易基本信息");
    AddPairGrid(basics, basics->parentWidget(), *form.deal, 4, 7);
    // Option deals have no legs; their list pointers are null and must not be dereferenced.
    if (m_sfs) {
        auto* legs = new QHBoxLayout();
        outer->addLayout(legs);
        QGridLayout* nearGrid = Group(this, legs, "近端交易要素");
        QGridLayout* farGrid = Group(this, legs, "远端交易要素");
        AddPairGrid(nearGrid, nearGrid->parentWidget(), *form.nearLeg, 2);
        AddPairGrid(farGrid, farGrid->parentWidget(), *form.farLeg, 2);
    }
    // Both forms have labels with these two ids in their own-side list; a form without them would
    // have nothing for the identity to refer to.
    SetIdentityLabels("cust_id", "member_id");
    FinishForm();
    // Comes last because filling needs the value labels, the combos and the buttons. During
    // construction virtual calls reach no further than this class, so an override in one of the
    // two derived dialogs would not run here.
    LoadFromRow();
}

CWareHouseAdjustDetailDlg::~CWareHouseAdjustDetailDlg() = default;

// Takes the id out of a "[id]name" cell. For "[0012]North" the brackets are at 0 and 5, so four
// characters from position 1 give "0012". Text without a complete pair of brackets gives an empty
// id, as does "[]".
std::string CWareHouseAdjustDetailDlg::StoreIdOf(const QString& shown)
{
    const int open = shown.indexOf(QLatin1Char('['));
    // The search starts behind the opening bracket, so a "]" that comes earlier is ignored:
    // "]x[12]" gives "12".
    const int close = open < 0 ? -1 : shown.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        return std::string();
    return shown.mid(open + 1, close - open - 1).toStdString();
}

void CWareHouseAdjustDetailDlg::BuildHeader(QWidget* parent, QHBoxLayout* row)
{
    using posttradeform::Button;
    using posttradeform::Caption;
    row->addWidget(Caption(parent, "", "当前客户："));
    row->addWidget(AddCustomerLabel(parent, "acct_no"));
    row->addWidget(Caption(parent, "", "申请状态:"));
    row->addWidget(AddValue(parent, "otc_entr_stat", "otc_entr_stat"));
    row->addWidget(Caption(parent, "", "新白银仓库："));
    m_cmbNewStorId = StoreCombo(parent, "m_cmbNewStorId");
    row->addWidget(m_cmbNewStorId);
    AddActionWidget(m_cmbNewStorId);
    // The second combo exists only in the form with legs. Elsewhere its pointer is tested before
    // use, and that test has to be kept for option deals.
    if (m_sfs) {
        row->addWidget(Caption(parent, "", "新远端白银仓库："));
        m_cmbNewRemoteStorId = StoreCombo(parent, "m_cmbNewRemoteStorId");
        row->addWidget(m_cmbNewRemoteStorId);
        AddActionWidget(m_cmbNewRemoteStorId);
    }
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnApply = Button(parent, "m_btnApply", "申请");
    m_btnCancel = Button(parent, "m_btnCancel", "撤销");
    m_btnAgree = Button(parent, "m_btnAgree", "同意");
    m_btnRefuse = Button(parent, "m_btnRefuse", "拒绝");
    for (QPushButton* button : {m_btnApply, m_btnCancel, m_btnAgree, m_btnRefuse}) {
        row->addWidget(button);
        AddActionWidget(button);
    }
}

void CWareHouseAdjustDetailDlg::LoadFromRow()
{
    FillFromListRow();
}

// Works from the texts already shown in the labels, not from server codes, so the state wordings
// here must stay equal to those the lists write.
void CWareHouseAdjustDetailDlg::AfterFill(GtTableWidget* table, int row)
{
    const QString state = ValueText("otc_entr_stat");
    const bool own = state == QStringLiteral("本方已申请");
    const bool theirs = state == QStringLiteral("对方已申请");
    // No application, or a withdrawn one, opens a new one; a state no text
    // is known for opens nothing.
    const bool open = OpenToApplication(state);
    // An application of the own side enables only the withdrawal, one of the other side enables
    // agree and refuse, and an open state enables only the application.
    m_btnApply->setEnabled(open);
    m_btnCancel->setEnabled(own);
    m_btnAgree->setEnabled(theirs);
    m_btnRefuse->setEnabled(theirs);
    // Only a swap has a far warehouse to choose; a spot or forward deal uses the same form with
    // the far combo disabled.
    const bool swap = m_sfs && ValueText("otc_trade_type") == QStringLiteral("掉期");
    if (m_sfs) {
        m_cmbNewStorId->setEnabled(open);
        m_cmbNewRemoteStorId->setEnabled(open && swap);
    }
    // Only a deal without an application gets the full choice of warehouses; every other state
    // goes on to show just the warehouse named in the row.
    if (state == QStringLiteral("未申请")) {
        // The instrument code leads to the variety, and the variety to the warehouses offered.
        const OtcInstInfo inst = OtcInstList::Instance().FindByProdCode(ValueText("prod_code").toStdString());
        for (const StorRecord* store : OtcVariety::Warehouses(inst.variety_id)) {
            // Both values go into one arg() call, which replaces the markers in a single pass, so
            // a percent sequence inside an id is not taken for a marker.
            const QString text = QStringLiteral("[%1]%2").arg(QString::fromStdString(store->stor_id),
                                                             QString::fromStdString(store->stor_name));
            const QString id = QString::fromStdString(store->stor_id);
            // The bare id is kept as the item's data, so sending the request needs no parsing of
            // the shown text.
            m_cmbNewStorId->addItem(text, id);
            if (m_cmbNewRemoteStorId)
                m_cmbNewRemoteStorId->addItem(text, id);
        }
        // With no warehouses the index is -1, the value by which CheckOperation recognises a
        // missing choice.
        m_cmbNewStorId->setCurrentIndex(m_cmbNewStorId->count() > 0 ? 0 : -1);
        // Clearing leaves no current item, so the far warehouse of a deal that is not a swap is
        // sent as an empty string.
        if (m_cmbNewRemoteStorId && !swap)
            m_cmbNewRemoteStorId->clear();
        return;
    }
    // The requested warehouses are read from the list row, because the form has no labels for
    // these two columns.
    FillRequested(m_cmbNewStorId, table->CellText(row, "new_store_id"));
    if (m_cmbNewRemoteStorId)
        FillRequested(m_cmbNewRemoteStorId, table->CellText(row, "new_re_store_id"));
}

void CWareHouseAdjustDetailDlg::on_m_btnApply_clicked()
{
    SendAdjustment(kOwnRole, kApply);
}

void CWareHouseAdjustDetailDlg::on_m_btnCancel_clicked()
{
    SendAdjustment(kOwnRole, "2");
}

void CWareHouseAdjustDetailDlg::on_m_btnAgree_clicked()
{
    // The answer codes are separate from the application codes: under this role "0" agrees and "1"
    // refuses.
    SendAdjustment(kAnswerRole, "0");
}

void CWareHouseAdjustDetailDlg::on_m_btnRefuse_clicked()
{
    SendAdjustment(kAnswerRole, "1");
}

void CWareHouseAdjustDetailDlg::SendAdjustment(int role, const std::string& operation)
{
    // All four buttons come through here, so the sequence of checking, sending and refreshing is
    // left to the base in one place.
    ApplyOperation(role, operation);
}

bool CWareHouseAdjustDetailDlg::CheckOperation(int operFlag, const std::string& code)
{
    // Only an application needs a new warehouse; withdrawing, agreeing and refusing pass without
    // one. The near combo decides alone, and an index of 0 or more counts as chosen.
    if (operFlag != kOwnRole || code != kApply || m_cmbNewStorId->currentIndex() >= 0)
        return true;
    const bool far = m_cmbNewRemoteStorId && m_cmbNewRemoteStorId->currentIndex() >= 0;
    // The near warehouse is known to be missing at this point. The form with legs asks for a
    // choice when the far one is missing too; if the far one is chosen, or the form is the
    // option's, the text says the warehouse is mandatory.
    const bool neither = m_sfs && !far;
    ShowInfoBox(this, neither ? QStringLiteral("请选择新指定仓库！") : QStringLiteral("新指定仓库必选！"),
                QStringLiteral("提示"));
    return false;
}

std::string CWareHouseAdjustDetailDlg::ActionTradeType() const
{
    if (!m_sfs)
        return kOptionTradeType;
    // The label holds the trade type as text, so it is turned back into its code through the code
    // table; spot, forward and swap deals can thus send different codes.
    return CCodeTableMgr::Instance().GetCodeId("b_otc_trade_type", ValueText("otc_trade_type").toStdString());
}

std::string CWareHouseAdjustDetailDlg::SynchroniseTradeType() const
{
    // Unlike an action, synchronising uses one fixed code for the whole form and does not look at
    // the deal's own trade type.
    return m_sfs ? kSfsTradeType : kOptionTradeType;
}

int CWareHouseAdjustDetailDlg::SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                                             std::string& message)
{
    ReqI430 request;
    request.oper_flag = operFlag;
    request.match_no = ValueText("match_no").toStdString();
    (operFlag == kOwnRole ? request.entr_flag : request.cmnfirm_flag) = code;
    // The stored id is sent, not the shown text. Without a current item the data is an invalid
    // QVariant, which converts to an empty string.
    request.new_store_id = m_cmbNewStorId->currentData().toString().toStdString();
    // For an option deal the field keeps its default, since that form has no far combo.
    if (m_cmbNewRemoteStorId)
        request.new_re_store_id = m_cmbNewRemoteStorId->currentData().toString().toStdString();
    request.member_no = CGlobalMgr::Instance().GetMemberNo();
    // Seat and customer come from the identity the caller passes in, while the member number is
    // taken from the session.
    request.seat_id = own.memberId;
    request.cust_id = own.custId;
    request.otc_trade_type = ActionTradeType();
    RspI429 answer;
    const int result =
        OtcRequestApi::ApplyWarehouseAdjust(answer, request, std::string(), CommHandlerBase::kNotifyFailure);
    // Copied on failure as well, so the caller has to go by the returned result and not by whether
    // there is a message.
    message = answer.rsp_msg;
    return result;
}

// The identity parameter is unnamed because it is not used: the deal number and the form's trade
// type are all that is sent beside the operation flag.
int CWareHouseAdjustDetailDlg::Synchronise(const PostTradeIdentity&, std::string& message)
{
    ReqI430 request;
    request.oper_flag = kSynchroniseOperFlag;
    request.match_no = ValueText("match_no").toStdString();
    request.otc_trade_type = SynchroniseTradeType();
    RspI429 answer;
    const int result =
        OtcRequestApi::ApplyWarehouseAdjust(answer, request, std::string(), CommHandlerBase::kNotifyFailure);
    message = answer.rsp_msg;
    return result;
}

void CWareHouseAdjustDetailDlg::RefreshOwner()
{
    // The cast gives null when there is no parent or it is another kind of window, and the refresh
    // is then skipped. A dialog opened from elsewhere therefore works without a list to update.
    auto* list = qobject_cast<CSubsistWareHouseAdjustDlg*>(parentWidget());
    if (!list)
        return;
    // The list window keeps the two kinds of deal on separate tabs, and only the one this deal
    // came from is queried again.
    if (m_sfs)
        list->RunQueryTab1(false);
    else
        list->RunQueryTab2(false);
}

// The derived class only selects the form record; the base constructor builds and fills the whole
// dialog.
SubsistOptionWareHouseAdjustMListDataDlg::SubsistOptionWareHouseAdjustMListDataDlg(QWidget* parent,
                                                                                 GtTableWidget* table, int row)
    : CWareHouseAdjustDetailDlg(parent, table, row, kOptionForm)
{
}

CSubsistSFSWareHouseAdjustMListDataDlg::CSubsistSFSWareHouseAdjustMListDataDlg(QWidget* parent,
                                                                             GtTableWidget* table, int row)
    : CWareHouseAdjustDetailDlg(parent, table, row, kSfsForm)
{
}
