#pragma once
// Internal to the bank-server stand-in: answers of the generic paged query
// "6002", built per query id from rows kept in the answers file, so that each
// query window gets rows of its own columns.
//
// A query's section is "6002 <query_id>" with the keys
//   fields      the row columns, separated by "｜" (column ids as the
//               query descriptions in List/ name them)
//   rows        the rows, separated by "∧", each its values in the order of
//               `fields`, separated by "｜"
//   date_field  the column the conditions start_date and end_date bound
//               (default exch_date)
//   match       request fields that a row must equal when the request
//               carries them, separated by "," (default
//               prod_code,variety_id,match_no,order_no)
// The answer holds the page asked for (paginal_num rows, page curr_page) of
// the rows that pass the conditions, each with the columns the request names
// in alm_view_field, in that order. A query id without a section is answered
// by the section "6002". A customer's own section "6002 <query_id> <login>"
// holds his own rows (see CAnswerBook).

#include "tools/bankserver/CAnswerBook.h"

#include <string>

class CPagedQueryAnswers
{
public:
    static constexpr const char* kCode = "6002";

    // `requestText`: the request as it arrived (length, header, "#", pairs;
    // GBK), asked by `customer`. False, answer untouched, when the book has
    // no section for the request's query id.
    static bool Build(const CAnswerBook& book, const std::string& requestText, CAnswerBook::Answer& answer,
                      const std::string& customer = std::string());
};
