#pragma once
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QFile;

// Writes one raster stream into its file and, for a memory print, hands its
// rows to the device, each on a thread of its own: the thread that reads the
// socket only moves bytes into the sink's buffers, so a disk that holds a
// write back never holds up the window, and the board takes rows while the
// disk takes the file. The buffers go round a small pool;
// while all of them wait to be written, freeBuffer() gives none and the
// sender waits in TCP until wake() says a buffer is free again. wake() is
// called on one of the sink's threads, only then, when the sink fails, and
// when close() has finished.
class RasterStreamSink
{
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBufferBytes = 1024 * 1024;

    // device: the board a memory print's rows go to, at most rows rows of
    // rowLength bytes; 0 when the stream only goes to its file.
    RasterStreamSink(std::shared_ptr<QFile> file, qint64 device, quint64 rowLength, quint64 rows,
                     std::function<void()> wake);
    // Writes what is queued (an abandoned stream's file stays whole), then stops.
    ~RasterStreamSink();
    RasterStreamSink(const RasterStreamSink &) = delete;
    RasterStreamSink &operator=(const RasterStreamSink &) = delete;

    // A buffer of kBufferBytes to read into, or null while every buffer
    // waits to be written (wait: until one is free).
    char *freeBuffer(bool wait = false);
    // The buffer freeBuffer() gave, holding bytes bytes, goes to the file.
    void queue(qint64 bytes);
    // Bytes already in the file: only their rows go to the device.
    void queueRows(const char *data, qint64 bytes);
    // After the last buffer: the file is closed once all is written.
    void close();
    // Waits until everything queued is written and handed over.
    void drain();

    bool failed() const;
    QString errorText() const; // the file's error when a write failed
    bool isClosed() const; // the file is closed and every row handed over
    quint64 rowsSent() const;

private:
    struct Piece
    {
        char *data;
        qint64 bytes;
        std::unique_ptr<char[]> copy; // rows only, already in the file; else a pool buffer
        int pending;                  // the threads yet to take it
    };
    using Queue = std::deque<std::shared_ptr<Piece>>;
    // One thread's loop over its queue: the file's or the board's.
    void run(Queue &queue, bool toFile);
    void push(std::shared_ptr<Piece> piece);
    bool take(const Piece &piece, bool toFile);
    bool settledLocked() const;
    void sendRows(const char *data, qint64 size);

    std::shared_ptr<QFile> m_file;
    const qint64 m_device;
    const quint64 m_rowLength;
    const quint64 m_rows;
    const std::function<void()> m_wake;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<char[]>> m_pool;
    std::vector<char *> m_free;
    char *m_taken = nullptr;
    Queue m_toFile, m_toDevice;
    int m_busy = 0;          // pieces being written or handed over
    bool m_starved = false;  // freeBuffer() gave none: wake when one frees
    bool m_closing = false;
    bool m_fileClosed = false;
    bool m_closedTold = false;
    bool m_failed = false;
    bool m_stop = false;
    QString m_error;

    // The board's thread alone.
    quint64 m_rowIndex = 0;
    std::vector<char> m_rowStart; // the start of a row not yet complete
    quint64 m_rowsSent = 0;       // under m_lock

    std::thread m_fileThread, m_deviceThread;
};
