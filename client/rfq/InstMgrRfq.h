// Internal: the process-wide table of margin-RFQ instruments, as the last
// successful RFQ instrument query returned them. Lists use it to show the
// instrument id of an instrument that pushes carry by number.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "client/rfq/RfqInstRecord.h"
#include "client/rfq/RfqQuote.h"

#include <vector>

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

    // A copy of the whole table, in instid order.
    std::map<std::string, RfqInstRecord> GetAll() const;
    // Whether the table holds the instrument id.
    bool HasInst(const std::string& instId) const;
    // The instno of the instrument `instId`; empty when there is none.
    std::string GetInstNo(const std::string& instId) const;
    // The weight of `hands` hands of `instId` (hands times the integer value of
    // its instunit, 0 when that is no number): true. False and 0 when the
    // instrument is unknown.
    bool GetWeight(double& weight, int hands, const std::string& instId) const;

    // Appends the standard quotation lines: per instrument (in id order) one
    // line per tenor (all but the last name, "Broken"), then one per pair of
    // them (near before far). Nothing while the tenor table holds at most "Broken".
    void BuildStdQuoteKeys(std::vector<RfqQuoteKey>& keys) const;

private:
    InstMgrRfq() = default;

    // Filled on the thread that ran the query while the GUI and broadcast
    // threads read: the new table is built aside and swapped in under the lock.
    mutable std::mutex m_mutex;
    std::map<std::string, RfqInstRecord> m_insts;
};
