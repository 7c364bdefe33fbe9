#pragma once
// Internal to the client: one special (non-trading) date.

#include <string>

struct SpecDateItem
{
    std::string spec_date; // eight digits, year-month-day
    std::string date_type; // always "1" in the list
};
