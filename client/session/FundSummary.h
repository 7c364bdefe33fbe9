#pragma once
// Internal to the client: the customer's money at one bourse, from the "1020"
// answer; the floating profit and loss is computed by the calculator.

struct FundSummary
{
    double curr_bal = 0;              // "f_curr_bal"
    double can_use_bal = 0;           // "f_can_use_bal"
    double exch_froz_bal = 0;         // "f_exch_froz_bal"
    double can_get_bal = 0;           // "f_can_get_bal"
    double posi_margin = 0;           // "f_posi_margin"
    double float_pl = 0;              // sum over all held positions
    double base_margin = 0;           // "f_base_margin"
    double take_margin = 0;           // "f_take_margin"
    double stor_margin = 0;           // "f_stor_margin"
    double pt_reserve = 0;            // "f_pt_reserve"
    double ag_margin = 0;             // "f_ag_margin"
    double offset_quota = 0;          // "f_offset_quota"
    double avaliable_offset_quota = 0; // "f_avaliable_offset_quota"
    double used_offset_quota = 0;     // "f_used_offset_quota"
    double offset_entr_margin = 0;    // "f_offset_entr_margin"
    double day_long_froz = 0;         // "day_long_froz"
    // Whether an answer has given the funds: until then every figure above
    // is no figure of the customer's but a zero.
    bool received = false;
};
