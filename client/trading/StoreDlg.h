#pragma once
// Internal to the client: the storage panel ("库存(F7)") of the routine trading
// page. One row per variety of the customer's storage at bourse "01" (the
// calculator's storage map, rebuilt on every bus 128), with current, usable,
// frozen and offset-frozen amounts. A click prepares a spot sell of the usable
// storage at the best bid for the order-entry panel (bus 158); a double click
// prepares it and sends it after the price and confirmation checks. The
// context menu refreshes from the server ("1020", storage only) and, where the
// module switches allow it, jumps to the storage page's pickup dock.
//
// GUI thread only; bus 128 arrives on the thread that ran the "1020" request
// and the rebuild moves to the GUI thread.

#include <QModelIndex>
#include <QWidget>

#include <mutex>
#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"

class ConfirmDlg;
class CusTableView;
class FrameCentral;
class QAction;
class QGridLayout;
struct OrderRequest;

class StoreDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "Store";
    static constexpr int kKeyRole = 256;
    // Prepare only, or prepare and send.
    static constexpr int kModePrepare = 0;
    static constexpr int kModeSend = 1;

    explicit StoreDlg(QWidget* parent = nullptr);
    ~StoreDlg() override;
    StoreDlg(const StoreDlg&) = delete;
    StoreDlg& operator=(const StoreDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The sell order of the selected row; false (with a box for a selection
    // of other than one row) when there is none. Never sends.
    bool PrepareSellOrder(OrderRequest& order);
    // Mode kModePrepare or kModeSend.
    void RunRowAction(int mode);
    // The key stored on a row's "inst_code" cell; false when the row or the cell is missing.
    bool RowKey(int row, InsInfo& key) const;

    CusTableView* Table() const { return m_table; }
    QAction* PickupAction() const { return m_pickup; }

public slots:
    void RefreshStoreData();
    void on_tableView_clicked(const QModelIndex& index);
    void on_tableView_doubleClicked(const QModelIndex& index);
    void QueryFromServer();
    void ShowPickup();

protected:
    // The panel's boxes; tests answer them.
    virtual void ShowMessage(const QString& text);
    // Runs the confirmation window-modal and deletes it; 1 when accepted.
    virtual int RunConfirm(ConfirmDlg* dialog);

private:
    void BuildForm();
    void BuildMenu();
    void LoadColumns();

    std::string m_listName = kListName;
    std::recursive_mutex m_mutex;

    QGridLayout* m_layout = nullptr;
    FrameCentral* m_frame = nullptr;
    QGridLayout* m_frameLayout = nullptr;
    CusTableView* m_table = nullptr;
    QAction* m_pickup = nullptr;
};
