#pragma once
// Internal to the client: one warehouse of the exchange.

#include <string>

struct StorRecord
{
    std::string stor_id;
    std::string stor_name;
    std::string stor_ename;
    std::string addr;
    std::string tel;
    std::string fax;
    std::string link_man;
    std::string zip_code;
    std::string use_variety_type; // variety types accepted, as one text
    std::string is_take;
    std::string city_code;
};
