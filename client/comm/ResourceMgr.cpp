/*
 * Shuts the communication core down step by step, from the sources of requests to the receiver of
 * broadcasts. Each log line is written before its step, so if shutdown hangs, the last line names
 * the step that blocks.
 */
#include "client/comm/ResourceMgr.h"

#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CSimulateMgr.h"
#include "client/comm/CommLog.h"
#include "client/comm/WorkThreadHolder.h"

#include "framework/timer/CVantorTimerMgrImp.h"

void ResourceMgr::Clear()
{
    // The offline quotation stream feeds the broadcast receiver: it ends first.
    CSimulateMgr::Instance().StopQuoteStream();
    CommLog::Log("ResourceMgr::Clear", __LINE__, CommLog::kAppInfo, 0, "close WorkThreadMgr");
    WorkThreadHolder::Stop();
    CommLog::Log("ResourceMgr::Clear", __LINE__, CommLog::kAppInfo, 0, "关闭延迟处理线程");
    CDelayReqHandler::Instance().StopAndJoin();
    CommLog::Log("ResourceMgr::Clear", __LINE__, CommLog::kAppInfo, 0, "关闭通讯Api");
    // Both request-sending threads have been stopped by now, so neither can start a call while the
    // handler is released.
    CCommHandler::Instance().Release();
    CommLog::Log("ResourceMgr::Clear", __LINE__, CommLog::kAppInfo, 0, "关闭定时器管理器");
    CVantorTimerMgrImp* timers = CVantorTimerMgrImp::Instance();
    // Stop and Join are skipped when the timer thread is not running.
    if (timers->IsRunning()) {
        timers->Stop();
        timers->Join();
    }
    CommLog::Log("ResourceMgr::Clear", __LINE__, CommLog::kAppInfo, 0, "关闭广播接收线程");
    CBroadcastReciver::Instance().StopAndJoin();
}
