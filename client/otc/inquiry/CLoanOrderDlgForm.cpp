/*
 * Builds the widgets of the lending form: setupUi creates them, lays them out and sets every text
 * of its own through retranslateUi at the end. The trade inputs go into a grid inside groupBox, up
 * to three caption and input pairs to a row, placed by a small lambda. Below the grid come the
 * reply table and then the row with order number, valid time and buttons, whose frames and rows
 * are made by the otcform helpers. The helpers also fill in the Form's pointers, so each has to
 * run before the code that uses those pointers.
 */
#include "client/otc/inquiry/CLoanOrderDlgForm.h"

#include "client/otc/inquiry/OtcFormWidgets.h"

using otcform::Make;
using otcform::MakeCaption;

namespace {

// Captions in grid columns 0, 4 and 6, inputs in 2, 5 and 7; 1 and 3 stay empty.
constexpr int kCaptionColumns[] = {0, 4, 6};
// Paired by index with kCaptionColumns: pair 0 is columns 0 and 2, pair 1 is 4 and 5, pair 2 is 6
// and 7. A new pair needs an entry in both arrays.
constexpr int kInputColumns[] = {2, 5, 7};
constexpr int kGridVerticalSpacing = 12;

} // namespace

// Meant to run once per form, since each call creates a full new set of widgets and overwrites the
// pointers. The object names given here are what Qt matches slots such as on_m_Volume_textChanged
// against, so connecting by name has to come after this call, and renaming a widget silently cuts
// its slot off.
void CLoanOrderDlg::Form::setupUi(QWidget* form)
{
    form->resize(kWidth, kHeight);
    // Has to come first: groupBox is the parent of the inputs below, gridLayout receives them and
    // verticalLayout takes the action row, and all three are null until this call sets them.
    otcform::MakeElementsFrame(form, "groupBox", {verticalLayout, groupBox, gridLayout});
    gridLayout->setVerticalSpacing(kGridVerticalSpacing);
    const auto place = [this](int row, int pair, QWidget* caption, QWidget* input) {
        gridLayout->addWidget(caption, row, kCaptionColumns[pair]);
        gridLayout->addWidget(input, row, kInputColumns[pair]);
    };

    // Captions start empty because retranslateUi holds all their texts.
    label = MakeCaption(groupBox, "label", QString());
    m_ProdCode = Make<CmbInstOtc>(groupBox, "m_ProdCode");
    label_11 = MakeCaption(groupBox, "label_11", QString());
    m_TradeInitMode = Make<CCmbCodeTable>(groupBox, "m_TradeInitMode");
    label_2 = MakeCaption(groupBox, "label_2", QString());
    m_LendType = Make<CCmbCodeTable>(groupBox, "m_LendType");
    place(1, 0, label, m_ProdCode);
    place(1, 1, label_11, m_TradeInitMode);
    place(1, 2, label_2, m_LendType);

    label_12 = MakeCaption(groupBox, "label_12", QString());
    m_LoanBs = Make<CCmbCodeTable>(groupBox, "m_LoanBs");
    label_4 = MakeCaption(groupBox, "label_4", QString());
    m_period = Make<CmbPeriodOtc>(groupBox, "m_period");
    label_14 = MakeCaption(groupBox, "label_14", QString());
    m_DueDate = Make<CusDateEdit>(groupBox, "m_DueDate");
    m_DueDate->setCalendarPopup(true);
    place(3, 0, label_12, m_LoanBs);
    place(3, 1, label_4, m_period);
    place(3, 2, label_14, m_DueDate);

    label_3 = MakeCaption(groupBox, "label_3", QString());
    m_Volume = Make<NumberLineEdit>(groupBox, "m_Volume");
    label_13 = MakeCaption(groupBox, "label_13", QString());
    m_Weight = Make<QLineEdit>(groupBox, "m_Weight");
    label_5 = MakeCaption(groupBox, "label_5", QString());
    m_BasePrice = Make<NumberLineEdit>(groupBox, "m_BasePrice");
    place(4, 0, label_3, m_Volume);
    place(4, 1, label_13, m_Weight);
    place(4, 2, label_5, m_BasePrice);

    label_7 = MakeCaption(groupBox, "label_7", QString());
    m_AnnualRate = Make<NumberLineEdit>(groupBox, "m_AnnualRate");
    label_6 = MakeCaption(groupBox, "label_6", QString());
    m_InterestType = Make<CCmbCodeTable>(groupBox, "m_InterestType");
    label_16 = MakeCaption(groupBox, "label_16", QString());
    m_PayDate = Make<CusDateEdit>(groupBox, "m_PayDate");
    m_PayDate->setCalendarPopup(true);
    place(5, 0, label_7, m_AnnualRate);
    place(5, 1, label_6, m_InterestType);
    place(5, 2, label_16, m_PayDate);

    label_17 = MakeCaption(groupBox, "label_17", QString());
    m_Interest = Make<QLineEdit>(groupBox, "m_Interest");
    label_21 = MakeCaption(groupBox, "label_21", QString());
    m_LiquType = Make<CCmbCodeTable>(groupBox, "m_LiquType");
    label_8 = MakeCaption(groupBox, "label_8", QString());
    m_StorId = Make<CmbData>(groupBox, "m_StorId");
    place(8, 0, label_17, m_Interest);
    place(8, 1, label_21, m_LiquType);
    place(8, 2, label_8, m_StorId);

    label_15 = MakeCaption(groupBox, "label_15", QString());
    m_NationalPri = Make<QLineEdit>(groupBox, "m_NationalPri");
    label_10 = MakeCaption(groupBox, "label_10", QString());
    m_Pre_MatchNo = Make<QLineEdit>(groupBox, "m_Pre_MatchNo");
    // Disabled and read-only are separate states in Qt: if the field is enabled later it still
    // can't be typed in.
    m_Pre_MatchNo->setEnabled(false);
    m_Pre_MatchNo->setReadOnly(true);
    place(9, 0, label_15, m_NationalPri);
    place(9, 1, label_10, m_Pre_MatchNo);

    label_9 = MakeCaption(groupBox, "label_9", QString());
    m_Remark = Make<QLineEdit>(groupBox, "m_Remark");
    gridLayout->addWidget(label_9, 11, kCaptionColumns[0]);
    // Spans 1 row and 5 - 2 + 1 = 4 columns, that is columns 2 to 5, so the remark also covers the
    // caption column of the second pair, which has to stay free in row 11.
    gridLayout->addWidget(m_Remark, 11, kInputColumns[0], 1, kInputColumns[1] - kInputColumns[0] + 1);
    otcform::MakeTableFrame(form, verticalLayout, "groupBox_2", {groupBox_2, horizontalLayout, tableWidget});

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    otcform::MakeActionRow(form, horizontalLayout_2, "label_19", "label_20", kValidTimeMax,
                           {label_19, m_StaticOrderNo, label_20, m_ValidTime, btnEnd, btnResend, btnAccept, btnRefuse,
                            btnReplyToSend, btnReplyToCancel, btnSend, btnReset});
    // Added after the table frame, so it lands at the bottom. The layout was created without a
    // parent; verticalLayout takes ownership of it here.
    verticalLayout->addLayout(horizontalLayout_2);

    // Last, because it dereferences captions from every block above, including label_19 and
    // label_20 from the action row.
    retranslateUi(form);
}

// Sets texts only and creates nothing, so it can be repeated, but only after setupUi: every
// pointer it uses is null before that.
void CLoanOrderDlg::Form::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QStringLiteral("Dialog"));
    groupBox->setTitle(QStringLiteral("交易要素"));
    label->setText(QStringLiteral("交易合约："));
    label_11->setText(QStringLiteral("报价类型："));
    label_2->setText(QStringLiteral("借金类型："));
    label_12->setText(QStringLiteral("拆借方向："));
    label_4->setText(QStringLiteral("期限："));
    label_14->setText(QStringLiteral("到期日："));
    label_3->setText(QStringLiteral("数量(手)："));
    label_13->setText(QStringLiteral("重量："));
    label_5->setText(QStringLiteral("计息基准价："));
    label_7->setText(QStringLiteral("年利率(%)："));
    label_6->setText(QStringLiteral("计息基准："));
    label_16->setText(QStringLiteral("付息日："));
    label_17->setText(QStringLiteral("利息："));
    label_21->setText(QStringLiteral("是否交易所清算："));
    label_8->setText(QStringLiteral("借金仓库："));
    label_15->setText(QStringLiteral("名义本金："));
    label_10->setText(QStringLiteral("前接成交单编号："));
    label_9->setText(QStringLiteral("附加条款："));
    groupBox_2->setTitle(QStringLiteral("应答信息"));
    label_19->setText(QStringLiteral("报单号："));
    label_20->setText(QStringLiteral("报价有效时间："));
}
