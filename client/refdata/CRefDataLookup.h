#pragma once
// Internal to the client: the UI kit's view of the reference tables: code
// tables, varieties, offset varieties (loaded on first use), warehouse names
// and market ids. Installed into RefDataLookup by the post-login
// initialisation; ETF names and the trader table keep the kit's defaults.

#include "client/ui/RefDataLookup.h"

class CRefDataLookup : public RefDataLookup
{
public:
    static const CRefDataLookup& Instance();

    std::vector<CodePair> GetCodeList(const std::string& codeType) const override;
    std::vector<IdName> GetVarieties() const override;
    std::vector<IdName> GetOffsetVarieties() const override;
    std::string GetStorName(const std::string& storId) const override;
    std::string GetMarketId(const InsInfo& inst) const override;
};
