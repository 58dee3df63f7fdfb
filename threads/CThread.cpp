#include "CThread.h"

#include <sys/syscall.h>
#include <unistd.h>

CThread::~CThread()
{
    join();
}

void CThread::threadEntry(CThread *self, std::atomic<bool> *idReady)
{
    self->m_nThreadId = uint32_t(::syscall(SYS_gettid));
    idReady->store(true);
    self->Run();
}

void CThread::start()
{
    std::atomic<bool> idReady{false};
    m_hThread = std::thread(&CThread::threadEntry, this, &idReady);
    // The id is printed by the creator; wait until the thread has published it.
    while (!idReady.load())
        std::this_thread::yield();
}

void CThread::join()
{
    if (m_hThread.joinable())
        m_hThread.join();
}
