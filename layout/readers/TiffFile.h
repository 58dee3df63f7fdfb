#pragma once
#include <QString>

#include <tiffio.h>

#include <memory>
#include <string>

class GuardedFile;
class GuardedTiff;

// A libtiff handle that closes itself. Files are opened by their UTF-8 path
// and libtiff's messages about damaged files are kept off the console: every
// caller turns a failure into its own result.
class TiffFile
{
public:
    // Largest single allocation libtiff may make for a file it reads.
    static constexpr qint64 kDefaultMaxAlloc = qint64(1) << 30;

    TiffFile();
    ~TiffFile();
    TiffFile(const TiffFile &) = delete;
    TiffFile &operator=(const TiffFile &) = delete;

    // mode as TIFFOpen takes it: "r" reads, "w" writes a classic TIFF.
    bool open(const QString &path, const char *mode, qint64 maxAlloc = kDefaultMaxAlloc);
    // Opens a file to read through a read-only mapping of it, where the
    // system can map it (isMapped): libtiff then decodes a strip straight
    // from the file's pages instead of reading its compressed bytes into a
    // buffer of their size. A page the file no longer has (cut short or
    // written over while it is read) or that cannot be read is read as
    // zeros instead of ending the program, and readFailed() says so.
    bool openMapped(const QString &path, qint64 maxAlloc = kDefaultMaxAlloc);
    // Closes the file; false when libtiff could not flush what it held.
    bool close();
    TIFF *handle() const { return m_tiff; }
    bool isOpen() const { return m_tiff != nullptr; }
    bool isMapped() const;
    // Whether a page of the mapped file could not be read since it was
    // opened: what was read from it is not the file's.
    bool readFailed() const;
    // TIFFReadScanline, false too when the mapped file failed meanwhile.
    bool readScanline(void *row, uint32_t number, uint16_t sample = 0);

    // The bytes of a tag that libtiff returns as (count, pointer), empty
    // when the tag is absent.
    QByteArray blobField(uint32_t tag) const;

private:
    TIFF *m_tiff = nullptr;
    std::string m_path; // in the system's encoding, as the read seam names it
    std::unique_ptr<GuardedFile> m_mapping; // the file of openMapped
    std::unique_ptr<GuardedTiff> m_access;  // libtiff's access to it
    bool m_failedOnOpen = false;           // its directory could not be read whole
};
