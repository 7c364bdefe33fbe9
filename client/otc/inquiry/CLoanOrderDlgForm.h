/*
 * Defines the widget set that CLoanOrderDlg only forward-declares, so the widget headers are
 * needed just by sources that touch the inputs. The dialog holds one Form through a unique_ptr;
 * setupUi fills its pointers and the dialog's code then reads and writes the widgets directly
 * through them.
 */
#pragma once
// Internal to the lending form's sources (and its tests and demo): the
// widgets of CLoanOrderDlg, named as the slots connected by name know them.

#include "client/otc/inquiry/CLoanOrderDlg.h"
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

// The pointers don't own anything: the widgets belong to their Qt parents, and destroying a Form
// deletes none of them. All are null until setupUi has run.
struct CLoanOrderDlg::Form
{
    static constexpr int kWidth = 1152;
    static constexpr int kHeight = 630;
    // Handed to MakeActionRow for the row that holds m_ValidTime. A QSpinBox left at its defaults
    // stops at 99.
    static constexpr int kValidTimeMax = 999999;

    // Expects the dialog itself as form, which becomes the root of the widget tree. Call it before
    // anything else here is used.
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    CmbInstOtc* m_ProdCode = nullptr;
    QLabel* label_11 = nullptr;
    CCmbCodeTable* m_TradeInitMode = nullptr;
    QLabel* label_2 = nullptr;
    CCmbCodeTable* m_LendType = nullptr;
    QLabel* label_12 = nullptr;
    CCmbCodeTable* m_LoanBs = nullptr;
    QLabel* label_4 = nullptr;
    CmbPeriodOtc* m_period = nullptr;
    QLabel* label_14 = nullptr;
    CusDateEdit* m_DueDate = nullptr;
    QLabel* label_3 = nullptr;
    NumberLineEdit* m_Volume = nullptr;
    QLabel* label_13 = nullptr;
    QLineEdit* m_Weight = nullptr;
    QLabel* label_5 = nullptr;
    NumberLineEdit* m_BasePrice = nullptr;
    QLabel* label_7 = nullptr;
    NumberLineEdit* m_AnnualRate = nullptr;
    QLabel* label_6 = nullptr;
    CCmbCodeTable* m_InterestType = nullptr;
    QLabel* label_16 = nullptr;
    CusDateEdit* m_PayDate = nullptr;
    QLabel* label_17 = nullptr;
    QLineEdit* m_Interest = nullptr;
    QLabel* label_21 = nullptr;
    CCmbCodeTable* m_LiquType = nullptr;
    QLabel* label_8 = nullptr;
    CmbData* m_StorId = nullptr;
    QLabel* label_15 = nullptr;
    QLineEdit* m_NationalPri = nullptr;
    QLabel* label_10 = nullptr;
    // Filled by code only: setupUi makes it disabled and read-only.
    QLineEdit* m_Pre_MatchNo = nullptr;
    QLabel* label_9 = nullptr;
    QLineEdit* m_Remark = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    GtTableWidget* tableWidget = nullptr;
    // The bottom row, from label_19 to btnReset; the members after this one are created by
    // MakeActionRow, not by setupUi itself.
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_19 = nullptr;
    QLineEdit* m_StaticOrderNo = nullptr;
    QLabel* label_20 = nullptr;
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
