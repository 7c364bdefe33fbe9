// Shared pieces of the UI kit's tests: a bus listener, a reference look-up
// with fixed tables, and column files written into a temporary folder.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"
#include "client/ui/RefDataLookup.h"
#include "tests/client/settings/HelpersGuiApp.h"

// Runs the events, deferred deletions included (a nested processEvents does
// not run them), until the object is gone; false after `timeoutMs`.
template <class T>
bool WaitDeleted(const QPointer<T>& object, int timeoutMs = 1000)
{
    return WaitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return object.isNull();
        },
        timeoutMs);
}

// Records what the bus delivers; the text of a std::string* wparam is copied
// during the call. A test whose messages come from another thread (a
// broadcast) waits on Count(), which reads under the listener's lock; it
// reads `messages` itself once the deliveries are over.
class BusListener : public CSubscriberBase
{
public:
    struct Message
    {
        int id;
        std::string text;
        LPARAM lparam;
        int flag;
    };

    explicit BusListener(std::vector<int> ids, bool readsString = true) : m_ids(std::move(ids)), m_readsString(readsString)
    {
        for (int id : m_ids)
            CMessageBus::Instance().Subscribe(id, this);
    }
    ~BusListener() { CMessageBus::Instance().UnsubscribeAll(this); }

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override
    {
        const auto* text = reinterpret_cast<const std::string*>(wparam);
        std::lock_guard<std::mutex> lock(m_mutex);
        messages.push_back({msgId, (m_readsString && text) ? *text : std::string(), lparam, flag});
    }

    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return messages.size();
    }

    std::vector<Message> messages;

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_ids;
    bool m_readsString;
};

// Fixed reference tables, installed for the lifetime of the object.
class FakeRefData : public RefDataLookup
{
public:
    FakeRefData() { RefDataLookup::Install(this); }
    ~FakeRefData() override { RefDataLookup::Install(nullptr); }

    std::vector<CodePair> GetCodeList(const std::string& codeType) const override
    {
        const auto found = codes.find(codeType);
        return found == codes.end() ? std::vector<CodePair>() : found->second;
    }
    std::vector<IdName> GetVarieties() const override { return varieties; }
    std::vector<IdName> GetOffsetVarieties() const override { return offsets; }
    std::string GetStorName(const std::string& id) const override { return Lookup(stores, id); }
    std::string GetEtfName(const std::string& id) const override { return Lookup(etfs, id); }
    std::string GetMarketId(const InsInfo& inst) const override { return Lookup(markets, inst.prodCode); }
    CAlmRecordSet GetTraderDetail() const override { return traders; }

    std::map<std::string, std::vector<CodePair>> codes;
    std::vector<IdName> varieties;
    std::vector<IdName> offsets;
    std::map<std::string, std::string> stores;
    std::map<std::string, std::string> etfs;
    std::map<std::string, std::string> markets;  // instrument id -> market id
    CAlmRecordSet traders;

private:
    static std::string Lookup(const std::map<std::string, std::string>& table, const std::string& key)
    {
        const auto found = table.find(key);
        return found == table.end() ? std::string() : found->second;
    }
};

// A record set as the server sends it: field names, then rows of values.
inline CAlmRecordSet MakeRecords(const std::vector<std::string>& names,
                                 const std::vector<std::vector<std::string>>& rows)
{
    auto join = [](const std::vector<std::string>& parts, const char* sep) {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i ? sep : "") + parts[i];
        return text;
    };
    std::vector<std::string> records;
    for (const auto& row : rows)
        records.push_back(join(row, "\xCB\x87"));
    CAlmRecordSet set;
    set.Parse(join(names, "\xEF\xBD\x9C") + "\xE2\x88\xA7" + join(records, "\xEF\xBD\x9C"));
    return set;
}

// Writes List-style column files into a temporary folder.
class ColumnFiles
{
public:
    // "∧" joins list items in the files.
    static std::string List(const std::vector<std::string>& items)
    {
        std::string text;
        for (size_t i = 0; i < items.size(); ++i)
            text += (i ? "\xE2\x88\xA7" : "") + items[i];
        return text;
    }

    std::string Write(const std::string& name, const std::string& content)
    {
        const std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // A file with the given Info keys (missing ones left out) and setting lines.
    std::string WriteColumns(const std::string& name, const std::map<std::string, std::string>& info,
                             const std::vector<std::string>& settingLines = {})
    {
        std::string text = "[Info]\n";
        for (const auto& entry : info)
            text += entry.first + "=" + entry.second + "\n";
        text += "[setting]\n";
        for (const std::string& line : settingLines)
            text += line + "\n";
        return Write(name, text);
    }

private:
    QTemporaryDir m_dir;
};
