// Internal framework header: lazily created process-wide instance of a class.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/threads/CMutex.h"

// Instance creates the object on first use (once, under a creation mutex) and
// registers an exit handler that deletes it when the program or library unloads.
template <typename T>
class CSingleton
{
public:
    static T* Instance()
    {
        T* p = s_instance.load(std::memory_order_acquire);
        if (p != nullptr)
            return p;
        CreationMutex().Lock();
        p = s_instance.load(std::memory_order_relaxed);
        if (p == nullptr) {
            p = new T();
            s_instance.store(p, std::memory_order_release);
            std::atexit(&CSingleton<T>::Destroy);
        }
        CreationMutex().Unlock();
        return p;
    }

private:
    static void Destroy()
    {
        delete s_instance.exchange(nullptr);
    }

    static CMutex& CreationMutex()
    {
        // Never destroyed: Instance may run while other statics are torn down.
        // It stands in the static storage of the program or library that
        // uses it, not on the heap, so that a library unloaded takes it along
        // rather than leaving it lost.
        alignas(CMutex) static unsigned char storage[sizeof(CMutex)];
        static CMutex* mutex = new (storage) CMutex();
        return *mutex;
    }

    static std::atomic<T*> s_instance;
};

template <typename T>
std::atomic<T*> CSingleton<T>::s_instance{nullptr};
