/*
 * Shows matches in a table with one row per match key. Rows arrive by two paths that both end in
 * AddMatch: Reload walks a copy of the store's matches, and OnMessage queues a copy of a newly
 * announced one. m_shown holds the keys of the rows and decides whether a match gets a row, so it
 * has to be emptied together with the table, as ClearRows does. Cells are addressed by column
 * name, which is why the columns are loaded before a fill.
 */
#include "client/rfq/MatchFlowRfq.h"

#include "client/comm/QueuedCall.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqOrder.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"

#include <QGridLayout>

#include <functional>
#include <vector>

namespace {

// The type is registered on the first call, which the constructor makes before a row exists; later
// calls return the same id. RowKey compares against this id to recognise row data.
int RowTypeId()
{
    static const int id = qRegisterMetaType<D_MatchFlowRfq>("D_MatchFlowRfq");
    return id;
}

std::string Desc(const char* table, const std::string& code)
{
    return CCodeTableMgr::Instance().GetCodeDesc(table, code);
}

}  // namespace

MatchFlowRfq::MatchFlowRfq(QWidget* parent) : QWidget(parent)
{
    RowTypeId();
    BuildForm();
    LoadColumns();
    // Subscribed before the first fill: a match stored meanwhile is both in
    // the copy and in a queued message, and its key keeps it to one row.
    CMessageBus& bus = CMessageBus::Instance();
    for (int id : {RfqBusMsg::kMatch, BusMsgId::kSysInit, BusMsgId::kColumnsChanged, RfqBusMsg::kClearLists})
        bus.Subscribe(id, this);
    Reload();
}

MatchFlowRfq::~MatchFlowRfq()
{
    CMessageBus& bus = CMessageBus::Instance();
    // Keep this list equal to the constructor's: an id missing here would leave the bus with a
    // subscriber that no longer exists.
    for (int id : {RfqBusMsg::kMatch, BusMsgId::kSysInit, BusMsgId::kColumnsChanged, RfqBusMsg::kClearLists})
        bus.Unsubscribe(id, this);
}

void MatchFlowRfq::BuildForm()
{
    setObjectName("MatchFlowRfq");
    setWindowTitle("Form");
    resize(497, 262);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName("frame_central");
    grid->addWidget(frame, 0, 0);
    auto* inner = new QGridLayout(frame);
    inner->setObjectName("gridLayout_2");
    m_table = new GtTableWidget(frame);
    m_table->setObjectName("tableWidget");
    inner->addWidget(m_table, 0, 0);
}

void MatchFlowRfq::LoadColumns()
{
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(kListId).c_str());
}

void MatchFlowRfq::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    // The record lives only during the publish call: copied, then applied on
    // the GUI thread in arrival order.
    std::function<void()> work;
    // What wparam points to depends on the message id: a match, an init record or a list id. Each
    // cast is therefore valid only within its own case, after the null test. kClearLists doesn't
    // read it.
    switch (msgId) {
    case RfqBusMsg::kMatch:
        if (!wparam)
            return;
        work = [this, match = *reinterpret_cast<const RfqMatchInfo*>(wparam)] { AddMatch(match); };
        break;
    case BusMsgId::kSysInit:
        if (!wparam || reinterpret_cast<const SysInitInfo*>(wparam)->bourse_id != "01")
            return;
        work = [this] { ClearRows(); };
        break;
    case BusMsgId::kColumnsChanged:
        if (!wparam || *reinterpret_cast<const std::string*>(wparam) != kListId)
            return;
        // The Reload at the end matters for the keys as well as the rows: it empties m_shown
        // through ClearRows. With the old keys still there, AddMatch would skip the matches shown
        // before and the rebuilt table would lack them.
        work = [this] {
            m_table->ClearAll();
            LoadColumns();
            Reload();
        };
        break;
    case RfqBusMsg::kClearLists:
        work = [this] { ClearRows(); };
        break;
    default:
        return;
    }
    PostQueuedCall(this, std::move(work));
}

void MatchFlowRfq::ClearRows()
{
    m_table->ClearRows();
    // Keys left behind would make AddMatch refuse the same matches on the next fill.
    m_shown.clear();
}

void MatchFlowRfq::Reload()
{
    ClearRows();
    std::vector<RfqMatchInfo> matches;
    OrderMgrRfq::Instance().GetMatches(matches);
    // Each match goes in at row 0 and pushes the earlier ones down, so stored matches A, B, C
    // appear as C, B, A.
    for (const RfqMatchInfo& match : matches)
        AddMatch(match);
}

std::string MatchFlowRfq::RowKey(int row) const
{
    const QVariant data = m_table->RowData(row, Qt::UserRole);
    // A row without data yields a QVariant of another type, and the result is then the empty text.
    return data.userType() == RowTypeId() ? data.value<D_MatchFlowRfq>().matchKey : std::string();
}

void MatchFlowRfq::AddMatch(const RfqMatchInfo& match)
{
    // The second member of insert's result is false when the key was already present. The test
    // comes before insertRow, so a repeat leaves the table untouched.
    if (!m_shown.insert(match.matchKey).second)
        return;
    GtTableWidget& t = *m_table;
    t.insertRow(0);
    const RfqOrderFields& f = match.fields;
    t.SetCellText(0, "matchNo", match.matchNo);
    t.SetCellText(0, "orderNo", match.orderNo);
    t.SetCellText(0, "instCode", f.key.instID);
    t.SetCellText(0, "exchType", RfqDirectionText(f));
    t.SetCellText(0, "price", FormatRfqPrice(f.price));
    t.SetCellInt(0, "amount", f.quantity);
    t.SetCellText(0, "matchTime", Util::FormatTimeText(match.matchTime()));
    t.SetCellText(0, "dueDate", f.key.dueDate);
    t.SetCellText(0, "ternorName", f.key.ternorName);
    t.SetCellText(0, "bs", Desc("b_buyorsell", f.buyOrSell));
    t.SetCellText(0, "orderOrReg", Desc("b_tradeorregist", match.tradeOrRegist));
    t.SetCellText(0, "matchType", Desc("b_rfqmatch_type", match.matchType));
    t.SetCellText(0, "nearOrFar", Desc("b_nearorfar", match.nearOrFar));
    t.SetCellText(0, "forceOrderFlag", Desc("b_forceorderflag", match.forceOrderFlag));
    t.SetCellText(0, "associatedSwapId", match.associatedSwapId);
    // Makes sure a key cell exists before the row data is set. The empty item goes into the key
    // column, or into column 0 when KeyColumn is negative; a table without columns gets none.
    if (!t.KeyItem(0) && t.columnCount() > 0)
        t.setItem(0, t.KeyColumn() < 0 ? 0 : t.KeyColumn(), new QTableWidgetItem());
    // Stored under the same role that RowKey reads.
    t.SetRowData(0, QVariant::fromValue(D_MatchFlowRfq{match.matchKey}), Qt::UserRole);
}
