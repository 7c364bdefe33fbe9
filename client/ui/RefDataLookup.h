// Internal: what the UI kit reads of the reference tables and the session:
// code tables, varieties, offset varieties, warehouses, ETF names, market ids
// of instruments and the seat/trader table.
//
// The tables are downloaded after login by the reference-data area; the
// program installs the look-up that reads them at start-up
// (InstallRefDataLookups). Without it the default one answers as before
// login: no codes, every id unknown.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CAlmRecordSet;
struct InsInfo;

class RefDataLookup
{
public:
    // {code_id, code_desc}
    using CodePair = std::pair<std::string, std::string>;
    // {id, name}: varieties (variety_id, name), offset varieties (offset_id, offset_name).
    using IdName = std::pair<std::string, std::string>;

    virtual ~RefDataLookup();

    // The look-up in use; the default one until another is installed.
    static const RefDataLookup& Instance();
    // Not owned; null goes back to the default. GUI thread, before use.
    static void Install(const RefDataLookup* lookup);

    // Every code of the table in load order; empty for an unknown table.
    virtual std::vector<CodePair> GetCodeList(const std::string& codeType) const;
    // The caption of a code; the code itself when the table or code is unknown.
    std::string GetCodeDesc(const std::string& codeType, const std::string& code) const;
    // Varieties in load order.
    virtual std::vector<IdName> GetVarieties() const;
    // The variety's name; for an unknown id the id itself when `idWhenUnknown`, else "".
    std::string GetVarietyName(const std::string& varietyId, bool idWhenUnknown) const;
    // Offset varieties in ascending offset_id.
    virtual std::vector<IdName> GetOffsetVarieties() const;
    // Warehouse name; "" when unknown.
    virtual std::string GetStorName(const std::string& storId) const;
    // ETF name; "" when unknown.
    virtual std::string GetEtfName(const std::string& etfId) const;
    // Market id of an instrument ("00", "02" ...); "" when unknown.
    virtual std::string GetMarketId(const InsInfo& inst) const;
    // The session's seat and trader table (rows with "trader_id").
    virtual CAlmRecordSet GetTraderDetail() const;
};
