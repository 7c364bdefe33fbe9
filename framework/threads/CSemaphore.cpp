/*
 * Wraps an unnamed POSIX semaphore; failures come back as -1 with the cause left in errno.
 */
#include "framework/threads/CSemaphore.h"

#include <cerrno>

CSemaphore::CSemaphore()
{
    sem_init(&m_sem, 0, 0);
}

CSemaphore::~CSemaphore()
{
    sem_destroy(&m_sem);
}

int CSemaphore::Post()
{
    return sem_post(&m_sem);
}

int CSemaphore::Wait()
{
    int rc;
    do {
        rc = sem_wait(&m_sem);
    } while (rc != 0 && errno == EINTR);
    return rc;
}
