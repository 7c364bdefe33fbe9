/*
 * Collects one RFQ deal concluded offline, checks it and sends it as request R411, either as a new
 * registration or as a change to an existing one. The constructor builds the widgets, fills the
 * combos and then runs the rule slots by hand. From then on the trade type decides which tenors
 * can be picked, a tenor decides its due date, and the trade direction decides which side is
 * filled from the session and locked. The other side's traders come from a look-up by seat.
 * SetRowData loads an existing registration through those same slots, so its order of calls
 * matters, and the number it stores turns the commit into a modify.
 */
#include "client/rfq/RFQRegDlg.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CommHandlerBase.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/RfqCombos.h"
#include "client/rfq/RfqMgr.h"
#include "client/rfq/RfqOrder.h"
#include "client/rfq/RfqRequests.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/CmbTradeID.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kFormWidth = 1100;
constexpr int kFormHeight = 380;
constexpr int kAddMsgMaxLength = 200;
constexpr double kPriceMax = 100000000.0;
constexpr double kFarPriceMax = 9999999999.0;
// Shared by both price boxes and PriceText. The step below is one unit of the last decimal, so the
// two belong together: with two decimals a step of 0.001 would vanish in the rounding.
constexpr int kPriceDecimals = 3;
constexpr double kPriceStep = 0.001;
// The validator matches the whole text, so this means exactly six digits, and the account pattern
// below exactly ten.
constexpr const char* kSeatPattern = "[0-9]{6}";
constexpr const char* kAcctPattern = "[0-9]{10}";
constexpr const char* kBoxTitle = "提示";
// The form of the dates in the request, such as 20240131; the date edits show the same day as
// 2024-01-31.
constexpr const char* kDateFormat = "yyyyMMdd";

QLabel* Caption(QWidget* parent, const char* name, const char* text, bool rightAligned = true)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The object name is more than a label here: connectSlotsByName pairs it with the slots called
// on_<name>_<signal>. Renaming a widget without its slot leaves that slot unconnected, and the
// code still compiles.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A price as the box shows it, three decimals, whatever the user's locale:
// it goes on the wire.
std::string PriceText(const CusDoubleSpinBox* box)
{
    // A box value of 12.5 gives "12.500".
    return QString::number(box->value(), 'f', kPriceDecimals).toStdString();
}

// The quantity of a registration row: a decimal integer that fits the
// quantity box, else nothing (a quantity is never guessed).
bool ReadVolume(const std::string& text, int& volume)
{
    const QString trimmed = Q(text).trimmed();
    if (trimmed.isEmpty())
        return false;
    // toLongLong alone would also accept a sign, so the digits are checked first: "-3", "+3" and
    // "1.5" all stop here, while " 12 " was trimmed and passes.
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // "3000000000" converts but exceeds 2147483647, and a text of 25 digits does not convert at
    // all; both are refused. The caller's volume is written only on success.
    if (!ok || value > std::numeric_limits<int>::max())
        return false;
    volume = static_cast<int>(value);
    return true;
}

// Lots times the instrument's unit, two decimals; 0.00 for an instrument the
// RFQ table does not hold. Computed in 64 bits: the quantity box takes any
// 32-bit count.
std::string TradeWeight(int lots, const std::string& instId)
{
    std::int64_t unit = 0;
    // Held in a local so that the iterator found below stays valid until the unit has been read.
    const auto insts = InstMgrRfq::Instance().GetAll();
    const auto found = insts.find(instId);
    if (found != insts.end())
        unit = std::atoi(found->second.instunit.c_str());
    // The 64-bit unit widens the product: 3 lots of unit 1000 give "3000.00", and 3000000 lots of
    // unit 1000 no longer overflow as they would in 32 bits.
    return QString::number(static_cast<double>(lots * unit), 'f', 2).toStdString();
}

// A row past the end reads as empty text instead of reaching the record set, so SetRowData needs
// no row check of its own.
std::string Field(const CAlmRecordSet& rows, size_t row, const char* name)
{
    return row < rows.RowCount() ? rows.GetString(row, name) : std::string();
}

}  // namespace

RFQRegDlg::RFQRegDlg(QWidget* parent, int mode) : BaseDialog(parent), m_mode(mode)
{
    // Comes first: it creates the widgets used by the rest of the constructor and connects their
    // slots.
    BuildForm();
    resetLayout(this);
    resize(kFormWidth, kFormHeight);
    CtrlUtl::SetOkStyle(btnCommit);

    {
        // The slots are already connected, and the first item added to an empty combo changes its
        // index. Blocked, they cannot run on a half-filled form; the direct calls after this scope
        // run each rule once, when all three lists are ready.
        QSignalBlocker blockInst(cmbProCode);
        QSignalBlocker blockWay(cmbMyTradeWay);
        QSignalBlocker blockType(cmbTradeType);
        QSignalBlocker blockDue(cmbDue);
        QSignalBlocker blockFar(cmbFar);
        cmbProCode->Fill(false);
        cmbMyTradeWay->Fill(false);
        cmbTradeType->Fill(false);
        // With no instrument to offer, nothing is selected and CheckInput later asks for a
        // contract.
        cmbProCode->setCurrentIndex(cmbProCode->count() > 0 ? 0 : -1);
        cmbMyTradeWay->setCurrentIndex(0);
        cmbTradeType->setCurrentIndex(0);
    }
    // As the slots would: spot tenors, the customer's own codes on the buy side.
    on_cmbTradeType_currentIndexChanged(cmbTradeType->currentIndex());
    on_cmbMyTradeWay_currentIndexChanged(cmbMyTradeWay->currentIndex());

    // The mode picks only the texts. Whether a commit adds or modifies depends on m_localNo, which
    // stays empty until SetRowData fills it.
    const bool add = mode == kModeAdd;
    setWindowTitle(QString::fromUtf8(add ? kTitleAdd : kTitleModify));
    btnCommit->setText(QString::fromUtf8(add ? "新增" : "提交修改"));
}

RFQRegDlg::~RFQRegDlg() = default;

void RFQRegDlg::BuildForm()
{
    setObjectName(QStringLiteral("RFQRegDlg"));
    auto* outer = Named(new QVBoxLayout(this), "verticalLayout");
    groupBox = Named(new QGroupBox(QString::fromUtf8("客户登记信息"), this), "groupBox");
    outer->addWidget(groupBox);

    auto* boxGrid = Named(new QGridLayout(groupBox), "gridLayout_2");
    auto* grid = Named(new QGridLayout(), "gridLayout");
    grid->setVerticalSpacing(12);
    boxGrid->addLayout(grid, 0, 0, 1, 3);
    // This spacer and its twin in column 2 expand equally and so keep the button centred below the
    // form.
    boxGrid->addItem(new QSpacerItem(409, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    btnCommit = Named(new QPushButton(QString::fromUtf8("提交"), groupBox), "btnCommit");
    // Return in a seat edit looks up its traders; it must not also send the
    // registration as the dialog's default button would.
    btnCommit->setAutoDefault(false);
    btnCommit->setDefault(false);
    boxGrid->addWidget(btnCommit, 1, 1);
    boxGrid->addItem(new QSpacerItem(409, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);

    // Parent of the captions and inputs below. Qt deletes children with their parent, so the
    // dialog frees none of them itself.
    QWidget* p = groupBox;
    // Row 0.
    grid->addWidget(Caption(p, "label", "合约业务编码"), 0, 0);
    cmbProCode = Named(new CmbInstRfq(p), "cmbProCode");
    grid->addWidget(cmbProCode, 0, 1);
    grid->addWidget(Caption(p, "label_2", "数量"), 0, 2);
    spNum = Named(new CusSpinBox(p), "spNum");
    // The kit's range, 0 to 2147483647: a registration may hold more than 99 lots.
    spNum->setRange(0, std::numeric_limits<int>::max());
    grid->addWidget(spNum, 0, 3);
    grid->addWidget(Caption(p, "label_3", "期限"), 0, 4);
    cmbDue = Named(new CmbData(p), "cmbDue");
    grid->addWidget(cmbDue, 0, 5);
    grid->addWidget(Caption(p, "label_4", "远端期限"), 0, 6);
    cmbFar = Named(new CmbData(p), "cmbFar");
    grid->addWidget(cmbFar, 0, 7);
    // Row 1.
    grid->addWidget(Caption(p, "label_5", "本方交易方向"), 1, 0);
    cmbMyTradeWay = Named(new CmbBSRfq(p), "cmbMyTradeWay");
    grid->addWidget(cmbMyTradeWay, 1, 1);
    grid->addWidget(Caption(p, "label_6", "交易类型"), 1, 2);
    cmbTradeType = Named(new CmbTradeTypeRfq(p), "cmbTradeType");
    grid->addWidget(cmbTradeType, 1, 3);
    grid->addWidget(Caption(p, "label_7", "到期日"), 1, 4);
    dateDueDate = Named(new CusDateEdit(p), "dateDueDate");
    grid->addWidget(dateDueDate, 1, 5);
    grid->addWidget(Caption(p, "label_8", "远端到期日"), 1, 6);
    dateFarDueDate = Named(new CusDateEdit(p), "dateFarDueDate");
    grid->addWidget(dateFarDueDate, 1, 7);
    // Row 2.
    grid->addWidget(Caption(p, "label_9", "买方席位代码"), 2, 0);
    edtBuySeatNo = Named(new QLineEdit(p), "edtBuySeatNo");
    grid->addWidget(edtBuySeatNo, 2, 1);
    grid->addWidget(Caption(p, "label_10", "卖方席位代码"), 2, 2);
    edtSellSeatNo = Named(new QLineEdit(p), "edtSellSeatNo");
    grid->addWidget(edtSellSeatNo, 2, 3);
    grid->addWidget(Caption(p, "label_11", "价格"), 2, 4);
    dsbPrice = Named(new CusDoubleSpinBox(p), "dsbPrice");
    grid->addWidget(dsbPrice, 2, 5);
    grid->addWidget(Caption(p, "label_12", "线下成交日期"), 2, 6);
    dateDealDate = Named(new CusDateEdit(p), "dateDealDate");
    grid->addWidget(dateDealDate, 2, 7);
    // Row 3.
    grid->addWidget(Caption(p, "label_13", "买方客户号"), 3, 0);
    edtBuyAcctNo = Named(new QLineEdit(p), "edtBuyAcctNo");
    grid->addWidget(edtBuyAcctNo, 3, 1);
    grid->addWidget(Caption(p, "label_14", "卖方客户号"), 3, 2);
    edtSellAcctNo = Named(new QLineEdit(p), "edtSellAcctNo");
    grid->addWidget(edtSellAcctNo, 3, 3);
    grid->addWidget(Caption(p, "label_15", "远端价格"), 3, 4);
    dsbFarPrice = Named(new CusDoubleSpinBox(p), "dsbFarPrice");
    grid->addWidget(dsbFarPrice, 3, 5);
    grid->addWidget(Caption(p, "label_16", "申请登记日期"), 3, 6);
    dateRegDate = Named(new CusDateEdit(p), "dateRegDate");
    grid->addWidget(dateRegDate, 3, 7);
    // Row 4.
    grid->addWidget(Caption(p, "label_17", "买方交易员代码", false), 4, 0);
    cmbBuyTraderNo = Named(new CmbTradeID(p), "cmbBuyTraderNo");
    grid->addWidget(cmbBuyTraderNo, 4, 1);
    grid->addWidget(Caption(p, "label_18", "卖方交易员代码"), 4, 2);
    cmbSellTraderNo = Named(new CmbTradeID(p), "cmbSellTraderNo");
    grid->addWidget(cmbSellTraderNo, 4, 3);
    labelTradePurpose = Caption(p, "label_19", "交易目的");
    grid->addWidget(labelTradePurpose, 4, 4);
    cmbTradePurpose = Named(new CmbTradePurpose(p), "cmbTradePurpose");
    grid->addWidget(cmbTradePurpose, 4, 5);
    // Row 5.
    grid->addWidget(Caption(p, "label_20", "附加条款"), 5, 0);
    edtAddMsg = Named(new QLineEdit(p), "edtAddMsg");
    grid->addWidget(edtAddMsg, 5, 1, 1, 7);
    // The odd columns hold the inputs and share the spare width; the caption columns keep their
    // natural size.
    for (int column : {1, 3, 5, 7})
        grid->setColumnStretch(column, 1);

    for (CusDateEdit* edit : {dateDueDate, dateFarDueDate, dateDealDate, dateRegDate}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    const QRegularExpression seat(QString::fromLatin1(kSeatPattern));
    const QRegularExpression acct(QString::fromLatin1(kAcctPattern));
    // With a validator set, the edit emits editingFinished only for acceptable input, so a
    // half-typed seat such as "123" starts no trader look-up. Text set from code is not checked by
    // it.
    edtBuySeatNo->setValidator(new QRegularExpressionValidator(seat, edtBuySeatNo));
    edtSellSeatNo->setValidator(new QRegularExpressionValidator(seat, edtSellSeatNo));
    edtBuyAcctNo->setValidator(new QRegularExpressionValidator(acct, edtBuyAcctNo));
    edtSellAcctNo->setValidator(new QRegularExpressionValidator(acct, edtSellAcctNo));
    edtAddMsg->setMaxLength(kAddMsgMaxLength);
    dsbPrice->setDecimals(kPriceDecimals);
    dsbPrice->setSingleStep(kPriceStep);
    dsbPrice->setRange(0, kPriceMax);
    dsbFarPrice->setDecimals(kPriceDecimals);
    dsbFarPrice->setSingleStep(kPriceStep);
    dsbFarPrice->setRange(0, kFarPriceMax);
    // The dialog never reads the trade purpose.
    cmbTradePurpose->hide();
    labelTradePurpose->hide();

    // Goes down the form column by column: the first six entries are the inputs of column 1, then
    // come those of columns 3, 5 and 7, and the button is last. A new input needs its place here,
    // or it falls outside this chain.
    QWidget* order[] = {cmbProCode,     cmbMyTradeWay, edtBuySeatNo,   edtBuyAcctNo,    cmbBuyTraderNo,
                        edtAddMsg,      spNum,         cmbTradeType,   edtSellSeatNo,   edtSellAcctNo,
                        cmbSellTraderNo, cmbDue,       dateDueDate,    dsbPrice,        dsbFarPrice,
                        cmbTradePurpose, cmbFar,       dateFarDueDate, dateDealDate,    dateRegDate,
                        btnCommit};
    // Each call links one neighbouring pair, so the pairs must be set from front to back to form a
    // single chain.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        setTabOrder(order[i - 1], order[i]);

    // Must follow the creation and naming of the widgets, because it searches the existing
    // children by name. A second call would connect the slots again and run each of them twice per
    // signal.
    QMetaObject::connectSlotsByName(this);
}

// ---- rules -------------------------------------------------------------------------

void RFQRegDlg::on_cmbTradeType_currentIndexChanged(int)
{
    // Held to the end of the method: clearing, refilling and deselecting would each trigger the
    // tenor slots, which would overwrite the due dates with those of a tenor nobody picked.
    QSignalBlocker blockFar(cmbFar);
    QSignalBlocker blockDue(cmbDue);
    cmbFar->clear();
    cmbDue->clear();
    const std::string type = ComboCurrentData(cmbTradeType);
    RfqMgr& tenors = RfqMgr::Instance();
    std::vector<std::string> names;
    // Type "w" has a near and a far leg and offers every tenor for both. Types "s" and "f" have
    // the near leg only, each with its own tenor list. Any other type leaves both lists empty and
    // the enabled states as they were.
    if (type == "w") {
        cmbDue->setEnabled(true);
        cmbFar->setEnabled(true);
        tenors.GetAllTenors(names);
        for (const std::string& name : names) {
            cmbDue->AddItem(name, name);
            cmbFar->AddItem(name, name);
        }
        // The far price restarts at 0 on a change of type, so code that loads a stored far price
        // must set the type first.
        dsbFarPrice->setValue(0);
        dsbFarPrice->setEnabled(true);
    } else if (type == "s" || type == "f") {
        cmbDue->setEnabled(true);
        cmbFar->setEnabled(false);
        if (type == "s")
            tenors.GetSpotTenors(names);
        else
            tenors.GetForwardTenors(names);
        for (const std::string& name : names)
            cmbDue->AddItem(name, name);
        dsbFarPrice->setValue(0);
        dsbFarPrice->setEnabled(false);
    }
    // After a refill the first name is current until the selection is cleared.
    dateDueDate->setEnabled(ComboCurrentData(cmbDue) == RfqMgr::kBroken);
    dateFarDueDate->setEnabled(ComboCurrentData(cmbFar) == RfqMgr::kBroken);
    // The user has to choose a tenor again after a change of type; until then CheckInput refuses
    // the form.
    cmbDue->setCurrentIndex(-1);
    cmbFar->setCurrentIndex(-1);
}

// Applies a picked tenor to its date edit. The broken tenor has no fixed date, so the edit opens
// with today as a start value; for the others the date follows from the tenor and the edit is
// locked.
void RFQRegDlg::SetTenorDate(CmbData* combo, CusDateEdit* edit)
{
    const std::string tenor = ComboCurrentData(combo);
    if (tenor == RfqMgr::kBroken) {
        edit->SetToday();
        edit->setEnabled(true);
        return;
    }
    const std::string due = RfqMgr::Instance().GetDueDate(tenor);
    // When no due date is known for the tenor, the date already shown stays.
    if (!due.empty())
        edit->SetDateText(due);
    edit->setEnabled(false);
}

void RFQRegDlg::on_cmbDue_currentIndexChanged(int index)
{
    // Index -1 means the selection was cleared; there is no tenor to derive a date from, so the
    // date is left alone.
    if (index != -1)
        SetTenorDate(cmbDue, dateDueDate);
}

void RFQRegDlg::on_cmbFar_currentIndexChanged(int index)
{
    if (index != -1)
        SetTenorDate(cmbFar, dateFarDueDate);
}

void RFQRegDlg::on_cmbMyTradeWay_currentIndexChanged(int)
{
    const std::string way = ComboCurrentData(cmbMyTradeWay);
    if (way == "b" || way == "s") {
        // The pointers are sorted into own and other side once, so the steps below serve both
        // directions. For "b" the own side is the buy column, for "s" the sell column.
        const bool buys = way == "b";
        QLineEdit* ownAcct = buys ? edtBuyAcctNo : edtSellAcctNo;
        QLineEdit* ownSeat = buys ? edtBuySeatNo : edtSellSeatNo;
        CmbTradeID* ownTraders = buys ? cmbBuyTraderNo : cmbSellTraderNo;
        QLineEdit* otherAcct = buys ? edtSellAcctNo : edtBuyAcctNo;
        QLineEdit* otherSeat = buys ? edtSellSeatNo : edtBuySeatNo;
        CmbTradeID* otherTraders = buys ? cmbSellTraderNo : cmbBuyTraderNo;
        const CGlobalMgr& session = CGlobalMgr::Instance();
        ownAcct->setText(Q(session.CopyCustId()));
        ownSeat->setText(Q(session.GetMemberId()));
        // The own traders come from the session, so this side needs no look-up by seat.
        ownTraders->LoadFromSession();
        ownAcct->setEnabled(false);
        ownSeat->setEnabled(false);
        // After a switch from "b" to "s" the buy fields still hold the customer's own codes.
        // Without clearing them, the customer would stand on both sides of the deal.
        otherAcct->clear();
        otherSeat->clear();
        otherTraders->Clear();
        otherAcct->setEnabled(true);
        otherSeat->setEnabled(true);
    }
    btnCommit->setEnabled(true);
}

// ---- trader look-up ------------------------------------------------------------------

void RFQRegDlg::on_edtBuySeatNo_editingFinished()
{
    LookUpTraders(true);
}

void RFQRegDlg::on_edtSellSeatNo_editingFinished()
{
    LookUpTraders(false);
}

// Asks for the traders of the seat typed on one side and waits for the answer. On success that
// side's list is replaced; on failure the user is told which side failed and the old list stays.
void RFQRegDlg::LookUpTraders(bool buyer)
{
    ReqR427 request;
    request.seatID = (buyer ? edtBuySeatNo : edtSellSeatNo)->text().toStdString();
    RspR416 answer;
    if (RfqApi::QueryTrader(answer, request, kTraderQueryCaption, CommHandlerBase::kNotifyNever) != 0) {
        FWLOG(E_WARNING, "traders of seat %s: %s %s", request.seatID.c_str(), answer.rsp_code.c_str(),
              answer.rsp_msg.c_str());
        ShowInfoBox(this, Q(answer.rsp_msg),
                    QString::fromUtf8(buyer ? "查询买方交易员代码失败" : "查询卖方交易员代码失败"));
        return;
    }
    CmbTradeID* traders = buyer ? cmbBuyTraderNo : cmbSellTraderNo;
    traders->LoadFromRecordSet(answer.htm_trader_id_detail);
    // Selecting the first trader gives the form a usable default; an empty list leaves nothing
    // selected.
    traders->setCurrentIndex(traders->count() > 0 ? 0 : -1);
}

// ---- check and send ------------------------------------------------------------------

void RFQRegDlg::ShowCheckFailure(const char* text)
{
    ShowMessageBox(this, QString::fromUtf8(text), QString::fromUtf8(kBoxTitle), false);
}

// Moves the form into the request field by field and stops at the first gap with one message.
// After false the request is only partly filled and must not be sent; the input on the form stays.
bool RFQRegDlg::CheckInput(ReqR411& r)
{
    if (!TakeNumberInputs(this))
        return false;
    auto fail = [this](const char* text) {
        ShowCheckFailure(text);
        return false;
    };
    // The type is read early because it decides below whether the far leg is required.
    r.rfqtradetype = ComboCurrentData(cmbTradeType);
    if (r.rfqtradetype.empty())
        return fail("请选择交易类型");
    r.ternorname = ComboCurrentData(cmbDue);
    if (r.ternorname.empty())
        return fail("请选择期限");
    r.instid = ComboCurrentData(cmbProCode);
    if (r.instid.empty())
        return fail("请选择合约代码");
    const int lots = spNum->value();
    if (lots <= 0)
        return fail("数量不能为0");
    r.tradevolume = std::to_string(lots);
    r.duedate = dateDueDate->DateText(kDateFormat);
    if (r.duedate.empty())
        return fail("请选择到期日");
    // For types other than "w" the far fields go out empty, even if the far date edit still shows
    // a date from an earlier choice.
    r.farternorname.clear();
    r.farduedate.clear();
    r.farprice.clear();
    if (r.rfqtradetype == "w") {
        r.farternorname = ComboCurrentData(cmbFar);
        if (r.farternorname.empty())
            return fail("请选择远端期限");
        r.farduedate = dateFarDueDate->DateText(kDateFormat);
        if (r.farduedate.empty())
            return fail("请选择远端到期日");
        r.farprice = PriceText(dsbFarPrice);
    }
    r.seatid = edtBuySeatNo->text().toStdString();
    if (r.seatid.empty())
        return fail("买方交易席位代码不能为空");
    r.opseatid = edtSellSeatNo->text().toStdString();
    if (r.opseatid.empty())
        return fail("卖方交易席位代码不能为空");
    r.price = PriceText(dsbPrice);
    r.offlinematchdate = dateDealDate->DateText(kDateFormat);
    if (r.offlinematchdate.empty())
        return fail("线下成交日期不能为空");
    r.applydate = dateRegDate->DateText(kDateFormat);
    if (r.applydate.empty())
        return fail("申请登记日期不能为空");
    // Tells which side submits: "2" when the customer sells, otherwise "1".
    r.regsubmit = ComboCurrentData(cmbMyTradeWay) == "s" ? "2" : "1";
    r.clientid = edtBuyAcctNo->text().toStdString();
    if (r.clientid.empty())
        return fail("买方客户代码不能为空");
    // Takes the text shown in the combo, not the data behind the item.
    r.traderID = cmbBuyTraderNo->currentText().toStdString();
    if (r.traderID.empty())
        return fail("买方交易员代码不能为空");
    r.opclientid = edtSellAcctNo->text().toStdString();
    if (r.opclientid.empty())
        return fail("卖方客户代码不能为空");
    r.opTraderID = cmbSellTraderNo->currentText().toStdString();
    if (r.opTraderID.empty())
        return fail("卖方交易员代码不能为空");
    r.tradeweight = TradeWeight(lots, r.instid);
    r.addclause = edtAddMsg->text().toStdString();
    return true;
}

void RFQRegDlg::on_btnCommit_clicked()
{
    // The request blocks; a click that arrives while it runs sends nothing.
    if (m_sending)
        return;
    ReqR411 request;
    if (!CheckInput(request))
        return;
    // A stored registration number marks a change of that registration. For a new one the number
    // is empty, and the flag is 0 instead of 2.
    const bool modify = !m_localNo.empty();
    const char* operation = modify ? kOperationModify : kOperationAdd;
    request.oper_flag = modify ? 2 : 0;
    request.localunchmatchno = m_localNo;
    RspR411 answer;
    // The disabled button alone is not enough: on_cmbMyTradeWay_currentIndexChanged enables it
    // again, and the flag still stops a second request then. It is set only after the check, so a
    // refused input leaves the form ready.
    m_sending = true;
    btnCommit->setEnabled(false);
    const int result = CommHandlerBase::Current().SendTypedRequest(answer, request, "R411", operation,
                                                                   CommHandlerBase::kNotifyFailure, 0);
    btnCommit->setEnabled(true);
    m_sending = false;
    if (result != 0)
        return;  // the system message tells why; the input stays for another try
    ShowInfoBox(this, QString::fromUtf8(operation) + QString::fromUtf8("成功"), QString::fromUtf8(kBoxTitle));
    // Closes the dialog only after a successful request.
    accept();
}

// ---- modify fill -----------------------------------------------------------------------

void RFQRegDlg::SetRowData(const CAlmRecordSet& rows, size_t row)
{
    auto field = [&rows, row](const char* name) { return Field(rows, row, name); };

    // The type comes first because its slot refills both tenor lists and clears their selection;
    // tenors set before it would be lost.
    cmbTradeType->SetCurrentByData(field("rfqtradetype"));
    cmbDue->SetCurrentByData(field("ternorname"));
    cmbFar->SetCurrentByData(field("farternorname"));
    cmbProCode->SetCurrentByData(field("instid"));
    // Stays 0 when the text is refused, and CheckInput does not send 0 lots, so the user has to
    // enter the quantity.
    int volume = 0;
    if (!ReadVolume(field("tradevolume"), volume))
        FWLOG(E_WARNING, "registration %s: quantity \"%s\" is not a whole number of lots; left at 0",
              field("localunchmatchno").c_str(), field("tradevolume").c_str());
    spNum->setValue(volume);

    // The account number has priority; the client number stands in when it is empty. The seller
    // below follows the same rule.
    std::string buyer = field("acctno");
    if (buyer.empty())
        buyer = field("clientid");
    std::string seller = field("opacctno");
    if (seller.empty())
        seller = field("opclientid");
    const std::string way = RfqRegCustomer().IsBuyer(rows, row) ? "b" : "s";
    // Must precede the seats, accounts and traders: when the direction changes, its slot writes
    // the session's codes to one side and clears the other, which would wipe values from the row.
    cmbMyTradeWay->SetCurrentByData(way);

    // Set after the tenors, whose slots write dates of their own, so the stored dates win over the
    // derived ones.
    dateDueDate->SetDateText(field("duedate"));
    dateFarDueDate->SetDateText(field("farduedate"));
    edtBuySeatNo->setText(Q(field("seatid")));
    edtSellSeatNo->setText(Q(field("opseatid")));
    dsbPrice->setValue(Util::ReadDecimal(field("price")));
    dateDealDate->SetDateText(field("offlinematchdate"));
    edtBuyAcctNo->setText(Q(buyer));
    edtSellAcctNo->setText(Q(seller));
    dsbFarPrice->setValue(Util::ReadDecimal(field("farprice")));
    dateRegDate->SetDateText(field("applydate"));
    // The own list was already loaded from the session by the direction rule. The other side's
    // list has to be fetched first, since setText on the seat emits no editingFinished; the
    // look-up then selects the first trader, so the stored one is set after it.
    if (way == "b") {
        cmbBuyTraderNo->SetCurrentByData(field("traderid"));
        LookUpTraders(false);
        cmbSellTraderNo->SetCurrentByData(field("optraderid"));
    } else {
        cmbSellTraderNo->SetCurrentByData(field("optraderid"));
        LookUpTraders(true);
        cmbBuyTraderNo->SetCurrentByData(field("traderid"));
    }
    edtAddMsg->setText(Q(field("addclause")));
    // From here on a commit modifies this registration. If the row has no number, the commit adds
    // a new one.
    m_localNo = field("localunchmatchno");
}
