#pragma once
// Internal to the client: the lend return form ("还金"): the borrower gives
// leased metal back, variety by variety. Opened from a lend row to apply for
// a return (mode 3), or from a lend-return row to modify (2) or view (0) one.
//
// It shows the parties of the lend read-only, the interest to declare, the
// lend's returnable varieties with a tips text of their weights ("5109",
// oper_flag 9) and a declaration detail table of kind 0 in which the user
// lists what is returned; OK sends "5109" with oper_flag 2 (application) or
// 3 (modification) after a confirmation.
//
// The account of the request and of the detail table is always the
// logged-in customer's own (session), never the row's. Texts from the server
// are shown as plain text.
//
// Use: construct, Init once, then show() (modes 3 and 0) or ExecAndDelete()
// (mode 2: accepted after a successful modification). Deleted when closed.
// GUI thread only; each request blocks until answered.

#include "client/ui/BaseDialog.h"

#include <memory>
#include <string>

class CAlmList;
class CCmbCodeTable;
class GtTableWidget;
class LendEntrInfo;
class QLabel;
class QLineEdit;
class QPushButton;
struct LRPaybackRecord;

class LRPayback : public BaseDialog
{
    Q_OBJECT
public:
    enum Mode { kView = 0, kModify = 2, kReturn = 3 };

    explicit LRPayback(QWidget* parent = nullptr);
    ~LRPayback() override;

    // Sets the mode and fills the form; once, right after construction.
    void Init(int mode, const LRPaybackRecord& record);

    int Mode() const { return m_mode; }
    QLabel* Tips() const;
    GtTableWidget* ReturnableTable() const;
    LendEntrInfo* DetailTable() const;
    QLineEdit* InterestEdit() const;
    QPushButton* OkButton() const;
    // A form widget by its object name ("leLendStat", "label_11", ...); null when none.
    QWidget* FormWidget(const char* name) const;

    // The tips text of a returnable-variety list under a lend_flag: empty for
    // an empty list, else "提示：\n" and two lines per variety, without the
    // final line feed. Values are inserted as they stand.
    static QString ReturnTipsText(const CAlmList& list, const std::string& lendFlag);

public slots:
    void HandleBtnOKClicked();

private:
    struct Form;

    void FillForm(const LRPaybackRecord& record);
    void QueryDeclaredDetails(bool editable);
    void QueryReturnableDetails();
    void ShowReturnTips(const CAlmList& list);
    std::string LendFlag() const;

    std::unique_ptr<Form> ui;
    std::string m_acctNo;
    int m_mode = kReturn;
};
