#pragma once
// Internal to the client: the read-only view ("查看") of one lend, pledge or
// pledge-cancel application. Its fields are caption and value pairs in a
// grid of four pairs per row, each value in a read-only line edit; below
// them the application's declared detail rows, asked of the server with the
// application request of its kind (oper_flag 1) and shown read-only with the
// table's tips and buttons hidden. Its only action is closing.
//
// Use: construct, call exactly one Set…Info, then show() (modeless). Filled
// once; nothing refreshes it. Deleted when closed. GUI thread only; the
// detail query blocks until answered.

#include "client/storage/StorageRowRecords.h"

#include "client/ui/BaseDialog.h"

#include <memory>
#include <string>

class LendEntrInfo;
class QGridLayout;
class QLabel;
class QLineEdit;

class StorageInfoDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kPairsPerRow = 4;

    explicit StorageInfoDlg(QWidget* parent = nullptr);
    ~StorageInfoDlg() override;

    // "质押注销申请单": 20 pairs; the detail query's failure is a system message.
    void SetImpawnCancelInfo(const ImpawnCancelRowRecord& record);
    // "质押申请单": 24 pairs; the detail query's failure is a system message.
    void SetImpawnInfo(const ImpawnRowRecord& record);
    // "租借申报单": 23 pairs, no message when the detail query fails. A row
    // without local_lend_no gives a box and an empty view; a row that lacks a
    // later field shows the pairs before it and one empty pair.
    void SetLendInfo(const StorageRowFields& row);
    // Appends a caption and a read-only value at the next grid position.
    void AddInfoItem(const std::string& caption, const std::string& value);

    void QueryImpawnCancelDetail(const std::string& localNo);
    void QueryImpawnDetail(const std::string& localNo);
    void QueryLendDetail(const std::string& localNo);

    QLabel* TitleLabel() const;
    LendEntrInfo* DetailTable() const;
    QGridLayout* InfoGrid() const { return m_grid; }
    int PairCount() const { return m_pairs; }
    // The caption label and value edit of pair i (in call order); null out of range.
    QLabel* Caption(int pair) const;
    QLineEdit* Value(int pair) const;

private:
    struct Form;

    std::unique_ptr<Form> ui;
    QGridLayout* m_grid = nullptr;
    int m_row = 0;
    int m_column = 0;
    int m_pairs = 0;
};
