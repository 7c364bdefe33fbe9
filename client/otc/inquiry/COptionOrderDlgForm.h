/*
 * Holds the pointers to all widgets of the option order form and the two methods that create and
 * label them. The dialog's own header only declares this struct, so the widget headers included
 * here reach just the sources that work with the widgets. The pointers start as null and are
 * filled by one call of setupUi; the widgets then belong to their Qt parents, which is why nothing
 * is deleted here.
 */
#pragma once
// Internal to the option form's sources (and its tests and demo): the
// widgets of COptionOrderDlg, named as the slots connected by name know them.

#include "client/otc/inquiry/COptionOrderDlg.h"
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

// The dialog keeps this struct in a unique_ptr, so the source that defines its constructor and
// destructor has to include this header to see the complete type.
struct COptionOrderDlg::Form
{
    static constexpr int kWidth = 1130;
    static constexpr int kHeight = 624;
    // Handed to the action row together with m_ValidTime; a Qt spin box left at its default would
    // stop at 99.
    static constexpr int kValidTimeMax = 99999;
    static constexpr int kCaptionMinWidth = 140;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    // Qt connects slots by the object name given in setupUi, not by the member name. If the two
    // drift apart the code still compiles, but the slot is no longer called.
    CmbInstOtc* m_ProdCode = nullptr;
    QLabel* label_10 = nullptr;
    CCmbCodeTable* m_TradeInitMode = nullptr;
    QLabel* label_2 = nullptr;
    CCmbCodeTable* m_ExeType = nullptr;
    QLabel* label_OptionPrice = nullptr;
    NumberLineEdit* m_OptionPrice = nullptr;
    QLabel* lbe_Volume = nullptr;
    NumberLineEdit* m_Volume = nullptr;
    QLabel* lbe_Weight = nullptr;
    QLineEdit* m_Weight = nullptr;
    QLabel* label_4 = nullptr;
    CmbPeriodOtc* m_period = nullptr;
    QLabel* label_13 = nullptr;
    CusDateEdit* m_DueDate = nullptr;
    QLabel* label_6 = nullptr;
    // The triple "t" is also in the object name and in the slot
    // on_m_SetttleAccountType_currentIndexChanged, so a change of the spelling has to cover all
    // three.
    CCmbCodeTable* m_SetttleAccountType = nullptr;
    QLabel* label_14 = nullptr;
    CusDateEdit* m_ExeDate = nullptr;
    QLabel* label_5 = nullptr;
    CmbData* m_RefPriceType = nullptr;
    QLabel* label_15 = nullptr;
    CCmbCodeTable* m_OptionBs = nullptr;
    QLabel* label_8 = nullptr;
    CmbData* m_StorId = nullptr;
    QLabel* label_RefPriceUpDown = nullptr;
    NumberLineEdit* m_RefPriceUpDown = nullptr;
    QLabel* label_17 = nullptr;
    CCmbCodeTable* m_Optiontype = nullptr;
    QLabel* lbe_OptionMoney = nullptr;
    NumberLineEdit* m_OptionMoney = nullptr;
    QLabel* label_9 = nullptr;
    QLineEdit* m_Remark = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_18 = nullptr;
    QLineEdit* m_StaticOrderNo = nullptr;
    QLabel* label_19 = nullptr;
    QSpinBox* m_ValidTime = nullptr;
    DebouncedButton* btnEnd = nullptr;
    DebouncedButton* btnResend = nullptr;
    DebouncedButton* btnAccept = nullptr;
    DebouncedButton* btnRefuse = nullptr;
    DebouncedButton* btnReplyToSend = nullptr;
    DebouncedButton* btnReplyToCancel = nullptr;
    DebouncedButton* btnSend = nullptr;
    DebouncedButton* btnReset = nullptr;
};
