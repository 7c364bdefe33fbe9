#pragma once
// Internal to the client: the table that maps a broadcast's "ApiName" to its
// handler. Built on first use, before the receiver thread can read it, and
// never changed afterwards, so reading needs no lock. Names are compared byte
// for byte (case-sensitive); several names may share one handler.

#include <string>
#include <vector>

class CBroadcastPacket;

using BrcHandlerFn = void (*)(CBroadcastPacket&);

struct BrcHandlerEntry
{
    std::string name;
    BrcHandlerFn handler;
};

class BrcHandlerTable
{
public:
    static const std::vector<BrcHandlerEntry>& Entries();
    // The handler of the first entry with this name; nullptr when none.
    static BrcHandlerFn Find(const std::string& name);
};
