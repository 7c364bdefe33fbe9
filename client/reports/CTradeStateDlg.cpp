/*
 * Lists the instruments of bourse "01" in three tables, one per market, and keeps their state text
 * current. RebuildTables fills each table from the instrument manager and, along with the rows,
 * the index m_instItems that leads from an instrument id to its cell. OnMessage touches no widget
 * itself: it posts the work to the window, where a state change goes through the market to the
 * table and through the index to the row, while a system start message rebuilds everything. The
 * form has to exist before the tables are filled, and the rows and the index must be replaced
 * together.
 */
#include "client/reports/CTradeStateDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <vector>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/InsInfo.h"
#include "client/comm/QueuedCall.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QuoteFacade.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

namespace {

constexpr const char* kSpotMarket = "00";
constexpr const char* kForwardMarket = "01";
constexpr const char* kDeferMarket = "02";
constexpr const char* kBourse = "01";
constexpr const char* kListName = "TradeState";

// An empty code yields an empty cell without asking the code table.
QString CodeText(const char* table, const std::string& code)
{
    return code.empty() ? QString() : QString::fromStdString(CCodeTableMgr::Instance().GetCodeDesc(table, code));
}

}  // namespace

CTradeStateDlg::CTradeStateDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setObjectName(QStringLiteral("CTradeStateDlg"));
    setWindowTitle(QStringLiteral("交易状态"));
    m_columnPath = CSysConfig::Instance().GetListIniPath(kListName);
    // All three tables load the same column file, so the keys "Market", "Inst" and "InstState"
    // used below apply to each of them.
    for (GtTableWidget* table : {twDeferMarket, twForwardMarket, twSpotMarket})
        table->InitColumns(m_columnPath.c_str());
    RebuildTables();
    // Subscribing comes last because the posted handlers use the table pointers and the index,
    // which are filled by now.
    CMessageBus::Instance().Subscribe(BusMsgId::kInstState, this);
    m_subscriptions.Add(BusMsgId::kSysInit, this);
    resize(kWidth, kHeight);
}

// Both subscriptions end here, while the members still exist; a broadcast arriving during the base
// destructors would meet an object that has lost them.
CTradeStateDlg::~CTradeStateDlg()
{
    CMessageBus::Instance().Unsubscribe(BusMsgId::kInstState, this);
    m_subscriptions.Clear();
}

void CTradeStateDlg::BuildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // target holds the address of a member pointer, so the loop can store each new table in its
    // member. The array order is also the column order: spot in column 0, deferred in 1, forward
    // in 2.
    struct Market
    {
        const char* box;
        const char* title;
        const char* layout;
        const char* table;
        bool vertical;
        GtTableWidget** target;
    } markets[] = {
        {"gbSpotMarket", "现货市场", "verticalLayout", "twSpotMarket", true, &twSpotMarket},
        {"gbDeferMarket", "延期市场", "horizontalLayout", "twDeferMarket", false, &twDeferMarket},
        {"gbForwardMarket", "现货即期市场", "horizontalLayout_2", "twForwardMarket", false, &twForwardMarket},
    };
    int column = 0;
    for (const Market& market : markets) {
        auto* box = new QGroupBox(QString::fromUtf8(market.title), this);
        box->setObjectName(QString::fromLatin1(market.box));
        QBoxLayout* layout = market.vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                             : static_cast<QBoxLayout*>(new QHBoxLayout(box));
        layout->setObjectName(QString::fromLatin1(market.layout));
        auto* table = new GtTableWidget(box);
        table->setObjectName(QString::fromLatin1(market.table));
        layout->addWidget(table);
        grid->addWidget(box, 0, column++);
        *market.target = table;
    }
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("widget"));
    auto* row = new QHBoxLayout(bottom);
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->addItem(new QSpacerItem(601, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnClose = new QPushButton(QStringLiteral("关闭"), bottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(btnClose);
    // Row 1, spanning all three market columns.
    grid->addWidget(bottom, 1, 0, 1, 3);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Only a placeholder: the constructor sets the real title after this method returns.
    setWindowTitle(QStringLiteral("Dialog"));
}

void CTradeStateDlg::RebuildTables()
{
    InitMarketData(kSpotMarket, twSpotMarket);
    InitMarketData(kDeferMarket, twDeferMarket);
    InitMarketData(kForwardMarket, twForwardMarket);
}

void CTradeStateDlg::InitMarketData(const std::string& marketId, GtTableWidget* table)
{
    // The index entry is created on first use and emptied before the rows go, because removing a
    // row deletes the cells these pointers refer to.
    auto& items = m_instItems[table];
    items.clear();
    // Sorting waits until every row holds its three cells.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    while (table->rowCount() > 0)
        table->removeRow(0);
    std::vector<InsInfo> instruments;
    CInstMgr::Instance().GetInstList(instruments, kBourse, marketId);
    const QString market = CodeText("b_market_id", marketId);
    for (size_t i = 0; i < instruments.size(); ++i) {
        const int row = static_cast<int>(i);
        InsInfo key = instruments[i];
        // HandleInstStateChange builds its key with the same bourse id, so both paths ask the
        // managers alike.
        key.bourseId = kBourse;
        table->insertRow(row);
        table->SetCellQText(row, "Market", market);
        table->SetCellText(row, "Inst", CInstMgr::Instance().GetDisplayName(key));
        // The first fill takes the state from the stored quotation data; later changes come with
        // the broadcast record.
        table->SetCellQText(row, "InstState", CodeText("b_inst_stat", QuoteFacade::GetInstStateText(key)));
        if (QTableWidgetItem* inst = table->ItemByKey(row, "Inst"))
            items[key.prodCode] = inst;
    }
    table->setSortingEnabled(sorting);
}

// Returns null for a market id without a table here, and the caller then skips the update.
GtTableWidget* CTradeStateDlg::TableOfMarket(const std::string& marketId) const
{
    if (marketId == kSpotMarket)
        return twSpotMarket;
    if (marketId == kDeferMarket)
        return twDeferMarket;
    if (marketId == kForwardMarket)
        return twForwardMarket;
    return nullptr;
}

bool CTradeStateDlg::UpdateInstState(GtTableWidget* table, const std::string& instId, const QString& stateText)
{
    const auto tableItems = m_instItems.find(table);
    if (tableItems == m_instItems.end())
        return false;
    const auto found = tableItems->second.find(instId);
    if (found == tableItems->second.end())
        return false;
    // The row is asked from the cell at this moment, since sorting may have moved it; row() gives
    // -1 for an item that is not in a table.
    const int row = found->second->row();
    return row >= 0 && table->SetCellQText(row, "InstState", stateText);
}

void CTradeStateDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId == BusMsgId::kInstState) {
        if (!wparam)
            return;
        // The record lives only during this call; the copy goes with the
        // queued call and is dropped with it when the window is gone first.
        auto copy = std::make_shared<InstStateUpdate>(*reinterpret_cast<const InstStateUpdate*>(wparam));
        // The lambda owns the copy through the shared pointer, so the raw address passed on stays
        // valid until the handler returns, and no longer.
        PostQueuedCall(this, [this, copy] { HandleInstStateChange(reinterpret_cast<WPARAM>(copy.get()), 0); });
    } else if (msgId == BusMsgId::kSysInit) {
        PostQueuedCall(this, [this] { RebuildTables(); });
    }
}

void CTradeStateDlg::HandleInstStateChange(WPARAM wParam, MYLPARAM)
{
    const auto* record = reinterpret_cast<const InstStateUpdate*>(wParam);
    if (!record)
        return;
    // The record brings only the instrument and its state as used here; the market that selects
    // the table is looked up.
    InsInfo key(record->instID);
    key.bourseId = kBourse;
    const std::string marketId = CInstMgr::Instance().GetMarketId(key);
    const QString stateText = CodeText("b_inst_stat", record->tradeState);
    if (GtTableWidget* table = TableOfMarket(marketId))
        UpdateInstState(table, record->instID, stateText);
    update();
}
