#pragma once
#include "InkDotCounter.h"
#include "TlPrintTask.h"

#include <QObject>

#include <atomic>
#include <functional>

// Outcome of one ink count: per PRN plane, the ink volume (dot counts
// weighted with the configured dot volumes) and its cost.
struct InkCountResult
{
    TL_PRN_IMAGE_INFO prnInfo;
    double volume[15];
    double totalVolume;
    double cost[15];
    double totalCost;
};

// Estimates the ink use and cost of one PRN file. Lives in a thread of its
// owner: setTask, setHandle, then a queued signal runs work(); the end is
// reported by sigCountFinished, whatever the outcome.
class TLInkCountControl : public QObject
{
    Q_OBJECT
public:
    explicit TLInkCountControl(QObject *parent = nullptr);

    void setHandle(qint64 handle) { m_handle = handle; }
    // Also reads the task's own file again, until setFile names another.
    void setTask(const TL_PRINT_TASK &task);
    // The file to read instead of the one the task names: the file as it
    // was printed, held open since (its name may mean another file now).
    void setFile(const QString &path) { m_file = path; }
    TL_PRINT_TASK *getTask(TL_PRINT_TASK *out) const;
    void clearResult();
    InkCountResult *getInkResult(InkCountResult *out) const;
    double progress() const { return m_progress.load(); }
    void setStopped(bool stop) { m_stop = stop; }
    bool isStopped() const { return m_stop.load(); }
    // True when the last count read the whole raster with a configuration.
    bool isResultValid() const { return m_valid; }
    // How a count reads the file's dots (InkDotCounter::countDots); set
    // while no count runs. A test puts a read in that does not return, as
    // one from a share that stopped answering.
    using DotCount = std::function<bool(const QString &path, const TL_PRN_IMAGE_INFO &info,
                                        InkDotCounter::Counts &counts, std::atomic<double> *progress,
                                        const std::atomic<bool> *stop)>;
    void setDotCount(DotCount count) { m_dotCount = std::move(count); }

public slots:
    void work();

signals:
    void sigCountFinished();

private:
    qint64 m_handle = 0;
    InkDotCounter::Counts m_dotCounts{};
    std::atomic<double> m_progress{0.0};
    std::atomic<bool> m_stop{false};
    TL_PRINT_TASK m_task{};
    QString m_file;
    DotCount m_dotCount = [](const QString &path, const TL_PRN_IMAGE_INFO &info, InkDotCounter::Counts &counts,
                             std::atomic<double> *progress, const std::atomic<bool> *stop) {
        return InkDotCounter::countDots(path, info, counts, progress, stop);
    };
    InkCountResult m_result{};
    bool m_valid = false;
};
