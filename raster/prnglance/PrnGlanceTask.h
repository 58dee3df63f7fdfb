#pragma once
#include "PrnGlanceInterface.h"
#include "XTask.h"

#include <atomic>

class PrnGlance;
struct PrnGlanceWork;

// One background preview: runs the thumbnail algorithm on a pool worker and
// reports progress through the host's callback.
class PrnGlanceTask final : public XTask
{
public:
    PrnGlanceTask(PrnGlance *owner, const char *prnPath, PrnGlanceCallback callback, void *user,
                  void *taskData);
    ~PrnGlanceTask() override;

    void Run(void *data) override;
    void Reserved() override {}
    void Stop(int reason) override;

    const PrnGlanceWork *work() const { return m_pWork; }

private:
    PrnGlanceCallback m_pCallback = nullptr;
    void *m_pUser = nullptr;
    void *m_pTaskData = nullptr;
    PrnGlanceWork *m_pWork = nullptr;
    PrnGlance *m_pOwner = nullptr;
    std::atomic<int> m_bStop{0};
};
