#pragma once
// Internal to the client: what the settings area reads of the reference data
// (code tables, varieties, instruments, the trade-type vocabulary). The
// reference-data area installs its implementation at start-up; until then the
// answers are those of a client without tables: a code, a variety or a price
// shows as it is, every instrument has the default tick and no market.

#include "client/comm/ServiceSlot.h"
#include "client/settings/NumberText.h"

#include <string>

struct InsInfo;

class RefDataServices
{
public:
    virtual ~RefDataServices() = default;

    // The description of a code in the code table of `codeType`.
    virtual std::string CodeDesc(const std::string& codeType, const std::string& code) const { return code; }
    // The variety's name.
    virtual std::string VarietyName(const std::string& varietyId) const { return varietyId; }
    // A price text with the decimals of the instrument's tick.
    virtual std::string FormatInstPriceText(const std::string& price, const InsInfo& inst) const { return price; }
    virtual double InstPriceTick(const InsInfo& inst) const { return Util::kDefaultPriceTick; }
    // The instrument's market id.
    virtual std::string MarketId(const InsInfo& inst) const { return std::string(); }
    // The direction, open/close and long/short codes of a trade type code;
    // fields the trade type does not set keep their value.
    virtual void SplitTradeType(std::string& bs, std::string& kp, std::string& longShort,
                                const std::string& tradeType) const
    {
    }

    // The installed services, or the defaults. Install before use.
    static const RefDataServices& Get() { return ServiceSlot<RefDataServices>::Get(); }
    static void Install(RefDataServices* services) { ServiceSlot<RefDataServices>::Install(services); }
};
