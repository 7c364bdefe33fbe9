/*
 * Parses key=value text into one flat, sorted map of dotted keys and cuts sub-trees out of it on
 * demand. Load fills a private node first and hands it to CopyFrom, which replaces the old
 * contents under the properties lock. The getters end in the single-value lookup, and the list
 * forms split what it returns. GetSubCfg caches its result, so a sub-tree does not follow later
 * changes of this node; Load can be told to drop the cache.
 */
#include "framework/config/CConfigImpl.h"

#include <fstream>
#include <iterator>

#include "framework/threads/CMutexGuard.h"
#include "framework/util/CPlatform.h"
#include "framework/util/CSharedText.h"
#include "framework/util/CStartupOutput.h"
#include "framework/util/TextUtil.h"

namespace {

CSharedText& OpenFailedText()
{
    static CSharedText text("打开配置文件失败");
    return text;
}

// Split at "," and trim every item; an empty last item is dropped.
void SplitList(const std::string& text, std::vector<std::string>& values)
{
    values = Split(",", text);
    for (std::string& v : values)
        v = Trim(v);
}

} // namespace

CConfigImpl::CConfigImpl() : m_parent(nullptr)
{
}

// The parent is not owned. For nodes built by GetSubCfg it is the parent that owns the child, so
// the pointer outlasts the child.
CConfigImpl::CConfigImpl(CConfigImpl* parent) : m_parent(parent)
{
}

CConfigImpl::~CConfigImpl() = default;

// Shared by all nodes of the process. Load puts the path directly behind it, so any separator has
// to be part of the text.
void CConfigImpl::SetOpenFailedText(const std::string& text)
{
    OpenFailedText().Set(text);
}

int CConfigImpl::Load(const std::string& path, bool dropSubTrees)
{
    std::ifstream in(CPlatform::NativePath(path), std::ios::binary);
    if (!in) {
        CStartupOutput::Write(OpenFailedText().Get() + path);
        return -1;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    CConfigImpl fresh;
    std::size_t pos = 0;
    // CR LF yields an extra empty line, which is skipped. With "a=1\r\n" (5 bytes) pos goes 0, 4,
    // 5, 6: at 5 the substring is empty but still legal, and 6 ends the loop.
    while (pos <= content.size()) {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = content.size();
        std::string line = Trim(content.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        fresh.SetProperty(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }

    if (dropSubTrees) {
        CMutexGuard guard(&m_subTreesLock);
        m_subTrees.clear();
    }
    // CopyFrom clears the map before filling it, so an empty result must not reach it.
    if (!fresh.IsEmpty())
        CopyFrom("", &fresh);
    return 0;
}

int CConfigImpl::GetProperty(const std::string& key, std::vector<std::string>& values,
                             const std::string& defaultValue)
{
    // The getter clears the list first, so emptiness alone tells that the key was absent or blank.
    GetProperty(key, values);
    if (values.empty()) {
        std::string def = Trim(defaultValue);
        if (def.empty())
            return -1;
        SplitList(def, values);
    }
    return values.empty() ? -1 : 0;
}

int CConfigImpl::GetProperty(const std::string& key, std::string& value, const std::string& defaultValue)
{
    if (GetProperty(key, value) != 0)
        value = defaultValue;
    return 0;
}

int CConfigImpl::GetProperty(const std::string& key, std::vector<std::string>& values)
{
    values.clear();
    std::string text;
    if (GetProperty(key, text) != 0 || Trim(text).empty())
        return -1;
    SplitList(text, values);
    return values.empty() ? -1 : 0;
}

int CConfigImpl::GetProperty(const std::string& key, std::string& value)
{
    CMutexGuard guard(&m_propertiesLock);
    auto it = m_properties.find(key);
    if (it == m_properties.end()) {
        value.clear();
        return -1;
    }
    value = it->second;
    return 0;
}

int CConfigImpl::SetProperty(const std::string& key, const std::vector<std::string>& values)
{
    return SetProperty(key, Join(", ", values));
}

int CConfigImpl::SetProperty(const std::string& key, const std::string& value)
{
    CMutexGuard guard(&m_propertiesLock);
    m_properties[key] = value;
    return 0;
}

std::vector<std::string> CConfigImpl::GetKeys()
{
    CMutexGuard guard(&m_propertiesLock);
    std::vector<std::string> keys;
    keys.reserve(m_properties.size());
    for (const auto& kv : m_properties)
        keys.push_back(kv.first);
    return keys;
}

CConfig* CConfigImpl::GetSubCfg(const std::string& path)
{
    if (path.empty())
        return this;
    {
        // Released before the properties lock is taken, because the lock order is properties
        // first. Another thread may build the same path in between; the slot test at the end keeps
        // the first child, so pointers already handed out stay valid.
        CMutexGuard guard(&m_subTreesLock);
        auto it = m_subTrees.find(path);
        if (it != m_subTrees.end())
            return it->second.get();
    }

    CMutexGuard propertiesGuard(&m_propertiesLock);
    std::unique_ptr<CConfigImpl> child(new CConfigImpl(this));
    const std::string prefix = path + ".";
    // Sorted keys put the matches side by side. For path "logger", "logger.file.path" goes into
    // the child as "file.path", while "logger" and "loggerx.a" do not match the prefix "logger.".
    // Without a match the child is empty, but it is cached and returned all the same.
    for (auto it = m_properties.lower_bound(prefix); it != m_properties.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0)
            break;
        if (key.size() > prefix.size())
            child->m_properties.emplace(key.substr(prefix.size()), it->second);
    }

    CMutexGuard subTreesGuard(&m_subTreesLock);
    auto& slot = m_subTrees[path];
    if (!slot)
        slot = std::move(child);
    return slot.get();
}

void CConfigImpl::CopyFrom(const std::string& prefix, CConfig* source)
{
    if (source == nullptr || source == this)
        return;
    // Read the source first, so that its lock is never taken inside ours.
    std::vector<std::pair<std::string, std::string>> items;
    for (const std::string& key : source->GetKeys()) {
        std::string value;
        source->GetProperty(key, value);
        items.emplace_back(prefix.empty() ? key : prefix + "." + key, value);
    }
    CMutexGuard guard(&m_propertiesLock);
    m_properties.clear();
    for (auto& kv : items)
        m_properties[kv.first] = kv.second;
}

CConfig* CConfigImpl::GetParent()
{
    return m_parent;
}

CConfig* CConfigImpl::GetRoot()
{
    return m_parent == nullptr ? this : m_parent->GetRoot();
}

bool CConfigImpl::IsEmpty()
{
    CMutexGuard guard(&m_propertiesLock);
    return m_properties.empty();
}
