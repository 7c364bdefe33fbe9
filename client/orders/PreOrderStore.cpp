#include "client/orders/PreOrderStore.h"

#include "client/comm/CommLog.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/IniFile.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The login type 客户号 of Setting/LoginType.ini: the login id typed is the
// customer's own. Under another type (交易编码) the name typed is no login id.
constexpr const char* kCustomerIdLoginType = "1";

using Entries = std::vector<std::pair<std::string, std::string>>;

bool KeptAsIs(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' || c == '-';
}

bool HoldsValue(const Entries& entries)
{
    for (const auto& entry : entries)
        if (!entry.second.empty())
            return true;
    return false;
}

// The customer whose login the file named at start-up; empty when it named
// none, or a login of another type.
std::string StartLoginCustomer()
{
    const CSysConfig& config = CSysConfig::Instance();
    if (config.m_startLoginIdType != kCustomerIdLoginType)
        return std::string();
    return config.m_startLoginUserName;
}

} // namespace

std::string PreOrderStore::SectionOf(const std::string& loginId, bool offline)
{
    if (loginId.empty())
        return std::string();
    std::string section = offline ? kOfflineSectionPrefix : kSectionPrefix;
    for (const char c : loginId) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (KeptAsIs(u)) {
            section += c;
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", u);
        section += escaped;
    }
    return section;
}

std::string PreOrderStore::CurrentSection()
{
    return SectionOf(CGlobalMgr::Instance().CopyCustId(), CSysConfig::Instance().IsOffline());
}

std::string PreOrderStore::Read(const std::string& key)
{
    const std::string section = CurrentSection();
    if (section.empty())
        return std::string();
    return CSysConfig::Instance().ReadUserValue(section, key, std::string());
}

int PreOrderStore::Write(const std::string& key, const std::string& value)
{
    const std::string section = CurrentSection();
    if (section.empty())
        return CommLog::Log("PreOrderStore::Write", __LINE__, CommLog::kWarning, 0, "没有登录客户, 不保存预埋单配置[%s]",
                            key.c_str());
    return CSysConfig::Instance().WriteUserValue(key, value, section);
}

void PreOrderStore::AdoptOldSection()
{
    const std::string& path = CSysConfig::Instance().m_configUserIniPath;
    Entries old;
    if (!IniGetSection(old, kOldSection, path) || !HoldsValue(old))
        return;

    Entries emptied = old;
    for (auto& entry : emptied)
        entry.second.clear();
    std::vector<IniSectionValues> writes{{kOldSection, emptied}};

    const std::string customer = StartLoginCustomer();
    const std::string section = SectionOf(customer);
    Entries own;
    if (section.empty())
        CommLog::Log("PreOrderStore::AdoptOldSection", __LINE__, CommLog::kWarning, 0,
                     "旧版预埋单配置[%s]未记录客户号登录, 丢弃", kOldSection);
    else if (IniGetSection(own, section, path) && HoldsValue(own))
        CommLog::Log("PreOrderStore::AdoptOldSection", __LINE__, CommLog::kWarning, 0,
                     "客户[%s]已有预埋单配置, 丢弃旧版预埋单配置[%s]", customer.c_str(), kOldSection);
    else
        writes.emplace_back(section, old);

    // One replacement of the file: the old section is never left full beside
    // a customer's copy of it, for the next start to give to someone else.
    if (IniPutSections(writes, path) != 1) {
        CommLog::Log("PreOrderStore::AdoptOldSection", __LINE__, CommLog::kError, 0,
                     "旧版预埋单配置[%s]未能转存", kOldSection);
        return;
    }
    if (writes.size() > 1)
        CommLog::Log("PreOrderStore::AdoptOldSection", __LINE__, CommLog::kAppInfo, 0,
                     "旧版预埋单配置[%s]转入客户[%s]", kOldSection, customer.c_str());
}
