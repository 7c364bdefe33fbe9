/*
 * Builds the order-entry panel's widgets in code and stores pointers to them in the form's fields,
 * which are null until setupUi has run. The helpers create and name labels and radio rows, and
 * setupUi places them in a grid inside one fixed-size widget within the frame. Only texts, ranges
 * and sizes are set here: no signal is connected, no radio button is checked and the combo boxes
 * are given no items. The panel's other code then reads and fills the same fields when it handles
 * messages and sends orders.
 */
#include "client/trading/TradeDlgForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/FrameCentral.h"

namespace {

constexpr int kFrameMarginX = 25;
constexpr int kFrameMarginY = 8;
constexpr int kGridSpacingX = 10;
constexpr int kGridSpacingY = 8;
constexpr int kQuoteBoxHeight = 75;
constexpr int kQuoteSpacingX = 4;
constexpr int kQuotePointSize = 10;
constexpr int kBuy1MinWidth = 140;
constexpr int kPriceTypeMinWidth = 70;
constexpr int kHelpButtonSize = 30;
constexpr int kHelpIconSize = 27;
constexpr int kSendButtonMinWidth = 120;
constexpr int kOuterSpacer = 40;
constexpr int kMiddleSpacer = 60;
constexpr int kMaxLots = 999999;
constexpr double kMaxPrice = 999999.99;

// The parent owns the label, but the caller must still add it to a layout. Names pass through
// fromLatin1, so they must stay within Latin-1.
QLabel* RowLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Pass the row widget itself as parent: Qt makes radio buttons exclusive among siblings, so a
// shared parent would let a direction button uncheck a trade mode.
QRadioButton* Radio(QWidget* parent, QHBoxLayout* layout, const char* name, const QString& text)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    layout->addWidget(radio);
    return radio;
}

// A row widget whose radio buttons are exclusive among themselves.
QWidget* RadioRow(QWidget* parent, const char* name, QHBoxLayout*& layout)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    // Overwrites the caller's pointer. setupUi reuses one variable for its three rows, so a row's
    // buttons must be added before the next RadioRow call.
    layout = new QHBoxLayout(row);
    // Without zero margins the nested layout would indent the buttons and make the row taller than
    // its caption.
    layout->setContentsMargins(0, 0, 0, 0);
    return row;
}

QLabel* QuoteLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // font() returns a const reference, so the size is changed on a copy, which is then set back.
    QFont font = label->font();
    font.setPointSize(kQuotePointSize);
    label->setFont(font);
    // Instrument prices only; never rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Call once per panel. In the grid, column 0 holds captions, column 1 the inputs, and wider items
// reach into columns 2 and 3. Rows 1 and 8 receive nothing, so the row numbers are not
// consecutive.
void TradeDlgForm::setupUi(QWidget* panel)
{
    panel->setObjectName(QStringLiteral("TradeDlg"));
    // This is only a starting size; the panel can still be resized by its parent or its layout.
    panel->resize(kWidth, kHeight);
    auto* outer = new QHBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);

    // Kept under its own type because the field is a plain QFrame pointer, which has no
    // SetMargins.
    auto* frame = new FrameCentral(panel);
    frame_central = frame;
    frame_central->setObjectName(QStringLiteral("frame_central"));
    auto* frameLayout = new QHBoxLayout(frame_central);
    frame->SetMargins(kFrameMarginX, kFrameMarginY, kFrameMarginX, kFrameMarginY);
    outer->addWidget(frame_central);

    widget_4 = new QWidget(frame_central);
    widget_4->setObjectName(QStringLiteral("widget_4"));
    // The fixed policy holds the grid at its size hint, so a larger frame does not stretch the
    // input rows.
    widget_4->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    frameLayout->addWidget(widget_4);
    auto* column = new QVBoxLayout(widget_4);
    // Created without a parent: addLayout hands it to the column layout of widget_4, which is also
    // the parent its widgets are created with.
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(kGridSpacingX);
    gridLayout->setVerticalSpacing(kGridSpacingY);
    column->addLayout(gridLayout);

    label = RowLabel(widget_4, "label", QStringLiteral("交易合约"));
    gridLayout->addWidget(label, 0, 0);
    cmbProdCode = new CCmbInst(widget_4);
    cmbProdCode->setObjectName(QStringLiteral("cmbProdCode"));
    gridLayout->addWidget(cmbProdCode, 0, 1);
    labelCusInfo = new QLabel(widget_4);
    labelCusInfo->setObjectName(QStringLiteral("labelCusInfo"));
    // Plain text shows whatever is set later literally, even if it contains markup characters.
    labelCusInfo->setTextFormat(Qt::PlainText);
    gridLayout->addWidget(labelCusInfo, 0, 2, 1, 2);

    QHBoxLayout* row = nullptr;
    labelTradeFlag = RowLabel(widget_4, "labelTradeFlag", QStringLiteral("交易方式"));
    gridLayout->addWidget(labelTradeFlag, 2, 0);
    widget_Trade = RadioRow(widget_4, "widget_Trade", row);
    rdbTradeFlagTD = Radio(widget_Trade, row, "rdbTradeFlagTD", QStringLiteral("延期"));
    rdbTradeFlagDery = Radio(widget_Trade, row, "rdbTradeFlagDery", QStringLiteral("交收"));
    rdbTradeFlagMid = Radio(widget_Trade, row, "rdbTradeFlagMid", QStringLiteral("中立仓"));
    gridLayout->addWidget(widget_Trade, 2, 1, 1, 3);

    lbeBSFlag = RowLabel(widget_4, "lbeBSFlag", QStringLiteral("买卖方向"));
    gridLayout->addWidget(lbeBSFlag, 3, 0);
    widget_5 = RadioRow(widget_4, "widget_5", row);
    rdbBuyFlagBuy = Radio(widget_5, row, "rdbBuyFlagBuy", QStringLiteral("买入"));
    rdbBuyFlagSell = Radio(widget_5, row, "rdbBuyFlagSell", QStringLiteral("卖出"));
    // Takes the spare width so that the two buttons stay together at the left. The other radio
    // rows have three buttons and no filler.
    auto* filler = new QWidget(widget_5);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(filler);
    gridLayout->addWidget(widget_5, 3, 1, 1, 3);

    labelOffsetFlag = RowLabel(widget_4, "labelOffsetFlag", QStringLiteral("开平标志"));
    gridLayout->addWidget(labelOffsetFlag, 4, 0);
    widget_Offset = RadioRow(widget_4, "widget_Offset", row);
    rdbOffsetFlagOpen = Radio(widget_Offset, row, "rdbOffsetFlagOpen", QStringLiteral("开仓"));
    rdbOffsetFlagCov = Radio(widget_Offset, row, "rdbOffsetFlagCov", QStringLiteral("平仓"));
    rdbOffsetFlagAutoKP = Radio(widget_Offset, row, "rdbOffsetFlagAutoKP", QStringLiteral("自动"));
    gridLayout->addWidget(widget_Offset, 4, 1, 1, 3);

    label_9 = RowLabel(widget_4, "label_9", QStringLiteral("手数"));
    gridLayout->addWidget(label_9, 5, 0);
    spbAmount = new CusSpinBox(widget_4);
    spbAmount->setObjectName(QStringLiteral("spbAmount"));
    // Zero must stay in range: SendOrder can reset the box to it after a successful send, while
    // CheckOrder refuses to send an order with it.
    spbAmount->setRange(0, kMaxLots);
    gridLayout->addWidget(spbAmount, 5, 1);

    widget_3 = new QWidget(widget_4);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    gridLayout_2 = new QGridLayout(widget_3);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setHorizontalSpacing(kQuoteSpacingX);
    gridLayout_2->setVerticalSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    label_5 = QuoteLabel(widget_3, "label_5", QStringLiteral("<="));
    label_6 = QuoteLabel(widget_3, "label_6", QStringLiteral("涨"));
    label_7 = QuoteLabel(widget_3, "label_7", QStringLiteral("卖"));
    label_8 = QuoteLabel(widget_3, "label_8", QStringLiteral("买"));
    label_11 = QuoteLabel(widget_3, "label_11", QStringLiteral("跌"));
    lbMaxAmt = QuoteLabel(widget_3, "lbMaxAmt", QStringLiteral("最大手数"));
    lbUpLimit = QuoteLabel(widget_3, "lbUpLimit", QStringLiteral("涨停价"));
    lbSell1 = QuoteLabel(widget_3, "lbSell1", QStringLiteral("卖1行情"));
    lbBuy1 = QuoteLabel(widget_3, "lbBuy1", QStringLiteral("买1行情"));
    // A grid column is as wide as its widest minimum, so this one label keeps the whole value
    // column from shrinking below 140 pixels.
    lbBuy1->setMinimumWidth(kBuy1MinWidth);
    lbDownLimit = QuoteLabel(widget_3, "lbDownLimit", QStringLiteral("跌停价"));
    const QLabel* const left[] = {label_5, label_6, label_7, label_8, label_11};
    QLabel* const right[] = {lbMaxAmt, lbUpLimit, lbSell1, lbBuy1, lbDownLimit};
    for (int i = 0; i < 5; ++i) {
        gridLayout_2->addWidget(const_cast<QLabel*>(left[i]), i, 0);
        gridLayout_2->addWidget(right[i], i, 1);
    }
    // At least 75 pixels, and as tall as the five lines need where the
    // font's lines are taller (a style sheet's font included), so that none
    // overlaps the next and the last is not cut off.
    gridLayout_2->addItem(new QSpacerItem(0, kQuoteBoxHeight, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 2, 5, 1);
    // Spans rows 5 and 6, so the box stands beside both the lots and the price input.
    gridLayout->addWidget(widget_3, 5, 2, 2, 2);

    // Takes the caption's place in column 0, so the price row has a button where other rows have a
    // label.
    btnPriceType = new QPushButton(QStringLiteral("指定价"), widget_4);
    btnPriceType->setObjectName(QStringLiteral("btnPriceType"));
    btnPriceType->setMinimumWidth(kPriceTypeMinWidth);
    gridLayout->addWidget(btnPriceType, 6, 0);
    dspbPrice = new CusDoubleSpinBox(widget_4);
    dspbPrice->setObjectName(QStringLiteral("dspbPrice"));
    dspbPrice->setRange(0, kMaxPrice);
    gridLayout->addWidget(dspbPrice, 6, 1);

    label_10 = RowLabel(widget_4, "label_10", QStringLiteral("指令类型"));
    gridLayout->addWidget(label_10, 7, 0);
    cmbOrderType = new CmbData(widget_4);
    cmbOrderType->setObjectName(QStringLiteral("cmbOrderType"));
    gridLayout->addWidget(cmbOrderType, 7, 1);
    btnHelp = new QToolButton(widget_4);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setFixedSize(kHelpButtonSize, kHelpButtonSize);
    btnHelp->setText(QStringLiteral("..."));
    btnHelp->setIcon(QIcon(CtrlUtl::ImagePath(QStringLiteral("help.svg"))));
    btnHelp->setIconSize(QSize(kHelpIconSize, kHelpIconSize));
    gridLayout->addWidget(btnHelp, 7, 2);

    // The outer spacers expand equally and the middle one is fixed, which keeps the pair of
    // buttons centred. With both buttons at their 120 minimum the row asks for 40 + 120 + 60 + 120
    // + 40 = 380 pixels, plus the layout's own spacing.
    auto* buttons = new QHBoxLayout;
    buttons->addSpacerItem(new QSpacerItem(kOuterSpacer, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnAsk = new QPushButton(QStringLiteral("现货买入"), widget_4);
    btnAsk->setObjectName(QStringLiteral("btnAsk"));
    btnAsk->setMinimumWidth(kSendButtonMinWidth);
    buttons->addWidget(btnAsk);
    buttons->addSpacerItem(new QSpacerItem(kMiddleSpacer, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnPreOrder = new QPushButton(QStringLiteral("预埋单"), widget_4);
    btnPreOrder->setObjectName(QStringLiteral("btnPreOrder"));
    btnPreOrder->setMinimumWidth(kSendButtonMinWidth);
    buttons->addWidget(btnPreOrder);
    buttons->addSpacerItem(new QSpacerItem(kOuterSpacer, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(buttons, 9, 0, 1, 4);
}
