#pragma once
// Holds the read of a picture at one point of it through the readers' seam
// (ReadHook) until the test releases it, and counts the rows (or the pieces
// of a picture decoded whole) of it read after that: how a test sees a read
// called off. The reads it holds end
// before it does. A read reached on the window's thread is never held (the
// test could not release it): reachedOnWindowThread() tells of it.
#include "ReadHook.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

class RowHold
{
public:
    // which: whether a path read is the picture's; at: a row, or one of
    // ReadHook's points.
    RowHold(std::function<bool(const std::string &path)> which, std::int64_t at)
    {
        ReadHook::set([this, which, at](const std::string &path, std::int64_t point) {
            if (!which(path))
                return;
            if (m_released) {
                m_rowsAfter += point >= 0 || point == ReadHook::kPiece;
            } else if (point == at && QThread::currentThread() == QCoreApplication::instance()->thread()) {
                m_onWindowThread = true;
            } else if (point == at) {
                m_holding = true;
                m_reached = true;
                for (int waited = 0; !m_released && waited < 20000; waited += 5)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                m_holding = false;
            }
        });
    }
    ~RowHold()
    {
        m_released = true;
        ReadHook::set({});
    }
    RowHold(const RowHold &) = delete;
    RowHold &operator=(const RowHold &) = delete;

    bool reached() const { return m_reached; }
    bool reachedOnWindowThread() const { return m_onWindowThread; }
    // Whether a read is held now: not yet released (nor let go by the
    // hold's own limit, which keeps a broken test from hanging).
    bool holding() const { return m_holding; }
    void release() { m_released = true; }
    int rowsAfter() const { return m_rowsAfter; }

private:
    std::atomic<bool> m_reached{false}, m_released{false}, m_onWindowThread{false}, m_holding{false};
    std::atomic<int> m_rowsAfter{0};
};
