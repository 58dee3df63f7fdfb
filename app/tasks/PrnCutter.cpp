#include "PrnCutter.h"

#include "PrnFormat.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

uint32_t getField(const uint8_t *header, prn::HeaderKind kind, prn::Field field)
{
    return prn::le32(header + prn::fieldOffset(kind, field));
}

void setField(uint8_t *header, prn::HeaderKind kind, prn::Field field, uint32_t value)
{
    prn::putLe32(header + prn::fieldOffset(kind, field), value);
}

// The open source and halves of one cut; any failure removes both halves.
class CutFiles
{
public:
    CutFiles(const QString &path, const char *func, const char *firstSuffix, const char *secondSuffix)
        : m_func(func), m_source(path), m_first(PrnCutter::halfPath(path, firstSuffix)),
          m_second(PrnCutter::halfPath(path, secondSuffix))
    {
    }

    // Opens everything and reads the header; logs and cleans up on failure.
    bool open(const char *firstName, const char *secondName)
    {
        if (!m_source.open(QIODevice::ReadOnly)) {
            log("File [" + m_source.fileName() + " ] open failed!");
            return false;
        }
        if (m_source.read(reinterpret_cast<char *>(header), 4) < 4) {
            log("Failed to read prn file flag!");
            return false;
        }
        const uint32_t tag = prn::le32(header);
        kind = prn::kindOfTag(tag);
        headerBytes = prn::headerSize(kind);
        if (!m_first.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            log(QString("half %1 file create error!").arg(firstName));
            return false;
        }
        m_firstOpened = true;
        if (!m_second.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            log(QString("half %1 file create error!").arg(secondName));
            return fail(QString());
        }
        m_secondOpened = true;
        if (!m_source.seek(0) || m_source.read(reinterpret_cast<char *>(header), qint64(headerBytes))
                                     < qint64(headerBytes))
            return fail("read head error!");
        height = getField(header, kind, prn::Field::Height);
        planes = getField(header, kind, prn::Field::Planes);
        bytesPerLine = getField(header, kind, prn::Field::BytesPerLine);
        width = getField(header, kind, prn::Field::Width);
        const uint64_t row = uint64_t(planes) * bytesPerLine;
        if (row == 0 || row > PrnCutter::kMaxRowBytes)
            return fail("Invalid raster size in prn header!");
        rowBytes = row;
        // Only rows that are really in the file are cut.
        const uint64_t fileSize = uint64_t(m_source.size());
        const uint64_t inFile = fileSize > headerBytes ? (fileSize - headerBytes) / row : 0;
        rows = uint32_t(std::min<uint64_t>(height, inFile));
        return true;
    }

    bool writeHeaders(const uint8_t *first, const uint8_t *second)
    {
        return write(m_first, first, headerBytes) && write(m_second, second, headerBytes);
    }
    bool readSource(uint8_t *to, uint64_t n)
    {
        return m_source.read(reinterpret_cast<char *>(to), qint64(n)) == qint64(n);
    }
    bool writeFirst(const uint8_t *p, uint64_t n) { return write(m_first, p, n); }
    bool writeSecond(const uint8_t *p, uint64_t n) { return write(m_second, p, n); }

    // Logs (when a message is given), closes and removes both halves.
    bool fail(const QString &message)
    {
        if (!message.isEmpty())
            log(message);
        m_source.close();
        m_first.close();
        m_second.close();
        if (m_firstOpened)
            m_first.remove();
        if (m_secondOpened)
            m_second.remove();
        return false;
    }

    bool finish()
    {
        const bool flushed = m_first.flush() && m_second.flush();
        m_first.close();
        m_second.close();
        m_source.close();
        if (!flushed || m_first.error() != QFile::NoError || m_second.error() != QFile::NoError)
            return fail("half file write error!");
        return true;
    }

    QString firstPath() const { return m_first.fileName(); }
    QString secondPath() const { return m_second.fileName(); }

    uint8_t header[prn::kMaxHeaderSize] = {};
    prn::HeaderKind kind = prn::HeaderKind::Legacy;
    std::size_t headerBytes = 0;
    uint32_t height = 0, planes = 0, bytesPerLine = 0, width = 0, rows = 0;
    uint64_t rowBytes = 0;

private:
    bool write(QFile &f, const uint8_t *p, uint64_t n)
    {
        if (f.write(reinterpret_cast<const char *>(p), qint64(n)) == qint64(n))
            return true;
        return fail("half file write error!");
    }
    void log(const QString &message)
    {
        XLogger::instance()->log(XLogger::Error, XLogger::callerFile(__FILE__), m_func, __LINE__, message);
    }

    const char *m_func;
    QFile m_source, m_first, m_second;
    bool m_firstOpened = false, m_secondOpened = false;
};

} // namespace

QString PrnCutter::halfPath(const QString &source, const char *suffix)
{
    const QFileInfo fi(source);
    return fi.absolutePath() + "/" + fi.completeBaseName() + QLatin1String(suffix);
}

bool PrnCutter::longEnoughToCut(const TL_PRN_IMAGE_INFO &info, bool horizontal)
{
    const double mm = horizontal ? info.nHeight * 25.4 / info.nYDPI : info.nWidth * 25.4 / info.nXDPI;
    return !(float(mm) < float(kMinCutMM)); // no number (0 dpi) is not "too short"
}

uint32_t PrnCutter::bitDepth(uint32_t bytesPerLine, uint32_t width)
{
    if (width == 0)
        return 0;
    return uint32_t(std::max<uint64_t>(1, uint64_t(bytesPerLine) * 8 / width));
}

uint64_t PrnCutter::maskBytesNeeded(uint32_t b)
{
    return uint64_t(128) * b * 8192 * b;
}

PrnCutter::Result PrnCutter::cutHorizontal(const QString &path)
{
    Result result;
    CutFiles files(path, "startHorizontalCut", "_half_top.prn", "_half_bottom.prn");
    if (!files.open("top", "bottom"))
        return result;

    // The rows in the file: a header that promises more gives what is there.
    const uint32_t h = files.rows;
    const uint32_t t = h - h / 2; // rows up to the middle, rounded up
    const uint32_t topEnd = std::min<uint64_t>(uint64_t(t) + kOverlapRows, h);
    const uint32_t bottomStart = t > kOverlapRows ? t - kOverlapRows : 0;

    uint8_t top[prn::kMaxHeaderSize], bottom[prn::kMaxHeaderSize];
    std::memcpy(top, files.header, files.headerBytes);
    std::memcpy(bottom, files.header, files.headerBytes);
    setField(top, files.kind, prn::Field::Height, topEnd);
    setField(bottom, files.kind, prn::Field::Height, h - bottomStart);
    if (!files.writeHeaders(top, bottom))
        return result;

    // Blocks of whole rows keep the calls few; memory stays bounded.
    const uint64_t perBlock = std::max<uint64_t>(1, (uint64_t(512) << 10) / files.rowBytes);
    std::vector<uint8_t> block(std::size_t(perBlock * files.rowBytes));
    for (uint32_t row = 0; row < h;) {
        const uint32_t n = uint32_t(std::min<uint64_t>(perBlock, h - row));
        const uint64_t bytes = uint64_t(n) * files.rowBytes;
        if (!files.readSource(block.data(), bytes)) {
            files.fail("read prn data error!");
            return result;
        }
        // Rows [row, row + n) go to the top below topEnd, to the bottom from bottomStart.
        if (row < topEnd) {
            const uint32_t k = std::min(n, topEnd - row);
            if (!files.writeFirst(block.data(), uint64_t(k) * files.rowBytes))
                return result;
        }
        if (row + n > bottomStart) {
            const uint32_t skip = row < bottomStart ? bottomStart - row : 0;
            if (!files.writeSecond(block.data() + uint64_t(skip) * files.rowBytes,
                                   uint64_t(n - skip) * files.rowBytes))
                return result;
        }
        row += n;
    }
    if (!files.finish())
        return result;
    result.ok = true;
    result.halves = QStringList{files.firstPath(), files.secondPath()};
    return result;
}

PrnCutter::Result PrnCutter::cutVertical(const QString &path, const QByteArray &mask)
{
    Result result;
    CutFiles files(path, "startVerticalCut", "_half_left.prn", "_half_right.prn");
    if (!files.open("left", "right"))
        return result;

    const uint32_t L = files.bytesPerLine, w = files.width;
    const uint32_t b = bitDepth(L, w);
    if (b == 0 || b > 8) {
        files.fail("Invalid raster size in prn header!");
        return result;
    }
    const uint32_t o = 64 * b;  // overlap bytes on each side of the middle
    const uint32_t m = L / 2;
    if (m < o) {
        files.fail("The print file is too narrow to cut!");
        return result;
    }
    const uint64_t column = uint64_t(8192) * b;
    if (uint64_t(mask.size()) < maskBytesNeeded(b)) {
        files.fail(QString("Feathering mask missing or too small for %1-bit data!").arg(b));
        return result;
    }
    const uint32_t leftBytes = m + o;
    const uint32_t rightBytes = L - (m - o); // an odd last byte belongs to the right half
    const uint32_t seam = 2 * o;

    uint8_t left[prn::kMaxHeaderSize], right[prn::kMaxHeaderSize];
    std::memcpy(left, files.header, files.headerBytes);
    std::memcpy(right, files.header, files.headerBytes);
    setField(left, files.kind, prn::Field::BytesPerLine, leftBytes);
    setField(right, files.kind, prn::Field::BytesPerLine, rightBytes);
    // The pixels each half really holds (w/2 + 512 when the line fits the width exactly).
    const uint64_t rightFirstPixel = uint64_t(m - o) * 8 / b;
    setField(left, files.kind, prn::Field::Width, uint32_t(std::min<uint64_t>(w, uint64_t(leftBytes) * 8 / b)));
    setField(right, files.kind, prn::Field::Width, uint32_t(w > rightFirstPixel ? w - rightFirstPixel : 0));
    setField(left, files.kind, prn::Field::Height, files.rows);
    setField(right, files.kind, prn::Field::Height, files.rows);
    if (!files.writeHeaders(left, right))
        return result;

    const auto *table = reinterpret_cast<const uint8_t *>(mask.constData());
    std::vector<uint8_t> src(L), outLeft(leftBytes), outRight(rightBytes);
    const uint64_t lines = uint64_t(files.rows) * files.planes;
    for (uint64_t n = 0; n < lines; ++n) {
        if (!files.readSource(src.data(), L)) {
            files.fail("read prn data error!");
            return result;
        }
        const uint8_t *maskLine = table + (n % column);
        std::memcpy(outLeft.data(), src.data(), leftBytes);
        std::memcpy(outRight.data(), src.data() + (m - o), rightBytes);
        uint8_t *leftSeam = outLeft.data() + (m - o);
        for (uint32_t i = 0; i < seam; ++i) {
            const uint8_t bits = maskLine[uint64_t(i) * column];
            leftSeam[i] &= uint8_t(~bits); // a set mask bit gives the dot to the right
            outRight[i] &= bits;
        }
        if (!files.writeFirst(outLeft.data(), leftBytes) || !files.writeSecond(outRight.data(), rightBytes))
            return result;
    }
    if (!files.finish())
        return result;
    result.ok = true;
    result.halves = QStringList{files.secondPath(), files.firstPath()};
    return result;
}
