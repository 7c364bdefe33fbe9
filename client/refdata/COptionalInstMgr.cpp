/*
 * Keeps the user's picked instruments in groups read from an ini file and hands them out as lists,
 * narrowed by market on request. Loading turns each stored item into a key and asks the instrument
 * table for its display name; the market filter asks that table again at each query. The
 * instrument table therefore has to be filled before either step for names and markets to be
 * found.
 */
#include "client/refdata/COptionalInstMgr.h"

#include "client/comm/CAlmList.h"
#include "client/comm/IniMap.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/settings/CSysConfig.h"

namespace {

constexpr const char* kFileName = "DIRUruvuvav";
constexpr const char* kInstKey = "inst";
constexpr const char* kDefaultMarkets = "default";
constexpr const char* kSgeMarkets = "00,01,02";

} // namespace

COptionalInstMgr& COptionalInstMgr::Instance()
{
    static COptionalInstMgr instance;
    return instance;
}

void COptionalInstMgr::Load()
{
    LoadFrom(CSysConfig::Instance().GetSettingIniPath(kFileName));
}

void COptionalInstMgr::LoadFrom(const std::string& path)
{
    IniMap file;
    if (file.Load(path, std::string()) != 0)
        return;
    for (const auto& [section, values] : file) {
        auto inst = values.find(kInstKey);
        if (inst == values.end())
            continue;
        // Creates the group on first sight and empties it on a reload, so items removed from the
        // file go away instead of piling up.
        std::vector<InsInfo>& group = m_groups[section];
        group.clear();
        const CAlmList list(inst->second, 0);
        for (size_t i = 0; i < list.Count(); ++i) {
            const CAlmList child = list.GetChild(i);
            InsInfo key(child.GetString(0));
            // An item without a second field takes its section name as the bourse id.
            key.bourseId = child.Count() >= 2 ? child.GetString(1) : section;
            key.instCode = CInstMgr::Instance().GetDisplayName(key);
            group.push_back(key);
        }
    }
}

const std::vector<InsInfo>* COptionalInstMgr::FindGroup(const std::string& group) const
{
    auto it = m_groups.find(group == "05" ? std::string("01") : group);
    return it == m_groups.end() ? nullptr : &it->second;
}

void COptionalInstMgr::CopyGroup(std::vector<InsInfo>& out, const std::string& group) const
{
    if (const std::vector<InsInfo>* keys = FindGroup(group))
        out = *keys;
}

void COptionalInstMgr::FilterInto(std::vector<InsInfo>& out, const std::vector<InsInfo>& keys,
                                  const std::string& marketList)
{
    for (const InsInfo& key : keys) {
        std::string markets = marketList;
        // Resolved for each key, because one group may hold keys of several bourses.
        if (markets == kDefaultMarkets)
            markets = Business::IsSgeBourse(key.bourseId) ? kSgeMarkets : "";
        if (markets.empty()) {
            out.push_back(key);
            continue;
        }
        const std::string market = CInstMgr::Instance().GetMarketId(key);
        if (market.size() > markets.size())
            continue;
        // A text search: "01" occurs in "00,01,02", "03" does not. A key without a market passes.
        if (market.empty() || markets.find(market) != std::string::npos)
            out.push_back(key);
    }
}

void COptionalInstMgr::GetInsts(std::vector<InsInfo>& out, const std::string& group,
                                const std::string& marketList) const
{
    if (!group.empty()) {
        if (const std::vector<InsInfo>* keys = FindGroup(group))
            FilterInto(out, *keys, marketList);
        return;
    }
    for (const auto& entry : m_groups)
        FilterInto(out, entry.second, marketList);
    // Groups may share a key. The whole vector is handed over, including what the caller had in it
    // before.
    Business::UniqueInstKeys(out);
}
