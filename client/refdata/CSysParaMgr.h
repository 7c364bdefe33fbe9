#pragma once
// Internal to the client: the trading system's named parameters ("9030"),
// asked for one name at a time on first use and kept for the rest of the run.
// A name the server cannot give is asked for again on the next call.
//
// The quotation store reads its parameters on the broadcast thread while the
// windows read theirs on the GUI thread: the map has a lock, never held over
// a request.

#include "framework/threads/CMutex.h"

#include <map>
#include <string>

class CSysParaMgr
{
public:
    // 0 with the parameter's value (kept or fetched), -1 with the default.
    int QueryPara(std::string& out, const std::string& name, const std::string& def);
    // The value, or the default when it cannot be had.
    std::string GetParaValue(const std::string& name, const std::string& def);
    // Forgets every value (tests).
    void Clear();

private:
    CMutex m_mutex;
    std::map<std::string, std::string> m_values;
};

CSysParaMgr& GetSysParaMap();
