#include "client/settings/Business.h"

#include "client/comm/InsInfo.h"
#include "client/session/OrderRequest.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"

namespace Business {

namespace {

bool IsSgeBourse(const std::string& bourseId)
{
    return bourseId == "01" || bourseId == "05";
}

// Buy and sell trade types of each order kind on the exchange's own bourses.
struct KindCodes
{
    int kind;
    const char* buy;
    const char* sell;
};

constexpr KindCodes kSgeCodes[] = {
    {1, "4011", "4012"}, {2, "4021", "4022"}, {3, "4041", "4042"}, {4, "4044", "4043"},
    {8, "4045", "4046"}, {9, "4047", "4048"}, {10, "4110", "4112"},
};

constexpr KindCodes kBourse02Codes[] = {
    {3, "4051", "4052"}, {4, "4054", "4053"}, {5, "4056", "4055"}, {6, "4054", "4053"},
};

template <size_t N>
std::string FindCode(const KindCodes (&table)[N], const OrderKind& pair)
{
    for (const KindCodes& row : table)
        if (row.kind == pair.kind)
            return pair.direction == 1 ? row.buy : row.sell;
    return "";
}

int PrefixIndexOfKind(int kind)
{
    switch (kind) {
    case 1: return 0;
    case 2: return 2;
    case 0: return 7;
    default: return 1;
    }
}

} // namespace

int ParseBuyOrSell(const std::string& code)
{
    return code == "b" ? 1 : code == "s" ? 2 : 0;
}

int ParseOffsetFlag(const std::string& code)
{
    if (code == "0") return 3;
    if (code == "1") return 4;
    if (code == "2") return 7;
    if (code == "3") return 5;
    if (code == "4") return 6;
    return 0;
}

int ParseMiddleFlag(const std::string& code)
{
    return code == "0" ? 8 : code == "1" ? 9 : 0;
}

std::string BuyOrSellCode(int direction)
{
    return direction == 1 ? "b" : direction == 2 ? "s" : "";
}

std::string OffsetFlagCode(int kind)
{
    switch (kind) {
    case 3: return "0";
    case 4: return "1";
    case 5: return "2";
    case 6: return "3";
    case 7: return "4";
    default: return "";
    }
}

std::string MakeTradeType(const OrderKind& pair, const std::string& bourseId)
{
    if (IsSgeBourse(bourseId))
        return FindCode(kSgeCodes, pair);
    if (bourseId == "02")
        return FindCode(kBourse02Codes, pair);
    if (bourseId == "03")
        return pair.direction == 1 ? "4031" : "4032";
    return "";
}

std::string TradeTypeName(const OrderKind& pair, const std::string& bourseId)
{
    // Without the code table the code stands for its own name.
    return StripMarketPrefix(MakeTradeType(pair, bourseId), PrefixIndexOfKind(pair.kind));
}

std::string StripMarketPrefix(const std::string& name, int marketIndex)
{
    static const char* const kPrefixes[] = {"现货实盘", "现货延期交收", "现货即期"};
    if (marketIndex < 0 || marketIndex > 2)
        return name;
    const std::string prefix = kPrefixes[marketIndex];
    if (name.find(prefix) == std::string::npos)
        return name;
    return name.substr(prefix.size());
}

bool IsMarketPriceKind(const std::string& orderType)
{
    return orderType == "3" || orderType == "4" || orderType == "5";
}

std::string OrderConfirmText(const OrderRequest& order)
{
    const CTextMgr& texts = CTextMgr::Instance();
    std::string text = texts.GetText("下单：") + " " + order.ins.prodCode + " " +
                       MakeTradeType(order.tradeType, order.ins.bourseId) + " " + std::to_string(order.amount) +
                       texts.GetText("手");
    const int kind = order.tradeType.kind;
    if (kind == 8 || kind == 9 || IsMarketPriceKind(order.orderType))
        return text;
    return text + " " + texts.GetText("价格：") + FormatInstPrice(order.price, order.ins);
}

std::string FormatInstPrice(double price, const InsInfo& inst)
{
    return Util::FormatDoubleFixed(price, Util::DecimalsOf(Util::InstPriceTick(inst)));
}

} // namespace Business
