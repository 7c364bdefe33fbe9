/*
 * Passes an item with an action name to the session's action runner and one without to the message
 * bus, and logs whatever they throw.
 */
#include "client/comm/WorkThreadHandler.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommLog.h"
#include "client/comm/SessionServices.h"

#include <exception>

WorkThreadHandler::~WorkThreadHandler()
{
    // The thread has to end here: once this destructor is done, the base class can no longer reach
    // ProcessItem.
    Stop();
    Join();
}

void WorkThreadHandler::ProcessItem(ActionPara& item)
{
    // An exception that escapes a thread would end the process, so a failed item is logged and
    // dropped.
    try {
        // Named actions (positions, storage and funds, public addresses,
        // stored pre-orders, the suitability query) belong to the session.
        if (!item.action.empty())
            SessionServices::Get().RunWorkAction(item);
        else if (item.msgId != -1)
            CMessageBus::Instance().Publish(item.msgId, item.payload, item.second, 1);
    } catch (const std::exception& e) {
        CommLog::Log("WorkThreadHandler::ProcessItem", __LINE__, CommLog::kError, 0, "处理任务[%s]异常：%s",
                     item.action.c_str(), e.what());
    } catch (...) {
        CommLog::Log("WorkThreadHandler::ProcessItem", __LINE__, CommLog::kError, 0, "处理任务[%s]异常",
                     item.action.c_str());
    }
}
