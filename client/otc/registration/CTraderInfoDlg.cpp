/*
 * Runs the entry dialog of an offline trade: the constructor builds the widgets, fills the parties
 * tab, keeps the one trade-element page that fits the mode and creates that page's form object.
 * Widgets are reached by object name through m_ui, mostly by the small Text, Data, Date and
 * SetText helpers. Entering the counterparty's customer code starts a chain of blocking queries
 * that fills its names, brokers and traders. m_lookedUpSeat links that lookup with the seat
 * field's handlers and the clear button. Many steps depend on whether a combo's change signal is
 * blocked or flows, because the handlers copy combo data into the code fields.
 */
#include "client/otc/registration/CTraderInfoDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/inquiry/OptionTradeForm.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/otc/registration/CTraderInfoDlgForm.h"
#include "client/otc/registration/LendTradeForm.h"
#include "client/otc/registration/OwnBrokerList.h"
#include "client/otc/registration/SfsTradeForm.h"
#include "client/otc/registration/TradeElementPages.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/NumberLineEdit.h"
#include "client/ui/StandardBoxes.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// Index 1 holds the trade elements in each of the three modes, since the pages of the other modes
// are removed. In option mode pages 3 and 1 go, so the option page moves from index 2 to 1.
constexpr int kPartiesTab = 0;
constexpr int kElementsTab = 1;
// Exact lengths in characters: a shorter or longer code counts as incomplete and sends no query.
constexpr int kCustIdLength = 10;
constexpr int kSeatIdLength = 6;
constexpr const char* kOrdinaryLending = "1";
constexpr const char* kDateFormat = "yyyyMMdd";

// Values of oper_flag in the "I111" request; they select what the answer describes.
enum ReferenceKind { kCustomer = 1, kTraders = 3, kBrokers = 5 };

// What the lookup takes from the counterparty's seat in the seat cache.
const char* const kSeatDerivedEdits[] = {"m_EditCouSeatName", "m_EditCouMemberNo", "m_EditCouMemberName"};

// Items "[id]name" with data the id, one per row in answer order. The items
// go with the combo's signals flowing, so that the code field beside it is
// emptied even when the answer has no row; the new items come in silently;
// then no item is current, again with signals flowing.
void FillIdNameItems(CmbData& combo, const CAlmRecordSet& rows, const char* idField, const char* nameField)
{
    combo.clear();
    {
        const QSignalBlocker blocker(&combo);
        for (size_t row = 0; row < rows.RowCount(); ++row) {
            const std::string id = rows.GetString(row, idField);
            combo.AddItem("[" + id + "]" + rows.GetString(row, nameField), id);
        }
    }
    // Qt makes the first item added to an empty combo current by itself, so after a non-empty
    // answer this is a real change from 0 to -1, and the combo's handler empties the code field.
    combo.setCurrentIndex(-1);
}

// Removes every item and leaves none current, the change signal flowing.
void RemoveAll(QComboBox* combo)
{
    combo->clear();
    combo->setCurrentIndex(-1);
}

} // namespace

// The order matters: setupUi creates the widgets that the later steps look up by name, and the
// parties tab is filled before the mode's page. The mode string is kept for the life of the
// dialog.
CTraderInfoDlg::CTraderInfoDlg(QWidget* parent, const std::string& mode, OwnBrokerList* brokers)
    : QDialog(parent), m_ui(std::make_unique<CTraderInfoDlgForm>()), m_mode(mode)
{
    m_ui->setupUi(this);
    // These adjustments can lower a reference price as well as raise it, so the three edits accept
    // a minus sign.
    for (const char* name : {"m_EditRefPriceUpdown", "m_EditReRefUpDown", "tab3_m_RefPriceUpDown"})
        m_ui->Get<NumberLineEdit>(name)->m_allowNegative = true;
    // Stands in when the caller passes no shared list. InitOwnSide copies the ids and names into
    // the combo during this call, so the list need not outlive the constructor.
    OwnBrokerList ownBrokers;
    InitPartiesTab(brokers ? *brokers : ownBrokers);
    for (const char* name : {"m_EditTradevolume", "tab3_m_volume", "tab4_m_Volume"})
        m_ui->Get<NumberLineEdit>(name)->SetNumberKind(NumberLineEdit::kInteger);

    // A removed page is only hidden: the submissions of the other modes are
    // never reached, yet their widgets stay valid.
    QTabWidget* tabs = m_ui->tabWidget;
    if (m_mode == kSfsMode) {
        setWindowTitle(tr("即远掉线下交易登记"));
        // The higher index goes first: removing page 2 before page 3 would move page 3 down to
        // index 2, and the next call would miss it.
        tabs->removeTab(3);
        tabs->removeTab(2);
        m_sfs = std::make_unique<SfsTradeForm>();
        // Bind comes before Init and InitSfsTab, so that the form has its widgets when they run.
        m_ui->Bind(*m_sfs);
        m_sfs->Init();
        InitSfsTab();
    } else if (m_mode == kOptionMode) {
        setWindowTitle(tr("期权线下交易登记"));
        tabs->removeTab(3);
        tabs->removeTab(1);
        m_option = std::make_unique<OptionTradeForm>();
        m_ui->Bind(*m_option);
        InitOptionTab();
    } else if (m_mode == kLendMode) {
        setWindowTitle(tr("拆借线下交易登记"));
        tabs->removeTab(2);
        tabs->removeTab(1);
        m_lend = std::make_unique<LendTradeForm>();
        // InitLendTab reads m_lend->prodName, so the form must be bound by then.
        m_ui->Bind(*m_lend);
        InitLendTab();
    }
    // Runs after the mode's page is filled. At most one of the three form pointers is set here,
    // and with an unknown mode all three are null.
    ForwardTradeElementSignals(*m_ui, this, m_sfs.get(), m_option.get(), m_lend.get());

    ShowTab(kPartiesTab);
    m_ui->Get<QWidget>("cmbTradePurpose")->hide();
    m_ui->Get<QLabel>("label_91")->hide();
    m_ui->Get<QWidget>("m_EditCouSeatNo")->setEnabled(true);
}

CTraderInfoDlg::~CTraderInfoDlg() = default;

// ---- reading and writing the widgets ----------------------------------------------

std::string CTraderInfoDlg::Text(const char* name) const
{
    return m_ui->Get<QLineEdit>(name)->text().toStdString();
}

std::string CTraderInfoDlg::Data(const char* name) const
{
    return ComboCurrentData(m_ui->Get<QComboBox>(name));
}

std::string CTraderInfoDlg::Date(const char* name) const
{
    return m_ui->Get<CusDateEdit>(name)->DateText(QString::fromLatin1(kDateFormat));
}

void CTraderInfoDlg::SetText(const char* name, const std::string& text)
{
    m_ui->Get<QLineEdit>(name)->setText(QString::fromStdString(text));
}

void CTraderInfoDlg::ShowTab(int index)
{
    m_ui->tabWidget->setCurrentIndex(index);
}

void CTraderInfoDlg::reject()
{
    // As a child of a page the dialog is not a window, and QDialog::reject() would hide it and
    // leave a gap in the page.
    if (isWindow())
        QDialog::reject();
}

void CTraderInfoDlg::ReadParties(RegistrationParties& parties) const
{
    // Starts from an empty record, so nothing of the caller's earlier values survives;
    // counter_acct_no, which is not set below, stays empty.
    parties = RegistrationParties();
    parties.bs = Data("m_ComBs");
    // The account number and cust_id below both come from the own customer code field.
    parties.acct_no = Text("m_EditOwnCustId");
    parties.member_no = Text("m_EditOwnMemberNo");
    parties.member_id = Text("m_EditOwnMemberId");
    parties.cust_id = Text("m_EditOwnCustId");
    parties.trader_id = Text("m_EditTraderId");
    parties.broker_id = Text("m_EditBrokerId");
    // A code in the field wins over the picked item. Blanking the field alone does not drop the
    // broker while the combo still has a current item.
    if (parties.broker_id.empty())
        parties.broker_id = Data("m_ComOwnBrockerName");
    // Here member_id means the seat, so the seat field goes into counter_member_id; the member
    // code goes into counter_member_no further down.
    parties.counter_member_id = Text("m_EditCouSeatNo");
    parties.counter_cust_id = Text("m_EditCouCustId");
    parties.counter_trader_id = Text("m_EditCouTraderId");
    parties.counter_member_no = Text("m_EditCouMemberNo");
    parties.counter_broker_id = Text("m_EditCouBrokerId");
}

// ---- construction -------------------------------------------------------------------

void CTraderInfoDlg::InitPartiesTab(OwnBrokerList& ownBrokers)
{
    auto* group = m_ui->Get<CmbData>("m_ComProdcode");
    {
        // Filling the combo and selecting the dialog's own mode is setup, not a choice by the
        // user, so no change signal may go out.
        const QSignalBlocker blocker(group);
        group->AddItem("即远掉", kSfsMode);
        group->AddItem("拆借", kLendMode);
        group->AddItem("期权", kOptionMode);
        group->SetCurrentByData(m_mode);
    }
    auto* bs = m_ui->Get<CCmbCodeTable>("m_ComBs");
    {
        const QSignalBlocker blocker(bs);
        if (m_mode == kSfsMode || m_mode == kOptionMode)
            bs->LoadCodeTable("b_buyorsell", false, false);
        else if (m_mode == kLendMode)
            bs->LoadCodeTable("b_lend_flag", false, false);
        // No direction is preselected: until the user picks one, ReadParties returns an empty bs.
        // An unknown mode loads no code table at all.
        bs->setCurrentIndex(-1);
    }
    InitOwnSide(ownBrokers);
}

void CTraderInfoDlg::InitOwnSide(OwnBrokerList& ownBrokers)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    COtcDataMgr& otc = COtcDataMgr::Instance();
    const std::string memberNo = session.GetMemberNo();
    SetText("m_EditOwnMemberNo", memberNo);
    SetText("m_EditOwnMemberName", otc.GetMemberAbbr(memberNo));
    const std::string seat = session.GetCustMemberId();
    SetText("m_EditOwnMemberId", seat);
    SetText("m_EditOwnSeatName", otc.GetSeatAbbr(seat));
    SetText("m_EditOwnCustId", session.CopyCustId());
    SetText("m_EditOwnCustName", session.GetCustAbbr());

    auto* trader = m_ui->Get<QComboBox>("m_ComOwnTraderName");
    {
        const QSignalBlocker blocker(trader);
        const std::string traderId = otc.GetOwnTraderId();
        // Without an own trader both the code field and the combo stay empty.
        if (!traderId.empty()) {
            SetText("m_EditTraderId", traderId);
            // Passing both values to one arg() call keeps a "%1" or "%2" inside the id or name
            // from being replaced in turn. The item carries no data, because ReadParties takes the
            // trader from m_EditTraderId.
            trader->addItem(QStringLiteral("[%1]%2").arg(QString::fromStdString(traderId),
                                                         QString::fromStdString(otc.GetOwnTraderName())));
            trader->setCurrentIndex(0);
        }
    }

    // The own broker is optional: a failed query leaves the list empty.
    auto* brokers = m_ui->Get<CmbData>("m_ComOwnBrockerName");
    // This blocker lasts to the end of the method, so the reset to -1 below is silent too and
    // m_EditBrokerId is left alone.
    const QSignalBlocker blocker(brokers);
    const CAlmRecordSet& rows = ownBrokers.Rows();
    for (size_t row = 0; row < rows.RowCount(); ++row) {
        const std::string id = rows.GetString(row, "broker_id");
        // An id "B01" gives an item that starts with "[B01]" and has "B01" as its data, which the
        // combo's handler copies into the code field.
        brokers->AddItem("[" + id + "]" + rows.GetString(row, "broker_name"), id);
    }
    brokers->setCurrentIndex(-1);
}

void CTraderInfoDlg::InitSfsTab()
{
    // The trade date is the session's exchange date, not the computer's clock.
    m_ui->Get<CusDateEdit>("m_TradeDate")->SetDateText(CGlobalMgr::Instance().GetExchDate());
    m_ui->Get<QWidget>("m_NationDate")->setEnabled(false);
    FillSfsPage(*m_ui);
    m_ui->Get<QWidget>("m_ComProdCode")->setEnabled(false);
    m_ui->Get<QWidget>("m_EditWeight")->setEnabled(false);
}

void CTraderInfoDlg::InitOptionTab()
{
    m_ui->Get<QWidget>("tab3_m_ExeDate")->setEnabled(false);
    m_ui->Get<CusDateEdit>("tab3_m_tradedate")->SetDateText(CGlobalMgr::Instance().GetExchDate());
    FillOptionPage(*m_ui);
}

void CTraderInfoDlg::InitLendTab()
{
    const std::string exchDate = CGlobalMgr::Instance().GetExchDate();
    m_ui->Get<CusDateEdit>("tab4_m_TradeDate")->SetDateText(exchDate);
    // The natural date comes from the local clock, while the trade date above is the exchange's;
    // the two can differ.
    m_ui->Get<CusDateEdit>("tab4_m_NatruralDate")->setDateTime(QDateTime::currentDateTime());
    FillLendPage(*m_ui);
    auto* lendType = m_ui->Get<CmbData>("tab4_m_LendType");
    {
        // The lending type is set silently and then locked, so the user cannot pick another one.
        const QSignalBlocker blocker(lendType);
        lendType->SetCurrentByData(kOrdinaryLending);
    }
    lendType->setEnabled(false);
    m_ui->Get<QWidget>("tab4_m_Principle")->setEnabled(false);
    auto* valueDate = m_ui->Get<CusDateEdit>("tab4_m_ValueDate");
    valueDate->SetDateText(exchDate);
    valueDate->setEnabled(false);
    // ForwardTradeElementSignals runs only after this method returns, so the form is told by hand
    // about the product that is already current. The product code combo is then set to the same
    // data as the product name.
    m_lend->OnProdChanged(m_lend->prodName->currentIndex());
    m_ui->Get<CmbData>("tab4_m_ProdCode")->SetCurrentByData(Data("tab4_m_ProdName"));
}

// ---- step buttons, copy slots and the counterparty lookup ---------------------------

void CTraderInfoDlg::on_m_BtnNextStep_clicked()
{
    // Moves on without checking the parties.
    ShowTab(kElementsTab);
}

void CTraderInfoDlg::on_m_BtnLastStep_clicked()
{
    ShowTab(kPartiesTab);
}

void CTraderInfoDlg::on_tab3_m_BtnLastStep_clicked()
{
    ShowTab(kPartiesTab);
}

void CTraderInfoDlg::on_tab4_m_LastStep_clicked()
{
    ShowTab(kPartiesTab);
}

void CTraderInfoDlg::on_m_ComOwnBrockerName_currentIndexChanged(int)
{
    // Without a current item Data gives an empty string, so setting the combo to -1 also empties
    // the code field beside it. The clear and refill code builds on this.
    SetText("m_EditBrokerId", Data("m_ComOwnBrockerName"));
}

void CTraderInfoDlg::on_m_ComCouBrockerName_currentIndexChanged(int)
{
    SetText("m_EditCouBrokerId", Data("m_ComCouBrockerName"));
}

void CTraderInfoDlg::on_m_ComCouTraderName_currentIndexChanged(int)
{
    SetText("m_EditCouTraderId", Data("m_ComCouTraderName"));
}

// Looks up the customer, then the brokers, then the traders. Each query blocks, and a failed one
// ends the method with the later lists untouched; what the earlier steps filled in stays.
void CTraderInfoDlg::on_m_EditCouCustId_editingFinished()
{
    constexpr int kFailureOnly = CommHandlerBase::kNotifyFailure;
    const QString custId = m_ui->Get<QLineEdit>("m_EditCouCustId")->text();
    auto* brokers = m_ui->Get<CmbData>("m_ComCouBrockerName");
    // An incomplete code drops the customer name and the broker list, which were queried with the
    // customer code. The traders and the seat's data depend on the seat and are not touched here.
    if (custId.size() != kCustIdLength) {
        SetText("m_EditCouCustName", std::string());
        RemoveAll(brokers);
        return;
    }
    const QString seat = m_ui->Get<QLineEdit>("m_EditCouSeatNo")->text();
    // The queries below also need the seat, so it has to be entered in full before a complete
    // customer code can be looked up.
    if (seat.size() != kSeatIdLength) {
        ShowInfoBox(this, tr("对手方席位必须为6位！"), tr("提示"));
        return;
    }

    ReqI111 customer;
    customer.oper_flag = kCustomer;
    customer.clientID = custId.toStdString();
    customer.seatID = seat.toStdString();
    RspI111 answer;
    // Any result but 0 is a failure. Returning here leaves m_lookedUpSeat as it was, so a new seat
    // is not taken as looked up and leaving its field tries again.
    if (OtcRequestApi::QueryReferenceInfo(answer, customer, "对手方客户信息查询", kFailureOnly) != 0)
        return;
    SetText("m_EditCouCustName", answer.clientAbbr);

    // A seat the cache lacks takes nothing of the previous counterparty's
    // seat: its member code would otherwise go out with this registration.
    OtcMgr& otc = OtcMgr::Instance();
    OtcSeatInfo seatInfo;
    seatInfo.member_id = customer.seatID;
    // Set whether or not the cache knows the seat, and before the fields are written, so that
    // on_m_EditCouSeatNo_textChanged does not treat this seat as a different one.
    m_lookedUpSeat = seat;
    if (otc.FillSeatInfo(seatInfo)) {
        SetText("m_EditCouSeatNo", customer.seatID);
        SetText("m_EditCouSeatName", seatInfo.seatabbr);
        SetText("m_EditCouMemberNo", seatInfo.member_no);
        SetText("m_EditCouMemberName", otc.GetMemberAbbr(seatInfo.member_no));
    } else {
        for (const char* name : kSeatDerivedEdits)
            SetText(name, std::string());
    }

    ReqI111 brokerQuery;
    brokerQuery.oper_flag = kBrokers;
    brokerQuery.clientID = customer.clientID;
    brokerQuery.seatID = customer.seatID;
    RspI111 brokerAnswer;
    if (OtcRequestApi::QueryReferenceInfo(brokerAnswer, brokerQuery, "otc查询经纪机构信息", kFailureOnly) != 0)
        return;
    // The new brokers are in place before the traders are asked for, so a failure of the next
    // query does not take them back.
    FillIdNameItems(*brokers, brokerAnswer.htm, "broker_id", "broker_name");

    ReqI111 traderQuery;
    traderQuery.oper_flag = kTraders;
    // Traders belong to the seat, so this query leaves clientID unset, unlike the broker query.
    traderQuery.seatID = customer.seatID;
    RspI111 traderAnswer;
    if (OtcRequestApi::QueryReferenceInfo(traderAnswer, traderQuery, "查询交易员信息[I111]", kFailureOnly) != 0)
        return;
    FillIdNameItems(*m_ui->Get<CmbData>("m_ComCouTraderName"), traderAnswer.htm, "trader_id", "trader_name");
}

void CTraderInfoDlg::on_m_EditCouSeatNo_textChanged(const QString& text)
{
    if (text == m_lookedUpSeat)
        return;
    for (const char* name : kSeatDerivedEdits)
        SetText(name, std::string());
}

void CTraderInfoDlg::on_m_EditCouSeatNo_editingFinished()
{
    const QString seat = m_ui->Get<QLineEdit>("m_EditCouSeatNo")->text();
    // Without the length check, an incomplete customer code would make the lookup blank the
    // customer name and the brokers. A seat that is not six characters long still goes through and
    // gets the lookup's message box.
    if (seat == m_lookedUpSeat || m_ui->Get<QLineEdit>("m_EditCouCustId")->text().size() != kCustIdLength)
        return;
    on_m_EditCouCustId_editingFinished();
}

// ---- clear buttons --------------------------------------------------------------------

void CTraderInfoDlg::on_m_BtnClear_clicked()
{
    // The own brokers were loaded once at construction, so their combo is only deselected and
    // keeps its items.
    for (const char* name : {"m_ComBs", "m_ComOwnBrockerName"})
        m_ui->Get<QComboBox>(name)->setCurrentIndex(-1);
    // m_EditBrokerId is cleared here as well, because a code typed by hand with no current item
    // gets no change signal from the combo above.
    for (const char* name : {"m_EditBrokerId", "m_EditCouMemberName", "m_EditCouMemberNo", "m_EditCouSeatNo",
                             "m_EditCouSeatName", "m_EditCouCustId", "m_EditCouCustName", "m_EditCouTraderId",
                             "m_EditCouBrokerId"})
        m_ui->Get<QLineEdit>(name)->clear();
    // These items came from the counterparty being cleared, so they are removed and not merely
    // deselected.
    for (const char* name : {"m_ComCouTraderName", "m_ComCouBrockerName"})
        RemoveAll(m_ui->Get<QComboBox>(name));
    // Otherwise the same seat entered again after a clear would count as already looked up, and
    // leaving its field would start no query.
    m_lookedUpSeat.clear();
}

namespace {

// What a clear button resets on its tab: dates to today, combos to no
// current item (their handlers run), texts emptied.
struct TabClear
{
    // The three lists only refer to arrays made by the braces at the call, which live until that
    // call ends; a TabClear must not be stored for later use.
    std::initializer_list<const char*> today;
    std::initializer_list<const char*> none;
    std::initializer_list<const char*> empty;
};

// The texts come last, so that whatever a combo's handler writes into a listed edit while the
// combos are reset is emptied again.
void Reset(const CTraderInfoDlgForm& ui, const TabClear& clear)
{
    for (const char* name : clear.today)
        ui.Get<CusDateEdit>(name)->SetToday();
    for (const char* name : clear.none)
        ui.Get<QComboBox>(name)->setCurrentIndex(-1);
    for (const char* name : clear.empty)
        ui.Get<QLineEdit>(name)->clear();
}

} // namespace

void CTraderInfoDlg::on_m_BtnClear_2_clicked()
{
    // The trade date, the natural date, the locked product code and the weight are not listed, so
    // this button does not reset them directly.
    Reset(*m_ui, {{"m_CreateDate", "m_DueDate"},
                  {"m_TradeType", "m_ComStorId", "m_ComReStoeId", "m_ComPeriod", "m_ComRePeriod", "m_ComSettleType",
                   "m_ComLiquType", "m_ComRefPriceType", "m_ComReRefPriceType"},
                  {"m_EditTradevolume", "m_EditPrice", "m_EditRemotePrice", "m_EditRefPrice", "m_EditReRefPrice",
                   "m_EditRefPriceUpdown", "m_EditReRefUpDown", "m_EditRefPriceOtherInfo", "m_EditReRefOtherInfo",
                   "m_EditRemark"}});
}

void CTraderInfoDlg::on_m_BtnClear_3_clicked()
{
    // The weight is emptied here along with the volume, while tab3_m_tradedate and the locked
    // tab3_m_ExeDate are not listed.
    Reset(*m_ui, {{"tab3_m_creatdate", "tab3_m_SettleDate"},
                  {"tab3_m_ExeType", "tab3_m_Prodname", "tab3_m_ProdCode", "tab3_m_OptionType", "tab3_m_Period",
                   "tab3_m_SettleType", "tab3_m_RefPriceType"},
                  {"tab3_m_volume", "tab3_m_Weight", "tab3_m_ExePrice", "tab3_m_OptionMoney",
                   "tab3_m_RefPriceUpDown", "tab3_m_Remark"}});
}

void CTraderInfoDlg::on_m_BtnClear_4_clicked()
{
    // The locked lending type and value date are left out: cleared, they could not be set again by
    // the user. The principal is locked as well but is emptied together with the volume and price.
    Reset(*m_ui, {{"tab4_m_OfflineDate", "tab4_m_DueDate", "tab4_m_PayDate"},
                  {"tab4_m_ProdName", "tab4_m_ProdCode", "tab4_m_Base", "tab4_m_Period", "tab4_m_ClearType",
                   "tab4_m_Warehouse"},
                  {"tab4_m_Volume", "tab4_m_BasePrice", "tab4_m_AnnualDate", "tab4_m_Remark", "tab4_m_Principle",
                   "tab4_m_Interest"}});
}
