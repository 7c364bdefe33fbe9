#pragma once
// Internal to the application form's sources (LRadditional*.cpp): the form's
// widgets, named as the style sheets and the tests know them.

#include "client/storage/LRadditional.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>
#include <utility>

struct LRadditional::Form
{
    // Declaring side: the out party (lender, pledgor) or the in party
    // (borrower, pledgee).
    static constexpr const char* kSideOut = "1";
    static constexpr const char* kSideIn = "2";
    static constexpr const char* kBoxTitle = "提示";

    // One party's four fields.
    struct Party
    {
        QLineEdit* acctNo;
        QLineEdit* memberId;
        QLineEdit* custId;
        QLineEdit* custName;
    };

    void setupUi(QDialog* dialog);
    // The captions of a business (a mode).
    void ApplyCaptions(int mode);
    // Puts a caption and its field at a pair (0 to 3) of a grid row.
    void PlacePair(int row, int pair, QWidget* caption, QWidget* field);
    Party In() const;
    Party Out() const;

    using RowText = std::pair<QLineEdit* Form::*, const char*>;
    // Each field shows the row's text of its wire name.
    void ShowTexts(const RowFields& row, std::initializer_list<RowText> fields);
    // Each wire member takes its field's text as it stands.
    template <typename Req>
    void ReadTexts(Req& request, std::initializer_list<std::pair<std::string Req::*, QLineEdit* Form::*>> fields) const
    {
        for (const auto& [member, edit] : fields)
            request.*member = (this->*edit)->text().toStdString();
    }

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lbTitle = nullptr;
    QWidget* widget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* lbPreLendNo = nullptr;
    QLineEdit* lePreLendNo = nullptr;
    QLabel* lbLendCodeNo = nullptr;
    QLineEdit* leLendCodeNo = nullptr;
    QLabel* lbNotionalPrincipal = nullptr;
    QLineEdit* leNotionalPrincipal = nullptr;
    QLabel* lbLendFlag = nullptr;
    CCmbCodeTable* cmbLendFlag = nullptr;
    QLabel* lbInAcctNo = nullptr;
    QLineEdit* leInAcctNo = nullptr;
    QLabel* lbInMemberId = nullptr;
    QLineEdit* leInMemberId = nullptr;
    QLabel* lbInCustID = nullptr;
    QLineEdit* leInCustID = nullptr;
    QLabel* lbInCustName = nullptr;
    QLineEdit* leInCustName = nullptr;
    QLabel* lbOutAcctNo = nullptr;
    QLineEdit* leOutAcctNo = nullptr;
    QLabel* lbOutMemberId = nullptr;
    QLineEdit* leOutMemberId = nullptr;
    QLabel* lbOutCustID = nullptr;
    QLineEdit* leOutCustID = nullptr;
    QLabel* lbOutCustName = nullptr;
    QLineEdit* leOutCustName = nullptr;
    QLabel* lbDateEntr = nullptr;
    CusDateEdit* dateEntr = nullptr;
    QLabel* lbDateEnd = nullptr;
    CusDateEdit* dateEnd = nullptr;
    QLabel* lbDays = nullptr;
    QLineEdit* leDays = nullptr;
    QLabel* lbLendRate = nullptr;
    QLineEdit* leLendRate = nullptr;
    QLabel* lbTradePurpose = nullptr;
    CmbTradePurpose* cmbTradePurpose = nullptr;
    QLabel* lbTips = nullptr;
    QFrame* frame_central = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    LendEntrInfo* widgetLendDetail = nullptr;
    QPushButton* btnDayRemind = nullptr;
    QFrame* frame = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Pledge only: the start date.
    QLabel* lbDateStart = nullptr;
    CusDateEdit* dateStart = nullptr;
    // Pledge cancel only: the pledge's registration number and the state.
    QLabel* lbImpawnCheckNo = nullptr;
    QLineEdit* leImpawnCheckNo = nullptr;
    QLabel* lbState = nullptr;
    CCmbCodeTable* cmbState = nullptr;
};
