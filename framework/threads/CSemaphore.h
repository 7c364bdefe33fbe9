// Internal framework header: a process-private counting semaphore.
#pragma once

#include <semaphore.h>

// Starts at count 0.
class CSemaphore
{
public:
    CSemaphore();
    ~CSemaphore();
    CSemaphore(const CSemaphore&) = delete;
    CSemaphore& operator=(const CSemaphore&) = delete;

    int Post();
    // Blocks until the count is above 0, then counts down. A wait cut short by
    // a signal handler is resumed.
    int Wait();

private:
    sem_t m_sem;
};
