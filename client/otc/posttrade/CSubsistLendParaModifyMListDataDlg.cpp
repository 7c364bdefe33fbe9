/*
 * Shows one lending deal and lets the user apply for new return terms, withdraw that application,
 * or answer the counterparty's. Once the row's values are in the labels, AfterFill reads the state
 * text and decides what the combos hold and which buttons are enabled. Each button passes an
 * oper_flag and a code to ApplyOperation in the base, whose hooks CheckOperation, SendOperation
 * and Synchronise are overridden here. The deal number and the contract are read back from the
 * labels, so the value names in the tables below are part of the logic and not just layout.
 */
#include "client/otc/posttrade/CSubsistLendParaModifyMListDataDlg.h"

#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/otc/refdata/OtcVariety.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

using Pair = CPostTradeDetailDlg::ValuePair;

constexpr int kWidth = 1138;
constexpr int kHeight = 728;
constexpr int kGap = 40;
// These three go out as oper_flag and say what kind of request a ReqI422 is. The codes below have
// a meaning only together with them.
constexpr int kOwnApplication = 1;
constexpr int kSynchronise = 2;
constexpr int kAnswer = 3;
// Codes repeat between the kinds: "1" applies under kOwnApplication but refuses under kAnswer.
// Code that looks for an application must therefore test the flag and the code together, as
// CheckOperation and SendOperation do.
const char* const kApply = "1";
const char* const kWithdraw = "2";
const char* const kAgree = "0";
const char* const kRefuse = "1";

// The return varieties a contract's metal offers: the name, and the id sent
// where the variety table holds no variety of that name.
struct Variety
{
    const char* name;
    // Used when OtcVariety::IdOf returns an empty string for the name.
    const char* fixedId;
};
// The order here is the order in the combo, and the first entry becomes the one preselected, so
// Au99.99 is offered ahead of Au99.95.
const Variety kGoldVarieties[] = {{"Au99.99", "201"}, {"Au99.95", "202"}};
const Variety kSilverVarieties[] = {{"Ag99.99", "208"}};

// Whether a word of the id begins at `at`: at the id's start, after a
// character that is no letter, or where a capital begins a word of an id in
// mixed case (the "Au" of "mAu(T+D)", the "Ag" of "PAg99.99").
bool BeginsWord(const QString& id, int at)
{
    // Testing for position 0 first keeps id[at - 1] from reading before the start of the string.
    if (at == 0 || !id[at - 1].isLetter())
        return true;
    // After a letter, just a capital can open a new word, so the "au" in "Shau" is rejected here.
    if (!id[at].isUpper())
        return false;
    // A capital following a lower-case letter starts a word, as in "mAu(T+D)" at position 1. After
    // another capital it does so if a lower-case letter follows: "PAg99.99" passes at 1 because of
    // the "g", while "SHAU" fails at 2 because "U" is a capital. The size test covers a match on
    // the last character.
    return id[at - 1].isLower() || (at + 1 < id.size() && id[at + 1].isLower());
}

// Whether the contract id names the metal, in any case ("Au9999.L",
// "AU.LEND", "AUX.CNY"), where a word of the id begins with it: "AU" inside
// a word ("SHAU", "XAU") names no metal.
bool NamesMetal(const QString& prodCode, const QString& metal)
{
    // Goes on past a match inside a word, since a later one may still begin a word. In "XAU.Au99"
    // the match at 1 fails, the search resumes at 2 and finds the one at 4, which follows a dot
    // and counts.
    for (int at = prodCode.indexOf(metal, 0, Qt::CaseInsensitive); at >= 0;
         at = prodCode.indexOf(metal, at + 1, Qt::CaseInsensitive))
        if (BeginsWord(prodCode, at))
            return true;
    return false;
}

// The varieties offered for the contract's metal, gold before silver, each
// with the id the variety table holds for its name.
void AddContractVarieties(QComboBox* combo, const QString& prodCode)
{
    // The parameter is generic so that it takes both arrays by reference with their lengths kept,
    // two entries for gold and one for silver; as plain pointers they could not be looped over
    // this way.
    const auto add = [combo](const auto& varieties) {
        for (const Variety& variety : varieties) {
            // The table's id wins over the fixed one. If it holds no "Au99.95", the item still
            // reads "Au99.95" and carries "202".
            const std::string held = OtcVariety::IdOf(variety.name);
            combo->addItem(QString::fromLatin1(variety.name),
                           QString::fromStdString(held.empty() ? std::string(variety.fixedId) : held));
        }
    };
    // Gold is tested first and excludes silver, so an id naming both metals offers gold varieties
    // alone. An id naming neither leaves the combo empty, and CheckOperation then turns the
    // application down.
    if (NamesMetal(prodCode, QStringLiteral("Au")))
        add(kGoldVarieties);
    else if (NamesMetal(prodCode, QStringLiteral("Ag")))
        add(kSilverVarieties);
}

// Two of these values are read back by name: "match_no" identifies the deal in both requests, and
// "prod_code" decides which varieties AfterFill offers. Renaming either entry means changing those
// reads as well.
const std::vector<Pair> kHead = {
    {"label_7", "成交单编号：", "match_no", "match_no"},
    {"label_9", "合约代码：", "prod_code", "prod_code"},
    {"label_11", "成交单状态：", "otc_match_state", "otc_match_state"},
    {"label_13", "本方交易方向：", "bs", "bs"},
};

// "cust_id" and "member_id" are the names the constructor passes to SetIdentityLabels, so they
// must stay in this table.
const std::vector<Pair> kOwnSide = {
    {"label_15", "会员代码：", "member_no", "member_no"},
    {"label_25", "席位代码：", "member_id", "member_id"},
    {"label_16", "客户代码：", "cust_id", "cust_id"},
    {"label_26", "交易员代码：", "trader_id", "trader_id"},
    {"label_17", "经纪机构代码：", "broker_id", "broker_id"},
    {"label_27", "经纪机构用户：", "broker_cust_id", "broker_cust_id"},
    {"label_18", "客户简称：", "acct_abbr", "acct_abbr"},
    {"label_28", "客户英文简称：", "acct_abbr_en", "acct_abbr_en"},
    {"label_19", "席位角色：", "trade_role", "trade_role"},
    {"label_29", "渠道代码：", "source_id", "source_id"},
};

// The "counter_" prefix keeps these names apart from those of the own side, so that a lookup of
// "cust_id" or "member_id" cannot hit the counterparty's label.
const std::vector<Pair> kCounterSide = {
    {"label_35", "会员代码：", "counter_member_no", "counter_member_no"},
    {"label_46", "席位代码：", "counter_member_id", "counter_member_id"},
    {"label_36", "客户代码：", "counter_cust_id", "counter_cust_id"},
    {"label_47", "交易员代码：", "counter_trader_id", "counter_trader_id"},
    {"label_37", "经纪机构代码：", "counter_broker_id", "counter_broker_id"},
    {"label_48", "经纪机构用户：", "counter_broker_cust_id", "counter_broker_cust_id"},
    {"label_38", "客户简称：", "counter_acct_abbr", "counter_acct_abbr"},
    {"label_49", "客户英文简称：", "counter_acct_abbr_en", "counter_acct_abbr_en"},
    {"label_39", "席位角色：", "counter_trade_role", "counter_trade_role"},
    {"label_50", "渠道代码：", "counter_source", "counter_source"},
};

// Shown for reading; no request in this dialog is built from these entries. The "variety_id" and
// "back_stor_id" here belong to the deal as listed, whereas the variety and warehouse of an
// application come from the two combos.
const std::vector<Pair> kDeal = {
    {"label_56", "交易日期：", "exch_date", "exch_date"},
    {"label_76", "交易时间：", "exch_time", "exch_time"},
    {"label_94", "自然日期：", "apply_date", "apply_date"},
    {"label_112", "登记时间：", "createTime", "createTime"},
    {"label_57", "交易/登记：", "trade_or_registe", "trade_or_registe"},
    {"label_77", "拆借类型：", "lend_type", "lend_type"},
    {"label_95", "线下成交日期：", "create_date", "create_date"},
    {"label_113", "是否公开成交报价：", "public_offer_flag", "public_offer_flag"},
    {"label_58", "数量(手)：", "match_amount", "match_amount"},
    {"label_78", "重量：", "match_weight", "match_weight"},
    {"label_96", "前接成交单号：", "bef_match_no", "bef_match_no"},
    {"label_114", "后续成交单号：", "aft_match_no", "aft_match_no"},
    {"label_59", "交易单位数量：", "inst_unit", "inst_unit"},
    {"label_79", "期限：", "period", "period"},
    {"label_97", "到日期：", "due_date", "due_date"},
    {"label_115", "实际到期日：", "actual_due_date", "actual_due_date"},
    {"label_60", "计息基准价单位：", "price_unit", "price_unit"},
    {"label_80", "计息基准：", "interest_type", "interest_type"},
    {"label_98", "计息基准价：", "base_price", "base_price"},
    {"label_116", "名义本金：", "notional_principal", "notional_principal"},
    {"label_61", "借金状态：", "lend_state", "lend_state"},
    {"label_81", "起息日：", "value_date", "value_date"},
    {"label_99", "还金类型：", "return_ware_type", "return_ware_type"},
    {"label_117", "还金状态：", "return_ware_state", "return_ware_state"},
    {"label_62", "付息状态：", "pay_state", "pay_state"},
    {"label_82", "付息日：", "pay_date", "pay_date"},
    {"label_100", "实际付息日：", "actual_interest_date", "actual_interest_date"},
    {"label_118", "是否交易所清算：", "liqu_type", "liqu_type"},
    {"label_63", "年利率(%)：", "annualrate", "annualrate"},
    {"label_83", "利息：", "interest", "interest"},
    {"label_101", "借金仓库：", "ware_stor_id", "ware_stor_id"},
    {"label_119", "还金仓库：", "back_stor_id", "back_stor_id"},
    {"label_64", "还金交割品种：", "variety_id", "variety_id"},
    {"label_84", "过户失败原因：", "transfer_fail_info", "transfer_fail_info"},
    {"label_102", "收费状态：", "feeing_state", "feeing_state"},
    {"label_120", "收费日期：", "feeing_date", "feeing_date"},
    {"label_65", "附加条款：", "remark", "remark"},
};

QComboBox* Combo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    // The object name has to match the slot name for Qt's connection by name, as with
    // on_m_cmbNewVarietyId_currentIndexChanged.
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// A caption and its widget in a row of their own.
QHBoxLayout* CaptionRow(const char* layoutName, QWidget* caption, QWidget* value)
{
    // Created without a parent; the addLayout call that receives the returned row takes ownership
    // of it.
    auto* row = new QHBoxLayout();
    row->setObjectName(QString::fromLatin1(layoutName));
    row->addWidget(caption);
    row->addWidget(value);
    return row;
}

void AddGap(QHBoxLayout* row)
{
    row->addItem(new QSpacerItem(kGap, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

} // namespace

CSubsistLendParaModifyMListDataDlg::CSubsistLendParaModifyMListDataDlg(QWidget* parent)
    : CPostTradeDetailDlg(parent, "拆借还金参数修改", nullptr)
{
    using posttradeform::Button;
    using posttradeform::Caption;
    setObjectName(QStringLiteral("CSubsistLendParaModifyMListDataDlg"));
    resize(kWidth, kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("groupBox"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout_10"));
    // The customer label sits first in the row and the state next to it; AfterFill later reads
    // that state under the name "entr_stat".
    topRow->addLayout(CaptionRow("horizontalLayout", Caption(top, "label", "当前客户："), AddCustomerLabel(top, "acct_no")));
    AddGap(topRow);
    topRow->addLayout(
        CaptionRow("horizontalLayout_7", Caption(top, "label_3", "申请状态："), AddValue(top, "entr_stat", "entr_stat")));
    AddGap(topRow);
    m_cmbNewVarietyId = Combo(top, "m_cmbNewVarietyId");
    topRow->addLayout(CaptionRow("horizontalLayout_8", Caption(top, "label_5", "新还金品种："), m_cmbNewVarietyId));
    AddGap(topRow);
    m_cmbNewStorId = Combo(top, "m_cmbNewStorId");
    topRow->addLayout(CaptionRow("horizontalLayout_9", Caption(top, "label_6", "新还金仓库："), m_cmbNewStorId));
    AddGap(topRow);
    m_btnApply = Button(top, "m_btnApply", "申请");
    m_btnCancel = Button(top, "m_btnCancel", "撤销");
    m_btnAgree = Button(top, "m_btnAgree", "同意");
    m_btnRefuse = Button(top, "m_btnRefuse", "拒绝");
    for (QPushButton* button : {m_btnApply, m_btnCancel, m_btnAgree, m_btnRefuse})
        topRow->addWidget(button);
    // Takes up the spare width, so the controls stay together on the left when the window grows.
    topRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addWidget(top, 1);

    outer->addWidget(AddDealGroup(kHead, "horizontalLayout_5", {"groupBox_3", "本方信息", "gridLayout", kOwnSide},
                                  {"groupBox_4", "对手方信息", "gridLayout_2", kCounterSide}),
                     5);

    QGridLayout* basicsGrid = nullptr;
    QGroupBox* basics = posttradeform::GridGroup(this, "groupBox_5", "交易基本信息", "gridLayout_3", basicsGrid);
    AddPairGrid(basicsGrid, basics, kDeal, 4, 7);
    outer->addWidget(basics, 6);

    // The element type is spelled out because a braced list of QPushButton and QComboBox pointers
    // has no common type to deduce. The combos are registered along with the buttons since they
    // too are part of an application.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_btnApply, m_btnCancel, m_btnAgree, m_btnRefuse,
                                                           m_cmbNewVarietyId, m_cmbNewStorId})
        AddActionWidget(widget);
    // Names the own side's labels, not the "counter_" pair, as requests go out under the identity
    // of this side.
    SetIdentityLabels("cust_id", "member_id");
    FinishForm();
}

CSubsistLendParaModifyMListDataDlg::~CSubsistLendParaModifyMListDataDlg() = default;

// Sets the combos and buttons from the state text. It relies on the labels being filled, because
// the state and the contract come from ValueText; the pending variety and warehouse have no label
// and are taken from the table row.
void CSubsistLendParaModifyMListDataDlg::AfterFill(GtTableWidget* table, int row)
{
    const QString state = ValueText("entr_stat");
    const bool open = OpenToApplication(state);
    {
        // Clearing the combo or adding its first item changes the current index and would emit the
        // signal that loads warehouses, even for a pending application. The blocker lasts to the
        // end of this inner block, so later choices by the user do emit it.
        const QSignalBlocker blocker(m_cmbNewVarietyId);
        m_cmbNewVarietyId->clear();
        if (open) {
            AddContractVarieties(m_cmbNewVarietyId, ValueText("prod_code"));
        } else {
            // A pending application shows the one variety it names, or nothing where the cell is
            // empty. The id is looked up from the cell's text, but SendOperation reads this combo
            // just for a new application, so withdrawing or answering does not send it.
            const QString variety = table->CellText(row, "new_varietyid");
            if (!variety.isEmpty())
                m_cmbNewVarietyId->addItem(variety, QString::fromStdString(CVarietyMgr::Instance().GetVarietyIdByName(
                                                        variety.toStdString())));
        }
    }
    if (open) {
        // Called by hand because the signal was blocked while the varieties were added; without it
        // no warehouse would be offered until the user changed the variety. The slot ignores its
        // argument, so 0 has no meaning.
        on_m_cmbNewVarietyId_currentIndexChanged(0);
    } else {
        m_cmbNewStorId->clear();
        const QString store = table->CellText(row, "new_storeid");
        if (!store.isEmpty())
            m_cmbNewStorId->addItem(
                store, QString::fromStdString(CStorInfoMgr::GetInstance().GetStorIdByName(store.toStdString())));
    }
    m_cmbNewVarietyId->setEnabled(open);
    m_cmbNewStorId->setEnabled(open);
    // A state no text is known for opens nothing.
    const bool mine = state == QStringLiteral("本方已申请");
    // Compared with the displayed text and not a raw state code, so a change to the list's wording
    // must be made here too. With "对方已申请" shown, agree and refuse are enabled while apply and
    // withdraw are not.
    const bool theirs = state == QStringLiteral("对方已申请");
    m_btnApply->setEnabled(open);
    m_btnCancel->setEnabled(mine);
    m_btnAgree->setEnabled(theirs);
    m_btnRefuse->setEnabled(theirs);
}

// Runs when the user changes the variety and also directly from AfterFill. It reads the id from
// the combo instead of using the index, so both callers get the same result.
void CSubsistLendParaModifyMListDataDlg::on_m_cmbNewVarietyId_currentIndexChanged(int)
{
    const std::string varietyId = ComboCurrentData(m_cmbNewVarietyId);
    // Without an id there is nothing to look up, and the warehouse list is left as it stands.
    if (varietyId.empty())
        return;
    // The previous variety's warehouses must go first, or they would stay selectable beside the
    // new ones.
    m_cmbNewStorId->clear();
    // The user sees "[id]name", while the item's data holds the bare stor_id, which is what
    // SendOperation later sends.
    for (const StorRecord* store : OtcVariety::WarehousesNamingIdOrType(varietyId))
        m_cmbNewStorId->addItem(QStringLiteral("[%1]%2")
                                    .arg(QString::fromStdString(store->stor_id), QString::fromStdString(store->stor_name)),
                                QString::fromStdString(store->stor_id));
    // If no warehouse was found the index stays at -1, and CheckOperation uses that to stop an
    // application.
    if (m_cmbNewStorId->count() > 0)
        m_cmbNewStorId->setCurrentIndex(0);
}

// An application is the one action that needs the two combos; they are checked and read later in
// the hooks, not here.
void CSubsistLendParaModifyMListDataDlg::on_m_btnApply_clicked()
{
    ApplyOperation(kOwnApplication, kApply);
}

// Uses the same oper_flag as applying, and the code alone makes it a withdrawal. The deal number
// identifies the application, so no variety or warehouse goes along.
void CSubsistLendParaModifyMListDataDlg::on_m_btnCancel_clicked()
{
    ApplyOperation(kOwnApplication, kWithdraw);
}

// Answers carry an oper_flag of their own, which is why "0" and "1" can serve as their codes.
void CSubsistLendParaModifyMListDataDlg::on_m_btnAgree_clicked()
{
    ApplyOperation(kAnswer, kAgree);
}

// Sends "1", the same code as an application; kAnswer is what makes it a refusal.
void CSubsistLendParaModifyMListDataDlg::on_m_btnRefuse_clicked()
{
    ApplyOperation(kAnswer, kRefuse);
}

// Returning false stops the operation after a message has told the user what is missing.
// Withdrawals and answers pass at once, because they send neither combo.
bool CSubsistLendParaModifyMListDataDlg::CheckOperation(int operFlag, const std::string& code)
{
    if (operFlag != kOwnApplication || code != kApply)
        return true;
    // Qt reports -1 when nothing is current, which is the case for a contract id that names
    // neither gold nor silver.
    if (m_cmbNewVarietyId->currentIndex() < 0) {
        ShowInfoBox(this, QStringLiteral("还金品种不能为空"), QStringLiteral("提示"));
        return false;
    }
    // Tested separately, as a variety can be chosen for which no warehouse was found.
    if (m_cmbNewStorId->currentIndex() < 0) {
        ShowInfoBox(this, QStringLiteral("还金仓库不能为空"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

// Serves all four buttons. The deal number comes from the label, and the identity is the one the
// caller passes in, so that it need not be worked out again here.
int CSubsistLendParaModifyMListDataDlg::SendOperation(int operFlag, const std::string& code,
                                                      const PostTradeIdentity& own, std::string& message)
{
    ReqI422 request;
    request.oper_flag = operFlag;
    request.otc_port_operation_flag = code;
    request.match_no = ValueText("match_no").toStdString();
    request.member_id = own.memberId;
    request.cust_id = own.custId;
    // Flag and code are both tested: a refusal also has code "1" and must not carry a variety or
    // warehouse.
    if (operFlag == kOwnApplication && code == kApply) {
        request.variety_id = ComboCurrentData(m_cmbNewVarietyId);
        request.stor_id = ComboCurrentData(m_cmbNewStorId);
    }
    return Send(&OtcRequestApi::ApplyLendParaModify, request, message);
}

// Asks for this single deal by its number, using the same request type and API call as the
// operations. The customer and the operation code are left unset, and the oper_flag marks it as a
// synchronisation.
int CSubsistLendParaModifyMListDataDlg::Synchronise(const PostTradeIdentity& own, std::string& message)
{
    ReqI422 request;
    request.oper_flag = kSynchronise;
    request.match_no = ValueText("match_no").toStdString();
    request.member_id = own.memberId;
    return Send(&OtcRequestApi::ApplyLendParaModify, request, message);
}
