#pragma once
// Shared by the RFQ tests: answer texts for the fake communication handler,
// built from rows, and a reset of what the RFQ singletons and the
// delayed-request queue hold.

#include "tests/client/session/SessionTestSupport.h"

#include "client/comm/CDelayReqHandler.h"

#include <string>
#include <vector>

namespace rfqtest {

using ::TableText;

inline std::string InstTable(const std::vector<std::vector<std::string>>& rows)
{
    return TableText({"instid", "instno", "instname", "instunit"}, rows);
}

inline std::string TenorTable(const std::vector<std::vector<std::string>>& rows)
{
    return TableText({"duedatetype", "duedate", "ternorname"}, rows);
}

// Nothing a test queued reaches the next one.
struct QueueReset
{
    QueueReset() { CDelayReqHandler::Instance().DropQueued(); }
    ~QueueReset() { CDelayReqHandler::Instance().DropQueued(); }
};

inline int CountQueued(const std::string& action)
{
    int n = 0;
    for (const ActionPara& item : CDelayReqHandler::Instance().Queued())
        n += item.action == action;
    return n;
}

inline bool HasMessage(const std::vector<SysMsgInfo>& messages, const std::string& text)
{
    for (const SysMsgInfo& m : messages)
        if (m.title == text || m.content == text)
            return true;
    return false;
}

} // namespace rfqtest
