// Internal framework header: the log levels. A log call names one level; each
// device enables any set of them (a set, not a threshold).
#pragma once

enum ELogLevel
{
    E_CRITICAL = 0,
    E_ERROR = 1,
    E_WARNING = 2,
    E_NOTICE = 3,
    E_SYSINFO = 4,
    E_PROINFO = 5,
    E_APPINFO = 6,
    E_DEBUG = 7,
    E_STATICS = 8,
    E_NOLEVEL = 9, // no level: what LevelFromName gives for an unknown name
};
