#pragma once
// Internal to the library: the field-map packet behind every request, answer
// and broadcast. Its text is key=value items, each ended by "#".

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/packet/CPacketRouteable.h"

class CAlmTable;

class CPairPacket : virtual public CPacket, virtual public CPacketRouteable
{
    // An allocator that leaves new elements of trivial types uninitialised
    // when a vector grows by resize, so a list about to be written costs no
    // clearing.
    template <class T> struct DefaultInitAllocator : std::allocator<T>
    {
        template <class U> struct rebind
        {
            using other = DefaultInitAllocator<U>;
        };
        DefaultInitAllocator() = default;
        template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
        template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <class U, class... Args> void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    // One stored field: where its key and value lie in m_store.
    struct Slot
    {
        uint32_t key;
        uint32_t keyLen;
        uint32_t value;
        uint32_t valueLen;
    };

public:
    using FieldMap = std::map<std::string, std::string>;
    // A field handed in by its owner (SetFields).
    using Field = std::pair<std::string, std::string>;
    using FieldList = std::vector<Field>;
    // A stored field as read: views of its key and value.
    using FieldView = std::pair<std::string_view, std::string_view>;

    // The stored fields in key order, as views; valid while the fields stay
    // as they are.
    class FieldRange
    {
    public:
        class iterator
        {
        public:
            using iterator_category = std::random_access_iterator_tag;
            using value_type = FieldView;
            using difference_type = std::ptrdiff_t;
            using reference = FieldView;
            struct pointer
            {
                FieldView field;
                const FieldView* operator->() const { return &field; }
            };

            iterator() = default;
            FieldView operator*() const { return m_owner->At(m_index); }
            pointer operator->() const { return pointer{**this}; }
            FieldView operator[](difference_type n) const { return *(*this + n); }
            iterator& operator++() { ++m_index; return *this; }
            iterator operator++(int) { iterator old = *this; ++m_index; return old; }
            iterator& operator--() { --m_index; return *this; }
            iterator operator--(int) { iterator old = *this; --m_index; return old; }
            iterator& operator+=(difference_type n) { m_index = static_cast<size_t>(static_cast<difference_type>(m_index) + n); return *this; }
            iterator& operator-=(difference_type n) { return *this += -n; }
            friend iterator operator+(iterator it, difference_type n) { return it += n; }
            friend iterator operator+(difference_type n, iterator it) { return it += n; }
            friend iterator operator-(iterator it, difference_type n) { return it -= n; }
            friend difference_type operator-(const iterator& a, const iterator& b)
            {
                return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
            }
            friend bool operator==(const iterator& a, const iterator& b) { return a.m_index == b.m_index; }
            friend bool operator!=(const iterator& a, const iterator& b) { return a.m_index != b.m_index; }
            friend bool operator<(const iterator& a, const iterator& b) { return a.m_index < b.m_index; }
            friend bool operator>(const iterator& a, const iterator& b) { return a.m_index > b.m_index; }
            friend bool operator<=(const iterator& a, const iterator& b) { return a.m_index <= b.m_index; }
            friend bool operator>=(const iterator& a, const iterator& b) { return a.m_index >= b.m_index; }

        private:
            friend class FieldRange;
            iterator(const CPairPacket* owner, size_t index) : m_owner(owner), m_index(index) {}
            const CPairPacket* m_owner = nullptr;
            size_t m_index = 0;
        };
        using const_iterator = iterator;

        explicit FieldRange(const CPairPacket& owner) : m_owner(&owner) {}
        iterator begin() const { return iterator(m_owner, 0); }
        iterator end() const { return iterator(m_owner, m_owner->m_slots.size()); }
        size_t size() const { return m_owner->m_slots.size(); }
        bool empty() const { return m_owner->m_slots.empty(); }
        FieldView operator[](size_t i) const { return m_owner->At(i); }
        FieldView front() const { return m_owner->At(0); }
        FieldView back() const { return m_owner->At(m_owner->m_slots.size() - 1); }

    private:
        const CPairPacket* m_owner;
    };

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
    int SetField(std::string_view key, std::string_view value);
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
    // A view of the stored value, valid until the fields change; false when
    // absent.
    bool FindField(std::string_view key, std::string_view& value) const;

    // The key as given (not trimmed): 0, the value, and the field removed.
    int TakeField(const std::string& key, std::string& value);
    int RemoveField(const std::string& key);
    template <class List> void RemoveFields(const List& keys)
    {
        for (const auto& key : keys)
            RemoveField(key);
    }
    void ClearFields();
    FieldMap GetFieldMap() const;
    // Read-only views in key order.
    FieldRange Fields() const { return FieldRange(*this); }
    size_t FieldCount() const { return m_slots.size(); }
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

    // Parse, also telling whether the keys of the stored fields rose
    // strictly in the order they came (older fields included): with nothing
    // trimmed, skipped or repeated, the text read is then the pair text of
    // the fields.
    int Parse(std::string_view text, bool& inKeyOrder);

    // Stores without the writer's separator check (the parser's keys cannot
    // hold the separators it cut at). False when the packet cannot hold more.
    bool StoreField(std::string_view key, std::string_view value);
    // Merges `count` fields given in key order with unique keys, made by the
    // caller so that the pair text can hold them (no separator check), and
    // not views of this packet: each replaces a stored field of its key, and
    // a stored field keyed `drop` (if not empty) is removed. One pass over
    // the stored list. False (nothing changed) when the packet cannot hold
    // more.
    bool MergeSortedFields(const FieldView* fields, size_t count, std::string_view drop = {});

private:
    int ParseText(std::string_view text, std::string_view pairSep, char kvSep, bool& inKeyOrder);

    FieldView At(size_t i) const
    {
        const Slot& s = m_slots[i];
        const char* base = m_store.data();
        return {std::string_view(base + s.key, s.keyLen), std::string_view(base + s.value, s.valueLen)};
    }
    std::string_view KeyOf(const Slot& s) const { return std::string_view(m_store.data() + s.key, s.keyLen); }
    // Index of the first field whose key is not below `key`.
    size_t LowerBound(std::string_view key) const;
    // Bytes of m_store that fields point into (the padding after them excluded).
    size_t Used() const;
    // True when `text` lies in m_store (a view of this packet's own field).
    bool InStore(std::string_view text) const;
    // Appends `a` then `b` to m_store; their offset, or false when the store
    // would outgrow its 32-bit offsets.
    bool Append(std::string_view a, std::string_view b, uint32_t& at);
    // Restores key order after fields were appended from `from` on; of equal
    // keys the one appended last wins.
    void MergeAppended(size_t from);
    void Forget(const Slot& s) { m_dead += s.keyLen + s.valueLen; }
    // With the last field gone, the store starts afresh.
    void ForgetStoreIfEmpty();
    // Rewrites m_store with the live fields only once most of it is dead.
    void CompactIfWasteful();

    // Sorted by key (byte order), keys unique. Keys and values lie in
    // m_store, followed by a few bytes of padding so that a key's first
    // eight bytes can always be read at once.
    std::vector<Slot, DefaultInitAllocator<Slot>> m_slots;
    std::vector<char, DefaultInitAllocator<char>> m_store;
    // Bytes of m_store no field points into any more.
    size_t m_dead = 0;
    uint64_t m_changes = 0;
};
