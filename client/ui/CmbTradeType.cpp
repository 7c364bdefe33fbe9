/*
 * Works out which trade types an instrument allows and fills the field with them. Load finds the
 * market, CodesFor turns exchange and market into a code list, and a false result switches to a
 * fixed list. m_applications is read during Load, so it has to be set beforehand.
 */
#include "client/ui/CmbTradeType.h"

#include <algorithm>
#include <vector>

#include "client/comm/InsInfo.h"
#include "client/ui/RefDataLookup.h"

namespace {

const char* const kTradeTypeTable = "exch_code";
using Codes = std::vector<std::string>;

const Codes kApplicationCodes = {"4045", "4046", "4047", "4048"};

bool IsSpotBourse(const std::string& bourseId)
{
    return bourseId == "01" || bourseId == "05";
}

// The codes offered; false when the fallback list applies.
bool CodesFor(const std::string& bourseId, const std::string& marketId, bool applications, Codes& codes)
{
    // Bourse "01" with market "02" gives four codes, or eight with `applications`. An unlisted
    // market returns false with `codes` untouched.
    if (IsSpotBourse(bourseId)) {
        if (marketId == "00")
            codes = {"4011", "4012"};
        else if (marketId == "02") {
            codes = {"4041", "4042", "4043", "4044"};
            if (applications)
                codes.insert(codes.end(), kApplicationCodes.begin(), kApplicationCodes.end());
        } else if (marketId == "01")
            codes = {"4021", "4022"};
        else if (marketId == "05")
            codes = {"F401", "F402", "F405"};
        else
            return false;
        return true;
    }
    // The market plays no part for this exchange or for "03".
    if (bourseId == "02") {
        codes = {"4051", "4052", "4053", "4054", "4055", "4056"};
        return true;
    }
    if (bourseId == "03") {
        codes = {"4031", "4032"};
        return true;
    }
    return false;
}

}  // namespace

CmbTradeType::CmbTradeType(QWidget* parent) : CCmbCodeTable(parent) {}

void CmbTradeType::AddTradeType(const std::string& code)
{
    AddItem(RefDataLookup::Instance().GetCodeDesc(kTradeTypeTable, code), code);
}

void CmbTradeType::Load(const InsInfo& inst, bool addEmpty)
{
    Restart(kTradeTypeTable, addEmpty);
    const RefDataLookup& ref = RefDataLookup::Instance();
    const auto table = ref.GetCodeList(kTradeTypeTable);
    // Only the spot branch of CodesFor looks at the market, so other exchanges skip the lookup.
    const std::string marketId = IsSpotBourse(inst.bourseId) ? ref.GetMarketId(inst) : std::string();

    Codes codes;
    if (CodesFor(inst.bourseId, marketId, m_applications, codes)) {
        // Walking the table gives its order and drops codes it does not contain.
        for (const auto& pair : table)
            if (std::find(codes.begin(), codes.end(), pair.first) != codes.end())
                AddItem(pair.second, pair.first);
        return;
    }
    Codes fallback = {"4011", "4012", "4041", "4042", "4043", "4044"};
    if (m_applications)
        fallback.insert(fallback.end(), kApplicationCodes.begin(), kApplicationCodes.end());
    // Appended last so that the applications stay next to the "404x" codes: 8 items in all, or 12
    // with them. Unlike above, the list's own order counts and each code gets an item.
    fallback.insert(fallback.end(), {"4021", "4022"});
    for (const std::string& code : fallback)
        AddTradeType(code);
}
