// Internal: the process-wide table of margin-RFQ instruments, as the last
// successful RFQ instrument query returned them. Lists use it to show the
// instrument id of an instrument that pushes carry by number.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "client/rfq/RfqInstRecord.h"

class CAlmRecordSet;

class InstMgrRfq
{
public:
    static InstMgrRfq& Instance();

    // Replaces the whole table by the rows of the query's answer; of two rows
    // with the same instid the later one wins.
    void Fill(CAlmRecordSet records);

    // The instid of the first instrument (in instid order) whose instno equals
    // `instNo` byte for byte; empty when there is none.
    std::string GetInstName(const std::string& instNo) const;

private:
    InstMgrRfq() = default;

    // Filled on the thread that ran the query while the GUI and broadcast
    // threads read: the new table is built aside and swapped in under the lock.
    mutable std::mutex m_mutex;
    std::map<std::string, RfqInstRecord> m_insts;
};
