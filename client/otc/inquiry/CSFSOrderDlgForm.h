/*
 * Gathers the widget and layout pointers of CSFSOrderDlg, with three integer constants, in one
 * nested struct, so the sources that work on the widgets share a single definition. setupUi and
 * retranslateUi both take the form widget, and the members below are the state they have in
 * common. The pointers run from the trade elements through the remark line and the counterparty
 * table to the action row.
 */
#pragma once
// Internal to the spot/forward/swap form's sources (and its tests and demo):
// the widgets of CSFSOrderDlg, named as the slots connected by name know them.

#include "client/otc/inquiry/CSFSOrderDlg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/DebouncedButton.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/NumberLineEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

// Pointers start null and the struct declares no destructor, so dropping it deletes no widget; in
// Qt that is the parent widget's job. A member must be assigned before anything is reached through
// it.
struct CSFSOrderDlg::Form
{
    static constexpr int kWidth = 1144;
    static constexpr int kHeight = 659;
    // Suits the max of otcform::MakeValidTime, whose spin box counts minutes from 0: 99999 minutes
    // is a little over 69 days.
    static constexpr int kValidTimeMax = 99999;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;

    QLabel* label = nullptr;
    CmbTradeTypeOtc* m_TradeType = nullptr;
    QLabel* label_2 = nullptr;
    CmbInstOtc* m_TradeProd = nullptr;
    QLabel* label_3 = nullptr;
    CCmbCodeTable* m_TradeInitMode = nullptr;
    QLabel* label_4 = nullptr;
    CCmbCodeTable* m_BS = nullptr;
    QLabel* lbe_SpotPrice = nullptr;
    NumberLineEdit* m_SpotPrice = nullptr;
    QLabel* lbe_Volume = nullptr;
    NumberLineEdit* m_Volume = nullptr;
    QLabel* lbe_weight = nullptr;
    // A plain QLineEdit, unlike m_Volume, so it can also hold text that is no number, such as a
    // weight followed by its unit.
    QLineEdit* m_weight = nullptr;
    QLabel* label_8 = nullptr;
    CCmbCodeTable* m_AccoutsType = nullptr;
    QLabel* label_9 = nullptr;
    CCmbCodeTable* m_LiquType = nullptr;

    QLabel* label_10 = nullptr;
    CmbPeriodOtc* m_period = nullptr;
    QLabel* label_19 = nullptr;
    CmbPeriodOtc* m_RemotePeriod = nullptr;
    QLabel* label_11 = nullptr;
    NumberLineEdit* m_datepoint = nullptr;
    QLabel* label_20 = nullptr;
    NumberLineEdit* m_RomotePoint = nullptr;
    QLabel* label_13 = nullptr;
    CusDateEdit* m_duedate = nullptr;
    QLabel* label_21 = nullptr;
    CusDateEdit* m_RemoteDueDate = nullptr;
    QLabel* label_12 = nullptr;
    CmbData* cmb_ref_price_type = nullptr;
    QLabel* label_22 = nullptr;
    CmbData* cmb_ref_price_type_far = nullptr;
    QLabel* label_15 = nullptr;
    CusDateEdit* m_ref_price_date = nullptr;
    QLabel* label_23 = nullptr;
    CusDateEdit* m_RemoteDate = nullptr;
    QLabel* label_16 = nullptr;
    NumberLineEdit* m_ref_price_updown = nullptr;
    QLabel* label_24 = nullptr;
    NumberLineEdit* m_RemoteUpdown = nullptr;
    QLabel* label_14 = nullptr;
    QLineEdit* m_OtherInfo = nullptr;
    QLabel* label_25 = nullptr;
    QLineEdit* m_RemoteOtherInfo = nullptr;
    QLabel* label_17 = nullptr;
    NumberLineEdit* m_RefPrice = nullptr;
    QLabel* label_26 = nullptr;
    NumberLineEdit* m_RemoteRefPrice = nullptr;
    QLabel* label_18 = nullptr;
    CmbData* m_StorId = nullptr;
    QLabel* label_27 = nullptr;
    CmbData* m_RemoteStorId = nullptr;
    QLabel* lbeFullPrice = nullptr;
    QLineEdit* leFullPrice = nullptr;
    QLabel* lbeFarFullPrice = nullptr;
    QLineEdit* leFarFullPrice = nullptr;

    QHBoxLayout* horizontalLayout_remark = nullptr;
    QLabel* label_28 = nullptr;
    QLineEdit* m_Remark = nullptr;

    // These three have the exact pointer types that otcform::TableFrame binds by reference; a
    // base-class pointer would not bind.
    QGroupBox* groupBox_5 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    GtTableWidget* tableWidget = nullptr;

    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_29 = nullptr;
    QLineEdit* m_StaticOrderNo = nullptr;
    QLabel* label_30 = nullptr;
    QSpinBox* m_ValidTime = nullptr;
    // From here to btnReset the order is that of otcform::ActionRow, end to reset.
    DebouncedButton* btnEnd = nullptr;
    DebouncedButton* btnResend = nullptr;
    DebouncedButton* btnAccept = nullptr;
    DebouncedButton* btnRefuse = nullptr;
    // otcform::MakeActionRow gives its reply buttons the object names "btnReplyToSend" and
    // "btnReplyToCancel"; a lookup by object name depends on that capital T.
    DebouncedButton* btnReplytoSend = nullptr;
    DebouncedButton* btnReplytoCancel = nullptr;
    DebouncedButton* btnSend = nullptr;
    DebouncedButton* btnReset = nullptr;
};
