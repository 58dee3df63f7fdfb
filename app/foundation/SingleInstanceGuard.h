#pragma once
#include <QString>

#include <memory>

class QSharedMemory;

// One program instance per key (the first board address): a named 1-byte
// shared-memory segment held while the program runs. A segment left behind
// by a process that died does not block the next start.
class SingleInstanceGuard
{
public:
    // The process-wide guard, made on first use.
    static SingleInstanceGuard *instance();
    // Deletes the process-wide guard, releasing its segment.
    static void releaseInstance();

    SingleInstanceGuard();
    ~SingleInstanceGuard();

    // False when another live process holds the key (or the key is empty).
    bool acquire(const QString &key);
    void release();

    // How long acquire() keeps trying while the segment still counts as held:
    // the system lets go of a killed holder's segment only a little after
    // the process has ended.
    void setHolderGraceMs(int ms) { m_holderGraceMs = ms; }
    static constexpr int kHolderGraceMs = 1000;

private:
    std::unique_ptr<QSharedMemory> m_memory;
    int m_holderGraceMs = kHolderGraceMs;
};
