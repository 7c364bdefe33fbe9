/*
 * Shows the rounds of the chosen product's current game and the order flow on two stacked pages,
 * below a product combo and two title menus. A choice in the combo is written to the store and
 * announced on the bus; a product set from outside goes through TakeInst, which announces nothing.
 * RefreshFixingPage rebuilds both pages from the store. Pushed game states and rounds are copied
 * and handed to the form's own thread before they touch a widget. Windows opened from the menus
 * are kept by key until a close message removes their entry.
 */
#include "client/fixing/FPInformationForm.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FPOrderFlowTableWidget.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpFixingPriceFlow.h"
#include "client/fixing/FpPageQueryDlg.h"
#include "client/fixing/FpQuotationDlg.h"
#include "client/fixing/ReferencePriceInputDlg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/UiBusMsg.h"
#include "client/ui/ssTitleMenu.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPageMenuStyle = 0;
constexpr int kSystemMenuStyle = 1;
const char* const kSpotBourse = "01";

QPushButton* TitleButton(ssTitleMenu* menu, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, menu);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    menu->AddButton(button);
    return button;
}

} // namespace

FPInformationForm::FPInformationForm(QWidget* parent) : QWidget(parent)
{
    // BuildMenus looks up the frame and layout that BuildForm creates, so the two calls cannot be
    // swapped.
    BuildForm();
    BuildMenus();
    cmbInst->SetFilter("", CCmbInst::kGroupsThenTable, "05", false, true);
    cmbInst->Reload();
    m_inst = cmbInst->CurrentCode();
    twOrderFlow->SetInst(m_inst);
    // Connected only once the combo is filled. Index changes made by Reload would otherwise run
    // the handler, which sets the store's current product and publishes kInstChanged; m_inst is
    // taken from the combo by hand instead.
    connect(cmbInst, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FPInformationForm::on_cmbInst_currentIndexChanged);
    // Subscribing comes last because a push can arrive on the broadcast thread from here on, and
    // its handlers use the tables and m_inst.
    CMessageBus& bus = CMessageBus::Instance();
    for (int id : {FpBusMsg::kGameState, FpBusMsg::kRoundQuotation, FpBusMsg::kInstChanged, UiBusMsg::kMenuWindowClosed})
        bus.Subscribe(id, this);
}

FPInformationForm::~FPInformationForm()
{
    CMessageBus& bus = CMessageBus::Instance();
    // The list has to match the one in the constructor; an id left out here would leave the bus
    // with a pointer to a destroyed form.
    for (int id : {FpBusMsg::kGameState, FpBusMsg::kRoundQuotation, FpBusMsg::kInstChanged, UiBusMsg::kMenuWindowClosed})
        bus.Unsubscribe(id, this);
    m_windows.clear();
    m_queryActions.clear();
}

void FPInformationForm::BuildForm()
{
    setObjectName(QStringLiteral("FPInformationForm"));
    setWindowTitle(QStringLiteral("FPInformationForm"));
    resize(757, 548);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName(QStringLiteral("frame_central"));
    grid->addWidget(frame, 0, 0);
    auto* main = new QVBoxLayout(frame);
    main->setObjectName(QStringLiteral("verticalLayout_main"));
    main->setSpacing(12);

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("合约代码"), frame);
    label->setObjectName(QStringLiteral("label"));
    cmbInst = new CCmbInst(frame);
    cmbInst->setObjectName(QStringLiteral("cmbInst"));
    cmbInst->setMinimumWidth(120);
    row->addWidget(label);
    row->addWidget(cmbInst);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    main->addLayout(row);

    stackedWidget = new QStackedWidget(frame);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto* pageGrid = new QGridLayout(page);
    pageGrid->setObjectName(QStringLiteral("gridLayout"));
    pageGrid->setContentsMargins(0, 0, 0, 0);
    twFixingPrice = new FpFixingPriceFlow(page);
    pageGrid->addWidget(twFixingPrice, 0, 0);
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    auto* page2Layout = new QVBoxLayout(page2);
    page2Layout->setObjectName(QStringLiteral("verticalLayout_3"));
    page2Layout->setSpacing(0);
    page2Layout->setContentsMargins(0, 0, 0, 0);
    twOrderFlow = new FPOrderFlowTableWidget(page2);
    page2Layout->addWidget(twOrderFlow);
    // The order of the two calls gives the pages the indexes 0 and 1 that the page buttons in
    // BuildMenus switch to.
    stackedWidget->addWidget(page);
    stackedWidget->addWidget(page2);
    stackedWidget->setCurrentIndex(0);
    main->addWidget(stackedWidget, 1);
}

void FPInformationForm::BuildMenus()
{
    // The frame is found by its object name and its layout is cast without a check, so that name
    // and the QVBoxLayout type have to stay in step with BuildForm.
    auto* main = static_cast<QVBoxLayout*>(findChild<QWidget*>(QStringLiteral("frame_central"))->layout());

    pageMenu = new ssTitleMenu(kPageMenuStyle, this);
    btnFixingPage = TitleButton(pageMenu, QStringLiteral("定价信息"), "btnFixingPage");
    btnFixingPage->setChecked(true);
    btnOrderPage = TitleButton(pageMenu, QStringLiteral("申报流水"), "btnOrderPage");
    connect(btnFixingPage, &QPushButton::clicked, this, [this] { stackedWidget->setCurrentIndex(0); });
    connect(btnOrderPage, &QPushButton::clicked, this, [this] { stackedWidget->setCurrentIndex(1); });
    // At this point the layout holds the combo row at 0 and the stack at 1, so the menu lands
    // between them. The later insert at 0 gives system menu, combo row, page menu, stack; with the
    // two inserts swapped, the page menu would stand above the combo row.
    main->insertWidget(1, pageMenu);

    systemMenu = new ssTitleMenu(kSystemMenuStyle, this);
    btnSystem = TitleButton(systemMenu, QStringLiteral("系统"), "btnSystem");
    btnSystem->setChecked(true);
    btnView = TitleButton(systemMenu, QStringLiteral("查看"), "btnView");
    auto* viewMenu = new QMenu(btnView);
    actQuotation = viewMenu->addAction(QStringLiteral("全屏报价合约行情"));
    connect(actQuotation, &QAction::triggered, this, &FPInformationForm::ShowQuotationDlg);
    btnView->setMenu(viewMenu);
    btnTrade = TitleButton(systemMenu, QStringLiteral("交易"), "btnTrade");
    auto* tradeMenu = new QMenu(btnTrade);
    actReferencePrice = tradeMenu->addAction(QStringLiteral("参考价录入"));
    connect(actReferencePrice, &QAction::triggered, this, &FPInformationForm::ShowReferenceInputDlg);
    btnTrade->setMenu(tradeMenu);
    btnQuery = TitleButton(systemMenu, QStringLiteral("查询"), "btnQuery");
    auto* queryMenu = new QMenu(btnQuery);
    for (const FpQueryEntry& entry : FpQueryMenuTable()) {
        QAction* action = queryMenu->addAction(QString::fromUtf8(entry.caption));
        m_queryActions.emplace(action, entry);
        // m_queryActions is for looking up an entry by its action; this list is what keeps the
        // order of the menu.
        m_queryOrder.push_back(action);
        connect(action, &QAction::triggered, this, [this, action] { OpenQuery(action); });
    }
    btnQuery->setMenu(queryMenu);
    main->insertWidget(0, systemMenu);
}

void FPInformationForm::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (!wparam)
        return;
    switch (msgId) {
    case FpBusMsg::kGameState: {
        // The record belongs to the publisher and may be gone when the queued call runs, so the
        // lambda carries its own copy.
        const FpGameState state = *reinterpret_cast<const FpGameState*>(wparam);
        RunOnThreadOf(this, [this, state] { OnGameState(state); });
        break;
    }
    case FpBusMsg::kRoundQuotation: {
        const FpRoundQuotation round = *reinterpret_cast<const FpRoundQuotation*>(wparam);
        RunOnThreadOf(this, [this, round] { OnRoundQuotation(round); });
        break;
    }
    case FpBusMsg::kInstChanged: // GUI thread
        TakeInst(*reinterpret_cast<const std::string*>(wparam));
        RefreshFixingPage();
        break;
    case UiBusMsg::kMenuWindowClosed: // GUI thread
        // Only the entry is removed here; the next OpenWindow with this key then creates a new
        // window.
        m_windows.erase(*reinterpret_cast<const std::string*>(wparam));
        break;
    default:
        break;
    }
}

void FPInformationForm::OnGameState(const FpGameState& state)
{
    // The store has taken in the state before the message went out, so the refresh already reads
    // the new game. m_gameId is left alone here; it changes through SetGameId and SyncState.
    if (state.GameID != m_gameId)
        RefreshFixingPage();
}

void FPInformationForm::OnRoundQuotation(const FpRoundQuotation& round)
{
    if (round.ProdCode != m_inst)
        return;
    // An empty m_gameId means that no game has been set yet, so nothing is cleared. With "A" set
    // and a round of "B" arriving, both tables are emptied first, which keeps B's round 1 from
    // standing among A's rows.
    if (!m_gameId.empty() && round.GameID != m_gameId) {
        twFixingPrice->ClearRows();
        twOrderFlow->ClearRows();
    }
    twFixingPrice->UpdateRound(round);
}

void FPInformationForm::TakeInst(const std::string& prodCode)
{
    // The message brings only a product code, so the bourse is filled in before the combo is asked
    // to select the instrument.
    InsInfo key(prodCode);
    key.bourseId = kSpotBourse;
    {
        // Without the blocker a changed index would run on_cmbInst_currentIndexChanged, which
        // would publish kInstChanged again while that message is still being handled.
        const QSignalBlocker blocker(cmbInst);
        cmbInst->SelectInst(key);
    }
    // Taken from the argument and not from the combo, so the form follows the product whatever the
    // combo ends up selecting.
    m_inst = prodCode;
    twOrderFlow->SetInst(m_inst);
}

void FPInformationForm::SyncState(const std::string& gameId, const std::string& roundId, const std::string& prodCode)
{
    if (gameId != m_gameId) {
        m_gameId = gameId;
        RefreshFixingPage();
    }
    m_roundId = roundId;
    TakeInst(prodCode);
    // TakeInst does not rebuild the page, so this is the refresh that shows the new product; the
    // one above still runs with the old product.
    RefreshFixingPage();
}

void FPInformationForm::SetGameId(const std::string& gameId)
{
    // A refresh reloads the order flow and emits a signal, so setting the same game again is
    // skipped.
    if (gameId == m_gameId)
        return;
    m_gameId = gameId;
    RefreshFixingPage();
}

void FPInformationForm::on_cmbInst_currentIndexChanged(int index)
{
    // Qt reports -1 when the combo has no current item; the form then keeps the product it had.
    if (index < 0) {
        ShowInfoBox(this, QStringLiteral("请选择合约"), QStringLiteral("提示"));
        return;
    }
    m_inst = cmbInst->CurrentInst().prodCode;
    twOrderFlow->SetInst(m_inst);
    // Set before the message goes out, so a subscriber that asks the store for the current product
    // gets the new one.
    CFPAgInfoMgr::GetInstance().SetCurProdCode(m_inst);
    // The window, the trade form and this form follow (GUI thread, read during the call).
    const std::string code = m_inst;
    CMessageBus::Instance().Publish(FpBusMsg::kInstChanged, reinterpret_cast<WPARAM>(&code), 0, 1);
    RefreshFixingPage();
}

void FPInformationForm::RefreshFixingPage()
{
    // Clearing comes first so that an empty product, or one without a state or rounds, leaves an
    // empty page and not the old rows.
    twFixingPrice->Clear();
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    if (!m_inst.empty()) {
        const std::vector<FpRoundQuotation> rounds = store.GetRoundQuotations(m_inst);
        FpGameState state;
        store.CopyGameState(state, m_inst);
        // Without a game state the GameID is empty and would match rounds that carry no GameID,
        // hence the check. With rounds 1 and 2 of game A and round 1 of game B stored, and B in
        // the state, only B's round is shown.
        if (!rounds.empty() && !state.GameID.empty()) {
            for (const FpRoundQuotation& round : rounds)
                if (round.GameID == state.GameID)
                    twFixingPrice->UpdateRound(round);
        }
    }
    twOrderFlow->Reload();
    // Emitted on each refresh, even one that finds no rounds, and only after both tables have been
    // dealt with.
    emit FixingPageRefreshed();
}

template <typename Create>
QWidget* FPInformationForm::OpenWindow(const std::string& key, Create create)
{
    auto found = m_windows.find(key);
    QWidget* window = found == m_windows.end() ? nullptr : found->second;
    // `create` runs only when no window is kept under the key; a hidden one is shown again as it
    // was.
    if (!window) {
        window = create();
        m_windows[key] = window;
    }
    if (window->isVisible())
        window->activateWindow();
    else
        window->show();
    return window;
}

void FPInformationForm::ShowQuotationDlg()
{
    OpenWindow(kQuotationKey, [this] {
        auto* dlg = new FpQuotationDlg(this);
        dlg->SetMenuKey(kQuotationKey);
        // Runs only on creation: choosing the menu item again brings the existing window forward
        // without passing it the current product, round or game.
        dlg->SetProduct(m_inst, m_roundId, m_gameId);
        return dlg;
    });
}

void FPInformationForm::ShowReferenceInputDlg()
{
    OpenWindow(kReferencePriceKey, [this] {
        auto* dlg = new ReferencePriceInputDlg(this);
        dlg->SetMenuKey(kReferencePriceKey);
        return dlg;
    });
}

void FPInformationForm::OpenQuery(QAction* action)
{
    auto entry = m_queryActions.find(action);
    if (entry == m_queryActions.end())
        return;
    const std::string key = entry->second.queryId;
    OpenWindow(key, [this, key] {
        auto* dlg = new FpPageQueryDlg(this);
        // The query id is both the window's key and the query it loads, so different queries can
        // be open side by side while each has one window.
        dlg->SetMenuKey(key);
        dlg->InitQuery(key);
        return dlg;
    });
}

QWidget* FPInformationForm::WindowOf(const std::string& key) const
{
    // Looks the window up without creating it; null means it was not opened or has been closed
    // since.
    auto found = m_windows.find(key);
    return found == m_windows.end() ? nullptr : found->second;
}
