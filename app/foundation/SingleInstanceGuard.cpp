#include "SingleInstanceGuard.h"

#include <QElapsedTimer>
#include <QSharedMemory>
#include <QThread>

#include <mutex>

namespace {
constexpr unsigned long kRetryMs = 20;
std::mutex s_mutex;
SingleInstanceGuard *s_instance = nullptr;
} // namespace

SingleInstanceGuard *SingleInstanceGuard::instance()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_instance)
        s_instance = new SingleInstanceGuard;
    return s_instance;
}

void SingleInstanceGuard::releaseInstance()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    delete s_instance;
    s_instance = nullptr;
}

SingleInstanceGuard::SingleInstanceGuard() = default;

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire(const QString &key)
{
    release();
    if (key.isEmpty())
        return false;
    auto memory = std::make_unique<QSharedMemory>(key);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // On Linux a segment outlives a crashed owner. Attaching and
        // detaching removes such an orphan (it goes with its last detach); a
        // segment that a live instance holds stays, and create() fails.
        if (memory->attach())
            memory->detach();
        if (memory->create(1, QSharedMemory::ReadWrite))
            break;
        if (memory->error() != QSharedMemory::AlreadyExists || waited.elapsed() >= m_holderGraceMs)
            return false;
        QThread::msleep(kRetryMs);
    }
    m_memory = std::move(memory);
    return true;
}

void SingleInstanceGuard::release()
{
    m_memory.reset();
}
