#pragma once
// Internal to the client: the records of the fixing-price auction, as the
// broadcasts and the answers carry them. All fields are texts unless typed.

#include <cstdint>
#include <string>

// One game of the day, a row of the F003 answer's "htm_fp_round".
struct FpGameInfo
{
    std::string prod_code;
    std::string game_id;
    std::string game_name;
    std::string game_date;
    std::string count_start_time; // the game list is ordered by it
    std::string is_settle_price;
    std::string control_type;
    int32_t open_continue_time = 0;
    int32_t refprice_start_continue_time = 0;
    int32_t refprice_end_continue_time = 0;
    int32_t first_mr_start_continue_time = 0;
    int32_t first_mr_end_continue_time = 0;
    int32_t first_fr_start_continue_time = 0;
    int32_t first_fr_end_continue_time = 0;
    int32_t other_mr_start_continue_time = 0;
    int32_t other_mr_end_continue_time = 0;
    int32_t other_fr_start_continue_time = 0;
    int32_t other_fr_end_continue_time = 0;
};

// State of the running game of one product ("onRecvRtnFpAgGameStat").
struct FpGameState
{
    std::string ProdCode;
    std::string GameID;
    std::string RoundID;
    std::string tradeState;
    std::string roundPhase;
    std::string startTime;
    std::string continueTime; // seconds; the store adds the counted seconds
};

// Quotation of one round ("onRecvRtnFpAgRoundQuotation").
struct FpRoundQuotation
{
    std::string ProdCode;
    std::string GameID;
    std::string RoundID;
    std::string price;
    std::string quoteTime;
    std::string marketBeginTime;
    std::string marketEndTime;
    std::string supplementBeginTime;
    std::string supplementEndTime;
    std::string bidLot1;
    std::string askLot1;
    std::string bidLot2;
    std::string askLot2;
};

// Fixing-price quotation of a product's game ("onRecvRtnFpQuotation").
struct FpQuoteInfo
{
    std::string ProdCode;
    std::string ProdName;
    std::string ExchDate;
    std::string GameID;
    std::string Price;
    std::string IsSettlePrice;
    std::string MatchVolume;
    std::string InitPrice;
    std::string Rounds;
};

// Initial price of a product's game ("onRecvRtnFpInitPrice").
struct FpInitPrice
{
    std::string ProdCode;
    std::string ExchDate;
    std::string GameID;
    std::string InitPrice;
};

// One entry of the fixing-price cache.
struct FpPriceInfo
{
    std::string game_id;
    std::string prod_code;
    std::string init_price;
    std::string fp_price;
};

// One declaration of the logged-in customer.
struct FpOrderInfo
{
    std::string OrderNo;
    std::string LocalOrderNo;
    std::string entryType;
    std::string cancelType;
    std::string cancelFlag;
    std::string entryPhase;
    std::string MemberID;
    std::string AcctNo;
    std::string ProdCode;
    std::string GameID;
    std::string RoundID;
    std::string buyOrSell;
    std::string price;
    std::string quantity;
    std::string applyDate;
    std::string applyTime;
    std::string cashFrozen;
    std::string TraderID;
    std::string htm_orderInfoData; // as received
};

// A cancellation push ("onRecvRtnFpAgOrderCancel").
struct FpOrderCancel
{
    std::string MemberID;
    std::string AcctNo;
    std::string ProdCode;
    std::string EntrPhase;
    std::string GameID;
    std::string RoundID;
    std::string Bs;
    std::string CancelAmount;
    std::string EntrPrice;
    std::string Status;
    // Not on the wire: the order number of the declaration the store removed
    // for this push, so that a table removes that one row and no other.
    std::string OrderNo;
};

// "onRecvRtnFpAgServerTime".
struct FpServerTime
{
    std::string ExchDate;
    std::string systemTime;
};

// Declaration statistics of one product (F407 with oper_flag 2); all zero and
// empty when nothing was received.
struct FpEntrStatistics
{
    std::string inst_code;
    int32_t market_buy = 0;
    int32_t market_sell = 0;
    int32_t add_buy = 0;
    int32_t add_sell = 0;
    int32_t lr_market_buy = 0;
    int32_t lr_market_sell = 0;
    int32_t lr_add_buy = 0;
    int32_t lr_add_sell = 0;
};

// A keep-switch state of the customer for one product (bus 84).
struct FpOrderKeepState
{
    std::string AcctNo;
    std::string MemberID;
    std::string ProdCode;
    std::string operation_type; // "1" on, "2" off
    std::string GameID;
};
