// Internal: one gold ETF fund as the client keeps it, a row of the fund
// query's table: the fund, its up to five component contracts with their
// cash balances, its limits and flags, and its subscription period. Every
// value is the text the server sent (dates "yyyyMMdd", amounts and flags as
// they travel); readers convert what they compute with.
#pragma once

#include <string>

struct EtfFundInfo
{
    std::string c_date;
    std::string etf_id;  // fund code
    std::string etf_name;
    // Component contracts 1 to 5: product code, contract code, cash balance
    // of the day (per 1000 g), last cash balance.
    std::string prod_code1;
    std::string inst_code1;
    std::string day_cash_balance1;
    std::string last_cash_balance1;
    std::string prod_code2;
    std::string inst_code2;
    std::string day_cash_balance2;
    std::string last_cash_balance2;
    std::string prod_code3;
    std::string inst_code3;
    std::string day_cash_balance3;
    std::string last_cash_balance3;
    std::string prod_code4;
    std::string inst_code4;
    std::string day_cash_balance4;
    std::string last_cash_balance4;
    std::string prod_code5;
    std::string inst_code5;
    std::string day_cash_balance5;
    std::string last_cash_balance5;
    std::string min_exch_volumn;  // the server's spelling
    std::string min_exch_weight;  // grams
    std::string day_subscription_limit;
    std::string day_redemption_limit;
    std::string subs_rede_flag;   // "0" subscription, "1" both, "2" purchase, "3" redemption
    std::string weight_of_share;  // grams of one share
    std::string start_subscription_date;
    std::string end_subscription_date;
    std::string confirm_subscription_date;
    std::string etf_sub_state;    // "0" subscription period, "1" trading
};
