#pragma once
#include "DeviceWait.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

// The device error worker: takes the errors that wait for an operator's
// decision from the device library on a thread of its own and posts each to
// the GUI thread as a tlevent::DeviceError (title, message, button-1 text,
// button-2 text, index, code). An error the GUI has not taken
// within a few idle polls is answered with Cancel by the worker; every error
// is answered once, by the worker or by the dialog.
class TLErrorMsgWork : public QObject
{
    Q_OBJECT
public:
    explicit TLErrorMsgWork(QObject *parent = nullptr);

    // One poll of the error queue.
    void checkInterface();
    bool isWorking() const { return m_working.load(); }

    // The GUI takes a posted error for its dialog. True when the error was
    // still waiting; false when the worker has answered it already.
    bool claimError(int index);
    // True while an error waits for the GUI.
    bool isErrorPosted() const;

    // "index#code#message" of the last error (the message as received), empty
    // before the first. Any thread.
    static QString errorInfo();

    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }
    // Called on the worker's thread when it answers an error with Cancel
    // (which stops a running print). Set before the loop starts.
    void setOnCanceled(std::function<void()> f) { m_onCanceled = std::move(f); }

    static constexpr int kPollMs = 200;
    // Idle polls an error may wait for the GUI before the worker answers it.
    static constexpr int kIdleLimit = 5;

public slots:
    // The polling loop; runs until stop().
    void work();
    void stop();

private:
    void answerOverdue();
    static QString tr(const QString &text);

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_working{false};
    // The standard library's, whose hand-overs ThreadSanitizer sees.
    mutable std::mutex m_lock;
    QMap<int, int> m_waiting;   // index -> idle polls since it was posted
    QSet<int> m_answered;       // answered by the worker, not yet seen by the GUI
    DeviceWait::Sleep m_sleep;
    std::function<void()> m_onCanceled;
};
