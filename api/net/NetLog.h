#pragma once
// Internal to VantorApi: one spelling of a log call for the socket framework
// and the links. Each call names its function ("Class::Method") and passes
// its line; the result value comes back unchanged so that a failure path can
// log and return in one statement.

#include "framework/log/CLogger.h"

#define NET_LOG(func, level, ret, ...) CLogger::Instance()->Log(func, __LINE__, level, ret, __VA_ARGS__)
// A packet text, masked for its transaction code.
#define NET_LOG_PKT(func, level, ret, code, ...) \
    CLogger::Instance()->LogPkt(func, __LINE__, level, ret, code, __VA_ARGS__)
