// Internal: the "登记确认" page of the RFQ page. It queries trade
// registrations by instrument, trade type and confirmation state (R411
// oper_flag 5) and confirms the selected ones as passed or not passed (one
// R413 per registration) or cancels them (one R412 per registration). The
// page acts only on its buttons: no timer, no broadcast; the list changes
// only by a query, which every successful action runs again.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class CCmbCodeTable;
class CmbInstRfq;
class CmbTradeTypeRfq;
class EditTableDelegate;
class GtTableWidget;
class QPushButton;

class RfqRegConfirmDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "QryRFQRegFlow";
    static constexpr const char* kSentNotice = "确认信息已发送至交易所，请稍后查询";

    explicit RfqRegConfirmDlg(QWidget* parent = nullptr);
    ~RfqRegConfirmDlg() override;

    GtTableWidget* Table() const { return tableWidget; }

public slots:
    void on_btnOk_clicked();
    void on_btnNoOk_clicked();
    // The query; also run after every successful action.
    void on_btnQuery1_clicked();
    void on_btnRegCancle_clicked();

private:
    void BuildForm();
    // One R413 per selected row, after the question; "1" passes, "0" does not.
    void Confirm(bool pass);
    // The selected rows in the selection's order; shows "当前没有选中项！"
    // and returns none when nothing is selected.
    std::vector<int> SelectedOrTell();
    // The question's text: the lead line, then each number and "\r\n".
    static QString Question(const QString& lead, const std::vector<std::string>& numbers);
    // The customer may pick a trade purpose only on rows they still have to
    // confirm: their own buy once the other side submitted ("regsubmit" "2"),
    // or a sell they did not submit themselves ("regsubmit" "1").
    static bool PurposeEditable(const std::string& direction, const std::string& regsubmit);

    CmbInstRfq* cmbProcode = nullptr;
    CmbTradeTypeRfq* cmbTradeType = nullptr;
    CCmbCodeTable* cmbConfState = nullptr;
    QPushButton* btnQuery1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnRegCancle = nullptr;
    QPushButton* btnNoOk = nullptr;
    GtTableWidget* tableWidget = nullptr;
    EditTableDelegate* m_delegate = nullptr;
    // Set while an action's requests run: a second press meanwhile is ignored.
    bool m_busy = false;
};
