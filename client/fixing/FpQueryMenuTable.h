#pragma once
// Internal to the client: the thirteen fixing-price queries, in menu order:
// the caption of the menu entry and the query id, which names the query's
// list file and is sent as "query_id" of the paged request.

#include <string>
#include <vector>

struct FpQueryEntry
{
    const char* caption;
    const char* queryId;
};

const std::vector<FpQueryEntry>& FpQueryMenuTable();
