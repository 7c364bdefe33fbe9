#pragma once
// Internal to the client: the funds panel ("资金(F8)") of the routine trading
// page. It shows the fund summary of bourse "01" that the customer funds
// calculator holds, in two views on a stacked widget: a one-row table whose
// columns come from List/Fund.ini, and a grid of caption and value labels
// chosen by section "Info" of the same file. The context menu refreshes from
// the server ("1020" with funds only), opens the fund transfer (bus 124)
// unless the account type is "1", and switches between the views.
//
// GUI thread only. Bus 22 (funds) and 50 (floating profit and loss) arrive
// on the thread that updated the calculator (bus 50 with every quotation of
// an instrument held); the work runs on the GUI thread at the shared tick
// (TickedRefresh), once however many came, and reads a copy of the summary
// there. Only changed figures are written.

#include <QWidget>

#include <string>
#include <unordered_map>
#include <vector>

#include "client/comm/CSubscriberBase.h"
#include "client/ui/TickedRefresh.h"

class FrameCentral;
class GtTableWidget;
class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QVBoxLayout;
struct FundSummary;

// One field of the label grid.
struct FundFieldItem
{
    std::string id;
    std::string caption;
    QLabel* valueLabel = nullptr;  // owned by the label page
};

class FundDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "Fund";
    static constexpr int kGridWidth = 4;
    static constexpr int kGridMargin = 10;
    static constexpr int kDecimals = 2;

    explicit FundDlg(QWidget* parent = nullptr);
    ~FundDlg() override;
    FundDlg(const FundDlg&) = delete;
    FundDlg& operator=(const FundDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Reads the summary of bourse "01" into both views.
    void Refresh();
    // Rewrites only the table's "r_surplus" cell.
    void RefreshSurplus();
    // The other page of the stacked widget.
    void SwitchView();
    // "1020" with the funds only; a system message on failure only.
    void QueryFromServer();

    GtTableWidget* Table() const { return m_table; }
    QStackedWidget* Stack() const { return m_stack; }
    QGridLayout* Grid() const { return m_grid; }
    QWidget* LabelPage() const { return m_labelPage; }
    QMenu* LabelPageMenu() const { return m_pageMenu; }
    const std::vector<FundFieldItem>& Fields() const { return m_fields; }
    // The value label shown for the id (the last pair of that id); null when none.
    QLabel* ValueLabel(const std::string& id) const;

private:
    void BuildForm();
    void BuildMenus();
    // Columns of the table and the label grid, both from List/Fund.ini.
    void LoadColumns();
    void ReadFieldList(const std::string& path);
    void BuildGrid();
    void WriteField(const std::string& id, double value);
    void ShowFund(const FundSummary& fund);
    void EnsureRow();
    // At once on the GUI thread, else at the tick.
    void RunOrRequest(TickedRefresh& refresh, void (FundDlg::*work)());

    std::string m_listName = kListName;
    std::vector<FundFieldItem> m_fields;
    std::unordered_map<std::string, QLabel*> m_labels;
    int m_gridWidth = kGridWidth;

    QVBoxLayout* m_outerLayout = nullptr;
    FrameCentral* m_frame = nullptr;
    QVBoxLayout* m_frameLayout = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_tablePage = nullptr;
    QVBoxLayout* m_tablePageLayout = nullptr;
    GtTableWidget* m_table = nullptr;
    QWidget* m_labelPage = nullptr;
    QGridLayout* m_grid = nullptr;
    QMenu* m_pageMenu = nullptr;
    TickedRefresh m_fundTick;
    TickedRefresh m_surplusTick;
};
