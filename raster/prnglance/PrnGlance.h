#pragma once
#include "PrnGlanceInterface.h"

#include <map>
#include <mutex>
#include <string>

class PrnGlanceTask;
class TaskLoomManageVirtual;

// The preview object: checks PRN files, queues one preview job per file on
// the TaskLoom pool it loads at run time, and stops them on request.
class PrnGlance final : public PrnGlanceInterface
{
public:
    // libraryDir: folder that holds the TaskLoom library.
    explicit PrnGlance(const std::string &libraryDir);
    ~PrnGlance() override;

    void SetCallback(PrnGlanceCallback callback, void *user, int quality) override;
    void AddFile(const char *path, void *taskData) override;
    void StopAll() override;
    bool IsPrnFile(const char *path) override;

    // Called by a finishing job: removes its entry while it still names it.
    void removeJob(const std::string &path, const PrnGlanceTask *job);
    bool hasPool() const { return m_pPool != nullptr; }
    std::size_t jobCount();

    static bool quality();

    // The object the create export made last, which the delete export
    // destroys; an object its host deletes directly stops being it.
    static void setCurrent(PrnGlance *object);
    static PrnGlance *takeCurrent();

private:
    PrnGlanceCallback m_pCallback = nullptr;
    void *m_pUser = nullptr;
    TaskLoomManageVirtual *m_pPool = nullptr;
    std::map<std::string, PrnGlanceTask *> m_jobMap;
    void *m_hTaskLoom = nullptr;
    std::mutex m_mapLock;
};
