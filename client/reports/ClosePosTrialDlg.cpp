/*
 * Asks the server for a trial of closing a position and shows the fee, surplus, remaining lots and
 * usable balance it returns. Choosing an instrument or a close type runs slots that preset the
 * price from the quotation and the lots from the closable position. Both depend on the close type:
 * buy closes the short side, sell the long side. The trial button sends the form through
 * CheckInput into a ReqCovTrial and writes the answer to the labels only when the request
 * succeeds. The slots are connected by object name, so the names given in BuildForm are part of
 * the logic.
 */
#include "client/reports/ClosePosTrialDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include <cstdio>

#include "client/comm/CommHandlerBase.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/QuoteFacade.h"
#include "client/reports/CovTrialRequest.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/NumberText.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kFormMargin = 18;
constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
constexpr const char* kCloseShortCode = "4044";  // buy: closes the short side
constexpr const char* kCloseLongCode = "4043";   // sell: closes the long side
constexpr const char* kTrialCode = "4071";
constexpr const char* kTrialName = "平仓试算";

// Callers pass only the horizontal alignment; vertical centring is added here. Plain text format
// keeps Qt from interpreting a caption or server value as rich text.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Money of the answer: two decimals, half away from zero, grouped; an empty
// or missing field reads as 0.
QString MoneyText(const std::string& value)
{
    return QString::fromStdString(Util::FormatDouble(Util::ReadDecimal(value), Util::kMoneyDecimals, true));
}

// The Chinese sentence itself is the key into the "Info" texts, so changing it at a call changes
// the lookup.
void ShowCheckMessage(QWidget* parent, const char* key)
{
    ShowInfoBox(parent, CTextMgr::Instance().GetQTextStd(key, "Info"), QStringLiteral("提示"));
}

}  // namespace

ClosePosTrialDlg::ClosePosTrialDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setObjectName(QStringLiteral("ClosePosTrialDlg"));
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("平仓试算"));
    label_10->hide();
    lbShortLeft_2->hide();
    // Connects the on_<name>_<signal> slots to children with matching object names, so it must
    // follow BuildForm. It precedes InitControls, whose filling of the combo boxes can therefore
    // already run these slots.
    QMetaObject::connectSlotsByName(this);
    InitControls();
}

ClosePosTrialDlg::~ClosePosTrialDlg() = default;

void ClosePosTrialDlg::BuildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);

    auto* input = new QGridLayout;
    input->setObjectName(QStringLiteral("gridLayout"));
    input->setColumnStretch(1, 1);
    input->setColumnStretch(3, 1);
    input->addWidget(NewLabel(this, "label", QStringLiteral("交易合约"), Qt::AlignLeft), 0, 0);
    cmbProdCode = new CCmbInst(this);
    cmbProdCode->setObjectName(QStringLiteral("cmbProdCode"));
    input->addWidget(cmbProdCode, 0, 1);
    input->addWidget(NewLabel(this, "label_4", QStringLiteral("平仓价格"), Qt::AlignLeft), 0, 2);
    dsbCovPrice = new CusDoubleSpinBox(this);
    dsbCovPrice->setObjectName(QStringLiteral("dsbCovPrice"));
    dsbCovPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    input->addWidget(dsbCovPrice, 0, 3);
    input->addWidget(NewLabel(this, "label_2", QStringLiteral("平仓类型"), Qt::AlignLeft), 1, 0);
    cmbCovBs = new CmbData(this);
    cmbCovBs->setObjectName(QStringLiteral("cmbCovBs"));
    input->addWidget(cmbCovBs, 1, 1);
    input->addWidget(NewLabel(this, "label_3", QStringLiteral("平仓数量"), Qt::AlignLeft), 1, 2);
    sbCovAmount = new CusSpinBox(this);
    sbCovAmount->setObjectName(QStringLiteral("sbCovAmount"));
    sbCovAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    input->addWidget(sbCovAmount, 1, 3);
    grid->addLayout(input, 0, 0);

    lbPosi = NewLabel(this, "lbPosi", QStringLiteral("持仓"), Qt::AlignHCenter);
    lbPosi->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    grid->addWidget(lbPosi, 1, 0);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnTrial = new QPushButton(QStringLiteral("试算(&T)"), this);
    btnTrial->setObjectName(QStringLiteral("btnTrial"));
    btnTrial->setMinimumSize(80, 35);
    buttonRow->addWidget(btnTrial);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(buttonRow, 2, 0);

    auto* result = new QGridLayout;
    result->setObjectName(QStringLiteral("gridLayout_2"));
    result->setColumnStretch(1, 1);
    result->setColumnStretch(4, 1);
    result->addItem(new QSpacerItem(20, 20), 0, 2);
    const Qt::Alignment right = Qt::AlignRight;
    result->addWidget(NewLabel(this, "label_5", QStringLiteral("平仓手续费"), right), 0, 0);
    lbCloseFare = NewLabel(this, "lbCloseFare", QStringLiteral("0.00"), right);
    result->addWidget(lbCloseFare, 0, 1);
    result->addWidget(NewLabel(this, "label_6", QStringLiteral("多仓剩余数量"), right), 0, 3);
    lbLongLeft = NewLabel(this, "lbLongLeft", QStringLiteral("0.00"), right);
    result->addWidget(lbLongLeft, 0, 4);
    result->addWidget(NewLabel(this, "label_8", QStringLiteral("平仓盈余"), right), 1, 0);
    lbCloseSurplus = NewLabel(this, "lbCloseSurplus", QStringLiteral("0.00"), right);
    result->addWidget(lbCloseSurplus, 1, 1);
    result->addWidget(NewLabel(this, "label_7", QStringLiteral("空仓剩余数量"), right), 1, 3);
    lbShortLeft = NewLabel(this, "lbShortLeft", QStringLiteral("0.00"), right);
    result->addWidget(lbShortLeft, 1, 4);
    result->addWidget(NewLabel(this, "label_9", QStringLiteral("平仓后可用金额"), right), 2, 0);
    lbUsefulBal = NewLabel(this, "lbUsefulBal", QStringLiteral("0.00"), right);
    result->addWidget(lbUsefulBal, 2, 1);
    label_10 = NewLabel(this, "label_10", QStringLiteral("平仓后可用充抵额度"), right);
    result->addWidget(label_10, 2, 3);
    lbShortLeft_2 = NewLabel(this, "lbShortLeft_2", QStringLiteral("0.00"), right);
    result->addWidget(lbShortLeft_2, 2, 4);
    grid->addLayout(result, 3, 0);
    setWindowTitle(QStringLiteral("Dialog"));
}

// The order matters: instruments first, then close types, then the ranges, and at the end a second
// preset that relies on all three.
void ClosePosTrialDlg::InitControls()
{
    // Removes the "0.00" texts from BuildForm, so the result fields stay blank until a trial has
    // been answered.
    for (QLabel* label : {lbCloseFare, lbCloseSurplus, lbLongLeft, lbUsefulBal, lbShortLeft, lbShortLeft_2})
        label->clear();
    cmbProdCode->clear();
    cmbProdCode->SetFilter(std::string(), CCmbInst::kGroupsThenTable, "02", false, false);
    cmbProdCode->Reload();
    // Called directly so that the price box and the lots line are set up even if reloading emitted
    // no index change. The close types are not filled yet, so CheckCurrentKind reports buy here.
    on_cmbProdCode_currentIndexChanged(0);
    FillCloseTypes();
    dsbCovPrice->setRange(0, kMaxInitialPrice);
    sbCovAmount->setRange(0, kMaxLots);
    // Presets again now that the close type and the ranges are in place. A spin box clamps a value
    // to the range in force when it is set, so lots cut by a smaller maximum before get their full
    // number here.
    on_cmbCovBs_currentIndexChanged(cmbCovBs->currentIndex());
}

// The item data is the direction code that CheckCurrentKind compares and CheckInput sends as
// cov_bs; the visible name has no part in either.
void ClosePosTrialDlg::FillCloseTypes()
{
    cmbCovBs->clear();
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    cmbCovBs->AddItem(codes.GetExchCodeName(kCloseShortCode), Business::BuyOrSellCode(kDirectionBuy));
    cmbCovBs->AddItem(codes.GetExchCodeName(kCloseLongCode), Business::BuyOrSellCode(kDirectionSell));
}

// Anything other than the sell code counts as buy, including an empty combo box.
int ClosePosTrialDlg::CheckCurrentKind() const
{
    return cmbCovBs->ItemDataText(cmbCovBs->currentIndex()) == Business::BuyOrSellCode(kDirectionSell)
               ? kDirectionSell
               : kDirectionBuy;
}

// Every lookup and the request go through this key, so the normalised bourse id is used
// throughout.
InsInfo ClosePosTrialDlg::CurrentKey() const
{
    InsInfo key = cmbProdCode->CurrentInst();
    key.bourseId = CGlobalMgr::NormalizeBourseId(key.bourseId);
    return key;
}

// The close type decides which side of the best quotation is taken. Without a quotation the price
// becomes 0, which CheckInput refuses, so the user has to enter one.
void ClosePosTrialDlg::PresetPrice(const InsInfo& key)
{
    double price = 0;
    if (!QuoteFacade::GetBidAsk1(price, CheckCurrentKind(), key))
        price = 0;
    dsbCovPrice->setValue(price);
}

int ClosePosTrialDlg::CloseableLots(const InsInfo& key, bool longSide) const
{
    int lots = 0;
    // For another bourse the position is not queried at all; that case and a failed query both
    // give 0 lots.
    if (!Business::IsSgeBourse(key.bourseId) || !CCustomInfoMgr::Instance().GetCanCloseAmount(lots, key, longSide))
        return 0;
    return lots;
}

void ClosePosTrialDlg::PresetLots(const InsInfo& key)
{
    // Selling closes the long side, hence the comparison with sell as the longSide argument.
    sbCovAmount->setValue(CloseableLots(key, CheckCurrentKind() == kDirectionSell));
}

void ClosePosTrialDlg::InitTrial(const std::string& menuKey, const OrderRequest* record)
{
    // The menu key is stored even without a record; in that case the current selection stays.
    SetMenuKey(menuKey);
    if (!record)
        return;
    // A change of the current item runs its slot; an instrument the list
    // lacks keeps the selection (SelectInst refuses it).
    cmbProdCode->SelectInst(record->ins);
    // The close type is set after the instrument so that its slot presets price and lots for the
    // new one. If the direction is already selected, no change is signalled and the values preset
    // by the instrument's slot remain.
    cmbCovBs->SetCurrentByData(Business::BuyOrSellCode(record->tradeType.direction));
}

void ClosePosTrialDlg::on_cmbProdCode_currentIndexChanged(int index)
{
    // A combo box reports -1 when it is emptied, as happens on clear() in InitControls.
    if (index < 0)
        return;
    const InsInfo key = CurrentKey();
    // The box is set up for the instrument before the price goes in, because setting a value
    // rounds and clamps it to the box's current decimals and range.
    Util::SetupPriceSpinBox(dsbCovPrice, key);
    PresetPrice(key);
    const int longLots = CloseableLots(key, true);
    const int shortLots = CloseableLots(key, false);
    QString line = QStringLiteral("%1:%2  %3:%4")
                       .arg(QString::fromStdString(Business::LongShortText(true)))
                       .arg(longLots)
                       .arg(QString::fromStdString(Business::LongShortText(false)))
                       .arg(shortLots);
    // Long captions from the text table are cut to the line's size, on a
    // character boundary.
    while (static_cast<size_t>(line.toUtf8().size()) > kPosiLineBytes)
        line.chop(1);
    lbPosi->setText(line);
    // With 5 long and 3 short lots closable, sell presets 5 and buy presets 3. The counts just
    // fetched are reused, so PresetLots is not needed.
    sbCovAmount->setValue(CheckCurrentKind() == kDirectionSell ? longLots : shortLots);
}

// The index is ignored because the current item is read through CurrentKey and CheckCurrentKind.
// Without an instrument the price and lots stay as they are.
void ClosePosTrialDlg::on_cmbCovBs_currentIndexChanged(int)
{
    const InsInfo key = CurrentKey();
    if (key.prodCode.empty() || key.bourseId.empty())
        return;
    PresetPrice(key);
    PresetLots(key);
}

// Qt sends activated for every choice by the user, even of the item already selected. Picking the
// same instrument again thus fetches a fresh price while the lots the user entered stay.
void ClosePosTrialDlg::on_cmbProdCode_activated(int)
{
    const InsInfo key = CurrentKey();
    if (key.prodCode.empty() || key.bourseId.empty())
        return;
    PresetPrice(key);
}

// Fills the request while it checks, so after -1 it may be half filled and must not be sent. The
// first failing check ends the method, which gives the user one message at a time.
int ClosePosTrialDlg::CheckInput(ReqCovTrial& request)
{
    // Has to come before the boxes are read; on failure no form value has been taken over yet.
    if (!TakeNumberInputs(this))
        return -1;
    request.prod_code = CurrentKey().prodCode;
    if (request.prod_code.empty()) {
        ShowCheckMessage(this, "请选中合约业务编码！");
        return -1;
    }
    request.cov_bs = cmbCovBs->ItemDataText(cmbCovBs->currentIndex());
    if (request.cov_bs.empty()) {
        ShowCheckMessage(this, "请选中平仓类型！");
        return -1;
    }
    // The box rounds to its decimals; the comparison has a small tolerance
    // so that 0.01 itself passes.
    const double price = dsbCovPrice->value();
    if (price < kMinPrice - Util::kZeroTolerance) {
        ShowCheckMessage(this, "价格必须大于0！");
        return -1;
    }
    // "%f" writes six decimals, so 412.5 is sent as "412.500000".
    char text[64];
    std::snprintf(text, sizeof text, "%f", price);
    request.cov_price = text;
    request.cov_amount = sbCovAmount->value();
    // Also catches the preset of 0 lots for an instrument with nothing to close.
    if (request.cov_amount <= 0) {
        ShowCheckMessage(this, "平仓数量必须大于0！");
        return -1;
    }
    return 0;
}

void ClosePosTrialDlg::on_btnTrial_clicked()
{
    ReqCovTrial request;
    request.oper_flag = 1;
    // The account comes from the session, not from the form, and is set before CheckInput adds the
    // rest.
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    if (CheckInput(request) != 0)
        return;
    RspCovTrial answer;
    // The answer is read straight after this call. On a non-zero result the method leaves and the
    // labels keep what they showed before.
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, kTrialCode, kTrialName,
                                                    CommHandlerBase::kNotifyFailure, 0) != 0)
        return;
    lbCloseFare->setText(MoneyText(answer.cov_exch_fare));
    lbCloseSurplus->setText(MoneyText(answer.cov_surplus));
    // Remaining lots are shown exactly as the server wrote them; only the amounts go through
    // MoneyText.
    lbLongLeft->setText(QString::fromStdString(answer.remain_long));
    lbUsefulBal->setText(MoneyText(answer.can_use_bal));
    lbShortLeft->setText(QString::fromStdString(answer.remain_short));
}
