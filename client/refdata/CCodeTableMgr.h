#pragma once
// Internal to the client: the code tables of the server: for every code type
// the codes and their display texts, in arrival order. Filled once per login
// (login answer, request "1001" or the cache); afterwards only read, from any
// thread, without a lock. No lookup fails: a missing code gives the code back.

#include "client/refdata/CAlmHtmBase.h"
#include "client/refdata/CodeItem.h"

#include <map>
#include <string>
#include <vector>

class CCodeTableMgr : public CAlmHtmBase
{
public:
    static CCodeTableMgr& Instance();

    CCodeTableMgr();
    virtual ~CCodeTableMgr() = default;

    // Empties the map, then loads (see CAlmHtmBase::Init).
    bool Init(const CAlmList* list) override;
    // Request "1001" ("查询码表").
    bool Load() override;
    // Level-0 elements; items 0, 1, 2 are code type, code id and text.
    void ParseAlm(const CAlmList& list) override;
    // Rows with "code_type", "code_id" and "code_desc".
    void ParseHtm(const CAlmRecordSet& records) override;

    void AddCode(const std::string& codeType, const CodeItem& item);
    // Forgets every code type (tests; Init empties the map itself).
    void Clear() { m_codes.clear(); }
    // The text of the first item with that id; the id itself when there is none.
    std::string GetCodeDesc(const std::string& codeType, const std::string& codeId) const;
    // The id of the first item with that text; the text itself when there is none.
    std::string GetCodeId(const std::string& codeType, const std::string& text) const;
    std::vector<CodeItem> GetCodeList(const std::string& codeType) const;

    std::string GetBuyOrSellName(const std::string& code) const { return GetCodeDesc("b_buyorsell", code); }
    std::string GetOffsetFlagName(const std::string& code) const { return GetCodeDesc("b_offset_flag", code); }
    std::string GetLongOrShortName(const std::string& code) const { return GetCodeDesc("b_longorshort", code); }
    std::string GetDeliFlagName(const std::string& code) const { return GetCodeDesc("b_deli_flag", code); }
    std::string GetMarketName(const std::string& code) const { return GetCodeDesc("b_market_id", code); }
    std::string GetExchCodeName(const std::string& code) const { return GetCodeDesc("exch_code", code); }
    // By bourse: "01" "b_inst_stat", "02" "b_future_inst_stat", "03"
    // "b_lon_inst_stat"; any other bourse gives the state unchanged.
    std::string GetInstStateName(const std::string& state, const std::string& bourseId) const;

private:
    // `result` of the first item of the type whose `key` equals `value`; `value` when none.
    std::string FindFirst(const std::string& codeType, std::string CodeItem::*key, const std::string& value,
                          std::string CodeItem::*result) const;

    std::map<std::string, std::vector<CodeItem>> m_codes;
};
