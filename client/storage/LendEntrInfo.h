#pragma once
// Internal to the client: the declaration detail table ("申报明细") of a
// lend, lend-return, pledge or pledge-cancel application. One row editor
// (LendEntrDetailDlg) per table row; the tips above the table give the
// minimum, the step and the unit of the variety announced last. When its
// application is sent the table checks every row, refuses duplicates and
// appends the rows to the request's detail list.
//
// The last row cannot be deleted by the user: "删除" is enabled only while
// two or more rows remain. GUI thread only.

#include "client/storage/EntrDetailRow.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAlmList;
class LendEntrDetailDlg;
class QLabel;
class QPushButton;
class QTableWidget;

class LendEntrInfo : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kDuplicateMessage =
        "申报明细中不允许同一客户号且仓库号码和合约品种完全相同，请检查！";
    static constexpr const char* kTotalTooLargeMessage =
        "申报明细的标准重量合计超过2147483647克，请分笔申报！";

    explicit LendEntrInfo(QWidget* parent = nullptr);
    ~LendEntrInfo() override;

    // The kind (EntrDetailKind) of rows added from now on and of the tips.
    void SetKind(int kind);
    int Kind() const { return m_kind; }
    // Keeps the account and writes it into every row present.
    void SetAcctNo(const std::string& acctNo);
    // Shows or hides the tips and both buttons.
    void SetToolsVisible(bool visible);
    // Appends a row showing `row`; with copyAccount it gets the kept account.
    LendEntrDetailDlg* AddRow(const EntrDetailRow& row, bool readOnly, bool copyAccount);
    // Appends one child (empty item, acct_no, stor_id, variety_id, weight) per
    // row to `list` and sets `totalWeight` to the rows' sum; returns the row
    // count. 0 (nothing touched) without rows; -1 (nothing appended) when a
    // row is invalid, two rows share account, variety and warehouse, or the
    // rows sum to more grams than the total holds.
    int GetDetails(CAlmList& list, int32_t& totalWeight);
    // False (with its box) when two rows share account, variety and warehouse.
    bool CheckDuplicate();

    int RowCount() const;
    LendEntrDetailDlg* RowEditor(int row) const;
    QTableWidget* Table() const;
    QPushButton* AddButton() const;
    QPushButton* DelButton() const;
    QLabel* MinWeightTip() const;
    QLabel* StepTip() const;
    QLabel* UnitTip() const;

public slots:
    void on_tableWidget_cellClicked(int row, int column);
    void on_btnDel_clicked();
    void on_btnAdd_clicked();
    void UpdateTips(const std::string& varietyId);

private:
    struct Form;

    std::unique_ptr<Form> ui;
    std::vector<LendEntrDetailDlg*> m_rows;  // owned by their table cells
    std::string m_acctNo;
    int m_kind;
};
