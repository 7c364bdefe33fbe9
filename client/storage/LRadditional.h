#pragma once
// Internal to the client: the application form of the lend ("租借申报单"),
// pledge ("质押申报单") and pledge-cancel ("质押注销申请单据") businesses, in
// which a new application is declared or an existing one modified. One grid
// of captions and fields, re-captioned and partly rearranged per business,
// the declaration detail table below it and an OK / Cancel bar.
//
// The two parties are "in" (borrower 借入方, pledgee 质权方) and "out" (lender
// 借出方, pledgor 出质方); the declaring side (申报方) "1" is the out party,
// "2" the in party. The declaring party is always the logged-in customer:
// its customer number is the session's account number, shown read-only and
// sent from the session, never from the form; its seat, code and name come
// from the session too. These own ids go out as the server gave them, of
// whatever length; the other party's seat, code and name are typed in, and
// only they are held to the exchange's lengths.
//
// Use: construct, InitMode, then (to modify or cancel) one loader with the
// flow row, then ExecAndDelete. The dialog is accepted (1) exactly when the
// application was sent successfully; it stays open through failed checks,
// declined questions and refusals. GUI thread only; every request blocks it
// until its answer.
//
// Members are split by concern over three sources: LRadditional.cpp (form,
// modes, declaring side, day counts), LRadditional_Submit.cpp (checks and
// sending) and LRadditional_Load.cpp (loading an existing application).

#include "client/ui/BaseDialog.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CAlmList;
class CCmbCodeTable;
class CusDateEdit;
class LendEntrInfo;
class QObject;
class QWidget;
struct Req5035;
struct Req5037;

class LRadditional : public BaseDialog
{
    Q_OBJECT
public:
    // A flow row by wire field name; a missing name reads as empty.
    using RowFields = std::map<std::string, std::string>;

    // The mode takes the numbers of the flow lists' kinds.
    enum Mode { kModeNone = 0, kModeLend = 1, kModeImpawn = 2, kModeImpawnCancel = 3 };
    enum Operation { kOperAdd = 1, kOperModify = 2 };

    static constexpr int kWidth = 1300;
    static constexpr int kHeight = 650;

    explicit LRadditional(QWidget* parent = nullptr);
    ~LRadditional() override;

    // Sets the business and the operation, once, right after construction.
    void InitMode(int mode, int operation);

    // Loaders, called once after InitMode and before the dialog runs.
    // A lend row (mode 1, operation 2).
    void SetLendInfo(const RowFields& row);
    // A pledge row (mode 2, operation 2).
    void SetImpawnInfo(const RowFields& row);
    // Mode 3: a pledge-cancel row to modify (operation 2), or the pledge row
    // whose cancellation is declared (operation 1).
    void SetImpawnCancelInfo(const RowFields& row);

    // The field checks of lend and pledge; the first failure shows its box,
    // takes the focus and returns false.
    bool CheckLendInput();
    bool CheckImpawnInput();
    // The form's fields into a fresh record (the detail rows excepted).
    void FillLendRequest(Req5037& request) const;
    void FillImpawnRequest(Req5035& request) const;
    // The detail rows into `list` with their total weight; a single row also
    // gives its warehouse and variety. The row count; 0 without rows (its box
    // shown here) and -1 when the table refused a row (its box shown there).
    int CollectDetails(CAlmList& list, int32_t& totalWeight, std::string& storId, std::string& varietyId);

    int FormMode() const { return m_mode; }
    int FormOperation() const { return m_operation; }
    LendEntrInfo* DetailTable() const;

public slots:
    void HandleBtnOkClicked();
    void HandleLendFlagIndexChanged(int index);
    void HandleEndDateChange();

private slots:
    void HandleStartDateChange();

private:
    struct Form;

    void SetUpImpawn();
    void SetUpImpawnCancel();
    // Each caption carries the "*" of a field to fill while the customer can
    // edit its field, none while he cannot (a read-only, disabled or
    // session-filled field); the fields he cannot use keep his typing out of
    // the others (a press on one takes the focus from the field that had it).
    void MarkRequiredFields();
    // The data of the current declaring-side item.
    std::string DeclaringSide() const;
    // The day count from `from` to the end date into leDays, or the box
    // `message` when the end date is not after `from`.
    void CountDays(const CusDateEdit* from, const char* message);

    void SubmitApplication();
    void SubmitImpawnCancel();
    bool RunChecks(bool impawn);
    // The text of leLendRate (lend rate, loan amount) with the commas that
    // group its integer digits by three dropped ("1,000.00" is "1000.00");
    // none when a comma groups nothing ("1,00"): such a text is no number.
    std::optional<QString> Amount() const;
    // Runs the request with OK disabled, so that it cannot go out twice.
    template <typename Send>
    int Sending(Send send);

    void QueryLendDetail(const std::string& localLendNo);
    void QueryImpawnDetail(const std::string& localImpawnNo);
    void QueryImpawnCancelDetail();
    void QueryCancelableDetail();
    // The declaring party's seat and number from the session, the other
    // party's seat given; nothing for a side other than "1" and "2".
    void ShowSides(const std::string& side, const std::string& otherSeat);

    std::unique_ptr<Form> ui;
    QObject* m_disabledPress = nullptr;  // child: the press filter of the fields
    int m_mode = kModeNone;
    int m_operation = kOperAdd;
    bool m_sending = false;
    // The application being modified: its local number, lend number and state.
    std::string m_localNo;
    std::string m_lendNo;
    std::string m_applyStat;
};
