#include "client/rfq/InstMgrRfq.h"

#include "client/comm/CAlmRecordSet.h"

namespace {

// The text up to its first NUL byte.
std::string UpToNul(const std::string& text)
{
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
        insts[rec.instid] = std::move(rec);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_insts.swap(insts);
}

std::string InstMgrRfq::GetInstName(const std::string& instNo) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_insts) {
        if (entry.second.instno == instNo)
            return entry.first;
    }
    return {};
}
