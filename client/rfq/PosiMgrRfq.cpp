/*
 * Keeps the latest set of RFQ positions. SetPositions parses a query answer into a fresh map
 * without the lock, swaps it in under the lock and then publishes, so GetPositions returns either
 * the old set or the new one, never a mixture.
 */
#include "client/rfq/PosiMgrRfq.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CMessageBus.h"
#include "client/settings/NumberText.h"

namespace {

int32_t LeadingInt(const CAlmRecordSet& rows, size_t row, const char* field)
{
    return Util::TextToInt(rows.GetString(row, field), 10);
}

}  // namespace

PosiMgrRfq& PosiMgrRfq::Instance()
{
    static PosiMgrRfq store;
    return store;
}

void PosiMgrRfq::SetPositions(const CAlmRecordSet& rows)
{
    Positions fresh;
    for (size_t row = 0; row < rows.RowCount(); ++row) {
        RfqPosiItem item;
        item.key.instID = rows.GetString(row, "instno");
        item.key.dueDate = rows.GetString(row, "duedate");
        item.last_rfq_posi_amt = LeadingInt(rows, row, "last_rfq_posi_amt");
        item.curr_rfq_posi_amt = LeadingInt(rows, row, "curr_rfq_posi_amt");
        item.curr_rfq_can_use = LeadingInt(rows, row, "curr_rfq_can_use");
        item.curr_buy_amt = LeadingInt(rows, row, "curr_buy_amt");
        item.curr_sell_amt = LeadingInt(rows, row, "curr_sell_amt");
        item.curr_posi_bal = Util::ReadDecimal(rows.GetString(row, "curr_posi_bal"));
        fresh[item.key] = item;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The old content moves into fresh and is freed after the lock is released, which keeps
        // the locked time short.
        m_positions.swap(fresh);
    }
    // An answer without rows is announced too, so that a list showing the positions empties.
    CMessageBus::Instance().Publish(BusMsgId::kRfqPositions, 0, 0, 1);
}

PosiMgrRfq::Positions PosiMgrRfq::GetPositions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_positions;
}

void PosiMgrRfq::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_positions.clear();
}
