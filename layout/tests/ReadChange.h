#pragma once
#include "ReadHook.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// Changes a picture's file while a reader reads it: once, on the reading
// thread, when the reader reaches the row given (or ReadHook::kDecode, the
// decode of a picture whose header it read). Cut short as `truncate -s`
// does, written over with other bytes as `cp` does (the same file, emptied
// and written again), or zeroed in place (kZeroedBytes of zeros written over
// its end, its size kept, as a program that writes the file again in place
// leaves it for a while). Ends the hook when it goes.
class ReadChange
{
public:
    enum class How { CutShort, CopiedOver, ZeroedInPlace };
    static constexpr qint64 kCutTo = qint64(1) << 20;
    static constexpr qint64 kZeroedBytes = qint64(8) << 20;
    // Every way, named: the rows of a test's table.
    struct Named
    {
        const char *name;
        How how;
    };
    static constexpr Named kEveryWay[] = {
        {"cut short", How::CutShort},
        {"copied over", How::CopiedOver},
        {"zeroed in place", How::ZeroedInPlace},
    };

    // replacement: the bytes copied over; unused otherwise.
    ReadChange(const QString &path, qint64 atRow, How how, const QByteArray &replacement = QByteArray());
    ~ReadChange();
    ReadChange(const ReadChange &) = delete;
    ReadChange &operator=(const ReadChange &) = delete;

    // Before the read: once the reader has opened the file, it is written
    // with these bytes (as a copy under way fills a file that was empty when
    // it was opened), before the change.
    void fillWhenOpened(const QByteArray &bytes) { m_fill = bytes; }

    // Also makes the change as soon as the file is mapped in the process,
    // by whichever reader (one that reaches no hook too), from a thread of
    // its own; whichever comes first changes it, once.
    void changeWhenMapped();

    // Runs read, during which the file is changed once whoever reads it has
    // mapped or opened it; whether it was.
    static bool whileRead(const QString &path, How how, const QByteArray &replacement,
                          const std::function<void()> &read);

    bool happened() const { return m_happened.load(); }
    bool filled() const { return m_filled.load(); }
    // The file's mappings in the process, counted as the reader reached
    // the row, just before the change.
    int mappingsBefore() const { return m_mappingsBefore.load(); }

    // How many mappings of the file /proc/self/maps lists.
    static int mappingsOf(const QString &path);
    // How many of the process's descriptors are open on the file.
    static int descriptorsOn(const QString &path);
    // As the command does: the file cut to size bytes.
    static bool cutShort(const QString &path, qint64 size = kCutTo);
    // As cp does onto an existing file: emptied, then written.
    static bool copyOver(const QString &path, const QByteArray &bytes);
    // kZeroedBytes of zeros (all of a smaller file) written over the file's
    // end, in place: its size stays.
    static bool zeroInPlace(const QString &path);
    // As a picture made a while ago: its file's times an hour back. A write
    // then tells by the file's stamp even within the clock's tick of the
    // picture's making.
    static bool makeOlder(const QString &path);

private:
    // The change, once.
    void change();

    const QString m_target;
    const How m_how;
    const QByteArray m_replacement;
    QByteArray m_fill;
    std::thread m_watch;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_happened{false};
    std::atomic<bool> m_filled{false};
    std::atomic<int> m_mappingsBefore{0};
};
