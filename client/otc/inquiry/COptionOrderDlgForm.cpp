/*
 * Builds the widgets of the option order form in code and then gives them their captions. setupUi
 * stacks three blocks in one vertical layout: a four-column grid of inputs, the reply table and
 * the row of actions. The otcform helpers create the frames, the table and the action row and
 * store them in the members passed to them, so each helper has to run before its members are used.
 * Every widget made here gets its object name along with its parent, because the dialog's slots
 * are connected by those names. The captions are set last, in retranslateUi, which needs the
 * finished widgets.
 */
#include "client/otc/inquiry/COptionOrderDlgForm.h"

#include "client/otc/inquiry/OtcFormWidgets.h"

using otcform::Make;
using otcform::MakeCaption;

namespace {

constexpr int kGridSpacing = 12;
// Grid rows 4 and 9 hold nothing, so a widget placed in one of them would show up between existing
// rows.
constexpr int kRemarkRow = 10;

} // namespace

// The inputs are created in reading order, left to right and downwards. Qt's default tab order
// follows creation, so moving a block here also moves the path of the keyboard focus.
void COptionOrderDlg::Form::setupUi(QWidget* form)
{
    form->resize(kWidth, kHeight);
    // Comes first: groupBox and gridLayout are null until this call fills them, and the lines
    // below use both.
    otcform::MakeElementsFrame(form, "groupBox", {verticalLayout, groupBox, gridLayout});
    gridLayout->setSpacing(kGridSpacing);
    // Only the input columns 1 and 3 stretch, in equal parts, while the caption columns 0 and 2
    // keep the width they need.
    gridLayout->setColumnStretch(1, 1);
    gridLayout->setColumnStretch(3, 1);
    // One grid row takes two pairs of caption and input: place(3, label_4, m_period, label_13,
    // m_DueDate) puts the period in column 1 and the settlement date in column 3.
    const auto place = [this](int row, QWidget* caption, QWidget* input, QWidget* caption2, QWidget* input2) {
        gridLayout->addWidget(caption, row, 0);
        gridLayout->addWidget(input, row, 1);
        gridLayout->addWidget(caption2, row, 2);
        gridLayout->addWidget(input2, row, 3);
    };

    label = MakeCaption(groupBox, "label", QString());
    // A grid column is at least as wide as its widest minimum, so setting this on the two captions
    // of row 0 is enough for all rows below.
    label->setMinimumWidth(kCaptionMinWidth);
    m_ProdCode = Make<CmbInstOtc>(groupBox, "m_ProdCode");
    label_10 = MakeCaption(groupBox, "label_10", QString());
    label_10->setMinimumWidth(kCaptionMinWidth);
    m_TradeInitMode = Make<CCmbCodeTable>(groupBox, "m_TradeInitMode");
    place(0, label, m_ProdCode, label_10, m_TradeInitMode);

    label_2 = MakeCaption(groupBox, "label_2", QString());
    m_ExeType = Make<CCmbCodeTable>(groupBox, "m_ExeType");
    label_OptionPrice = MakeCaption(groupBox, "label_OptionPrice", QString());
    m_OptionPrice = Make<NumberLineEdit>(groupBox, "m_OptionPrice");
    place(1, label_2, m_ExeType, label_OptionPrice, m_OptionPrice);

    lbe_Volume = MakeCaption(groupBox, "lbe_Volume", QString());
    m_Volume = Make<NumberLineEdit>(groupBox, "m_Volume");
    lbe_Weight = MakeCaption(groupBox, "lbe_Weight", QString());
    m_Weight = Make<QLineEdit>(groupBox, "m_Weight");
    place(2, lbe_Volume, m_Volume, lbe_Weight, m_Weight);

    label_4 = MakeCaption(groupBox, "label_4", QString());
    m_period = Make<CmbPeriodOtc>(groupBox, "m_period");
    label_13 = MakeCaption(groupBox, "label_13", QString());
    m_DueDate = Make<CusDateEdit>(groupBox, "m_DueDate");
    m_DueDate->setCalendarPopup(true);
    place(3, label_4, m_period, label_13, m_DueDate);

    label_6 = MakeCaption(groupBox, "label_6", QString());
    m_SetttleAccountType = Make<CCmbCodeTable>(groupBox, "m_SetttleAccountType");
    label_14 = MakeCaption(groupBox, "label_14", QString());
    m_ExeDate = Make<CusDateEdit>(groupBox, "m_ExeDate");
    m_ExeDate->setCalendarPopup(true);
    place(5, label_6, m_SetttleAccountType, label_14, m_ExeDate);

    label_5 = MakeCaption(groupBox, "label_5", QString());
    m_RefPriceType = Make<CmbData>(groupBox, "m_RefPriceType");
    label_15 = MakeCaption(groupBox, "label_15", QString());
    m_OptionBs = Make<CCmbCodeTable>(groupBox, "m_OptionBs");
    place(6, label_5, m_RefPriceType, label_15, m_OptionBs);

    label_8 = MakeCaption(groupBox, "label_8", QString());
    m_StorId = Make<CmbData>(groupBox, "m_StorId");
    label_RefPriceUpDown = MakeCaption(groupBox, "label_RefPriceUpDown", QString());
    m_RefPriceUpDown = Make<NumberLineEdit>(groupBox, "m_RefPriceUpDown");
    place(7, label_8, m_StorId, label_RefPriceUpDown, m_RefPriceUpDown);

    label_17 = MakeCaption(groupBox, "label_17", QString());
    m_Optiontype = Make<CCmbCodeTable>(groupBox, "m_Optiontype");
    lbe_OptionMoney = MakeCaption(groupBox, "lbe_OptionMoney", QString());
    m_OptionMoney = Make<NumberLineEdit>(groupBox, "m_OptionMoney");
    place(8, label_17, m_Optiontype, lbe_OptionMoney, m_OptionMoney);

    label_9 = MakeCaption(groupBox, "label_9", QString());
    m_Remark = Make<QLineEdit>(groupBox, "m_Remark");
    gridLayout->addWidget(label_9, kRemarkRow, 0);
    // One row high and three columns wide, so the remark reaches from column 1 to column 3; this
    // is why it does not go through place().
    gridLayout->addWidget(m_Remark, kRemarkRow, 1, 1, 3);
    // The vertical order on screen is the order in which the blocks join verticalLayout: inputs,
    // this table, then the actions.
    otcform::MakeTableFrame(form, verticalLayout, "groupBox_2", {groupBox_2, horizontalLayout, tableWidget});

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    // A margin of -1 leaves top and bottom to Qt's default; only left and right are forced to 0.
    horizontalLayout_2->setContentsMargins(0, -1, 0, -1);
    // The members are matched by position. Two buttons swapped in this list would still compile,
    // but each would then appear and act as the other.
    otcform::MakeActionRow(form, horizontalLayout_2, "label_18", "label_19", kValidTimeMax,
                           {label_18, m_StaticOrderNo, label_19, m_ValidTime, btnEnd, btnResend, btnAccept, btnRefuse,
                            btnReplyToSend, btnReplyToCancel, btnSend, btnReset});
    // The layout was created without a parent; from here on verticalLayout owns it.
    verticalLayout->addLayout(horizontalLayout_2);

    retranslateUi(form);
}

// Only sets texts, so it can run again at any time after setupUi, but not before it, when the
// pointers are still null. The action buttons get no text here.
void COptionOrderDlg::Form::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QStringLiteral("Dialog"));
    groupBox->setTitle(QStringLiteral("交易要素"));
    label->setText(QStringLiteral("交易合约："));
    label_10->setText(QStringLiteral("报价类型："));
    label_2->setText(QStringLiteral("行权方式："));
    label_OptionPrice->setText(QStringLiteral("行权价："));
    lbe_Volume->setText(QStringLiteral("数量(手)："));
    lbe_Weight->setText(QStringLiteral("重量："));
    label_4->setText(QStringLiteral("期限："));
    label_13->setText(QStringLiteral("结算日："));
    label_6->setText(QStringLiteral("结算方式："));
    label_14->setText(QStringLiteral("行权日："));
    label_5->setText(QStringLiteral("参考价格类型："));
    label_15->setText(QStringLiteral("买卖方向："));
    label_8->setText(QStringLiteral("指定仓库："));
    label_RefPriceUpDown->setText(QStringLiteral("参考价格调整项："));
    label_17->setText(QStringLiteral("期权类型："));
    lbe_OptionMoney->setText(QStringLiteral("权利金："));
    label_9->setText(QStringLiteral("附加条款："));
    groupBox_2->setTitle(QStringLiteral("应答信息"));
    label_18->setText(QStringLiteral("报单号:"));
    label_19->setText(QStringLiteral("报单有效时间:"));
}
