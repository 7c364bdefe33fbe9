/*
 * Pairs each menu caption with its query id in one fixed table, built on the first call and kept
 * until the program ends, so the returned reference stays valid for callers.
 */
#include "client/fixing/FpQueryMenuTable.h"

const std::vector<FpQueryEntry>& FpQueryMenuTable()
{
    static const std::vector<FpQueryEntry> table = {
        {"当日申报流水查询", "FpEntrFlow"},
        {"当日成交流水查询", "FpCustMatchFlow"},
        {"交割单查询", "HisFpMDelivery"},
        {"历史申报流水查询", "FpHisEntrFlow"},
        {"历史成交流水查询", "FpCustHisMatchFlow"},
        {"历史参考价报入查询", "FpCustHisRefPrice"},
        {"当日定盘价查询", "FpCustPrice"},
        {"历史定盘价查询", "FpCustHisPrice"},
        {"当日参考价报入查询", "FpCustRefPrice"},
        {"违约单查询", "FpBreach"},
        {"预交割单查询", "FpCustPreDelivery"},
        {"定价轮次行情查询", "FpCustRound"},
        {"场次信息查询", "FpGame"},
    };
    return table;
}
