#include "api/net/CAio.h"
#include "framework/threads/CMutexGuard.h"

CAio::~CAio()
{
    for (IO_KEY* key : m_allKeys)
        delete key;
}

IO_KEY* CAio::AllocKey()
{
    CMutexGuard guard(&m_keyLock);
    if (!m_freeKeys.empty()) {
        IO_KEY* key = m_freeKeys.back();
        m_freeKeys.pop_back();
        *key = IO_KEY{};
        return key;
    }
    IO_KEY* key = new IO_KEY;
    m_allKeys.push_back(key);
    return key;
}

void CAio::FreeKey(IO_KEY* key)
{
    if (!key)
        return;
    // A worker may still hold a registration that fired before the key came
    // back: it must find no socket, or it would read a descriptor number the
    // system may already have handed to somebody else.
    key->process = nullptr;
    key->socket = -1;
    CMutexGuard guard(&m_keyLock);
    for (IO_KEY* k : m_freeKeys)
        if (k == key)
            return; // already back in the pool
    m_freeKeys.push_back(key);
}
