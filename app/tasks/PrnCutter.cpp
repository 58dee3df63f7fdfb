/*
 * Cuts a raster file in two, by rows or by the bytes of each line. Both cut methods drive one
 * local Cut in the same order: openSource() reads the header and bounds the rows, createHalves()
 * makes the temporary files and writes the changed headers, the raster data follows, and commit()
 * gives the final names. An early return leaves the Result not ok, and the Cut then closes the
 * source and drops uncommitted halves as it goes out of scope. The horizontal cut copies two
 * contiguous ranges; the vertical one rebuilds every line in memory and shares out the seam by the
 * mask.
 */
#include "PrnCutter.h"

#include "FileRangeCopy.h"
#include "PrnFormat.h"
#include "PrnHalfPair.h"
#include "SeamMask.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The hook is read on the cut's thread without a lock, so set it while no cut runs.
std::function<void(const QString &)> &halvesCreatedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

uint32_t getField(const uint8_t *header, prn::HeaderKind kind, prn::Field field)
{
    return prn::le32(header + prn::fieldOffset(kind, field));
}

void setField(uint8_t *header, prn::HeaderKind kind, prn::Field field, uint32_t value)
{
    prn::putLe32(header + prn::fieldOffset(kind, field), value);
}

// One cut: the source, checked whole before anything is written, and the
// two halves under temporary names until commit().
class Cut
{
public:
    // Touches no file yet. func is kept as a bare pointer for the log, so it must outlive the Cut;
    // the callers pass literals.
    Cut(const QString &path, const char *func, const char *firstSuffix, const char *secondSuffix,
        const std::atomic<bool> *cancel, PrnHalfPair::OwnFile ownHalf)
        : m_func(func), m_path(path),
          m_halves(PrnCutter::halfPath(path, firstSuffix), PrnCutter::halfPath(path, secondSuffix)),
          m_cancel(cancel), m_ownHalf(std::move(ownHalf))
    {
    }
    // Closes the source only; the temporary halves are the business of m_halves, whose own
    // destructor removes them.
    ~Cut()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Cut(const Cut &) = delete;
    Cut &operator=(const Cut &) = delete;

    // Opens the source, reads and checks its header; logs on failure.
    bool openSource()
    {
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st{};
        // Asked of the open descriptor, so type and size belong to the very file that is read. A
        // folder can be opened for reading too, and only the mode test turns it away.
        if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            log("File [" + m_path + " ] open failed!");
            return false;
        }
        // The first four bytes tell the header kind and with it the header's size; the whole
        // header is then read again from offset 0.
        if (!FileRangeCopy::readAt(m_fd, header, 4, 0)) {
            log("Failed to read prn file flag!");
            return false;
        }
        kind = prn::kindOfTag(prn::le32(header));
        headerBytes = prn::headerSize(kind);
        if (!FileRangeCopy::readAt(m_fd, header, headerBytes, 0)) {
            log("read head error!");
            return false;
        }
        height = getField(header, kind, prn::Field::Height);
        planes = getField(header, kind, prn::Field::Planes);
        bytesPerLine = getField(header, kind, prn::Field::BytesPerLine);
        width = getField(header, kind, prn::Field::Width);
        // Multiplied in 64 bits: 65536 planes of 65536 bytes would wrap to 0 in 32. A zero row is
        // refused because the row size divides the file size below.
        const uint64_t row = uint64_t(planes) * bytesPerLine;
        if (row == 0 || row > PrnCutter::kMaxRowBytes) {
            log("Invalid raster size in prn header!");
            return false;
        }
        rowBytes = row;
        // Only rows that are really in the file are cut.
        const uint64_t fileSize = uint64_t(st.st_size);
        // Whole rows only: a header that claims 1000 rows over data for 600 and a half gives rows
        // = 600. A file that ends with its header gives 0 and still counts as opened.
        const uint64_t inFile = fileSize > headerBytes ? (fileSize - headerBytes) / row : 0;
        rows = uint32_t(std::min<uint64_t>(height, inFile));
        return true;
    }

    // Creates both temporary halves and writes their headers.
    bool createHalves(const char *firstName, const char *secondName, const uint8_t *firstHeader,
                      const uint8_t *secondHeader)
    {
        if (!m_halves.create(PrnHalfPair::First)) {
            log(QString("half %1 file create error!").arg(firstName));
            return false;
        }
        if (!m_halves.create(PrnHalfPair::Second)) {
            log(QString("half %1 file create error!").arg(secondName));
            return false;
        }
        if (!writeFirst(firstHeader, headerBytes) || !writeSecond(secondHeader, headerBytes))
            return false;
        if (halvesCreatedHook())
            halvesCreatedHook()(m_path);
        return true;
    }

    bool readSource(uint8_t *to, uint64_t n, uint64_t offset)
    {
        if (FileRangeCopy::readAt(m_fd, to, std::size_t(n), offset))
            return true;
        log("read prn data error!");
        return false;
    }
    bool writeFirst(const uint8_t *p, uint64_t n) { return write(PrnHalfPair::First, p, n); }
    bool writeSecond(const uint8_t *p, uint64_t n) { return write(PrnHalfPair::Second, p, n); }

    // Source bytes [offset, offset + n) to the end of one half.
    bool copyTo(PrnHalfPair::Half half, uint64_t offset, uint64_t n, bool kernel)
    {
        switch (FileRangeCopy::copy(m_fd, offset, n, m_halves.fd(half), kernel, m_cancel)) {
        case FileRangeCopy::Status::Ok: return true;
        case FileRangeCopy::Status::ReadFailed: log("read prn data error!"); return false;
        case FileRangeCopy::Status::WriteFailed: log("half file write error!"); return false;
        case FileRangeCopy::Status::Cancelled: break;
        }
        // A stop is logged as information, not as an error, but returns false like a failure, so
        // the caller gives up the same way.
        logStopped();
        return false;
    }

    // Without a flag a cut cannot be stopped. Each true answer writes a log line, so callers
    // return at once instead of asking again.
    bool cancelled()
    {
        if (!m_cancel || !m_cancel->load())
            return false;
        logStopped();
        return true;
    }

    // Both halves whole: they take their final names together.
    bool commit()
    {
        // Last look at the flag: a stop raised after the final block was written still keeps the
        // halves from their final names.
        if (cancelled())
            return false;
        if (m_halves.commit(m_ownHalf))
            return true;
        log("half file write error!");
        return false;
    }

    QString firstPath() const { return m_halves.finalPath(PrnHalfPair::First); }
    QString secondPath() const { return m_halves.finalPath(PrnHalfPair::Second); }

    void log(const QString &message, XLogger::Level level = XLogger::Error)
    {
        XLogger::instance()->log(level, XLogger::callerFile(__FILE__), m_func, __LINE__, message);
    }

    // Filled by openSource() and meaningful only after it returned true. height is what the header
    // claims, rows what the file holds of it; both cuts size their halves by rows.
    uint8_t header[prn::kMaxHeaderSize] = {};
    prn::HeaderKind kind = prn::HeaderKind::Legacy;
    std::size_t headerBytes = 0;
    uint32_t height = 0, planes = 0, bytesPerLine = 0, width = 0, rows = 0;
    uint64_t rowBytes = 0;

private:
    bool write(PrnHalfPair::Half half, const uint8_t *p, uint64_t n)
    {
        if (FileRangeCopy::writeAll(m_halves.fd(half), p, std::size_t(n)))
            return true;
        log("half file write error!");
        return false;
    }
    void logStopped() { log("Cut of [" + m_path + " ] stopped: the program is ending.", XLogger::Info); }

    const char *m_func;
    QString m_path;
    PrnHalfPair m_halves;
    // Borrowed and possibly null; what it points to has to outlive the cut.
    const std::atomic<bool> *m_cancel;
    PrnHalfPair::OwnFile m_ownHalf;
    int m_fd = -1;
};

} // namespace

void PrnCutter::setHalvesCreatedHook(std::function<void(const QString &)> hook)
{
    halvesCreatedHook() = std::move(hook);
}

QString PrnCutter::halfPath(const QString &source, const char *suffix)
{
    // Only the last suffix is dropped: "job.v2.prn" with "_half_top.prn" becomes
    // "job.v2_half_top.prn" in the same folder.
    const QFileInfo fi(source);
    return fi.absolutePath() + "/" + fi.completeBaseName() + QLatin1String(suffix);
}

bool PrnCutter::longEnoughToCut(const TL_PRN_IMAGE_INFO &info, bool horizontal)
{
    // 1000 dots at 254 dpi are 1000 * 25.4 / 254 = 100 mm, just long enough. The comparison is
    // made in float, so a double that misses 100 by a rounding error still passes.
    const double mm = horizontal ? info.nHeight * 25.4 / info.nYDPI : info.nWidth * 25.4 / info.nXDPI;
    return !(float(mm) < float(kMinCutMM)); // no number (0 dpi) is not "too short"
}

uint32_t PrnCutter::bitDepth(uint32_t bytesPerLine, uint32_t width)
{
    if (width == 0)
        return 0;
    // The division rounds down, so padding at the line's end does no harm: 1252 bytes for 10000
    // pixels give 10016 / 10000 = 1. A line with less than one bit a pixel is also taken as 1.
    return uint32_t(std::max<uint64_t>(1, uint64_t(bytesPerLine) * 8 / width));
}

uint64_t PrnCutter::maskBytesNeeded(uint32_t b)
{
    return SeamMask::tableBytes(b);
}

PrnCutter::Result PrnCutter::cutHorizontal(const QString &path)
{
    Result result;
    Cut cut(path, "startHorizontalCut", "_half_top.prn", "_half_bottom.prn", m_cancel, m_ownHalf);
    if (!cut.openSource())
        return result;

    // The rows in the file: a header that promises more gives what is there.
    const uint32_t h = cut.rows;
    // With h = 5001, t is 2501, topEnd 3013 and bottomStart 1989, so the halves share 1024 rows.
    // With h = 600 both limits are clamped, and each half holds all 600 rows.
    const uint32_t t = h - h / 2; // rows up to the middle, rounded up
    const uint32_t topEnd = std::min<uint64_t>(uint64_t(t) + kOverlapRows, h);
    const uint32_t bottomStart = t > kOverlapRows ? t - kOverlapRows : 0;

    uint8_t top[prn::kMaxHeaderSize], bottom[prn::kMaxHeaderSize];
    std::memcpy(top, cut.header, cut.headerBytes);
    std::memcpy(bottom, cut.header, cut.headerBytes);
    // Height is the only field that changes. Both halves keep the source's header kind, which is
    // why headerBytes holds for them too.
    setField(top, cut.kind, prn::Field::Height, topEnd);
    setField(bottom, cut.kind, prn::Field::Height, h - bottomStart);
    if (!cut.createHalves("top", "bottom", top, bottom))
        return result;

    // Each half is one contiguous range of the source.
    const uint64_t rowsStart = cut.headerBytes;
    // The headers are already written, so each range lands right behind its own. commit() stands
    // last in the chain: a failed or stopped copy does not reach it.
    if (!cut.copyTo(PrnHalfPair::First, rowsStart, uint64_t(topEnd) * cut.rowBytes, m_kernelCopy)
        || !cut.copyTo(PrnHalfPair::Second, rowsStart + uint64_t(bottomStart) * cut.rowBytes,
                       uint64_t(h - bottomStart) * cut.rowBytes, m_kernelCopy)
        || !cut.commit())
        return result;
    result.ok = true;
    result.halves = QStringList{cut.firstPath(), cut.secondPath()};
    return result;
}

PrnCutter::Result PrnCutter::cutVertical(const QString &path, const QByteArray &mask)
{
    Result result;
    Cut cut(path, "startVerticalCut", "_half_left.prn", "_half_right.prn", m_cancel, m_ownHalf);
    if (!cut.openSource())
        return result;

    const uint32_t L = cut.bytesPerLine, w = cut.width;
    const uint32_t b = bitDepth(L, w);
    // A width of 0 arrives here as b = 0 and must not go on, since b is a divisor further down.
    if (b == 0 || b > 8) {
        cut.log("Invalid raster size in prn header!");
        return result;
    }
    // 64 * b bytes are 512 pixels at any depth: for b = 2, 128 bytes or 1024 bits.
    const uint32_t o = 64 * b;  // overlap bytes on each side of the middle
    const uint32_t m = L / 2;
    // Keeps m - o from wrapping below zero. For b = 1 a line of 127 bytes (m = 63) is refused,
    // while one of 128 passes and both halves hold the whole line.
    if (m < o) {
        cut.log("The print file is too narrow to cut!");
        return result;
    }
    const uint64_t column = uint64_t(8192) * b;
    // The seam loop reads the table without further checks, up to byte seam * column - 1. For b =
    // 1 that takes 128 * 8192 bytes, or 1 MiB, which maskBytesNeeded() has to cover.
    if (uint64_t(mask.size()) < maskBytesNeeded(b)) {
        cut.log(QString("Feathering mask missing or too small for %1-bit data!").arg(b));
        return result;
    }
    // For L = 1001 and b = 1: m = 500 and o = 64, so the left half takes bytes 0 to 563 and the
    // right half bytes 436 to 1000, 565 of them. They share bytes 436 to 563, the seam.
    const uint32_t leftBytes = m + o;
    const uint32_t rightBytes = L - (m - o); // an odd last byte belongs to the right half
    const uint32_t seam = 2 * o;

    uint8_t left[prn::kMaxHeaderSize], right[prn::kMaxHeaderSize];
    std::memcpy(left, cut.header, cut.headerBytes);
    std::memcpy(right, cut.header, cut.headerBytes);
    setField(left, cut.kind, prn::Field::BytesPerLine, leftBytes);
    setField(right, cut.kind, prn::Field::BytesPerLine, rightBytes);
    // The pixels each half really holds (w/2 + 512 when the line fits the width exactly).
    const uint64_t rightFirstPixel = uint64_t(m - o) * 8 / b;
    // With L = 1000, b = 1 and w = 7990 the left half gets 564 * 8 = 4512 pixels and the right
    // half 7990 - 3488 = 4502: the padding is left out of the right half's width.
    setField(left, cut.kind, prn::Field::Width, uint32_t(std::min<uint64_t>(w, uint64_t(leftBytes) * 8 / b)));
    setField(right, cut.kind, prn::Field::Width, uint32_t(w > rightFirstPixel ? w - rightFirstPixel : 0));
    setField(left, cut.kind, prn::Field::Height, cut.rows);
    setField(right, cut.kind, prn::Field::Height, cut.rows);
    if (!cut.createHalves("left", "right", left, right))
        return result;

    // Lines go in blocks of a few MiB: few calls, bounded memory.
    const auto *table = reinterpret_cast<const uint8_t *>(mask.constData());
    // Each plane has its own line of L bytes in a row, so the raster is handled as one run of rows
    // * planes lines.
    const uint64_t lines = uint64_t(cut.rows) * cut.planes;
    // Lines of 1000 bytes go 4194 to a block. A line longer than 4 MiB would give 0, and the loop
    // would not advance, hence at least 1.
    const uint64_t perBlock = std::max<uint64_t>(1, (uint64_t(4) << 20) / L);
    std::vector<uint8_t> src(std::size_t(perBlock * L)), outLeft(std::size_t(perBlock * leftBytes)),
        outRight(std::size_t(perBlock * rightBytes));
    for (uint64_t first = 0; first < lines; first += perBlock) {
        // Asked once a block, so a stop waits for one block at most.
        if (cut.cancelled())
            return result;
        const uint64_t k = std::min(perBlock, lines - first);
        if (!cut.readSource(src.data(), k * L, cut.headerBytes + first * L))
            return result;
        for (uint64_t j = 0; j < k; ++j) {
            const uint8_t *line = src.data() + j * L;
            uint8_t *l = outLeft.data() + j * leftBytes;
            uint8_t *r = outRight.data() + j * rightBytes;
            const uint8_t *maskLine = table + ((first + j) % column);
            // Both halves first get the full seam; the loop below then clears from each what the
            // other keeps. leftSeam[i] and r[i] start as the same source byte.
            std::memcpy(l, line, leftBytes);
            std::memcpy(r, line + (m - o), rightBytes);
            uint8_t *leftSeam = l + (m - o);
            for (uint32_t i = 0; i < seam; ++i) {
                // The table is stored column by column, so the next seam byte lies column bytes
                // further on. A source byte 0xF0 under mask 0xCC leaves 0x30 on the left and 0xC0
                // on the right: no dot is lost or printed twice.
                const uint8_t bits = maskLine[uint64_t(i) * column];
                leftSeam[i] &= uint8_t(~bits); // a set mask bit gives the dot to the right
                r[i] &= bits;
            }
        }
        if (!cut.writeFirst(outLeft.data(), k * leftBytes) || !cut.writeSecond(outRight.data(), k * rightBytes))
            return result;
    }
    if (!cut.commit())
        return result;
    result.ok = true;
    result.halves = QStringList{cut.secondPath(), cut.firstPath()};
    return result;
}
