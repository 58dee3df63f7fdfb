/*
 * Passes the pieces of one stream to a file thread and, with a device, a board thread, each
 * working through its own queue in arrival order. The caller fills the buffer from freeBuffer(),
 * hands it over with queue(), and calls close() after the last one. Pieces must come in stream
 * order, since sendRows() numbers the rows by counting bytes. One mutex guards the queues, the
 * pool and the flags; file writes and device calls run with it released.
 */
#include "RasterStreamSink.h"

#include "TrelvoPrinter.h"

#include <QFile>

#include <algorithm>
#include <cstring>

RasterStreamSink::RasterStreamSink(std::shared_ptr<QFile> file, qint64 device, quint64 rowLength, quint64 rows,
                                   std::function<void()> wake)
    : m_file(std::move(file)), m_device(device), m_rowLength(rowLength), m_rows(rows), m_wake(std::move(wake))
{
    m_fileThread = std::thread([this] { run(m_toFile, true); });
    if (m_device != 0)
        m_deviceThread = std::thread([this] { run(m_toDevice, false); });
}

RasterStreamSink::~RasterStreamSink()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_fileThread.join();
    if (m_deviceThread.joinable())
        m_deviceThread.join();
}

char *RasterStreamSink::freeBuffer(bool wait)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Asked again before queue(), it gives the same buffer, so none is lost from the pool.
    if (m_taken)
        return m_taken;
    if (m_free.empty() && int(m_pool.size()) < kBuffers) {
        // Buffers are made as the stream needs them: a small stream takes one.
        m_pool.push_back(std::make_unique<char[]>(std::size_t(kBufferBytes)));
        m_free.push_back(m_pool.back().get());
    }
    if (wait)
        m_changed.wait(lock, [this] { return !m_free.empty(); });
    if (m_free.empty()) {
        // Remembered so that the thread freeing the next buffer calls wake(), once.
        m_starved = true;
        return nullptr;
    }
    m_taken = m_free.back();
    m_free.pop_back();
    return m_taken;
}

void RasterStreamSink::push(std::shared_ptr<Piece> piece)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!piece->copy)
            m_toFile.push_back(piece);
        if (m_device != 0)
            m_toDevice.push_back(piece);
    }
    m_changed.notify_all();
}

void RasterStreamSink::queue(qint64 bytes)
{
    char *data = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(data, m_taken);
    }
    if (data)
        push(std::make_shared<Piece>(Piece{data, bytes, nullptr, m_device != 0 ? 2 : 1}));
}

void RasterStreamSink::queueRows(const char *data, qint64 bytes)
{
    if (bytes <= 0 || m_device == 0)
        return;
    // The board's thread reads the bytes after this call has returned, so it needs a copy of its
    // own.
    auto copy = std::make_unique<char[]>(std::size_t(bytes));
    std::memcpy(copy.get(), data, std::size_t(bytes));
    char *at = copy.get();
    push(std::make_shared<Piece>(Piece{at, bytes, std::move(copy), 1}));
}

void RasterStreamSink::close()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_closing = true;
    }
    m_changed.notify_all();
}

bool RasterStreamSink::settledLocked() const
{
    // Call with m_lock held. A piece being written is in neither queue, so m_busy has to count
    // too.
    return m_toFile.empty() && m_toDevice.empty() && m_busy == 0;
}

void RasterStreamSink::drain()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return settledLocked(); });
}

bool RasterStreamSink::failed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_failed;
}

QString RasterStreamSink::errorText() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_error;
}

bool RasterStreamSink::isClosed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_fileClosed && settledLocked();
}

quint64 RasterStreamSink::rowsSent() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_rowsSent;
}

void RasterStreamSink::run(Queue &queue, bool toFile)
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        // Only the file's thread closes, and only once: without the last test the wait below would
        // never block again after the close.
        const auto closeNow = [&] { return toFile && m_closing && !m_fileClosed; };
        m_changed.wait(lock, [&] { return !queue.empty() || m_stop || closeNow(); });
        bool wake = false;
        if (queue.empty()) {
            if (!closeNow())
                return; // stopped with nothing left
            lock.unlock();
            m_file->close();
            lock.lock();
            m_fileClosed = true;
        } else {
            std::shared_ptr<Piece> piece = std::move(queue.front());
            queue.pop_front();
            ++m_busy;
            // After a failure pieces still pass through, unwritten and unsent, so that their
            // buffers come free and drain() can end.
            const bool skip = m_failed;
            lock.unlock();
            const bool done = skip || take(*piece, toFile);
            lock.lock();
            --m_busy;
            if (!done && !m_failed) {
                m_failed = true;
                m_error = m_file->errorString();
                wake = true;
            }
            // With a device a pool buffer starts at 2 and goes back only when both threads have
            // finished with it, whichever is last. A copy is freed with its piece instead.
            if (--piece->pending == 0 && !piece->copy) {
                m_free.push_back(piece->data);
                wake |= m_starved;
                m_starved = false;
            }
        }
        // The last of the two threads to settle a closed file tells the server.
        if (m_fileClosed && settledLocked() && !m_closedTold) {
            m_closedTold = true;
            wake = true;
        }
        // Released before wake(), which may call back into the sink: the mutex is not recursive,
        // so locking it again on this thread would deadlock.
        lock.unlock();
        m_changed.notify_all();
        if (wake)
            m_wake();
        lock.lock();
    }
}

bool RasterStreamSink::take(const Piece &piece, bool toFile)
{
    if (toFile)
        return m_file->write(piece.data, piece.bytes) == piece.bytes;
    sendRows(piece.data, piece.bytes);
    return true;
}

// Cuts pieces of any length into rows. With rows of 1000 bytes and pieces of 2500, the first piece
// sends rows 0 and 1 and keeps 500 bytes; the second completes row 2 with its first 500, then
// sends rows 3 and 4 and keeps nothing.
void RasterStreamSink::sendRows(const char *data, qint64 size)
{
    const qint64 rowLength = qint64(m_rowLength);
    if (rowLength <= 0)
        return;
    const quint64 before = m_rowIndex;
    qint64 at = 0;
    // The start of a row from the last piece is completed first.
    if (!m_rowStart.empty()) {
        const qint64 take = std::min<qint64>(rowLength - qint64(m_rowStart.size()), size);
        m_rowStart.insert(m_rowStart.end(), data, data + take);
        at = take;
        // The piece was too short to finish the row: 400 bytes held and 300 more make 700 of 1000,
        // kept for the next one.
        if (qint64(m_rowStart.size()) < rowLength)
            return;
        if (m_rowIndex < m_rows)
            tlSetPrnImageData(m_device, reinterpret_cast<const unsigned char *>(m_rowStart.data()), int(m_rowIndex++),
                              int(rowLength));
        m_rowStart.clear();
    }
    // Whole rows straight from the piece, by offset.
    for (; size - at >= rowLength; at += rowLength) {
        // Rows beyond the stated count are stepped over, not sent.
        if (m_rowIndex < m_rows)
            tlSetPrnImageData(m_device, reinterpret_cast<const unsigned char *>(data + at), int(m_rowIndex++),
                              int(rowLength));
    }
    if (at < size)
        m_rowStart.assign(data + at, data + size);
    if (m_rowIndex != before) {
        // m_rowIndex belongs to this thread, so rowsSent() reads this copy, updated at most once a
        // piece.
        std::lock_guard<std::mutex> lock(m_lock);
        m_rowsSent = m_rowIndex;
    }
}
