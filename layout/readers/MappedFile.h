#pragma once
#include "GuardedFile.h"

#include <QBuffer>
#include <QString>

#include <atomic>
#include <memory>

// A picture file for Qt's image readers and libtiff, opened as a GuardedFile:
// mapped read-only, whole, and guarded, so that a page the file no longer
// has (it was cut short or written over meanwhile), or whose medium cannot
// be read, reads as zeros and readFailed() says so, instead of ending the
// program. A file that is not mapped (empty when opened, not mappable, or
// while every guard is taken) is read with plain reads, whose failure is a
// return value.
class MappedFile
{
public:
    explicit MappedFile(const QString &path);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // Opens the file and maps it. False when it cannot be opened or is no
    // regular file (a FIFO is refused, not waited for); a file that is not
    // mapped (empty, a share that cannot be mapped, or while every guard is
    // taken) stays open to be read, unmapped.
    bool open();
    void close();
    QString errorString() const { return m_error; }

    bool isMapped() const { return m_file.isMapped(); }
    const GuardedFile &guarded() const { return m_file; }
    bool readFailed() const { return m_file.faulted(); }
    // Whether a page could not be read, or the file was cut short, written
    // over or replaced since it was opened (its stamp is not the same):
    // what was read of it is not to be taken, by whichever reader.
    bool changedSinceOpened() const { return m_file.changedSinceOpened(); }

    // What Qt's image readers are to read the file through: a buffer over
    // the mapping, from which Qt's TIFF reader decodes as from a file it
    // maps itself. A mapped file larger than a buffer holds (2 GB), and a
    // file that is not mapped, are read through the GuardedFile as a device
    // that Qt does not map: Qt's TIFF reader maps a file handed to it,
    // unguarded.
    QIODevice *readerDevice();
    // The file as a device for a decoder that cannot be called off itself
    // (Qt's JPEG reader holds libjpeg to the end of a picture's scans): its
    // reads fail once callOff is set, and each gives at most kPieceBytes, so
    // that the decoder comes to its next read soon.
    static constexpr qint64 kPieceBytes = 512;
    QIODevice *calledOffDevice(const std::atomic<bool> *callOff);

private:
    class ReadDevice;

    QString m_path;
    GuardedFile m_file;
    QBuffer m_buffer;
    std::unique_ptr<ReadDevice> m_device; // where no buffer serves
    std::unique_ptr<ReadDevice> m_calledOffDevice;
    QString m_error;
};
