/*
 * Runs previews of PRN files in the background on a pool loaded from a library at run time.
 * AddFile checks a file, enters a job under its path and hands it to the pool; a finished job
 * removes its own entry through removeJob, while StopAll flags the jobs and empties the map
 * itself. Callers and pool workers both change the map, so m_mapLock guards it.
 */
#include "PrnGlance.h"

#include "PrnFormat.h"
#include "PrnGlanceTask.h"
#include "TaskLoomManageVirtual.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

std::atomic<int> g_quality{0};
// Internal to this copy of the library: a host may load two copies.
std::atomic<PrnGlance *> s_current{nullptr};

} // namespace

void PrnGlance::setCurrent(PrnGlance *object)
{
    s_current = object;
}

// The exchange is one atomic step, so two callers cannot both receive the same object; the second
// gets null.
PrnGlance *PrnGlance::takeCurrent()
{
    return s_current.exchange(nullptr);
}

// If the library or its export is missing, m_pPool stays null: AddFile then queues nothing, while
// IsPrnFile still works.
PrnGlance::PrnGlance(const std::string &libraryDir)
{
    const std::string path = libraryDir + "/libTaskLoom.so";
    m_hTaskLoom = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hTaskLoom)
        return;
    auto create = reinterpret_cast<CreateTaskLoomFn>(::dlsym(m_hTaskLoom, "CreateObject_TASKLOOMOBJECT"));
    if (create)
        create(&m_pPool, 3);
}

// The pool's code lives in the loaded library, so the pool must go before dlclose. The map and its
// lock must outlast the pool, because a finishing job calls removeJob.
PrnGlance::~PrnGlance()
{
    // Clears s_current only while it names this object, so deleting an older object leaves a newer
    // one current. The local copy is needed because a failed exchange overwrites it.
    PrnGlance *self = this;
    s_current.compare_exchange_strong(self, nullptr);
    if (m_pPool) {
        m_pPool->StopAll();
        // This object's own queue, through the interface: the library's delete
        // export frees whichever queue was made last, which may be another
        // preview object's.
        delete m_pPool;
        m_pPool = nullptr;
    }
    if (m_hTaskLoom) {
        ::dlclose(m_hTaskLoom);
        m_hTaskLoom = nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mapLock);
    m_jobMap.clear();
}

bool PrnGlance::quality()
{
    return g_quality.load() == 1;
}

// Jobs copy callback and user pointer when they are made, so a change reaches later files only;
// the quality is read when a job starts and so also affects queued ones.
void PrnGlance::SetCallback(PrnGlanceCallback callback, void *user, int quality)
{
    m_pCallback = callback;
    m_pUser = user;
    g_quality = quality;
}

void PrnGlance::AddFile(const char *path, void *taskData)
{
    if (!path)
        return;
    const std::string key(path);
    {
        // The lock is released before the file is read, so a slow disk does not hold up finishing
        // jobs. That is why the path is looked up again below.
        std::lock_guard<std::mutex> lock(m_mapLock);
        if (m_jobMap.count(key))
            return;
    }
    if (!IsPrnFile(path) || !m_pPool)
        return;
    auto *job = new PrnGlanceTask(this, path, m_pCallback, m_pUser, taskData);
    {
        std::lock_guard<std::mutex> lock(m_mapLock);
        if (m_jobMap.count(key)) {
            delete job;
            return;
        }
        m_jobMap[key] = job;
    }
    // The entry is made before the job is queued. The other way round, a quick job could finish
    // first and its late entry would block the path.
    m_pPool->AddTask(job, nullptr, true);
}

void PrnGlance::removeJob(const std::string &path, const PrnGlanceTask *job)
{
    std::lock_guard<std::mutex> lock(m_mapLock);
    auto it = m_jobMap.find(path);
    // A job stopped late must not remove the entry of a newer job for the same file.
    if (it != m_jobMap.end() && it->second == job)
        m_jobMap.erase(it);
}

std::size_t PrnGlance::jobCount()
{
    std::lock_guard<std::mutex> lock(m_mapLock);
    return m_jobMap.size();
}

// Stop only sets a flag, so a job may still be running after its entry is gone and the same path
// can be queued anew.
void PrnGlance::StopAll()
{
    std::lock_guard<std::mutex> lock(m_mapLock);
    for (auto &entry : m_jobMap)
        entry.second->Stop(0);
    m_jobMap.clear();
}

bool PrnGlance::IsPrnFile(const char *path)
{
    if (!path)
        return false;
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    uint8_t head[prn::kMaxHeaderSize];
    bool result = false;
    if (std::fread(head, 1, 4, f) == 4) {
        const prn::HeaderKind kind = prn::kindOfTag(prn::le32(head));
        const std::size_t size = prn::headerSize(kind);
        if (kind == prn::HeaderKind::Qmrx) {
            result = true;
        } else if (std::fread(head + 4, 1, size - 4, f) == size - 4) {
            TL_PRN_IMAGE_INFO h{};
            prn::mapHeaderFields(head, size, &h);
            if (kind == prn::HeaderKind::Legacy) {
                // Bits per pixel from the line length: 6 bytes for 24 pixels give 2. Width 0 gives
                // 0 and is refused.
                const uint64_t bits = h.nWidth ? uint64_t(h.nBytesPerLine) * 8 / h.nWidth : 0;
                result = h.nWidth && h.nXDPI && h.nYDPI && bits >= 1 && bits <= 16;
            } else {
                result = h.nWidth && h.nXDPI && h.nYDPI;
            }
        }
    }
    std::fclose(f);
    return result;
}
