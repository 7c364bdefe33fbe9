#pragma once
// Internal to the client: owns the work thread. It exists only after the library
// has been initialised; items posted while it does not exist are dropped.

#include "client/comm/ActionPara.h"

class WorkThreadHolder
{
public:
    // Creates and starts the work thread (once).
    static void Create();
    static void Post(const ActionPara& item);
    // Stops the thread, waits for it to end and deletes it.
    static void Stop();
    static bool Exists();
};
