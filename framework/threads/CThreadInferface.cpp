#include "framework/threads/CThreadInferface.h"

namespace {

// The thread object whose thread is running the calling code: lets Join see
// that it is called from its own thread without reading the handle, which
// thread creation may not have stored yet when the new thread starts.
thread_local const CThreadInferface* t_current = nullptr;

} // namespace

CThreadInferface::CThreadInferface() : m_thread(), m_stop(0), m_running(0)
{
}

CThreadInferface::~CThreadInferface()
{
    // A thread that ended but was never joined would keep its resources.
    if (m_joinable && t_current != this)
        pthread_detach(m_thread);
}

int CThreadInferface::Start()
{
    if (m_running.load())
        return 0;

    // A thread asked to stop earlier may still be finishing its last item. Wait
    // for it, so that two threads never run the same object at once.
    if (m_joinable) {
        if (t_current == this)
            pthread_detach(m_thread);
        else
            pthread_join(m_thread, nullptr);
        m_joinable = false;
    }

    m_stop = 0;
    m_running = 1;

    pthread_attr_t attr;
    pthread_attr_t* attrp = nullptr;
    if (m_stackSize > 0) {
        pthread_attr_init(&attr);
        int rc = pthread_attr_setstacksize(&attr, m_stackSize);
        if (rc != 0) {
            pthread_attr_destroy(&attr);
            m_running = 0;
            return rc;
        }
        attrp = &attr;
    }
    int rc = pthread_create(&m_thread, attrp, &CThreadInferface::ThreadProc, this);
    if (attrp)
        pthread_attr_destroy(attrp);
    if (rc != 0) {
        // No thread exists: the object is idle, so a later Start tries again and
        // Stop does not call End on a thread that never ran.
        m_running = 0;
        return rc;
    }
    m_joinable = true;
    return 0;
}

void CThreadInferface::Stop()
{
    if (!m_running.load())
        return;
    m_stop = 1;
    End();
    m_running = 0;
}

void CThreadInferface::Join()
{
    if (t_current == this || !m_joinable)
        return;
    pthread_join(m_thread, nullptr);
    m_joinable = false;
}

void* CThreadInferface::ThreadProc(void* arg)
{
    CThreadInferface* self = static_cast<CThreadInferface*>(arg);
    if (self == nullptr)
        return nullptr;
    t_current = self;
    self->OnStart();
    self->ThreadEntry();
    self->OnExit();
    return nullptr;
}
