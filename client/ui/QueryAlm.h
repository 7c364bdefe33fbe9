// Internal: the base of the query dialogs' result adapters: a map from a
// field key to a column (or any other int value).
#pragma once

#include <map>

class QueryAlm
{
public:
    virtual ~QueryAlm();

    // The value stored under the key; -1 when there is none.
    int Find(int key) const;

protected:
    std::map<int, int> m_map;
};
