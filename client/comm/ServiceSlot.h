#pragma once
// Internal to the client: the slot through which another area installs its
// implementation of an interface the communication core calls. Until one is
// installed, Get returns a default object whose operations do nothing.
// Install before the threads that call the services start.

#include <atomic>

template <typename T>
class ServiceSlot
{
public:
    static T& Get()
    {
        static T empty;
        T* services = Installed().load();
        return services ? *services : empty;
    }
    // nullptr restores the default.
    static void Install(T* services) { Installed() = services; }

private:
    static std::atomic<T*>& Installed()
    {
        static std::atomic<T*> services{nullptr};
        return services;
    }
};
