// Internal framework header: SipHash, a keyed hash, for indexes built from
// text that a peer chooses. With a key the peer cannot know, it cannot pick
// keys that share a slot of a table, as it can for any fixed hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace KeyedHash {

struct Key
{
    uint64_t k0;
    uint64_t k1;
};

// SipHash-2-4 (the published reference form) of the bytes under `key`.
uint64_t Sip24(const Key& key, std::string_view bytes);
// SipHash-1-3: fewer rounds, for hash tables.
uint64_t Sip13(const Key& key, std::string_view bytes);

// A key drawn from the system's random source once for the process.
const Key& ProcessKey();

// SipHash-1-3 under the process's key. Good to use for any hash index whose
// keys come from a server or a file.
inline uint64_t Of(std::string_view bytes) { return Sip13(ProcessKey(), bytes); }

// For unordered containers of strings from outside.
struct Hasher
{
    size_t operator()(std::string_view bytes) const { return static_cast<size_t>(Of(bytes)); }
};

} // namespace KeyedHash
