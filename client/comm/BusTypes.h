#pragma once
// Internal to the client: the argument types of bus messages. The program
// registers them with Qt under these names so that subscribers can hand them to
// queued slots.

#include <cstdint>

using WPARAM = std::uintptr_t;  // a value or a pointer to the message's record
using LPARAM = std::intptr_t;   // a second value, often a kind or a count
using MYLPARAM = std::intptr_t; // LPARAM as queued slots declare it
