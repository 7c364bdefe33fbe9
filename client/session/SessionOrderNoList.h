#pragma once
// Internal to the client: the local order numbers of the orders this process
// has seen; decides whether a match deserves a tip and a sound.

#include "framework/threads/CMutex.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "framework/util/KeyedHash.h"

struct OrderInfo;

class SessionOrderNoList
{
public:
    static SessionOrderNoList& Instance();

    void Add(const OrderInfo& order);
    // True when present; erased first when `remove` is set.
    bool Contains(const std::string& localOrderNo, bool remove);

private:
    CMutex m_mutex;
    std::vector<std::string> m_numbers;  // order of arrival
    std::unordered_set<std::string, KeyedHash::Hasher> m_index;
};
