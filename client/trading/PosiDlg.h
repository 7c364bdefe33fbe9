#pragma once
// Internal to the client: the positions panel, one row per held side (long
// or short) of every deferred and forward instrument of the main board, with
// amounts, averages, floating profit and loss and margin as the customer
// calculator holds them (a value the server did not give is left empty); within an instrument the short row sits directly
// above the long row. From a row the user fills the order-entry panel (bus
// 157), closes, reverses or locks the position through PosiConfirmDlg, or
// opens the close-position trial (bus 122). Columns come from List/Posi.ini.
//
// GUI thread only. A "1020" answer taken over by the calculator (bus 127,
// any thread) queues a full refresh; a re-priced position (bus 51, broadcast
// thread, with every quotation of an instrument held) leaves its latest two
// profits for the shared tick (TickedRefresh), which rewrites the profit
// cells that changed.

#include <QMetaType>
#include <QWidget>

#include <mutex>
#include <string>

#include "client/comm/BusTypes.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"
#include "client/ui/LatestValues.h"
#include "client/ui/TickedRefresh.h"

class CusTableView;
class FrameCentral;
class PosiConfirmDlg;
class QGridLayout;
class QModelIndex;
struct OrderRequest;
struct PosiSide;

// The row key stored on the "inst_code" cell (role 256): the side's
// instrument key and whether it is the long side.
struct D_Posi
{
    InsInfo ins;
    bool isLong = false;
};
Q_DECLARE_METATYPE(D_Posi)

using BRMSGTYPE = int;

class PosiDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "Posi";
    static constexpr int kKeyRole = 256;
    static constexpr int kWidth = 569;
    static constexpr int kHeight = 297;
    // The short side's caption is indented under the long one's.
    static constexpr const char* kShortCaption = "       空仓";
    static constexpr const char* kLongCaption = "多仓";

    explicit PosiDlg(QWidget* parent = nullptr);
    ~PosiDlg() override;
    PosiDlg(const PosiDlg&) = delete;
    PosiDlg& operator=(const PosiDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The model row of that side; -1 when it has none.
    int FindRow(const InsInfo& ins, bool isLong) const;
    // The key a row carries; an empty key (bourse "01", short) when none.
    D_Posi RowKey(int row) const;
    // The order the selected row prepares: false (and a box when `warn`)
    // unless exactly one row is selected and it belongs to the current board.
    bool SelectedOrder(OrderRequest& order, bool warn);

    CusTableView* Table() const { return m_table; }

public slots:
    void QueryPosi();
    void RefreshPosiData();
    void on_tableView_clicked(const QModelIndex& index);
    void on_tableView_doubleClicked(const QModelIndex& index);
    void HandleCovPosi();
    void HanbleReversePosi();
    void HandleLockPosi();
    void HandleTryCov();
    void HandleReceiveMsg(BRMSGTYPE nMsgType, WPARAM wParam, LPARAM lParam);

protected:
    // The box of every refusal; tests record it instead.
    virtual void ShowMessage(const QString& text);
    // Runs the filled dialog window-modal; it deletes itself when closed.
    virtual int RunConfirm(PosiConfirmDlg* dialog);

private:
    void LoadColumns();
    void AddMenuActions();
    void UpdateSide(const PosiSide& side);
    void WriteCells(int row, const PosiSide& side);
    // Whether the order may close: no forward contract, lots to close, a
    // price to close at.
    bool CheckClose(const OrderRequest& order);
    bool IsForward(const OrderRequest& order) const;
    struct Profit;
    void ApplyProfit(const Profit& profit);
    void ApplyWaitingProfits();

    QGridLayout* m_layout = nullptr;
    FrameCentral* m_frame = nullptr;
    QGridLayout* m_frameLayout = nullptr;
    CusTableView* m_table = nullptr;
    std::string m_listName = kListName;
    // A refresh runs processEvents, which may run a queued refresh inside it.
    std::recursive_mutex m_refreshLock;
    // The floating profit and loss cells of an instrument's two rows, as
    // shown (empty for a side without a known position average).
    struct Profit
    {
        InsInfo ins;
        std::string longText;
        std::string shortText;
    };
    LatestValues<Profit> m_waitingProfits;
    TickedRefresh m_profitTick;
};
