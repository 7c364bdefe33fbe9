/*
 * Keeps one map of instruments, keyed by instid, behind one mutex, and answers lookups by id or by
 * number from it. Fill builds its map before taking the lock, so a reader meets the old table or
 * the new one, not a mixture. The lookups hand out copies, so no caller holds a reference into the
 * map once the lock is gone. BuildStdQuoteKeys joins a copy of the table with the tenor names and
 * due dates of RfqMgr.
 */
#include "client/rfq/InstMgrRfq.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/rfq/RfqMgr.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The text up to its first NUL byte.
std::string UpToNul(const std::string& text)
{
    // Without a NUL, find returns npos and substr then takes the whole text.
    return text.substr(0, text.find('\0'));
}

}  // namespace

InstMgrRfq& InstMgrRfq::Instance()
{
    static InstMgrRfq table;
    return table;
}

void InstMgrRfq::Fill(CAlmRecordSet records)
{
    std::map<std::string, RfqInstRecord> insts;
    for (size_t r = 0; r < records.RowCount(); ++r) {
        RfqInstRecord rec;
        rec.instid = records.GetString(r, "instid");
        rec.instno = records.GetString(r, "instno");
        rec.instname = records.GetString(r, "instname");
        rec.marketno = records.GetString(r, "marketno");
        rec.varietytype = records.GetString(r, "varietytype");
        rec.varietyid = records.GetString(r, "varietyid");
        rec.instunit = UpToNul(records.GetString(r, "instunit"));
        rec.fdtick = records.GetDouble(r, "fdtick");
        rec.swaptick = records.GetDouble(r, "swaptick");
        rec.regtick = records.GetDouble(r, "regtick");
        rec.maxhand = UpToNul(records.GetString(r, "maxhand"));
        rec.minhand = UpToNul(records.GetString(r, "minhand"));
        rec.instopenflag = records.GetString(r, "instopenflag");
        rec.refprice = records.GetDouble(r, "refprice");
        rec.inststate = records.GetString(r, "inststate");
        // The key is read before the move assignment empties rec, since std::move itself is only a
        // cast.
        insts[rec.instid] = std::move(rec);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // After the swap insts holds the old table. It was declared before the lock, so it is
    // destroyed after the unlock and readers don't wait for that.
    m_insts.swap(insts);
}

std::string InstMgrRfq::GetInstName(const std::string& instNo) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_insts) {
        // The map is ordered by instid, so a search by number has to scan it.
        if (entry.second.instno == instNo)
            return entry.first;
    }
    return {};
}

std::map<std::string, RfqInstRecord> InstMgrRfq::GetAll() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_insts;
}

std::string InstMgrRfq::GetInstNo(const std::string& instId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_insts.find(instId);
    return it == m_insts.end() ? std::string() : it->second.instno;
}

bool InstMgrRfq::GetWeight(double& weight, int hands, const std::string& instId) const
{
    weight = 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_insts.find(instId);
    if (it == m_insts.end())
        return false;
    // In 64 bits: the hands box takes counts whose weight passes 2^31 grams.
    const int64_t unit = std::atoi(it->second.instunit.c_str());
    // For example 3,000,000 hands of unit 1000 give 3,000,000,000, which a 32-bit int can't hold.
    weight = static_cast<double>(static_cast<int64_t>(hands) * unit);
    return true;
}

bool InstMgrRfq::HasInst(const std::string& instId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_insts.count(instId) != 0;
}

void InstMgrRfq::BuildStdQuoteKeys(std::vector<RfqQuoteKey>& keys) const
{
    const std::vector<std::string> names = RfqMgr::Instance().GetTenorNames();
    // This also protects the subtraction below: size() is unsigned, so an empty list would wrap n
    // to a huge count.
    if (names.size() <= 1)
        return;
    const size_t n = names.size() - 1;
    std::vector<std::string> dates(n);
    for (size_t i = 0; i < n; ++i)
        dates[i] = RfqMgr::Instance().GetDueDate(names[i]);
    // The loop runs over a copy, so the mutex is free while the lines are built.
    for (const auto& entry : GetAll()) {
        RfqQuoteKey k;
        k.instID = entry.second.instid;
        k.instNo = entry.second.instno;
        for (size_t i = 0; i < n; ++i) {
            k.ternorName = names[i];
            k.dueDate = dates[i];
            k.farTernorName.clear();
            k.farDueDate.clear();
            keys.push_back(k);
        }
        // With three usable tenors the pairs are (0,1), (0,2) and (1,2), so an instrument gets 3 +
        // 3 = 6 lines.
        for (size_t j = 0; j < n; ++j)
            for (size_t i = j + 1; i < n; ++i) {
                k.ternorName = names[j];
                k.dueDate = dates[j];
                k.farTernorName = names[i];
                k.farDueDate = dates[i];
                keys.push_back(k);
            }
    }
}
