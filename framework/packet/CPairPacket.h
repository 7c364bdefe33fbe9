#pragma once
// Internal to the library: the field-map packet behind every request, answer
// and broadcast. Its text is key=value items, each ended by "#".

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/packet/CPacketRouteable.h"

class CAlmTable;

class CPairPacket : virtual public CPacket, virtual public CPacketRouteable
{
public:
    using FieldMap = std::map<std::string, std::string>;
    // The fields as stored: sorted by key (byte order), keys unique. A flat
    // list keeps decoding free of per-field allocations for short texts.
    using Field = std::pair<std::string, std::string>;
    using FieldList = std::vector<Field>;

    static constexpr char kPairSep = '#';
    static constexpr char kKeyValueSep = '=';

    ~CPairPacket() override = default;

    // Implemented as "return 0" by CKVBase; kept for the packet hierarchy.
    virtual int Verify(int a, int b) = 0;
    // Every field in key order as key, kvSep, value, pairSep.
    virtual std::string ToString(const std::string& pairSep, const std::string& kvSep);

    // Writers. The key is trimmed of blanks and tabs. A key holding "=" or
    // "#", or a value holding "#", would change the fields the peer reads:
    // it is refused with -1 and the packet is left unchanged. 0 when stored.
    // The character-array forms refuse null pointers with -1.
    int SetField(const std::string& key, const std::string& value);
    int SetField(const char* key, const std::string& value);
    int SetField(const char* key, const char* value);
    // Sets many fields at once (a later one of equal key wins), cheaper than
    // one SetField each; fields the writer refuses are skipped and make the
    // result -1.
    int SetFields(FieldList&& fields);

    // Key trimmed; 0 and the value when present, -1 and "" when absent.
    int GetField(const std::string& key, std::string& value) const;
    int GetField(const char* key, std::string& value) const;
    // The value, or "" when absent.
    std::string GetValue(const std::string& key) const;
    // A view of the stored value, valid until the field changes; false when absent.
    bool FindField(std::string_view key, std::string_view& value) const;

    // The key as given (not trimmed): 0, the value, and the field removed.
    int TakeField(const std::string& key, std::string& value);
    int RemoveField(const std::string& key);
    template <class List> void RemoveFields(const List& keys)
    {
        for (const auto& key : keys)
            RemoveField(key);
    }
    void ClearFields()
    {
        m_fields.clear();
        ++m_changes;
    }
    FieldMap GetFieldMap() const { return FieldMap(m_fields.begin(), m_fields.end()); }
    // Read-only view in key order.
    const FieldList& Fields() const { return m_fields; }
    size_t FieldCount() const { return m_fields.size(); }
    // Counts every change of the fields, so a kept text of them can tell
    // whether it still holds.
    uint64_t Changes() const { return m_changes; }

    // Reads a pair text: items at pairSep, each cut at its first kvSep; items
    // without kvSep are skipped, keys trimmed, values kept byte for byte, a
    // repeated key keeps its last value. 0 when a field was stored, else -1.
    int Parse(std::string_view text, std::string_view pairSep = "#", char kvSep = '=');

    std::string JoinFields(std::string_view pairSep = "#", std::string_view kvSep = "=") const;
    // Bytes of the pair text AppendFields writes.
    size_t TextLength(std::string_view pairSep = "#", std::string_view kvSep = "=") const;
    // Appends the pair text of the fields to `out` (no allocation per field).
    void AppendFields(std::string& out, std::string_view pairSep = "#",
                      std::string_view kvSep = "=") const;

    // Parses a field as a nested table. -1 when absent (table untouched) or
    // for a null key; else the parser's result.
    int GetTable(const std::string& key, CAlmTable& table) const;
    int GetTable(const char* key, CAlmTable& table) const;

protected:
    CPairPacket() = default;
    CPairPacket(const CPairPacket&) = default;
    CPairPacket& operator=(const CPairPacket&) = default;
    CPairPacket(CPairPacket&&) = default;
    CPairPacket& operator=(CPairPacket&&) = default;

    // Stores without the writer's separator check (the parser's keys cannot
    // hold the separators it cut at).
    void StoreField(std::string_view key, std::string_view value);

private:
    FieldList::iterator LowerBound(std::string_view key);
    FieldList::const_iterator LowerBound(std::string_view key) const;
    // Restores key order after fields were appended from `from` on; of equal
    // keys the one appended last wins.
    void MergeAppended(size_t from);
    // Appends one parsed field; with `checked`, refuses what the pair text
    // cannot hold. True when appended.
    bool ParsePiece(std::string_view key, std::string_view value, bool checked);

    FieldList m_fields;
    uint64_t m_changes = 0;
};
