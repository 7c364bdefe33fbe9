/*
 * Looks up a work item's parameter without inserting absent keys.
 */
#include "client/comm/ActionPara.h"

std::string ActionPara::GetParam(const std::string& key) const
{
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}
