#pragma once
// Internal to the client: "定价信息", the left dock of the fixing-price page:
// the instrument choice (market "05"), two pages, the fixing price of every
// round of the current game ("定价信息") and the customer's declarations
// ("申报流水"), and title menus that open the full-screen quotation, the
// reference-price entry and the thirteen auction queries. One window per key:
// an open window is raised, never opened twice; a window that closes
// announces its key (bus 112) and the next choice opens a new one.
//
// Bus 78 and 79 arrive on the broadcast receiver thread and are applied on
// the GUI thread from copies; bus 85 and 112 come on the GUI thread.

#include "client/comm/CSubscriberBase.h"
#include "client/fixing/FpQueryMenuTable.h"
#include "client/fixing/FpRecords.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <unordered_map>

class CCmbInst;
class FPOrderFlowTableWidget;
class FpFixingPriceFlow;
class QAction;
class QPushButton;
class QStackedWidget;
class ssTitleMenu;

class FPInformationForm : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kQuotationKey = "FpQuotation";
    static constexpr const char* kReferencePriceKey = "ReferencePriceInput";

    explicit FPInformationForm(QWidget* parent = nullptr);
    ~FPInformationForm() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The window's state: a new game refreshes, the instrument is selected
    // without a change signal, and the page is refreshed once at the end.
    void SyncState(const std::string& gameId, const std::string& roundId, const std::string& prodCode);
    void SetGameId(const std::string& gameId);
    void SetRoundId(const std::string& roundId) { m_roundId = roundId; }
    void RefreshFixingPage();

    // Opens or raises the window of the menu entry; nothing for an action
    // that is no query entry.
    void OpenQuery(QAction* action);
    void ShowQuotationDlg();
    void ShowReferenceInputDlg();
    // The open window of a key, or none.
    QWidget* WindowOf(const std::string& key) const;

    const std::string& Inst() const { return m_inst; }
    const std::string& GameId() const { return m_gameId; }
    const std::string& RoundId() const { return m_roundId; }
    // The query actions in menu order.
    const std::vector<QAction*>& QueryActions() const { return m_queryOrder; }

    CCmbInst* cmbInst = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    FpFixingPriceFlow* twFixingPrice = nullptr;
    FPOrderFlowTableWidget* twOrderFlow = nullptr;
    ssTitleMenu* pageMenu = nullptr;
    ssTitleMenu* systemMenu = nullptr;
    QPushButton* btnFixingPage = nullptr;
    QPushButton* btnOrderPage = nullptr;
    QPushButton* btnSystem = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnTrade = nullptr;
    QPushButton* btnQuery = nullptr;
    QAction* actQuotation = nullptr;
    QAction* actReferencePrice = nullptr;

signals:
    // After every refresh of the fixing-price page.
    void FixingPageRefreshed();

public slots:
    void on_cmbInst_currentIndexChanged(int index);

private:
    void BuildForm();
    void BuildMenus();
    // Selects the instrument with the combo's signals blocked and takes it.
    void TakeInst(const std::string& prodCode);
    template <typename Create>
    QWidget* OpenWindow(const std::string& key, Create create);
    void OnGameState(const FpGameState& state);
    void OnRoundQuotation(const FpRoundQuotation& round);

    std::string m_inst;
    std::string m_gameId;
    std::string m_roundId;
    std::unordered_map<QAction*, FpQueryEntry> m_queryActions;
    std::vector<QAction*> m_queryOrder;
    // Guarded: a window that goes without announcing its key is never touched.
    std::unordered_map<std::string, QPointer<QWidget>> m_windows;
};
