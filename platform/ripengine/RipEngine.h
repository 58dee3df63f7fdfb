#pragma once
#include "RipCore.h"
#include "RipEngineApi.h"

#include <atomic>
#include <mutex>
#include <string>

// The engine object behind IImageRipApi: one job at a time through the
// ripping core, progress readable from any thread.
class RipEngine : public IImageRipApi
{
public:
    bool Init() override;
    bool Release() override;
    bool Rip(const __STRUCT_RIP_PATH_INFO *paths, const __STRUCT_RIP_PARAM *param) override;
    void Reserved() override {}
    void GetProgress(int *state, int *total, int *done) override;
    void Reset() override;

    // Why the last job failed (empty after success).
    std::string lastError() const;
    // The running job, if any, ends at its next row; the next Reset forgets
    // the call-off.
    void cancel() { m_cancel = true; }

private:
    ripcore::RipProgress m_progress;
    std::atomic<bool> m_cancel{false};
    std::mutex m_jobLock; // one job at a time
    mutable std::mutex m_errorLock;
    std::string m_lastError;
};
