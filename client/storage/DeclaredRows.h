#pragma once
// Internal to the client: the declared detail rows of an application, as a
// detail query (oper_flag 1 of "5035", "5037", "5106", "5109") answers them,
// put into a declaration detail table. Each answer row names its warehouse
// (stor_id), variety (variety_id), account (acct_no) and weight in the
// code's weight column; the weight is the whole number at the start of its
// text ("12.5" gives 12), 0 when the text starts with none. A missing cell
// reads as empty. The rows keep their own accounts (the table's is not copied).

#include "client/storage/EntrDetailRow.h"

#include <cstddef>
#include <string>

class CAlmRecordSet;
class LendEntrInfo;

namespace DeclaredRows {

EntrDetailRow Read(const CAlmRecordSet& rows, size_t index, const std::string& weightColumn);
// Appends every answer row in order, read-only or editable.
void AddTo(LendEntrInfo& table, const CAlmRecordSet& rows, const std::string& weightColumn, bool readOnly);

}  // namespace DeclaredRows
