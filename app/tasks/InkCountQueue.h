#pragma once
#include "InkResultScaler.h"
#include "TlPrintTask.h"

#include <QList>

#include <functional>
#include <memory>

class SentPrintFile;

// The ink counts of ended prints, run one at a time in the order the prints
// ended. Each keeps what it counts (the task and the file as it was
// printed), how its print ended, and what waits for it (the removal of the
// printed file): a print that ends while the one before is still counted is
// counted after it, with its own figures.
class InkCountQueue
{
public:
    struct Count
    {
        TL_PRINT_TASK task{};
        InkResultScaler::Printed printed;
        std::shared_ptr<const SentPrintFile> file; // null: the file the task names
        QList<std::function<void()>> after;
    };

    void add(Count count) { m_counts.append(std::move(count)); }
    // The count queued last (the print that ended last); null when none waits.
    Count *newest() { return m_counts.isEmpty() ? nullptr : &m_counts.last(); }
    // The count to run next, marked running; null while one runs or none waits.
    const Count *startNext();
    bool isRunning() const { return m_running; }
    // The count running (or next to run); only while the queue holds one.
    const Count &running() const { return m_counts.first(); }
    bool isEmpty() const { return m_counts.isEmpty(); }
    // The running count has ended: it leaves the queue.
    Count takeRunning();

private:
    QList<Count> m_counts;
    bool m_running = false;
};
