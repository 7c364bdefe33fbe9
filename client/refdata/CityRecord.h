#pragma once
// Internal to the client: one city with the warehouses that serve it.

#include <string>

struct CityRecord
{
    std::string city_code;
    std::string city_name;
    std::string all_stor_id;     // warehouse ids separated by ","
    std::string stor_id_default;
};
