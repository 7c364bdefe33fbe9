/*
 * Caption and name look-ups are built on the virtual list getters, so overriding GetCodeList or
 * GetVarieties is enough to feed them. The base getters return nothing, which sends each search
 * straight to its fallback.
 */
#include "client/ui/RefDataLookup.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/InsInfo.h"

namespace {

const RefDataLookup* g_installed = nullptr;

}  // namespace

RefDataLookup::~RefDataLookup() = default;

const RefDataLookup& RefDataLookup::Instance()
{
    static const RefDataLookup none;
    // The pointer is read on each call, so a reference kept from before an Install still names the
    // old look-up.
    return g_installed ? *g_installed : none;
}

void RefDataLookup::Install(const RefDataLookup* lookup)
{
    g_installed = lookup;
}

std::vector<RefDataLookup::CodePair> RefDataLookup::GetCodeList(const std::string& /*codeType*/) const
{
    return {};
}

std::string RefDataLookup::GetCodeDesc(const std::string& codeType, const std::string& code) const
{
    // The first match wins when a code occurs twice.
    for (const CodePair& pair : GetCodeList(codeType))
        if (pair.first == code)
            return pair.second;
    return code;
}

std::vector<RefDataLookup::IdName> RefDataLookup::GetVarieties() const
{
    return {};
}

std::string RefDataLookup::GetVarietyName(const std::string& varietyId, bool idWhenUnknown) const
{
    for (const IdName& variety : GetVarieties())
        if (variety.first == varietyId)
            return variety.second;
    // For an unlisted id "X", true gives "X" and false gives "".
    return idWhenUnknown ? varietyId : std::string();
}

std::vector<RefDataLookup::IdName> RefDataLookup::GetOffsetVarieties() const
{
    return {};
}

std::string RefDataLookup::GetStorName(const std::string& /*storId*/) const
{
    return {};
}

std::string RefDataLookup::GetEtfName(const std::string& /*etfId*/) const
{
    return {};
}

std::string RefDataLookup::GetMarketId(const InsInfo& /*inst*/) const
{
    return {};
}

CAlmRecordSet RefDataLookup::GetTraderDetail() const
{
    return {};
}
