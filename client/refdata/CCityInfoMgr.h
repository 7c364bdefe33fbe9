#pragma once
// Internal to the client: the cities and the warehouses that serve them (the
// login answer's "alm_city_code_list", else "1007", else the cache). A city is
// kept only when some warehouse names it, so the warehouses load first.
// Record pointers stay valid until the next Clear.
//
// No lock: loaded on the GUI thread, read by the dialogs on the GUI thread.

#include "client/refdata/CAlmHtmBase.h"
#include "client/refdata/CityRecord.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CCityInfoMgr : public CAlmHtmBase
{
public:
    // The first use loads the table.
    static CCityInfoMgr& GetInstance();
    ~CCityInfoMgr();

    // Clear, then the base's loading.
    bool Init(const CAlmList* list) override;
    // "1007" ("查询城市信息"): the table "htm_code_list".
    bool Load() override;
    // One city per element: code, name, warehouse ids, default warehouse.
    void ParseAlm(const CAlmList& list) override;
    void ParseHtm(const CAlmRecordSet& records) override;
    void Clear();

    std::vector<const CityRecord*> GetCityList() const;
    const CityRecord* FindCity(const std::string& cityCode) const;

private:
    CCityInfoMgr();
    // Stores the city when a warehouse's city code contains its code.
    void StoreIfServed(std::unique_ptr<CityRecord> record);

    std::map<std::string, const CityRecord*> m_byCode;
    std::vector<std::unique_ptr<CityRecord>> m_list;
};
