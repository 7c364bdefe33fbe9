/*
 * Builds a dialog that sends two gold-exchange orders with one click and shows the customer's
 * account and funds above them. Choosing a contract loads that row's trade types, and choosing a
 * trade type presets or locks its price. A click on the commit button checks both rows, asks about
 * prices outside the limits, shows a summary to confirm, and only then sends order 1 and order 2
 * one after the other. Both rows share the same code through a row number, 1 or 2, which
 * GetRowWidgets turns into widgets. The widgets must exist and carry their object names before the
 * slots are connected.
 */
#include "client/orders/BatchTradeDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <limits>

#include "client/comm/CommHandlerBase.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/NumberText.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kSpacing = 25;
constexpr int kMargin = 20;
constexpr int kBasicStretch = 5;
constexpr int kFundStretch = 3;
constexpr int kOrderHSpacing = 8;
constexpr int kInstMinWidth = 120;
constexpr int kTradeTypeMinWidth = 150;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;
// The largest signed 32-bit integer, so the lots box itself sets no practical upper bound; the
// lower bound is checked in CheckOrder.
constexpr int kMaxLots = 2147483647;

// The orders of this window are gold-exchange orders.
const char* const kBourse = "01";
// Both orders go out with this order type; the form has no field to choose another.
const char* const kLimitOrderType = "0";

const QString kTipTitle = QStringLiteral("提示");
const QString kConfirmTitle = QStringLiteral("确认");

QLabel* Caption(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Plain text matters because a QLabel otherwise guesses the format: a name such as <b>x</b> would
// be rendered in bold instead of shown as it is. Caption leaves the guess on, since its texts are
// fixed in this code.
QLabel* Value(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Customer names and code-table texts come from the server.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The side whose best price presets the price box: 1 buy, 2 sell, 0 none
// (the delivery and neutral-warehouse applications carry no price).
int ReferenceSide(const std::string& code)
{
    // The last digit alone does not give the side: 4011, 4021 and 4041 are on side 1, but so is
    // 4044, while 4043 is on side 2 with 4012, 4022 and 4042. A code missing from both lists gets
    // 0, and HandleTradeTypeChange then locks its price box at 0, so a new priced trade type has
    // to be added here.
    if (code == "4011" || code == "4021" || code == "4041" || code == "4044")
        return 1;
    if (code == "4012" || code == "4022" || code == "4042" || code == "4043")
        return 2;
    return 0;
}

// Reads the parsed trade type, so Business::ParseTradeType must have filled the order first.
// CheckOrder uses it to drop the price and OrderSummary to leave the price line out. It has to
// agree with ReferenceSide, which makes the same distinction from the raw code.
bool IsApplication(const OrderRequest& order)
{
    return order.tradeType.kind == Business::kKindDelivery || order.tradeType.kind == Business::kKindMiddle;
}

std::string Money(double value)
{
    return Util::FormatDouble(value, Util::kMoneyDecimals, true);
}

}  // namespace

// The order of the calls counts: BuildForm creates every widget the later steps fill or connect,
// and the instrument boxes are set up before any customer data is fetched.
BatchTradeDlg::BatchTradeDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    resize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("批量报单"));
    CtrlUtl::SetOkStyle(btnCommit);
    InitInstBoxes();
    ShowCustomerInfo();
    RefreshFunds();
    // Links on_btnCommit_clicked to the child whose object name is btnCommit. Renaming the slot or
    // the object name alone still compiles, but the button then does nothing.
    QMetaObject::connectSlotsByName(this);
}

BatchTradeDlg::~BatchTradeDlg() = default;

void BatchTradeDlg::BuildForm()
{
    setObjectName(QStringLiteral("BatchTradeDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(kSpacing);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    auto* basic = new QGroupBox(QStringLiteral("客户基本信息"), this);
    basic->setObjectName(QStringLiteral("groupBox"));
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->setObjectName(QStringLiteral("gridLayout"));
    // Shown until ShowCustomerInfo and RefreshFunds write the real texts.
    const QString placeholder = QStringLiteral("TextLabel");
    const Qt::Alignment left = Qt::AlignLeft;
    lbAcctNo = Value(basic, "lbAcctNo", placeholder, left);
    lbCusName = Value(basic, "lbCusName", placeholder, left);
    lbAcctType = Value(basic, "lbAcctType", placeholder, left);
    lbAcctState = Value(basic, "lbAcctState", placeholder, left);
    lbAgent = Value(basic, "lbAgent", placeholder, left);
    basicGrid->addWidget(Caption(basic, "label", QStringLiteral("客户号：")), 0, 0);
    basicGrid->addWidget(lbAcctNo, 0, 1);
    basicGrid->addWidget(Caption(basic, "label_7", QStringLiteral("客户简称：")), 0, 2);
    basicGrid->addWidget(lbCusName, 0, 3);
    basicGrid->addWidget(Caption(basic, "label_3", QStringLiteral("账户类型：")), 1, 0);
    basicGrid->addWidget(lbAcctType, 1, 1);
    basicGrid->addWidget(Caption(basic, "label_9", QStringLiteral("账户状态：")), 1, 2);
    basicGrid->addWidget(lbAcctState, 1, 3);
    basicGrid->addWidget(Caption(basic, "label_5", QStringLiteral("所属代理机构：")), 2, 0);
    basicGrid->addWidget(lbAgent, 2, 1);
    top->addWidget(basic, kBasicStretch);

    auto* funds = new QGroupBox(QStringLiteral("客户资金信息"), this);
    funds->setObjectName(QStringLiteral("groupBox_2"));
    auto* fundGrid = new QGridLayout(funds);
    fundGrid->setObjectName(QStringLiteral("gridLayout_2"));
    const QString zero = QStringLiteral("0.00");
    lbCurBal = Value(funds, "lbCurBal", zero, Qt::AlignRight);
    lbCanUse = Value(funds, "lbCanUse", zero, Qt::AlignRight);
    lbCanTake = Value(funds, "lbCanTake", zero, Qt::AlignRight);
    lbMargin = Value(funds, "lbMargin", zero, Qt::AlignRight);
    fundGrid->addWidget(Caption(funds, "label_11", QStringLiteral("当前余额：")), 0, 0);
    fundGrid->addWidget(lbCurBal, 0, 1);
    fundGrid->addWidget(Caption(funds, "label_13", QStringLiteral("可用余额：")), 1, 0);
    fundGrid->addWidget(lbCanUse, 1, 1);
    fundGrid->addWidget(Caption(funds, "label_15", QStringLiteral("可取余额：")), 2, 0);
    fundGrid->addWidget(lbCanTake, 2, 1);
    fundGrid->addWidget(Caption(funds, "label_17", QStringLiteral("基本保证金：")), 3, 0);
    fundGrid->addWidget(lbMargin, 3, 1);
    top->addWidget(funds, kFundStretch);
    // Only this row has a stretch factor, so extra window height goes to the two group boxes,
    // while the order rows and the button keep their height.
    layout->addLayout(top, 1);

    auto* orders = new QGridLayout;
    orders->setObjectName(QStringLiteral("gridLayout_3"));
    orders->setHorizontalSpacing(kOrderHSpacing);
    // Object names of one order row. With them in a table, a single loop can build both rows.
    struct RowNames
    {
        const char* captions[4];
        const char* inst;
        const char* tradeType;
        const char* price;
        const char* lots;
    };
    const RowNames names[2] = {
        {{"label_19", "label_21", "label_23", "label_25"}, "cmbInst", "cmbTradeType", "spinPrice", "spinHand"},
        {{"label_20", "label_22", "label_24", "label_26"}, "cmbInst2", "cmbTradeType2", "spinPrice2", "spinHand2"},
    };
    const QString captions[4] = {QStringLiteral("合约代码"), QStringLiteral("交易方向"), QStringLiteral("委托价格"),
                                 QStringLiteral("委托数量")};
    for (int row = 0; row < 2; ++row) {
        auto* inst = new CCmbInst(this);
        inst->setObjectName(QString::fromLatin1(names[row].inst));
        inst->setMinimumWidth(kInstMinWidth);
        auto* tradeType = new CmbTradeType(this);
        tradeType->setObjectName(QString::fromLatin1(names[row].tradeType));
        tradeType->setMinimumWidth(kTradeTypeMinWidth);
        auto* price = new CusDoubleSpinBox(this);
        price->setObjectName(QString::fromLatin1(names[row].price));
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* lots = new CusSpinBox(this);
        lots->setObjectName(QString::fromLatin1(names[row].lots));
        lots->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Must stay in the same order as the captions above, since both are read with the same
        // column index.
        QWidget* fields[4] = {inst, tradeType, price, lots};
        for (int column = 0; column < 4; ++column) {
            // Each field takes two grid columns, the caption first. The price, field 2, has its
            // caption in column 4 and its box in column 5.
            orders->addWidget(Caption(this, names[row].captions[column], captions[column]), row, column * 2);
            orders->addWidget(fields[column], row, column * 2 + 1);
        }
        (row == 0 ? cmbInst : cmbInst2) = inst;
        (row == 0 ? cmbTradeType : cmbTradeType2) = tradeType;
        (row == 0 ? spinPrice : spinPrice2) = price;
        (row == 0 ? spinHand : spinHand2) = lots;
    }
    layout->addLayout(orders);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    // This expanding spacer and the one after the button share the free width equally, which keeps
    // the button centred.
    buttons->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnCommit = new QPushButton(QStringLiteral("报单"), this);
    btnCommit->setObjectName(QStringLiteral("btnCommit"));
    buttons->addWidget(btnCommit);
    buttons->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);
}

void BatchTradeDlg::InitInstBoxes()
{
    // Order 1: every market of the gold exchange; order 2: deferred contracts only.
    cmbInst->SetFilter(kBourse, CCmbInst::kGroupsThenTable, std::string(), false, true);
    cmbInst->Reload();
    cmbInst2->SetFilter(kBourse, CCmbInst::kGroupsThenTable, "02", false, true);
    cmbInst2->Reload();
    // Connected after the selections were cleared: building the window runs
    // none of the slots.
    cmbInst->setCurrentIndex(-1);
    cmbInst2->setCurrentIndex(-1);
    // The lambdas drop the new index and pass the row number instead; the handlers read the
    // current choice from the widgets themselves.
    connect(cmbInst, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { HandleInstChange(1); });
    connect(cmbInst2, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { HandleInstChange(2); });
    connect(cmbTradeType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { HandleTradeTypeChange(1); });
    connect(cmbTradeType2, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { HandleTradeTypeChange(2); });
    // Row numbers as GetRowWidgets expects them, not the indexes 0 and 1 used in BuildForm.
    for (int row : {1, 2}) {
        RowWidgets w = GetRowWidgets(row);
        // Qt's own spin boxes stop at 99.99 and 99 unless told otherwise, which would cut a price
        // of 5700 or an order of 500 lots, so both limits are raised.
        w.price->setMaximum(std::numeric_limits<double>::max());
        w.lots->setMaximum(kMaxLots);
        // The delivery and neutral-warehouse applications are offered too.
        w.tradeType->m_applications = true;
    }
}

// Uses only what the session already holds and sends no request. The account state is not among
// it; that comes with the query in RefreshFunds.
void BatchTradeDlg::ShowCustomerInfo()
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    lbAcctNo->setText(QString::fromStdString(session.CopyCustId()));
    lbAcctType->setText(
        QString::fromStdString(CCodeTableMgr::Instance().GetCodeDesc("acct_type", session.GetAcctType())));
    lbAgent->setText(QString::fromStdString(session.GetBranchName()));
    lbCusName->setText(QString::fromStdString(session.GetCustAbbr()));
}

// Runs when the window opens and again after orders were sent. If the query fails, the labels keep
// what they showed before.
void BatchTradeDlg::RefreshFunds()
{
    UserInfoReq request;
    request.qry_cust_info = "1";
    request.qry_fund = "1";
    UserInfoRsp answer;
    if (CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyFailure) != 0)
        return;
    lbAcctState->setText(QString::fromStdString(
        CCodeTableMgr::Instance().GetCodeDesc("acct_stat", answer.fields.GetValue("c_acct_stat"))));
    // The three balances are read from CCustomInfoMgr, while the account state and the base margin
    // are taken from the answer itself. Both are read only after the query has succeeded.
    const FundSummary fund = CCustomInfoMgr::Instance().GetFund(kBourse);
    lbCurBal->setText(QString::fromStdString(Money(fund.curr_bal)));
    lbCanUse->setText(QString::fromStdString(Money(fund.can_use_bal)));
    lbCanTake->setText(QString::fromStdString(Money(fund.can_get_bal)));
    lbMargin->setText(QString::fromStdString(Money(Util::ReadDecimal(answer.fields.GetValue("f_base_margin")))));
}

// Any number other than 1 gives the second row. The pointers are borrowed: the widgets belong to
// the dialog.
BatchTradeDlg::RowWidgets BatchTradeDlg::GetRowWidgets(int row) const
{
    if (row == 1)
        return {cmbInst, cmbTradeType, spinPrice, spinHand};
    return {cmbInst2, cmbTradeType2, spinPrice2, spinHand2};
}

void BatchTradeDlg::HandleInstChange(int row)
{
    // The price stays as it is until a trade type is chosen.
    RowWidgets w = GetRowWidgets(row);
    // If loading changes the current trade type, HandleTradeTypeChange runs from inside this call;
    // it returns at once while no trade type is selected.
    w.tradeType->Load(w.inst->CurrentInst(), true);
}

void BatchTradeDlg::HandleTradeTypeChange(int row)
{
    RowWidgets w = GetRowWidgets(row);
    const InsInfo inst = w.inst->CurrentInst();
    const std::string code = ComboCurrentData(w.tradeType);
    // No trade type is selected, for example while the list is being refilled: the price box keeps
    // its value and its state.
    if (code.empty())
        return;
    const int side = ReferenceSide(code);
    // Code 4041 gives side 1 and leaves the box open for editing; a code with side 0 locks it and
    // sets it to 0, so no price from an earlier choice stays visible.
    w.price->setEnabled(side != 0);
    if (side == 0) {
        w.price->setValue(0);
        return;
    }
    // Has to come before the price is set: a Qt double spin box rounds and clamps a value to the
    // decimals and range it has at that moment.
    if (!Util::IsKeyIncomplete(inst))
        Util::SetupPriceSpinBox(w.price, inst);
    QtCommon quote(inst);
    QuoteFacade::GetQuote(quote); // without a quotation every price reads 0
    // A price typed by hand does not survive a change of trade type; the box is given the
    // quotation's price for the new side.
    Util::SetPriceValue(w.price, Business::GetRefPriceValue(quote, side));
}

// Fills the order field by field and stops at the first problem. After kInputError the order is
// incomplete, error holds the text and the focus is on the field to correct. After kOutsideLimits
// the order is complete and may still be sent if the customer agrees.
int BatchTradeDlg::CheckOrder(OrderRequest& order, std::string& error, int row)
{
    RowWidgets w = GetRowWidgets(row);
    order.ins = w.inst->CurrentInst();
    if (Util::IsKeyIncomplete(order.ins)) {
        error = "请选择合约！";
        w.inst->setFocus();
        return kInputError;
    }
    const std::string code = ComboCurrentData(w.tradeType);
    if (code.empty()) {
        error = "请交易方向！";
        w.tradeType->setFocus();
        return kInputError;
    }
    order.amount = w.lots->value();
    if (order.amount <= 0) {
        error = "手数必须大于0！";
        w.lots->setFocus();
        return kInputError;
    }
    order.orderType = kLimitOrderType;
    // Must precede the two checks below, which both read the parsed trade type and not the code.
    Business::ParseTradeType(order.tradeType, code, kBourse);
    // A code the vocabulary cannot name would go out under a wrong trade type.
    if (!Business::CheckOrderKind(error, order.tradeType, order.ins.bourseId)) {
        w.tradeType->setFocus();
        return kInputError;
    }
    order.price = w.price->value();
    // The price is set to 0 whatever the box holds, and the limit check is skipped, because an
    // application carries no price to compare.
    if (IsApplication(order)) {
        order.price = 0;
        return kGood;
    }
    // Only a negative result counts as outside the limits. CheckOrders goes by the return value
    // and words its own question, so this error text is not shown.
    if (QuoteFacade::CheckPriceLimit(order.price, order.ins) < 0) {
        error = "报单价格不在涨跌范围之内！";
        w.price->setFocus();
        return kOutsideLimits;
    }
    return kGood;
}

// Checks both rows before anything is sent, so a mistake in order 2 also holds back order 1.
// Returns 0 to go on and -1 to stop, either after an input error or because the customer declined.
int BatchTradeDlg::CheckOrders(OrderRequest& order1, OrderRequest& order2)
{
    std::string error;
    const int first = CheckOrder(order1, error, 1);
    if (first == kInputError) {
        ShowInfoBox(this, QStringLiteral("报单1录入错误！错误信息：%1").arg(QString::fromStdString(error)), kTipTitle);
        return -1;
    }
    const int second = CheckOrder(order2, error, 2);
    if (second == kInputError) {
        ShowInfoBox(this, QStringLiteral("报单2录入错误！错误信息：%1").arg(QString::fromStdString(error)), kTipTitle);
        return -1;
    }
    // Stays empty when both prices are within the limits, and then nothing is asked. If only order
    // 1 is outside, the question names order 1; if both are, a single question covers the two.
    QString question;
    if (first == kOutsideLimits && second == kOutsideLimits)
        question = QStringLiteral("2笔报单的报单价格都不在涨跌停板内，是否继续报单？");
    else if (first == kOutsideLimits)
        question = QStringLiteral("报单1的报单价格都不在涨跌停板内，是否继续报单？");
    else if (second == kOutsideLimits)
        question = QStringLiteral("报单2的报单价格都不在涨跌停板内，是否继续报单？");
    if (!question.isEmpty() && !AskYesNo(this, question, kConfirmTitle))
        return -1;
    return 0;
}

std::string BatchTradeDlg::OrderSummary(const OrderRequest& order, int number) const
{
    // Turns the parsed trade type back into its code to look up the text, so the customer confirms
    // what is in the order and not what the box shows.
    const std::string code = Business::MakeTradeType(order.tradeType, kBourse);
    // The number is filled in first, then the three texts in one call. That call replaces all its
    // markers in a single pass, so a percent sign followed by a digit inside a text is not taken
    // for a marker.
    QString text = QStringLiteral("-------------第%1笔------------------ \r\n客户号：%2 \r\n合约代码：%3 \r\n交易方向：%4 \r\n")
                       .arg(number)
                       .arg(QString::fromStdString(CGlobalMgr::Instance().CopyCustId()),
                            QString::fromStdString(order.ins.prodCode),
                            QString::fromStdString(CCodeTableMgr::Instance().GetCodeDesc("exch_code", code)));
    if (IsApplication(order) || Business::IsMarketPriceKind(order.orderType))
        text += QStringLiteral("委托数量：%1 \r\n").arg(order.amount);
    else
        text += QStringLiteral("委托价格：%1 \r\n委托数量：%2 \r\n")
                    .arg(QString::fromStdString(Business::FormatInstPrice(order.price, order.ins)))
                    .arg(order.amount);
    return text.toStdString();
}

// Appends one line to result for either outcome, so the caller can report both orders in one box.
// A result of 0 means the order was sent; it says nothing about a deal.
void BatchTradeDlg::SendOneOrder(std::string& result, const OrderRequest& order, int number)
{
    OrderAnswer answer;
    const int sent = CTradeHandler::Instance().SendOrder(answer, order, CommHandlerBase::kNotifyNever);
    if (sent == 0)
        result += QStringLiteral("第%1笔 报单已发送！\r\n").arg(number).toStdString();
    else
        result += QStringLiteral("第%1笔 报单发送失败，%2！\r\n")
                      .arg(number)
                      .arg(QString::fromStdString(answer.rsp_msg))
                      .toStdString();
}

void BatchTradeDlg::on_btnCommit_clicked()
{
    // Comes before the button is switched off, so this early return has nothing to restore.
    if (!TakeNumberInputs(this))
        return;
    // Pressed again while the orders are on their way, the button is off: no
    // order goes out twice.
    btnCommit->setEnabled(false);
    OrderRequest order1;
    OrderRequest order2;
    if (CheckOrders(order1, order2) == 0) {
        const std::string question = OrderSummary(order1, 1) + OrderSummary(order2, 2) + "确定要进行交易吗？";
        if (AskYesNo(this, QString::fromStdString(question), kConfirmTitle)) {
            std::string result;
            // The two orders are independent: the second is sent even when the first fails, and an
            // order already sent is not taken back.
            SendOneOrder(result, order1, 1);
            SendOneOrder(result, order2, 2);
            // Done before the result box opens, so the balances behind it already reflect the
            // query made after sending.
            RefreshFunds();
            ShowInfoBox(this, QString::fromStdString(result), kTipTitle);
        }
    }
    // Reached on every path after the button was switched off, including a failed check and a
    // declined question. A return added in between would leave the button disabled.
    btnCommit->setEnabled(true);
}
