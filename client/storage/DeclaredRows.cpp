/*
 * Turns the answer rows of a detail query into EntrDetailRow values and appends them to a
 * declaration table; the caller names the weight column, which differs between queries.
 */
#include "client/storage/DeclaredRows.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/storage/LendEntrInfo.h"

namespace DeclaredRows {

EntrDetailRow Read(const CAlmRecordSet& rows, size_t index, const std::string& weightColumn)
{
    EntrDetailRow row;
    row.stor_id = rows.GetString(index, "stor_id");
    row.variety_id = rows.GetString(index, "variety_id");
    row.acct_no = rows.GetString(index, "acct_no");
    // Read as a stream reads an integer: the digits before any point.
    row.weight = rows.GetInt(index, weightColumn);
    return row;
}

// Nothing is cleared first; an empty answer adds no row.
void AddTo(LendEntrInfo& table, const CAlmRecordSet& rows, const std::string& weightColumn, bool readOnly)
{
    for (size_t i = 0; i < rows.RowCount(); ++i)
        table.AddRow(Read(rows, i, weightColumn), readOnly, false);
}

}  // namespace DeclaredRows
