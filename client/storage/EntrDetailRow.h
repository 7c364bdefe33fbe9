#pragma once
// Internal to the client: one declaration detail row ("申报明细") as the
// detail table exchanges it with the application forms.

#include <cstdint>
#include <string>

struct EntrDetailRow
{
    std::string variety_id;
    std::string acct_no;  // the customer's account number, as the server gives it
    int32_t weight = 0;   // standard weight in grams
    std::string stor_id;
};
