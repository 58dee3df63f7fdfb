#pragma once
#include "PrintLogRecord.h"
#include "TlPrintTask.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

#pragma pack(push, 4)
// The state of a recent task for remote queries (56 bytes).
// State: 2 printing, 3 finished, 1 canceled.
struct TaskStateRecord
{
    int32_t totalPages;
    int32_t pagesDone;
    float totalYPages;
    float yPagesDone;
    float progress;
    float areaPerHour;
    float length;
    int32_t seconds;
    int32_t state;
    char taskId[20];
};
#pragma pack(pop)
static_assert(sizeof(TaskStateRecord) == 56, "TaskStateRecord is 56 bytes");

enum { kTaskStatePrinting = 2, kTaskStateFinished = 3, kTaskStateCanceled = 1 };

// What tlGetPrintImageStatus reports of the running print.
struct PrintImageStatus
{
    double progress = 0;    // percent
    int32_t pages = 0;      // copies done
    float yPages = 0;
    double areaPerHour = 0; // m2/h
    double length = 0;      // mm
};

// Where the tracker hands what it sees: the print road implements it.
class PrintEndSink
{
public:
    virtual ~PrintEndSink() = default;
    // The state and page columns of a task-table row.
    virtual void updateTaskRowState(const PrintStatusBlock &state, int row) = 0;
    // Speed, printed length and elapsed time of the printing task, for the
    // information panel while it shows that task; once more, as its
    // statistics, when its print ends.
    virtual void showPrintPanel(const QString &speed, const QString &length, const QString &elapsed) = 0;
    // An ended file task goes to the front of the history; the history table
    // is then rebuilt from the list.
    virtual void recordHistory(const TL_PRINT_TASK_EA &task) = 0;
    // The board's own note of the file print it ran says that print did not
    // come to its end (a power loss, the board gone): it was dropped.
    virtual bool printDropped(const TL_PRINT_TASK &task) = 0;
    // Once per ended print the window sent: the print log record is complete.
    virtual void onPrintFinished() = 0;
    virtual void onPrintCancelhed() = 0;
};

// Follows the print that the window sent, one state tick at a time: its
// progress, and exactly one end, finished or canceled, recorded in the row,
// the history, the print log record and the task states. A print the device
// runs without the window having sent it (a chart started elsewhere) is
// adopted after three disagreeing ticks and followed to its end, but leaves
// no row, history, log record or next task behind.
class PrintEndTracker
{
public:
    explicit PrintEndTracker(PrintEndSink *sink);

    // A task was sent: follow it, starting after three ticks.
    void beginPrint(const TL_PRINT_TASK_EA &task, int row, const QDateTime &now);
    // Holds end detection back for ticks (a received raster).
    void holdEndDetection(int ticks = kStartWaitTicks);
    // A print error was answered with Continue: the end is not looked for
    // during the next ticks, and the printing row shows the print starting
    // again, every count and the progress at 0.
    void continueAfterError();
    // The window has handled the end (its finish or cancel handler): nothing
    // is followed until the next print is sent or adopted.
    void endHandled()
    {
        m_isPrintFlg = false;
        m_adopted = false;
    }
    // Who a stop came from, carried with it to the booking of the print's end.
    enum class StopCause {
        None,         // no stop: the print ended by itself
        Asked,        // the operator or a peer canceled it (Stop, print_cancel, an error's Cancel)
        ProgramEnd,   // the program stopped it on its way out
        BoardAway,    // its board went away: booked where it was last seen
        DataBrokeOff, // the raster it printed from memory broke off: the program stopped it
    };
    // A stop was handed to the stop worker: the end counts as canceled.
    void requestStop(StopCause cause) { m_stopCause = cause; }
    bool stopRequested() const { return m_stopCause != StopCause::None; }
    // A device error was answered with Cancel, by the operator or the error
    // worker: the print it stops counts as canceled. Any thread.
    void noteErrorCanceled() { m_errorCanceled = true; }

    // One tick with the tick's status word; readStatus reads the print-image
    // status (false when the call failed) and is asked only when needed.
    void tick(unsigned status, const std::function<bool(PrintImageStatus *)> &readStatus, const QDateTime &now);
    // Asked by every road that decides on a running print: an end the device
    // has reached that no tick has taken yet is taken first, as the tick
    // takes it (booked, the handlers run, a next task may start); then
    // whether a print is followed. Between the ticks the device and the
    // window thus never disagree.
    bool settle(unsigned status, const std::function<bool(PrintImageStatus *)> &readStatus, const QDateTime &now);
    // The program goes and the followed print's end was never seen (its
    // board stopped answering): booked canceled at what the last tick read,
    // as a stop there would have ended it.
    void bookUnended(const QDateTime &now, StopCause cause);

    // The state tick saw the device print (the finish and cancel handlers clear it).
    void setPrintingAction(bool on) { m_isPrintingAction = on; }
    bool isPrintingAction() const { return m_isPrintingAction; }
    bool isPrintFlg() const { return m_isPrintFlg; }
    bool isAdopted() const { return m_adopted; }
    int printEndWaitTicks() const { return m_printEndWaitTicks; }
    bool printEnded() const { return m_printEnded; }
    bool lastPrintCanceled() const { return m_lastPrintCanceled; }
    // The last print ended short of its end without a stop (its board went
    // away): recorded as canceled at the progress it reached.
    bool lastPrintDropped() const { return m_lastPrintDropped; }
    // Who stopped the last print that was stopped short of its end; None for
    // one that finished or was dropped.
    StopCause lastStopCause() const { return m_lastStopCause; }
    int printingRow() const { return m_printingRow; }
    void setPrintingRow(int row) { m_printingRow = row; }
    // The task whose information the task page shows: the running print's
    // panel follows the print only while it is that task. By id, which stays
    // while rows above it come and go.
    void setShownTaskId(const QString &taskId) { m_shownTaskId = taskId; }
    const QString &printingTaskId() const { return m_printingTaskId; }
    const QDateTime &printStartTime() const { return m_printStartTime; }
    const TL_PRINT_TASK_EA &currentTask() const { return m_currentTask; }
    TL_PRINT_TASK_EA &currentTask() { return m_currentTask; }
    double lastProgress() const { return m_lastProgress; }
    double lastPrintLength() const { return m_lastPrintLength; }
    void resetLastPrintLength() { m_lastPrintLength = 0; }
    int lastPage() const { return m_lastPage; }
    const PrintLogRecord &printLog() const { return m_printLog; }
    PrintLogRecord &printLog() { return m_printLog; }
    const QMap<QString, TaskStateRecord> &taskStates() const { return m_taskStates; }
    // The panel texts of what an ended print of the task reached; false
    // when the task has no ended print.
    bool endedStatistics(const QString &taskId, QString *speed, QString *length, QString *time) const;

    // Panel texts: "10.50 m2/h" (the device's speed x 1.05; the running
    // print's panel shows two decimals, a task's statistics three),
    // "1.234 m", "01:02:05".
    static constexpr int kRunningSpeedDecimals = 2;
    static constexpr int kStatisticsSpeedDecimals = 3;
    static QString speedText(double areaPerHour, int decimals = kRunningSpeedDecimals);
    static QString lengthText(double lengthMm);
    static QString elapsedText(qint64 ms);

    // The progress of a print that printed every row.
    static constexpr double kWholeProgress = 100.0;
    static constexpr int kStartWaitTicks = 3;
    static constexpr int kMismatchTicks = 3;
    static constexpr int kMaxTaskStates = 200;
    static constexpr int kDroppedTaskStates = 100;

private:
    void takeEnd(const PrintImageStatus &st, const QDateTime &now);
    void endPrint(const PrintImageStatus &st, const QDateTime &now);
    void endAdopted();
    void storeTaskState(const PrintImageStatus &st, int state, const QDateTime &now);
    bool isFileTask() const;

    PrintEndSink *m_sink;
    bool m_isPrintFlg = false;
    bool m_isPrintingAction = false;
    bool m_adopted = false;
    int m_printEndWaitTicks = 0;
    StopCause m_stopCause = StopCause::None;
    StopCause m_lastStopCause = StopCause::None;
    std::atomic<bool> m_errorCanceled{false};
    int m_printFlagMismatchCount = 0;
    int m_printingRow = -1;
    QString m_shownTaskId;
    QString m_printingTaskId;
    QDateTime m_printStartTime;
    TL_PRINT_TASK_EA m_currentTask{};
    bool m_printEnded = false;
    bool m_lastPrintCanceled = false;
    bool m_lastPrintDropped = false;
    double m_lastProgress = 0;
    double m_lastPrintLength = 0;
    int m_lastPage = 0;
    PrintLogRecord m_printLog{};
    QMap<QString, TaskStateRecord> m_taskStates;
};
