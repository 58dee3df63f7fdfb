#include "PrintEndTracker.h"

#include "RecordText.h"
#include "XLogger.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kPrintingOrPaused = 0x280000;
constexpr unsigned kWindUp = 0x100000;
constexpr const char *kMemoryTaskPath = "RIP - Image";

} // namespace

PrintEndTracker::PrintEndTracker(PrintEndSink *sink)
    : m_sink(sink)
{
}

void PrintEndTracker::beginPrint(const TL_PRINT_TASK_EA &task, int row, const QDateTime &now)
{
    m_currentTask = task;
    m_printingRow = row;
    m_printingTaskId = RecordText::read(task.szTaskId);
    m_printStartTime = now;
    m_isPrintFlg = true;
    m_adopted = false;
    m_printEnded = false;
    m_printEndWaitTicks = kStartWaitTicks;
    m_printFlagMismatchCount = 0;
    // A stop or an error answer from before this print is not about it.
    m_stopCause = StopCause::None;
    m_errorCanceled = false;
}

void PrintEndTracker::holdEndDetection(int ticks)
{
    m_printEndWaitTicks = ticks;
}

void PrintEndTracker::continueAfterError()
{
    holdEndDetection(kStartWaitTicks);
    if (m_isPrintFlg && !m_adopted && m_printingRow >= 0)
        m_sink->updateTaskRowState(PrintStatusBlock{0, 0, 0, 0, 0, kPrintRowPrinting, 0}, m_printingRow);
}

void PrintEndTracker::tick(unsigned status, const std::function<bool(PrintImageStatus *)> &readStatus,
                           const QDateTime &now)
{
    if (status & kWindUp)
        return;
    const bool printing = (status & kPrintingOrPaused) != 0;

    if (m_isPrintFlg) {
        if (m_printEndWaitTicks > 0) {
            --m_printEndWaitTicks;
            return;
        }
        PrintImageStatus st;
        if (readStatus && readStatus(&st)) {
            m_lastPrintLength = st.length;
            m_lastProgress = st.progress;
            m_lastPage = st.pages;
            if (!printing) {
                takeEnd(st, now);
                return;
            }
            if (!m_adopted) {
                if (!m_shownTaskId.isEmpty() && m_shownTaskId == RecordText::read(m_currentTask.szTaskId))
                    m_sink->showPrintPanel(speedText(st.areaPerHour), lengthText(st.length),
                                           elapsedText(m_printStartTime.msecsTo(now)));
                const PrintStatusBlock row{st.pages, int32_t(st.yPages), st.progress, st.areaPerHour, st.length,
                                           kPrintRowPrinting, 0};
                m_sink->updateTaskRowState(row, m_printingRow);
                const QString key = RecordText::read(m_currentTask.szTaskId);
                auto it = m_taskStates.find(key);
                if (it != m_taskStates.end())
                    it->progress = float(st.progress);
                else
                    storeTaskState(st, kTaskStatePrinting, now);
            }
        }
    }

    if ((!printing && m_isPrintingAction) || printing != m_isPrintFlg) {
        XLOG_ERROR(QStringLiteral("isPrintFlg:%1,m_isPrintingAction:%2,m_isPrintFlg:%3")
                       .arg(int(printing))
                       .arg(int(m_isPrintingAction))
                       .arg(int(m_isPrintFlg)));
        if (++m_printFlagMismatchCount >= kMismatchTicks) {
            m_printFlagMismatchCount = 0;
            if (!m_isPrintFlg) {
                // The device prints (or printed) what the window did not
                // send: follow it to its end, but record nothing of it.
                m_isPrintFlg = true;
                m_adopted = true;
                XLOG_INFO(QStringLiteral("following a print the window did not send"));
            }
        }
    } else {
        m_printFlagMismatchCount = 0;
    }
}

bool PrintEndTracker::settle(unsigned status, const std::function<bool(PrintImageStatus *)> &readStatus,
                             const QDateTime &now)
{
    // Only what the tick would take: not while winding up, not in the
    // ticks after a start, not without the print's figures. A stop the
    // board took while it printed has ended it whatever the ticks: a road
    // that runs no ticks (the display's loss) would wait for them in vain.
    const bool held = m_printEndWaitTicks > 0 && !stopRequested();
    if (!m_isPrintFlg || (status & (kWindUp | kPrintingOrPaused)) || held)
        return m_isPrintFlg;
    PrintImageStatus st;
    if (!readStatus || !readStatus(&st))
        return m_isPrintFlg;
    m_lastPrintLength = st.length;
    m_lastProgress = st.progress;
    m_lastPage = st.pages;
    takeEnd(st, now);
    return m_isPrintFlg;
}

void PrintEndTracker::bookUnended(const QDateTime &now, StopCause cause)
{
    if (!m_isPrintFlg)
        return;
    XLOG_ERROR(QStringLiteral("the end of the print of %1 was not seen: booked at %2 %")
                   .arg(RecordText::read(m_currentTask.stTask.cImageFilePath))
                   .arg(m_lastProgress, 0, 'f', 1));
    PrintImageStatus st;
    st.progress = m_lastProgress;
    st.pages = m_lastPage;
    st.length = m_lastPrintLength;
    m_stopCause = cause;
    takeEnd(st, now);
}

void PrintEndTracker::takeEnd(const PrintImageStatus &st, const QDateTime &now)
{
    if (m_adopted)
        endAdopted();
    else
        endPrint(st, now);
}

void PrintEndTracker::endAdopted()
{
    m_isPrintFlg = false;
    m_adopted = false;
    m_isPrintingAction = false;
    m_stopCause = StopCause::None;
    m_errorCanceled = false;
    XLOG_INFO(QStringLiteral("a print the window did not send has ended"));
}

bool PrintEndTracker::isFileTask() const
{
    return std::strncmp(m_currentTask.stTask.cImageFilePath, kMemoryTaskPath, sizeof m_currentTask.stTask.cImageFilePath)
           != 0;
}

void PrintEndTracker::endPrint(const PrintImageStatus &st, const QDateTime &now)
{
    m_isPrintFlg = false;
    m_isPrintingAction = false;
    // A stop (or an error's Cancel) that reached the board after the last
    // row has nothing left to cut: a print that printed every row finished.
    // An error's Cancel is the operator's (or the error worker's) answer to it.
    const bool errorCanceled = m_errorCanceled.exchange(false);
    const StopCause cause = m_stopCause != StopCause::None ? m_stopCause
                            : errorCanceled                ? StopCause::Asked
                                                           : StopCause::None;
    const bool stopped = cause != StopCause::None && st.progress < kWholeProgress;
    m_stopCause = StopCause::None;
    // A print the device ends a little short counts as finished; one its
    // board says it never ended is not, whatever the figures.
    const bool dropped = !stopped && isFileTask() && m_sink->printDropped(m_currentTask.stTask);
    if (dropped)
        XLOG_ERROR(QStringLiteral("the board did not complete the print of %1 (%2 %)")
                       .arg(RecordText::read(m_currentTask.stTask.cImageFilePath))
                       .arg(st.progress, 0, 'f', 1));
    const bool canceled = stopped || dropped;
    const double progress = canceled ? st.progress : 100.0;
    const PrintStatusBlock result{st.pages,   int32_t(st.yPages),
                                  progress,   st.areaPerHour,
                                  st.length,  canceled ? kPrintRowCanceled : kPrintRowFinished,
                                  0};

    std::memset(&m_printLog, 0, sizeof m_printLog);
    RecordText::write(m_printLog.endTime, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    std::memcpy(m_printLog.filePath, m_currentTask.stTask.cImageFilePath, sizeof m_printLog.filePath - 1);
    m_printLog.status = result;

    m_sink->updateTaskRowState(result, m_printingRow);
    if (isFileTask()) {
        m_currentTask.nEndState = result.state;
        m_currentTask.fEndProgress = progress;
        m_currentTask.stTask.fPrintDoneNum = float(st.pages);
        m_currentTask.stTask.nYPrintDoneNum = int32_t(st.yPages);
        m_sink->recordHistory(m_currentTask);
    } else {
        std::memset(m_printLog.filePath, 0, sizeof m_printLog.filePath);
        std::strcpy(m_printLog.filePath, kMemoryTaskPath);
    }
    m_printEnded = true;
    m_lastPrintCanceled = canceled;
    m_lastPrintDropped = dropped;
    m_lastStopCause = stopped ? cause : StopCause::None;
    // Before the handlers: a finish may send the next task at once, and the
    // ended task's state is to stay under its own id.
    storeTaskState(st, canceled ? kTaskStateCanceled : kTaskStateFinished, now);
    // The panel showing a finished task turns from the last tick's figures
    // to what its print reached, as a click on its row shows it; the cancel
    // handler clears it.
    const QString id = RecordText::read(m_currentTask.szTaskId);
    QString speed, length, elapsed;
    if (!canceled && !m_shownTaskId.isEmpty() && m_shownTaskId == id
        && endedStatistics(id, &speed, &length, &elapsed))
        m_sink->showPrintPanel(speed, length, elapsed);
    if (canceled)
        m_sink->onPrintCancelhed();
    else
        m_sink->onPrintFinished();
}

void PrintEndTracker::storeTaskState(const PrintImageStatus &st, int state, const QDateTime &now)
{
    TaskStateRecord r{};
    r.totalPages = int32_t(m_currentTask.stTask.nPage);
    r.pagesDone = st.pages;
    r.totalYPages = m_currentTask.stTask.nYPage;
    r.yPagesDone = st.yPages;
    r.progress = float(st.progress);
    r.areaPerHour = float(st.areaPerHour);
    r.length = float(st.length);
    r.seconds = int32_t(qAbs(m_printStartTime.secsTo(now)));
    r.state = state;
    std::memcpy(r.taskId, m_currentTask.szTaskId, sizeof r.taskId - 1);
    const QString key = RecordText::read(r.taskId);
    if (m_taskStates.size() > kMaxTaskStates) {
        // Ids are local times, so the first keys are the oldest tasks.
        for (int i = 0; i < kDroppedTaskStates && !m_taskStates.isEmpty(); ++i)
            m_taskStates.erase(m_taskStates.begin());
    }
    m_taskStates.insert(key, r);
}

bool PrintEndTracker::endedStatistics(const QString &taskId, QString *speed, QString *length, QString *time) const
{
    const auto ended = m_taskStates.find(taskId);
    if (ended == m_taskStates.end() || ended->state == kTaskStatePrinting)
        return false;
    *speed = speedText(ended->areaPerHour, kStatisticsSpeedDecimals);
    *length = lengthText(ended->length);
    *time = elapsedText(qint64(ended->seconds) * 1000);
    return true;
}

QString PrintEndTracker::speedText(double areaPerHour, int decimals)
{
    return QStringLiteral("%1 m2/h").arg(areaPerHour * 1.05, 0, 'f', decimals);
}

QString PrintEndTracker::lengthText(double lengthMm)
{
    return QStringLiteral("%1 m").arg(lengthMm / 1000.0, 0, 'f', 3);
}

QString PrintEndTracker::elapsedText(qint64 ms)
{
    const qint64 s = qMax<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
