/*
 * Forms one side, buy or sell, of the fixing-price declaration panel. The user chooses only the
 * number of lots; instrument, game, round and price are read from CFPAgInfoMgr at the moment of
 * the click. The increase and cut buttons meet in Declare, while the cancel button sends its own
 * request, and both paths first pass CheckTradeState. The totals are not computed here but set
 * from outside as finished text.
 */
#include "client/fixing/VantorTradeWidget.h"

#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpRequestApi.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

constexpr int kNotifyOnFailure = 2;
// Compared as text with the store's current state; declarations and cancellations go out only
// while the two are equal.
constexpr const char* kTradeState = "5";
constexpr const char* kTitle = "提示";

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// Builds the style sheet of one button; %1 is the normal background and %2 the one under the
// mouse. Both are filled in by a single arg call, so a percent sign in the first colour would not
// be taken for a marker. Disabled buttons turn gray whatever the colours.
QString VantorTradeWidget::ButtonStyle(const QString& normal, const QString& hover)
{
    return QStringLiteral("QPushButton {background: %1;color: #FAFAFA;border:none;padding: 8;border-radius: 4px;"
                          "font-size: 11pt}QPushButton:hover {background: %2;}QPushButton:pressed {padding-left: "
                          "10px;padding-top: 10px;}QPushButton::disabled{color:#FAFAFA;background-color:gray;}")
        .arg(normal, hover);
}

// The side is fixed at construction and decides the captions and colours. Signals are connected
// last, so setting up the spin box does not run on_spinBox_valueChanged; the weight label
// therefore starts with its own "0 千克".
VantorTradeWidget::VantorTradeWidget(int direction, QWidget* parent) : QWidget(parent), m_direction(direction)
{
    setObjectName(QStringLiteral("VantorTradeWidget"));
    resize(342, 176);
    // One margin around the panel, none again inside it: the panel stands
    // beside the prices in a dock a laptop screen has room for.
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(8, 8, 8, 8);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("widget_2"));
    auto* grid = new QGridLayout(top);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    spinBox = new QSpinBox(top);
    spinBox->setObjectName(QStringLiteral("spinBox"));
    // The lower bound of 0 keeps lots from being negative; a cut is expressed by the order type,
    // not by a sign.
    spinBox->setRange(0, kMaxLots);
    spinBox->setStyleSheet(QStringLiteral("font-size: 20pt;"));
    btnAddTen = Button(top, "btnAddTen", QStringLiteral("+10"));
    btnAddTen->setFixedWidth(46);
    pushButton_cancel = Button(top, "pushButton_cancel", QStringLiteral("全撤"));
    btnMinusTen = Button(top, "btnMinusTen", QStringLiteral("-10"));
    btnMinusTen->setFixedWidth(46);
    btnAdd = Button(top, "btnAdd", IsBuy() ? QStringLiteral("增量买") : QStringLiteral("增量卖"));
    btnCut = Button(top, "btnCut", IsBuy() ? QStringLiteral("减量买") : QStringLiteral("减量卖"));
    lbTradeWeight = Label(top, "lbTradeWeight", QStringLiteral("0 千克"));
    grid->addWidget(spinBox, 0, 0, 2, 2);
    grid->addWidget(btnAddTen, 0, 2);
    grid->addWidget(pushButton_cancel, 0, 3);
    grid->addWidget(btnMinusTen, 1, 2);
    grid->addWidget(btnAdd, 2, 0);
    grid->addWidget(btnCut, 2, 1);
    grid->addWidget(lbTradeWeight, 2, 2, 1, 2);
    outer->addWidget(top);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widget"));
    auto* totals = new QHBoxLayout(bottom);
    totals->setObjectName(QStringLiteral("horizontalLayout_3"));
    totals->setContentsMargins(0, 0, 0, 0);
    label_com = Label(bottom, "label_com", IsBuy() ? QStringLiteral("合计买量") : QStringLiteral("合计卖量"));
    totals->addWidget(label_com, 1);
    auto* amount = new QHBoxLayout;
    amount->setObjectName(QStringLiteral("horizontalLayout"));
    lbAmount = Label(bottom, "lbAmount", QStringLiteral("0"));
    amount->addWidget(lbAmount);
    amount->addWidget(Label(bottom, "label_4", QStringLiteral("手")));
    totals->addLayout(amount);
    auto* weight = new QHBoxLayout;
    weight->setObjectName(QStringLiteral("horizontalLayout_2"));
    lbWeight = Label(bottom, "lbWeight", QStringLiteral("0"));
    weight->addWidget(lbWeight);
    weight->addWidget(Label(bottom, "label_5", QStringLiteral("千克")));
    totals->addLayout(weight);
    outer->addWidget(bottom);

    CtrlUtl::SetBgColStyle(this);
    pushButton_cancel->setStyleSheet(ButtonStyle(QStringLiteral("rgb(13,145,255)"), QStringLiteral("rgba(13,145,255,200)")));
    const QString sideStyle = IsBuy()
                                  ? ButtonStyle(QStringLiteral("rgb(255,40,40)"), QStringLiteral("rgba(255,40,40,200)"))
                                  : ButtonStyle(QStringLiteral("rgb(27,175,90)"), QStringLiteral("rgba(27,175,90,200)"));
    btnAdd->setStyleSheet(sideStyle);
    btnCut->setStyleSheet(sideStyle);

    connect(btnAddTen, &QPushButton::clicked, this, &VantorTradeWidget::on_btnAddTen_clicked);
    connect(btnMinusTen, &QPushButton::clicked, this, &VantorTradeWidget::on_btnMinusTen_clicked);
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &VantorTradeWidget::on_spinBox_valueChanged);
    connect(btnAdd, &QPushButton::clicked, this, &VantorTradeWidget::on_btnAdd_clicked);
    connect(btnCut, &QPushButton::clicked, this, &VantorTradeWidget::on_btnCut_clicked);
    connect(pushButton_cancel, &QPushButton::clicked, this, &VantorTradeWidget::on_pushButton_cancel_clicked);
}

// Covers only the controls that take input; the labels with weight and totals stay readable while
// the panel is disabled.
void VantorTradeWidget::SetPanelEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnCut, pushButton_cancel, spinBox, btnAddTen, btnMinusTen})
        w->setEnabled(enabled);
}

// The order matters: setValue(0) makes the value zero and, if it changed, refreshes the weight
// label; clear() then only empties the visible text. The box looks blank, yet value() is 0, so
// Declare refuses it.
void VantorTradeWidget::ClearLots()
{
    spinBox->setValue(0);
    spinBox->clear();
}

void VantorTradeWidget::SetTotalAmount(const QString& text)
{
    lbAmount->setText(text);
}

void VantorTradeWidget::SetTotalWeight(const QString& text)
{
    lbWeight->setText(text);
}

void VantorTradeWidget::on_btnAddTen_clicked()
{
    spinBox->setValue(spinBox->value() + kStep); // the box keeps it within its range
}

void VantorTradeWidget::on_btnMinusTen_clicked()
{
    // The range stops the subtraction at 0: from a value below kStep the box ends at 0, not below.
    spinBox->setValue(spinBox->value() - kStep);
}

// Runs for typing, the step buttons and ClearLots alike, since they all change the box's value.
// The weight depends on the store's current instrument, and the cast drops any fraction of a
// kilogram.
void VantorTradeWidget::on_spinBox_valueChanged(int lots)
{
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    const long long kilograms = static_cast<long long>(store.HandsToWeight(lots, store.GetCurProdCode()));
    lbTradeWeight->setText(QString::number(kilograms) + QStringLiteral("千克"));
}

bool VantorTradeWidget::CheckTradeState()
{
    if (CFPAgInfoMgr::GetInstance().GetCurTradeState() == kTradeState)
        return true;
    ShowInfoBox(this, QStringLiteral("此状态不允许报单"), QString::fromUtf8(kTitle));
    return false;
}

void VantorTradeWidget::on_btnAdd_clicked()
{
    Declare(true);
}

void VantorTradeWidget::on_btnCut_clicked()
{
    Declare(false);
}

// Common path of both declaration buttons: state, lots, request, then the result box. Each check
// returns before anything is sent. The lots stay in the box afterwards, whether the request
// succeeded or not.
void VantorTradeWidget::Declare(bool increase)
{
    if (!CheckTradeState())
        return;
    const int lots = spinBox->value();
    const char* problem = nullptr;
    if (increase && lots <= 0)
        problem = "手数必须大于0";
    else if (!increase && lots == 0)
        problem = "手数不能为0";
    if (problem) {
        ShowInfoBox(this, QString::fromUtf8(problem), QString::fromUtf8(kTitle));
        spinBox->setFocus();
        return;
    }
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    ReqF401 request;
    request.trade_purpose_no = store.GetCurTradePurpose();
    request.prod_code = store.GetCurProdCode();
    request.bs = IsBuy() ? "b" : "s";
    request.round_id = store.GetCurRoundId();
    request.game_id = store.GetCurGameId();
    request.price = store.GetCurRoundPrice();
    request.entr_amount = lots;
    // The amount is positive either way and this field gives the direction: 5 lots go out as "1"
    // with 5 to increase and as "2" with 5 to cut.
    request.order_type = increase ? "1" : "2";
    // The buy captions are fixed; the sell ones come from the text table.
    const std::string caption = IsBuy() ? (increase ? "增量买入" : "减量买入")
                                        : CTextMgr::Instance().GetText(increase ? "增量卖出" : "减量卖出", "Info");
    RspF401 answer;
    int result = 0;
    if (IsBuy()) {
        result = FpRequestApi::Buy(answer, request, caption, kNotifyOnFailure);
    } else {
        ReqF402 sell;
        // ReqF402 derives from ReqF401, so assigning through the base copies the fields filled
        // above and leaves any members of its own as constructed.
        static_cast<ReqF401&>(sell) = request;
        result = FpRequestApi::Sell(answer, sell, caption, kNotifyOnFailure);
    }
    if (result == 0)
        ShowInfoBox(this, QString::fromStdString(caption) + QStringLiteral("申请成功!"), QString::fromUtf8(kTitle));
}

// Carries only the instrument and the side, neither a number of lots nor a round, so the lots in
// the spin box have no influence on it.
void VantorTradeWidget::on_pushButton_cancel_clicked()
{
    if (!CheckTradeState())
        return;
    ReqF405 request;
    request.prod_code = CFPAgInfoMgr::GetInstance().GetCurProdCode();
    request.bs = IsBuy() ? "b" : "s";
    const std::string caption = IsBuy() ? "买入全撤" : "卖出全撤";
    RspF405 answer;
    if (FpRequestApi::CancelAll(answer, request, caption, kNotifyOnFailure) == 0)
        ShowInfoBox(this, QString::fromStdString(caption) + QStringLiteral("申请成功"), QString::fromUtf8(kTitle));
}

// Draws the style sheet background set in the constructor, which a QWidget subclass does not paint
// unless it asks the style for PE_Widget.
void VantorTradeWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
