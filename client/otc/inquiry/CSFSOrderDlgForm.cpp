/*
 * Builds the widgets of the order form in code and gives them their texts. setupUi works from top
 * to bottom: the trade elements with the common fields on the left and the two legs on the right,
 * then the counterparty table, then a bottom row with the order number, the valid time and the
 * buttons. Most captions are created empty, and retranslateUi, called as the last step, writes
 * every text. The form is the same for both page modes and all trade types; nothing here hides or
 * disables a widget.
 */
#include "client/otc/inquiry/CSFSOrderDlgForm.h"

#include "client/otc/inquiry/OtcFormWidgets.h"

#include <QCoreApplication>

using otcform::Make;
using otcform::MakeButton;
using otcform::MakeCaption;

namespace {

constexpr int kGridVerticalSpacing = 12;
constexpr int kLegsHorizontalSpacing = 9;

// The context is the name of the dialog class, the one tr() uses inside that class, so both find
// their translations in the same place.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CSFSOrderDlg", text);
}

} // namespace

// Meant to run once on an empty form, since a second call would build a second set of widgets.
// Object names repeat the member names and should be changed together with them: slots such as
// on_m_TradeType_currentIndexChanged follow Qt's on_name_signal pattern.
void CSFSOrderDlg::Form::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("CSFSOrderDlg"));
    form->resize(kWidth, kHeight);
    // Supplies groupBox_2, the parent of the next boxes, and gridLayout, which places them, so it
    // has to come before both.
    otcform::MakeElementsFrame(form, "groupBox_2", {verticalLayout, groupBox_2, gridLayout});

    // The common fields: caption in column 0, input in column 1.
    groupBox_3 = Make<QGroupBox>(groupBox_2, "groupBox_3");
    gridLayout_3 = new QGridLayout(groupBox_3);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setVerticalSpacing(kGridVerticalSpacing);
    int row = 0;
    // Each call takes the next free row, so the order of the calls is the order on screen. The
    // counter is captured by reference and moves on with each call.
    const auto common = [this, &row](QLabel* caption, QWidget* input) {
        gridLayout_3->addWidget(caption, row, 0);
        gridLayout_3->addWidget(input, row, 1);
        ++row;
    };
    // Starts without text; retranslateUi fills it in.
    label = MakeCaption(groupBox_3, "label", QString());
    m_TradeType = Make<CmbTradeTypeOtc>(groupBox_3, "m_TradeType");
    common(label, m_TradeType);
    label_2 = MakeCaption(groupBox_3, "label_2", QString());
    m_TradeProd = Make<CmbInstOtc>(groupBox_3, "m_TradeProd");
    common(label_2, m_TradeProd);
    label_3 = MakeCaption(groupBox_3, "label_3", QString());
    m_TradeInitMode = Make<CCmbCodeTable>(groupBox_3, "m_TradeInitMode");
    common(label_3, m_TradeInitMode);
    label_4 = MakeCaption(groupBox_3, "label_4", QString());
    m_BS = Make<CCmbCodeTable>(groupBox_3, "m_BS");
    common(label_4, m_BS);
    // Spot price and lots both get a row, although the initiator enters only one of them on a
    // given page.
    lbe_SpotPrice = MakeCaption(groupBox_3, "lbe_SpotPrice", QString());
    m_SpotPrice = Make<NumberLineEdit>(groupBox_3, "m_SpotPrice");
    common(lbe_SpotPrice, m_SpotPrice);
    lbe_Volume = MakeCaption(groupBox_3, "lbe_Volume", QString());
    m_Volume = Make<NumberLineEdit>(groupBox_3, "m_Volume");
    common(lbe_Volume, m_Volume);
    lbe_weight = MakeCaption(groupBox_3, "lbe_weight", QString());
    m_weight = Make<QLineEdit>(groupBox_3, "m_weight");
    common(lbe_weight, m_weight);
    label_8 = MakeCaption(groupBox_3, "label_8", QString());
    m_AccoutsType = Make<CCmbCodeTable>(groupBox_3, "m_AccoutsType");
    common(label_8, m_AccoutsType);
    label_9 = Make<QLabel>(groupBox_3, "label_9");
    m_LiquType = Make<CCmbCodeTable>(groupBox_3, "m_LiquType");
    common(label_9, m_LiquType);
    gridLayout->addWidget(groupBox_3, 0, 0);

    // The legs: near caption and input in columns 0 and 1, far in 2 and 3.
    groupBox_4 = Make<QGroupBox>(groupBox_2, "groupBox_4");
    gridLayout_4 = new QGridLayout(groupBox_4);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->setHorizontalSpacing(kLegsHorizontalSpacing);
    gridLayout_4->setVerticalSpacing(kGridVerticalSpacing);
    // The counter is shared with the grid above, which has used rows 0 to 8. Without the reset the
    // legs would start at row 9.
    row = 0;
    // Puts the two legs side by side, one kind of input per row. The near pair has to be passed
    // first, or the legs would swap places under their captions.
    const auto legs = [this, &row](QLabel* nearCaption, QWidget* nearInput, QLabel* farCaption, QWidget* farInput) {
        gridLayout_4->addWidget(nearCaption, row, 0);
        gridLayout_4->addWidget(nearInput, row, 1);
        gridLayout_4->addWidget(farCaption, row, 2);
        gridLayout_4->addWidget(farInput, row, 3);
        ++row;
    };
    QWidget* g = groupBox_4;
    label_10 = MakeCaption(g, "label_10", QString());
    // Within a row the near input is created before the far one. Qt's default tab order follows
    // creation, so the Tab key goes across the legs and then down.
    m_period = Make<CmbPeriodOtc>(g, "m_period");
    label_19 = MakeCaption(g, "label_19", QString());
    m_RemotePeriod = Make<CmbPeriodOtc>(g, "m_RemotePeriod");
    // The far period can only be picked from the list, not typed.
    m_RemotePeriod->setEditable(false);
    legs(label_10, m_period, label_19, m_RemotePeriod);
    label_11 = MakeCaption(g, "label_11", QString());
    m_datepoint = Make<NumberLineEdit>(g, "m_datepoint");
    label_20 = MakeCaption(g, "label_20", QString());
    m_RomotePoint = Make<NumberLineEdit>(g, "m_RomotePoint");
    legs(label_11, m_datepoint, label_20, m_RomotePoint);
    label_13 = MakeCaption(g, "label_13", QString());
    m_duedate = Make<CusDateEdit>(g, "m_duedate");
    label_21 = MakeCaption(g, "label_21", QString());
    m_RemoteDueDate = Make<CusDateEdit>(g, "m_RemoteDueDate");
    legs(label_13, m_duedate, label_21, m_RemoteDueDate);
    label_12 = MakeCaption(g, "label_12", QString());
    cmb_ref_price_type = Make<CmbData>(g, "cmb_ref_price_type");
    label_22 = MakeCaption(g, "label_22", QString());
    cmb_ref_price_type_far = Make<CmbData>(g, "cmb_ref_price_type_far");
    legs(label_12, cmb_ref_price_type, label_22, cmb_ref_price_type_far);
    // Rows 4 to 7 hold the inputs of all reference-price types at once: date and adjustment belong
    // together, the description serves type "Y" and the price type "X". The checks read only those
    // of the type chosen.
    label_15 = MakeCaption(g, "label_15", QString());
    m_ref_price_date = Make<CusDateEdit>(g, "m_ref_price_date");
    label_23 = MakeCaption(g, "label_23", QString());
    m_RemoteDate = Make<CusDateEdit>(g, "m_RemoteDate");
    legs(label_15, m_ref_price_date, label_23, m_RemoteDate);
    label_16 = MakeCaption(g, "label_16", QString());
    m_ref_price_updown = Make<NumberLineEdit>(g, "m_ref_price_updown");
    label_24 = MakeCaption(g, "label_24", QString());
    m_RemoteUpdown = Make<NumberLineEdit>(g, "m_RemoteUpdown");
    legs(label_16, m_ref_price_updown, label_24, m_RemoteUpdown);
    label_14 = Make<QLabel>(g, "label_14");
    m_OtherInfo = Make<QLineEdit>(g, "m_OtherInfo");
    label_25 = MakeCaption(g, "label_25", QString());
    m_RemoteOtherInfo = Make<QLineEdit>(g, "m_RemoteOtherInfo");
    legs(label_14, m_OtherInfo, label_25, m_RemoteOtherInfo);
    label_17 = MakeCaption(g, "label_17", QString());
    m_RefPrice = Make<NumberLineEdit>(g, "m_RefPrice");
    label_26 = MakeCaption(g, "label_26", QString());
    m_RemoteRefPrice = Make<NumberLineEdit>(g, "m_RemoteRefPrice");
    legs(label_17, m_RefPrice, label_26, m_RemoteRefPrice);
    label_18 = MakeCaption(g, "label_18", QString());
    m_StorId = Make<CmbData>(g, "m_StorId");
    label_27 = MakeCaption(g, "label_27", QString());
    m_RemoteStorId = Make<CmbData>(g, "m_RemoteStorId");
    legs(label_18, m_StorId, label_27, m_RemoteStorId);
    // Results for the user to see: the methods that fill an inquiry do not read these two fields.
    lbeFullPrice = MakeCaption(g, "lbeFullPrice", QString());
    leFullPrice = Make<QLineEdit>(g, "leFullPrice");
    lbeFarFullPrice = MakeCaption(g, "lbeFarFullPrice", QString());
    leFarFullPrice = Make<QLineEdit>(g, "leFarFullPrice");
    legs(lbeFullPrice, leFullPrice, lbeFarFullPrice, leFarFullPrice);
    // A date input added later has to join this list to get the pop-up calendar.
    for (CusDateEdit* date : {m_duedate, m_RemoteDueDate, m_ref_price_date, m_RemoteDate})
        date->setCalendarPopup(true);
    gridLayout->addWidget(groupBox_4, 0, 1);

    // Created without a parent; gridLayout takes ownership when it is added below.
    horizontalLayout_remark = new QHBoxLayout();
    horizontalLayout_remark->setObjectName(QStringLiteral("horizontalLayout_remark"));
    label_28 = MakeCaption(groupBox_2, "label_28", QString());
    m_Remark = Make<QLineEdit>(groupBox_2, "m_Remark");
    horizontalLayout_remark->addWidget(label_28);
    horizontalLayout_remark->addWidget(m_Remark);
    // Row 1, spanning both columns, so the remark runs under the common fields and the legs.
    gridLayout->addLayout(horizontalLayout_remark, 1, 0, 1, 2);
    // Extra width goes to column 1, the legs; the common fields keep the width they need.
    gridLayout->setColumnStretch(1, 1);
    // Comes after the elements frame so that the table stands below it, and supplies groupBox_5,
    // whose title retranslateUi sets.
    otcform::MakeTableFrame(form, verticalLayout, "groupBox_5", {groupBox_5, horizontalLayout, tableWidget});

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    label_29 = Make<QLabel>(form, "label_29");
    m_StaticOrderNo = Make<QLineEdit>(form, "m_StaticOrderNo");
    label_30 = Make<QLabel>(form, "label_30");
    m_ValidTime = otcform::MakeValidTime(form, kValidTimeMax);
    // The buttons of the initiator and of the counterparty are all created here, whichever view
    // the form later shows.
    btnEnd = MakeButton(form, "btnEnd", QString());
    btnResend = MakeButton(form, "btnResend", QString());
    btnAccept = MakeButton(form, "btnAccept", QString());
    btnRefuse = MakeButton(form, "btnRefuse", QString());
    btnReplytoSend = MakeButton(form, "btnReplytoSend", QString());
    btnReplytoCancel = MakeButton(form, "btnReplytoCancel", QString());
    btnSend = MakeButton(form, "btnSend", QString());
    btnReset = MakeButton(form, "btnReset", QString());
    horizontalLayout_2->addWidget(label_29);
    // Only the order number has a stretch factor, so it takes the spare width and the other
    // widgets stay together at the right.
    horizontalLayout_2->addWidget(m_StaticOrderNo, 1);
    // The list type is spelled out because the elements have different pointer types, from which
    // the compiler cannot deduce a common one. The order here is the order from left to right.
    for (QWidget* widget : std::initializer_list<QWidget*>{label_30, m_ValidTime, btnEnd, btnResend, btnAccept,
                                                           btnRefuse, btnReplytoSend, btnReplytoCancel, btnSend,
                                                           btnReset})
        horizontalLayout_2->addWidget(widget);
    verticalLayout->addLayout(horizontalLayout_2);

    // Has to stay last: it writes to widgets from every part above, and their pointers must be set
    // by then.
    retranslateUi(form);
}

// Creates nothing, so it can run again after a change of language. It overwrites every caption,
// including one changed elsewhere in the meantime. Where no translation is installed, the Chinese
// source text is shown.
void CSFSOrderDlg::Form::retranslateUi(QWidget* form)
{
    form->setWindowTitle(Tr("即远掉询价"));
    groupBox_2->setTitle(Tr("交易要素"));
    label->setText(Tr("交易类型："));
    label_2->setText(Tr("交易合约："));
    label_3->setText(Tr("报价类型："));
    label_4->setText(Tr("买卖方向："));
    lbe_SpotPrice->setText(Tr("spot价格："));
    lbe_Volume->setText(Tr("数量(手)："));
    lbe_weight->setText(Tr("重量："));
    label_8->setText(Tr("结算方式："));
    label_9->setText(Tr("是否交易所清算资金："));
    label_10->setText(Tr("期限："));
    label_19->setText(Tr("远端期限："));
    label_11->setText(Tr("远(掉)期点："));
    label_20->setText(Tr("远端掉期点："));
    label_13->setText(Tr("到期日："));
    label_21->setText(Tr("远端到期日："));
    label_12->setText(Tr("参考价格类型："));
    label_22->setText(Tr("远端参考价格类型："));
    label_15->setText(Tr("参考价格日期："));
    label_23->setText(Tr("远端参考价格日期："));
    label_16->setText(Tr("参考价格调整项："));
    label_24->setText(Tr("远端参考价格调整项："));
    label_14->setText(Tr("其它参考价格说明："));
    label_25->setText(Tr("远端其它价格参考说明："));
    label_17->setText(Tr("参考价："));
    label_26->setText(Tr("远端参考价："));
    label_18->setText(Tr("白银库："));
    label_27->setText(Tr("远端白银仓库："));
    lbeFullPrice->setText(Tr("近端全价："));
    lbeFarFullPrice->setText(Tr("远端全价："));
    label_28->setText(Tr("附加条款："));
    groupBox_5->setTitle(Tr("应答信息"));
    label_29->setText(Tr("报单号："));
    label_30->setText(Tr("报价有效时间："));
    btnEnd->setText(Tr("终止"));
    btnResend->setText(Tr("重新发送"));
    btnAccept->setText(Tr("接受"));
    btnRefuse->setText(Tr("拒绝"));
    btnReplytoSend->setText(Tr("应答发送"));
    btnReplytoCancel->setText(Tr("应答撤销"));
    btnSend->setText(Tr("发送"));
    btnReset->setText(Tr("重置"));
}
