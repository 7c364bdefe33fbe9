#pragma once
// Internal to the client: the shutdown of the communication core. Called once,
// on the GUI thread, when the main window closes after logout or the login
// dialog is closed.

class ResourceMgr
{
public:
    // Order matters: the threads that send requests are stopped and joined
    // before "0003" so that no request runs after the library closed its
    // sessions; the broadcast receiver is stopped last. Every thread is joined.
    static void Clear();
};
