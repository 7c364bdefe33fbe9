#pragma once
// Internal to VantorApi: one spelling of a log call for the socket framework
// and the links. Each call names its function ("Class::Method") and passes
// its line; the result value comes back unchanged so that a failure path can
// log and return in one statement.

#if __has_include("framework/log/CLogger.h")
#include "framework/log/CLogger.h"
#define NET_LOG(func, level, ret, ...) CLogger::Instance()->Log(func, __LINE__, level, ret, __VA_ARGS__)
#else
// TEMPORARY until the framework's logger lands.
enum NetLogLevelPending { E_CRITICAL, E_ERROR, E_WARNING, E_NOTICE, E_SYSINFO, E_PROINFO, E_APPINFO, E_DEBUG };
template <class... Args>
inline int NetLogPending(int ret, Args&&...)
{
    return ret;
}
#define NET_LOG(func, level, ret, ...) NetLogPending(ret, func, level, __VA_ARGS__)
#endif
