#pragma once
// Internal to the client: decides per key (a request code, a broadcast name or a
// switch such as "trade_pkt") whether a packet text is logged. Configured once at
// start-up from "LogControl" of log.cfg, then only read, from any thread.

#include "client/comm/PktControl.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class CConfig;

class PktControlImpl : public PktControl<std::string>
{
public:
    enum Mode { kLogAll = 0, kLogNothing = 1, kByLists = 2 };

    static PktControlImpl& Instance();

    // Reads "mode", "is_default_need", "tag_setting" with its "tag_<T>" keys, and
    // the lists "tag", "tag_no_need", "pkt", "pkt_no_need". Returns Init's result.
    int Configure(const StrMap& config);
    // The same from the "LogControl" sub-tree of log.cfg (null: nothing changes).
    int Configure(CConfig* subTree);

    void AddCodes(std::set<std::string>& set, const std::string& codes) override;
    int Init(const StrMap& config) override;
    void SetTagSetting(const std::string& keys, const std::string& tag) override;

    bool NeedLog(const std::string& key) const;
    // Request and answer texts: both "trade_pkt" and the request code must be allowed.
    bool NeedLogTrade(const std::string& code) const;

    PktControlImpl();
    ~PktControlImpl();

private:
    using KeySet = std::set<std::string>;

    int m_mode = kLogNothing;
    bool m_defaultNeed = false;
    std::unique_ptr<KeySet> m_tags;
    std::unique_ptr<KeySet> m_tagsNoNeed;
    std::unique_ptr<KeySet> m_pkts;
    std::unique_ptr<KeySet> m_pktsNoNeed;
    std::map<std::string, std::string> m_tagOf;
};
