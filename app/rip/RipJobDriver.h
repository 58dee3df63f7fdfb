#pragma once
#include "RipEngineApi.h"

#include <QString>

#include <atomic>
#include <thread>

// One RIP job at a time on an engine object: the job's own copy of both
// blocks, its own thread (PDF conversion, the engine's blocking Rip, removal
// of the file the job was told to remove) and the GUI thread's poll of the
// engine's progress.
// A job ends when its thread returns, with that job's own result; the
// destructor waits for the thread.
class RipJobDriver
{
public:
    enum class Event { None, WhitePretreatment, Progress, Finished, Failed };
    struct Poll
    {
        Event event = Event::None;
        double percent = 0.0; // done * 100 / total while the engine reports work
    };

    // engine may be null (not loaded): then nothing starts. lastError, the
    // engine library's reason of a failed job (null: it gives none), goes
    // into the log after such a job; cancel, the library's call-off of a
    // running job (null: it has none).
    RipJobDriver(IImageRipApi *engine, const QString &appDir, RipLastErrorFn lastError = nullptr,
                 RipCancelFn cancel = nullptr);
    ~RipJobDriver();
    RipJobDriver(const RipJobDriver &) = delete;
    RipJobDriver &operator=(const RipJobDriver &) = delete;

    // The busy test: an engine, no job thread of ours, and the engine's idle
    // reading.
    bool canStart() const;
    // The engine's Reset, before a job's blocks are filled.
    void resetEngine();
    // Starts the job thread on copies of the blocks; false when busy.
    // removeAfter: a file the program made for this job alone (never the
    // caller's picture); it goes once the engine has returned, whatever the
    // result. Nothing else is removed.
    bool start(const __STRUCT_RIP_PATH_INFO &paths, const __STRUCT_RIP_PARAM &param,
               const QString &removeAfter = QString());
    // One pass of the 100 ms poll (GUI thread).
    Poll poll();
    // Blocks until no job thread runs.
    void wait();
    // Nobody waits for the running job any more: the engine is asked to end
    // it (where it can be asked), so that a wait for it is short.
    void callOff();
    // The program ends under the running job: its thread dies with the
    // process before the engine names the PRN file, so the engine's partial
    // file goes now (what the engine still writes goes nowhere). The file
    // removed; empty when no job runs or there was none.
    QString dropPartialOutput();

    // 0 never started, 1 running, 2 ended.
    int state() const { return m_state; }
    // The last percentage while running; 0 once ended.
    double progress() const { return m_progress; }

    // The ended job's blocks as its thread left them (a PDF source is then
    // the temporary TIFF).
    QString imagePath() const;
    QString prnPath() const;
    int mode() const { return m_param.PRNGenTrans; }
    // Why the ended job failed, as the engine said it; empty where it gave
    // no reason.
    QString failure() const { return m_state == 2 ? m_failure : QString(); }

private:
    void run();
    void logJob() const;

    IImageRipApi *m_engine;
    QString m_appDir;
    RipLastErrorFn m_lastError;
    RipCancelFn m_cancel;
    __STRUCT_RIP_PATH_INFO m_paths{};
    __STRUCT_RIP_PARAM m_param = defaultRipParam();
    QString m_removeAfter;
    QString m_partialOutput; // the running job's PRN file while the engine writes it
    QString m_failure;       // written by the job's thread before it is done
    std::thread m_thread;
    std::atomic<bool> m_threadDone{false};
    std::atomic<bool> m_result{false};
    int m_state = 0;
    double m_progress = 0.0;
};
