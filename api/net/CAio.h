#pragma once
// Internal to VantorApi: the registration interface of a selector and its
// pool of I/O keys.

#include "api/net/CAction.h"
#include "framework/threads/CMutex.h"

#include <vector>

class CProtocolProcess;
class CProtocolComm;

// One registered connection socket: what the selector hands to a worker.
struct IO_KEY
{
    CProtocolProcess* process = nullptr;
    CProtocolComm* comm = nullptr;
    int socket = -1;
};

// A registration: wait until the socket is readable (0) or writable (1).
// The selector's own wake-up socket is registered without a key.
struct AIO_ITEM
{
    enum Direction { kRead = 0, kWrite = 1 };
    int socket = -1;
    int direction = kRead;
    IO_KEY* key = nullptr;
};

class CAio : public virtual CAction
{
public:
    CAio() = default;
    ~CAio() override;

    // Registrations are one-shot: a socket leaves its table when it fires.
    virtual int Register(const AIO_ITEM& item) = 0;
    virtual void UnregisterItem(const AIO_ITEM& item) = 0;
    virtual void Unregister(int socket) = 0;

    // Keys are pooled: FreeKey returns a key for reuse; the pool deletes them
    // all when the selector is destroyed.
    IO_KEY* AllocKey();
    void FreeKey(IO_KEY* key);

private:
    CMutex m_keyLock;
    std::vector<IO_KEY*> m_freeKeys;
    std::vector<IO_KEY*> m_allKeys;
};
