#pragma once
// Internal to the library: a broadcast, the pair text behind an eight-digit
// decimal length ("00000010ApiName=x#").

#include "framework/packet/CKVBase.h"

class CBroadcastPacket : public CKVBase
{
public:
    static constexpr int kLengthDigits = 8;

    CBroadcastPacket() = default;
    // Also stores the name as the field "ApiName".
    explicit CBroadcastPacket(const std::string& name);
    CBroadcastPacket(const CBroadcastPacket&) = default;
    CBroadcastPacket& operator=(const CBroadcastPacket&) = default;
    // Moves hand the fields over without copying them (the broadcast path
    // passes each packet from the link to the queue this way).
    CBroadcastPacket(CBroadcastPacket&&) = default;
    CBroadcastPacket& operator=(CBroadcastPacket&&) = default;

    // Reads the first `len` bytes (cut at a NUL), skips the eight length
    // digits without checking them and parses the pairs; fields already
    // present stay unless overwritten. 0 when a field was read, -1 when none
    // was (null data, a negative length, a text of eight bytes or fewer).
    // A packet decoded from nothing keeps the text it was read from when
    // that text is already the pair text of its fields: keys in ascending
    // byte order, no blank trimmed, no piece skipped or repeated, the last
    // one ended by "#".
    int Decode(const char* data, int len) override;
    // Eight-digit length plus the pair text of every field, keys in
    // ascending byte order. A kept received text whose fields have not
    // changed since is handed back (its length digits made right) instead of
    // being written again: it holds the same bytes.
    const char* Encode(int& len) override;
    // The field "ApiName"; also refreshes the stored broadcast name.
    std::string GetCmdID() override;
    // The field "Ts_NodeID".
    std::string RouteKey() override;

    // A packet to decode into, with the storage of one handled before on
    // this thread when there is one: a broadcast stream then reads each
    // packet into memory already in hand instead of allocating its list and
    // texts afresh, and the memory stays with the thread that reads.
    static CBroadcastPacket Reused();
    // Keeps a handled packet's storage for Reused on the calling thread (a
    // bounded number; beyond it the packet is released).
    static void Recycle(CBroadcastPacket&& done);

    const std::string& Name() const { return m_name; }
    bool IsQuotation() const { return m_quotation != 0; }
    bool IsPublicStream() const { return m_publicStream != 0; }
    void SetQuotation(bool on) { m_quotation = on ? 1 : 0; }
    void SetPublicStream(bool on) { m_publicStream = on ? 1 : 0; }

private:
    // Merges the expanded "sZipBuff" items into the fields in one pass.
    friend class CQtPreHandler;

    void WriteLengthDigits();

    std::string m_name;
    std::string m_encoded;
    // m_encoded is the received text while the fields' change count is this.
    uint64_t m_keptAt = 0;
    bool m_kept = false;
    unsigned char m_quotation = 0;
    unsigned char m_publicStream = 0;
};
