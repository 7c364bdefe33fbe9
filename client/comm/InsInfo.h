#pragma once
// Internal to the client: the instrument key that heads order, quotation and
// instrument records. Ordered and compared by product code and bourse id only.

#include <string>

struct InsInfo
{
    InsInfo() = default;
    explicit InsInfo(const std::string& code) : prodCode(code) {}

    bool operator<(const InsInfo& other) const
    {
        return prodCode != other.prodCode ? prodCode < other.prodCode : bourseId < other.bourseId;
    }
    bool operator==(const InsInfo& other) const
    {
        return prodCode == other.prodCode && bourseId == other.bourseId;
    }

    std::string prodCode;       // "prod_code"
    std::string bourseId = "01"; // "bourse_id"
    std::string instCode;       // "inst_code"; the product code when the table gives none
};
