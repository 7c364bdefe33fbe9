#include "client/ui/QueryAlm.h"

QueryAlm::~QueryAlm() = default;

int QueryAlm::Find(int key) const
{
    const auto found = m_map.find(key);
    return found == m_map.end() ? -1 : found->second;
}
