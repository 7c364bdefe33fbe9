#pragma once
// Internal to the pickup panel's sources (CTakeGoodDlg*.cpp): the panel's
// widgets, named as the style sheets, the tests and the scripted runs know
// them, and the fourteen caption and field pairs of its application form.

#include "client/storage/CTakeGoodDlg.h"

#include <QString>

class CCmbCodeTable;
class CmbData;
class CmbVariety;
class CusDateEdit;
class FrameCentral;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

struct CTakeGoodDlg::Form
{
    // Indexes of cmbType.
    static constexpr int kOrdinaryPickup = 0;
    static constexpr int kLeasedPickup = 1;
    // The state code of a sheet the exchange accepted (code type "b_sheet_stat").
    static constexpr const char* kSheetAccepted = "1";
    // The title of the panel's boxes: "提示".
    static QString Tip();

    // The pairs of the application form, numbered as the user reads them.
    enum Pair {
        kPairType,
        kPairLendNo,
        kPairCity,
        kPairStore,
        kPairVariety,
        kPairTakeMan,
        kPairCertType,
        kPairCertNum,
        kPairTel,
        kPairWeight,
        kPairPsw,
        kPairPswConfirm,
        kPairGoldForward,
        kPairRemark,
        kPairCount
    };

    QVBoxLayout* verticalLayout = nullptr;
    FrameCentral* frame_central = nullptr;
    CusDateEdit* dtStart = nullptr;
    CusDateEdit* dtEnd = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnQueryLendNo = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnModifyPsw = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QComboBox* cmbType = nullptr;
    QLineEdit* leLendNo = nullptr;
    CmbData* cmbCity = nullptr;
    CmbData* cmbStore = nullptr;
    CmbVariety* cmbVariety = nullptr;
    CmbData* cmbTakeMan = nullptr;
    CCmbCodeTable* cmbCertType = nullptr;
    QLineEdit* leCertNum = nullptr;
    QLineEdit* leTel = nullptr;
    QLineEdit* leWeight = nullptr;
    QLineEdit* lePsw = nullptr;
    QLineEdit* lePswConfirm = nullptr;
    CCmbCodeTable* cmbGoldForward = nullptr;
    QLineEdit* leRemark = nullptr;
    QPushButton* btnApplyForPickup = nullptr;
    QLabel* lbVarietyTips = nullptr;
    // Caption and field of each pair, by Pair.
    QWidget* captions[kPairCount] = {};
    QWidget* fields[kPairCount] = {};

    void setupUi(QWidget* form);

private:
    QPushButton* AddButton(QHBoxLayout* row, const char* name, const char* caption, int minWidth);
    template <typename W>
    W* AddPair(Pair pair, const char* labelName, const char* caption, W* field, const char* fieldName);
};
