// Internal: the latest value of each key, handed from the threads that learn
// them (the broadcast thread, a request thread) to the GUI thread's next
// tick (TickedRefresh). A key's later value replaces the waiting one, so the
// GUI thread takes at most one value of a key per tick, however many came.
// Guarded by its own lock, held only to put or take.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/util/KeyedHash.h"

template <class Value>
class LatestValues
{
public:
    // Any thread. True when the key had no waiting value.
    bool Put(const std::string& key, const Value& value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_index.find(key);
        if (found != m_index.end()) {
            m_items[found->second].second = value;
            return false;
        }
        m_index.emplace(key, m_items.size());
        m_items.emplace_back(key, value);
        return true;
    }

    // The waiting values in the order their keys first came; none wait after.
    std::vector<std::pair<std::string, Value>> TakeAll()
    {
        std::vector<std::pair<std::string, Value>> taken;
        std::lock_guard<std::mutex> lock(m_lock);
        taken.swap(m_items);
        m_index.clear();
        return taken;
    }

    bool Empty() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_items.empty();
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_items.clear();
        m_index.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::pair<std::string, Value>> m_items;
    std::unordered_map<std::string, size_t, KeyedHash::Hasher> m_index;
};
