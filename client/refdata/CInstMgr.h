#pragma once
// Internal to the client: the instrument table. This form holds what the
// broadcast handlers ask of it: the instrument id of an instrument number.
// The reference-data download fills it.

#include "framework/threads/CMutex.h"

#include <map>
#include <string>

class CInstMgr
{
public:
    static CInstMgr& Instance();

    // Empty when the number is unknown.
    std::string GetInstIdByInstNo(const std::string& instNo) const;
    void SetInstNo(const std::string& instNo, const std::string& instId);
    void Clear();

private:
    mutable CMutex m_mutex;
    std::map<std::string, std::string> m_idByNo;
};
