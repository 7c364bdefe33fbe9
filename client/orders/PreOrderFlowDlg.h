#pragma once
// Internal to the client: the pre-order panel. A table of the pre-orders the
// pre-order manager holds, filtered by state, with three actions: delete,
// send by hand and change the trigger price of a stop pre-order. The panel
// never changes a pre-order itself: it asks the manager and redraws from what
// the manager announces on bus 57, whichever thread that comes from (the
// message is handed to the GUI thread and applied there in arrival order).

#include "client/comm/CSubscriberBase.h"
#include "client/comm/PreOrderInfo.h"

#include <QDialog>
#include <QString>

#include <string>

class ConfirmDlg;
class FrameCentral;
class GtTableWidget;
class PreModifyDlg;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class PreOrderFlowDlg : public QDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 790;
    static constexpr int kHeight = 320;
    // State filters; kFilterAll shows every record.
    static constexpr int kFilterNotSent = 0;
    static constexpr int kFilterSent = 1;
    static constexpr int kFilterSendFailed = 2;
    static constexpr int kFilterAll = 6;
    static constexpr const char* kListName = "PreOrder";
    // The role under which a row's key item carries the pre-order id.
    static constexpr int kIdRole = 256;

    explicit PreOrderFlowDlg(QWidget* parent = nullptr);
    ~PreOrderFlowDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    int Filter() const { return m_filter; }
    // The pre-order id of a row; -1 for no row or a row without one.
    int RowId(int row) const;
    // The first row showing the id; -1 when none.
    int FindRow(int id) const;
    // Sends the record of the row by hand after the checks and the
    // confirmation; nothing for row -1.
    void SendSelection(int row);

    // The form, for the tests and the demo driver.
    QGridLayout* gridLayout = nullptr;
    FrameCentral* frame_central = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QRadioButton* rdbNotSend = nullptr;
    QRadioButton* rdbSendFailed = nullptr;
    QRadioButton* rdbSent = nullptr;
    QRadioButton* rdbAll = nullptr;
    QWidget* widget_3 = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnPreOrderModify = nullptr;

public slots:
    // Takes the filter from the radio buttons and reloads.
    void RtbStateClick(bool checked);
    void on_btnDelete_clicked();
    void on_btnSend_clicked();
    void on_btnPreOrderModify_clicked();

protected:
    // The boxes of the panel; the tests answer them themselves.
    virtual void ShowInfo(const QString& text);
    virtual bool Ask(const QString& text);
    // Runs the manual-send confirmation window-modal: 1 accepted. Deletes it.
    virtual int RunConfirm(ConfirmDlg* dialog);
    // Runs the trigger dialog modally: QDialog::Accepted or Rejected.
    virtual int RunModify(PreModifyDlg& dialog);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    int FilterFromButtons() const;
    void InitColumns();
    void Reload();
    void FillRow(int row, const PreOrderInfo& record);
    void HandlePreOrderChange(int id, int change);

    int m_filter = kFilterAll;
    std::string m_listName = kListName;
};
