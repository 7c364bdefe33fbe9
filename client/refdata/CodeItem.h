#pragma once
// Internal to the client: one code of a code table and its display text.

#include <string>

struct CodeItem
{
    std::string code_id;
    std::string code_desc;
};
