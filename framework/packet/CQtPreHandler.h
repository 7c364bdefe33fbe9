#pragma once
// Internal to the library: expands the packed quotation field "sZipBuff" of a
// quotation broadcast into named decimal fields ("last", "bid1", "quoteTime" ...).
//
// "sZipBuff" is Base64 (line breaks allowed) of items: a head byte (item
// number = head / 4, value length = head % 4 + 3) and a big-endian value.

class CBroadcastPacket;

class CQtPreHandler
{
public:
    static constexpr const char* kZipField = "sZipBuff";
    static constexpr int kItemCount = 60;

    // Writes one field per item (overwriting fields of the same name) and
    // leaves the packet's other fields as they are. 0 when every item was
    // read, -1 when an item runs past the end of the data (the items before
    // it stay written). Unknown item numbers are logged and skipped.
    static int TranslateZipPacket(CBroadcastPacket& packet);
    // Expands and then removes "sZipBuff" when the packet has it; always 0.
    static int PreHandle(CBroadcastPacket& packet);

private:
    // Expands the items; with `dropZip` also removes "sZipBuff" in the same
    // pass over the fields.
    static int Expand(CBroadcastPacket& packet, bool dropZip);
};
