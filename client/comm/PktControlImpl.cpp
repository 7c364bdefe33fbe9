/*
 * Answers per key whether a packet text may be logged. Configure copies a config sub-tree into a
 * plain map, takes the mode, the default and the key-to-tag pairs from it, and lets Init build the
 * four key lists. NeedLog then only reads these fields and takes no lock, so configuration has to
 * be finished before other threads ask.
 */
#include "client/comm/PktControlImpl.h"

#include "framework/util/TextUtil.h"

#include "framework/config/CConfig.h"

PktControlImpl::PktControlImpl() = default;
PktControlImpl::~PktControlImpl() = default;

PktControlImpl& PktControlImpl::Instance()
{
    static PktControlImpl instance;
    return instance;
}

int PktControlImpl::Configure(const StrMap& config)
{
    const std::string mode = config.GetValue("mode");
    // Any other text, or a missing key, leaves the mode as it was, which is kLogNothing on a fresh
    // object.
    if (mode == "a")
        m_mode = kLogAll;
    else if (mode == "n")
        m_mode = kLogNothing;
    else if (mode == "p")
        m_mode = kByLists;

    m_defaultNeed = (config.GetValue("is_default_need") == "1");

    const std::string tagSetting = config.GetValue("tag_setting");
    // Each entry names a further key: "tag_setting" = "x,y" reads the key lists under "tag_x" and
    // "tag_y".
    if (!tagSetting.empty())
        for (const std::string& tag : ::Split(",", tagSetting))
            SetTagSetting(config.GetValue("tag_" + tag), tag);

    return Init(config);
}

int PktControlImpl::Configure(CConfig* subTree)
{
    if (!subTree)
        return 0;
    StrMap values;
    for (const std::string& key : subTree->GetKeys()) {
        std::string value;
        // A property that cannot be read is left out and later reads as empty.
        if (subTree->GetProperty(key, value) == 0)
            values.Set(key, value);
    }
    return Configure(values);
}

void PktControlImpl::AddCodes(std::set<std::string>& set, const std::string& codes)
{
    for (const std::string& code : ::Split(",", codes))
        set.insert(code);
}

int PktControlImpl::Init(const StrMap& config)
{
    const std::pair<const char*, std::unique_ptr<KeySet>*> lists[] = {
        {"tag", &m_tags}, {"tag_no_need", &m_tagsNoNeed}, {"pkt", &m_pkts}, {"pkt_no_need", &m_pktsNoNeed}};
    for (const auto& [name, set] : lists) {
        const std::string value = config.GetValue(name);
        // An absent list keeps the set it had; a given one replaces its set instead of adding to
        // it.
        if (value.empty())
            continue;
        *set = std::make_unique<KeySet>();
        AddCodes(**set, value);
    }
    return 0;
}

void PktControlImpl::SetTagSetting(const std::string& keys, const std::string& tag)
{
    // A key listed under two tags keeps the one set last.
    for (const std::string& key : ::Split(",", keys))
        m_tagOf[key] = tag;
}

bool PktControlImpl::NeedLog(const std::string& key) const
{
    if (m_mode == kLogAll)
        return true;
    if (m_mode == kLogNothing)
        return false;
    bool need = m_defaultNeed;
    auto tagIt = m_tagOf.find(key);
    const std::string tag = (tagIt == m_tagOf.end()) ? std::string() : tagIt->second;
    // Later rules override earlier ones: a key's own listing beats its tag.
    if (m_tags && m_tags->count(tag))
        need = true;
    if (m_tagsNoNeed && m_tagsNoNeed->count(tag))
        need = false;
    if (m_pkts && m_pkts->count(key))
        need = true;
    if (m_pktsNoNeed && m_pktsNoNeed->count(key))
        need = false;
    return need;
}

bool PktControlImpl::NeedLogTrade(const std::string& code) const
{
    // In list mode "trade_pkt" goes through the same rules, so with a false default it needs a
    // listing of its own.
    return NeedLog("trade_pkt") && NeedLog(code);
}
