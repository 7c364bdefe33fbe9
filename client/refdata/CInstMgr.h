#pragma once
// Internal to the client: the table of tradable instruments, one record per
// product code, one map per exchange ("01" with "05" and "SGE"; "02" "SHFE";
// "03" "LBMA"). Filled after login from "1002" or the ServerData.ini cache;
// records are only ever added, and a product code already present keeps its
// first record.
//
// No lock on the instrument maps: they are filled on the GUI thread before the
// broadcast stream opens and only read afterwards. The instrument-number map
// has its own lock (the broadcast handlers read it).

#include "client/refdata/CAlmHtmBase.h"
#include "client/refdata/InstRecord.h"

#include "framework/threads/CMutex.h"

#include <map>
#include <string>
#include <vector>

class CInstMgr : public CAlmHtmBase
{
public:
    using InstMap = std::map<std::string, InstRecord>;

    static CInstMgr& Instance();
    CInstMgr();

    // "1002" ("获取合约信息") with oper_flag 1, a message on failure only. A
    // table without rows counts as a failure.
    bool Load() override;
    // The login-answer form: one row per element, fields by position.
    void ParseAlm(const CAlmList& list) override;
    void ParseHtm(const CAlmRecordSet& records) override;
    // Files the record under its bourse; other bourses are dropped, a product
    // code already present keeps its record.
    void AddInst(const InstRecord& record);
    // Forgets every instrument (tests).
    void ClearInsts();

    // ---- lookups (none fails: absent instruments give the documented value) --
    const InstMap* GetMapByBourseId(const std::string& bourseId) const;
    const InstMap& GetMapByExchange(const std::string& exchange) const;
    const InstRecord* FindInst(const InsInfo& key) const;
    const InstRecord* GetInst(const InsInfo& key) const { return FindInst(key); }
    bool GetTick(double& tick, const InsInfo& key) const;
    // The price multiplier when `priceMultiplier` is set, else the measure unit.
    bool GetUnit(double& unit, const InsInfo& key, bool priceMultiplier) const;
    std::string GetMarketId(const InsInfo& key) const;
    std::string GetProdName(const InsInfo& key) const;
    std::string GetDisplayName(const InsInfo& key) const;
    // The product group.
    std::string GetVarietyId(const InsInfo& key) const;
    int GetHandsFromWeight(int weight, const InsInfo& key) const;
    int GetWeightFromHands(int lots, const InsInfo& key) const;
    double GetWeight(int lots, const InsInfo& key) const;
    // The product code of the first record whose inst_code is `name`; the
    // text itself when none.
    std::string FindCodeByName(const std::string& name, const std::string& bourseId) const;
    // Keys of the bourse's records of a market (any when empty) whose product
    // code contains `filter` (case folded), in product-code order.
    void GetInstsByMarket(std::vector<InsInfo>& out, const std::string& bourseId, const std::string& market,
                          const std::string& filter) const;
    // Keys by a market list ("default": "00,01,02" on the gold exchange); an
    // empty bourse id walks "01", "02" and "03".
    void GetInstList(std::vector<InsInfo>& out, const std::string& bourseId, const std::string& marketList) const;

    // Instrument numbers of the broadcasts: empty when the number is unknown.
    std::string GetInstIdByInstNo(const std::string& instNo) const;
    void SetInstNo(const std::string& instNo, const std::string& instId);
    void Clear();

private:
    static void SetPriceMultiplier(InstRecord& record);
    void AppendByMarketList(std::vector<InsInfo>& out, const std::string& bourseId,
                            const std::string& marketList) const;

    InstMap m_sge;
    InstMap m_shfe;
    InstMap m_lbma;
    mutable CMutex m_instNoMutex;
    std::map<std::string, std::string> m_idByNo;
};
