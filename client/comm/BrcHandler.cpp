/*
 * Takes a broadcast from raw text to its handler: decode, optional log, table lookup, guarded
 * call.
 */
#include "client/comm/BrcHandler.h"

#include "client/comm/BrcHandlerTable.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CommLog.h"
#include "client/comm/PktControlImpl.h"

#include <exception>

void BrcHandler::OnRevPacket(const std::string& text)
{
    if (text.empty())
        return;
    CBroadcastPacket packet;
    packet.Decode(text);
    const std::string name = packet.GetApiName();
    // The text goes to the log as data, never as a format.
    if (PktControlImpl::Instance().NeedLog(name))
        CommLog::LogPacket("BrcHandler::OnRevPacket", __LINE__, CommLog::kProInfo, "brc", name, text);
    // Looked up after logging, so a name without a handler can still be logged before it is
    // dropped.
    const BrcHandlerFn handler = BrcHandlerTable::Find(name);
    if (!handler)
        return;
    try {
        // The packet is a local passed by reference; a handler must copy whatever it needs after
        // returning.
        handler(packet);
    } catch (const std::exception& e) {
        CommLog::Log("BrcHandler::OnRevPacket", __LINE__, CommLog::kError, 0, "处理广播[%s]异常：%s", name.c_str(),
                     e.what());
    } catch (...) {
        CommLog::Log("BrcHandler::OnRevPacket", __LINE__, CommLog::kError, 0, "处理广播[%s]异常", name.c_str());
    }
}
