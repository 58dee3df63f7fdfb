#pragma once
#include "ReadHook.h"

#include <QByteArray>
#include <QString>

#include <atomic>

// Changes a picture's file while a reader reads it: once, on the reading
// thread, when the reader reaches the row given (or ReadHook::kDecode, the
// decode of a picture whose header it read). Cut short as `truncate -s`
// does, or written over with other bytes as `cp` does (the same file,
// emptied and written again). Ends the hook when it goes.
class ReadChange
{
public:
    enum class How { CutShort, CopiedOver };
    static constexpr qint64 kCutTo = qint64(1) << 20;

    // replacement: the bytes copied over; unused for CutShort.
    ReadChange(const QString &path, qint64 atRow, How how, const QByteArray &replacement = QByteArray());
    ~ReadChange();
    ReadChange(const ReadChange &) = delete;
    ReadChange &operator=(const ReadChange &) = delete;

    bool happened() const { return m_happened.load(); }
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

private:
    std::atomic<bool> m_happened{false};
    std::atomic<int> m_mappingsBefore{0};
};
