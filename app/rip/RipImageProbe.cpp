/*
 * Decides whether a TIFF or BigTIFF picture holds CMYK data by reading its directories straight
 * from the file, without decoding pixels. The byte-order mark and version in the header fix the
 * byte order and field widths; from then on a queue of directory offsets drives the walk, fed by
 * next-directory links, sub-directories and Exif pointers. Each directory may set flags for its
 * photometric value and for a CMYK ICC profile, and the verdict combines these flags once the walk
 * ends. Everything moves the position of one open file, so a side trip to data stored elsewhere
 * must restore it.
 */
#include "RipImageProbe.h"

#include "XLogger.h"

#include <QFile>
#include <QtEndian>

#include <deque>
#include <set>

namespace {

constexpr quint16 kTagPhotometric = 262;
constexpr quint16 kTagSubIfds = 330;
constexpr quint16 kTagExifIfd = 34665;
constexpr quint16 kTagIccProfile = 34675;

// Turns bytes of the file into numbers in the file's own byte order, whatever the host's. It keeps
// a reference, so the QFile must outlive it, and read() advances the same position the caller
// uses.
class Reader
{
public:
    Reader(QFile &file, bool littleEndian)
        : m_file(file)
        , m_little(littleEndian)
    {
    }

    // Widths are 2, 4 or 8; whatever is not 2 or 4 is read as 8 bytes, so p must have that many
    // behind it.
    quint64 value(const uchar *p, int bytes) const
    {
        switch (bytes) {
        case 2: return m_little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
        case 4: return m_little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
        default: return m_little ? qFromLittleEndian<quint64>(p) : qFromBigEndian<quint64>(p);
        }
    }

    // Reads an unsigned number of that width at the current position.
    bool read(int bytes, quint64 *out)
    {
        uchar buf[8];
        if (m_file.read(reinterpret_cast<char *>(buf), bytes) != bytes)
            return false;
        *out = value(buf, bytes);
        return true;
    }

private:
    QFile &m_file;
    bool m_little;
};

} // namespace

// False means "not known to be CMYK": it is also the answer for a file that cannot be opened, is
// not a TIFF or has an unsupported header.
bool RipImageProbe::isImageCmyk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_WARN(QStringLiteral("isImageCmyk: cannot open file: %1").arg(path));
        return false;
    }
    uchar header[8];
    if (file.read(reinterpret_cast<char *>(header), 8) != 8) {
        XLOG_WARN(QStringLiteral("isImageCmyk: file too small: %1").arg(path));
        return false;
    }
    bool little = false;
    if (header[0] == 'I' && header[1] == 'I')
        little = true;
    else if (!(header[0] == 'M' && header[1] == 'M')) {
        XLOG_TRACE(QStringLiteral("isImageCmyk: not a TIFF (bad magic): %1").arg(path));
        return false;
    }
    Reader reader(file, little);
    const quint64 version = reader.value(header + 2, 2);
    quint64 first = 0;
    // Classic TIFF sizes: 12-byte entries, a 2-byte entry count and 4-byte offsets. The BigTIFF
    // branch below widens all three.
    int entrySize = 12, countSize = 2, pointerSize = 4;
    if (version == 42) {
        first = reader.value(header + 4, 4);
    } else if (version == 43) {
        uchar more[8];
        if (file.read(reinterpret_cast<char *>(more), 8) != 8) {
            XLOG_WARN(QStringLiteral("isImageCmyk: BigTIFF header truncated: %1").arg(path));
            return false;
        }
        // A BigTIFF header is 16 bytes long: the offset size is at bytes 4 and 5, the first
        // directory's offset at 8 to 15.
        const quint64 offsetSize = reader.value(header + 4, 2);
        if (offsetSize != 8) {
            XLOG_WARN(QStringLiteral("isImageCmyk: unsupported BigTIFF offset size %1: %2").arg(offsetSize).arg(path));
            return false;
        }
        first = reader.value(more, 8);
        entrySize = 20;
        countSize = 8;
        pointerSize = 8;
    } else {
        XLOG_WARN(QStringLiteral("isImageCmyk: unsupported TIFF version %1: %2").arg(version).arg(path));
        return false;
    }

    bool photoIsCmyk = false, photoIsRgb = false, hasCmykIcc = false;
    int lastPhoto = -1;
    std::deque<qint64> queue{qint64(first)};
    std::set<qint64> visited;
    int walked = 0;
    while (!queue.empty()) {
        const qint64 offset = queue.front();
        queue.pop_front();
        // Offset 0 means no directory, and one too large for qint64 turns negative. The visited
        // set keeps directories that link back to each other from looping forever.
        if (offset < 1 || !visited.insert(offset).second)
            continue;
        if (++walked > kMaxDirectories) {
            XLOG_WARN(QStringLiteral("isImageCmyk: more than %1 directories, walk ended: %2").arg(kMaxDirectories).arg(path));
            // Ending the walk here or on a failed read still gives a verdict, from the flags
            // gathered so far.
            break;
        }
        if (!file.seek(offset)) {
            XLOG_WARN(QStringLiteral("isImageCmyk: seek IFD %1 failed: %2").arg(offset).arg(path));
            break;
        }
        quint64 count = 0;
        if (!reader.read(countSize, &count)) {
            XLOG_WARN(QStringLiteral("isImageCmyk: read IFD entry count failed: %1").arg(path));
            break;
        }
        if (count > kMaxEntriesPerDirectory) {
            XLOG_WARN(QStringLiteral("isImageCmyk: IFD claims %1 entries, directory skipped: %2").arg(count).arg(path));
            // The link to the next directory lies behind the entries, so it is not followed
            // either; offsets already queued still are.
            continue;
        }
        for (quint64 i = 0; i < count; ++i) {
            uchar entry[20];
            if (file.read(reinterpret_cast<char *>(entry), entrySize) != entrySize) {
                XLOG_WARN(QStringLiteral("isImageCmyk: read IFD entry failed: %1").arg(path));
                break;
            }
            const quint64 tag = reader.value(entry, 2);
            const quint64 valueCount = reader.value(entry + 4, pointerSize);
            // Tag and type take 2 bytes each, then comes the count: 4 bytes wide puts the value at
            // 8, 8 bytes wide puts it at 12.
            const uchar *valueField = entry + (entrySize == 12 ? 8 : 12);
            const quint64 valueOffset = reader.value(valueField, pointerSize);
            if (tag == kTagPhotometric) {
                // A 2-byte value sits at the start of its field in both byte orders, so it is read
                // by itself; valueOffset would be wrong for big-endian files.
                lastPhoto = int(reader.value(valueField, 2));
                if (lastPhoto == 5)
                    photoIsCmyk = true;
                else if (lastPhoto == 2 || lastPhoto == 6)
                    photoIsRgb = true;
            } else if (tag == kTagSubIfds || tag == kTagExifIfd) {
                // Entries are read in sequence, so the position must return here before the next
                // one.
                const qint64 back = file.pos();
                // A single pointer is stored in the entry itself; with three, the field holds the
                // offset of an array of three pointers.
                if (valueCount == 1) {
                    queue.push_back(qint64(valueOffset));
                } else if (file.seek(qint64(valueOffset))) {
                    const quint64 n = qMin<quint64>(valueCount, kMaxSubDirectoryPointers);
                    for (quint64 k = 0; k < n; ++k) {
                        quint64 pointer = 0;
                        if (!reader.read(pointerSize, &pointer))
                            break;
                        queue.push_back(qint64(pointer));
                    }
                }
                file.seek(back);
            } else if (tag == kTagIccProfile && valueCount >= 5) {
                const qint64 back = file.pos();
                if (file.seek(qint64(valueOffset))) {
                    // Bytes 16 to 19 of an ICC profile name its colour space, so the start of the
                    // profile is enough.
                    const QByteArray icc = file.read(qint64(qMin<quint64>(valueCount, 64)));
                    if (icc.size() >= 20 && icc.mid(16, 4) == "CMYK")
                        hasCmykIcc = true;
                }
                file.seek(back);
            }
        }
        // After the last entry the position stands on the link to the next directory; 0 ends the
        // chain.
        quint64 next = 0;
        if (reader.read(pointerSize, &next) && next != 0)
            queue.push_back(qint64(next));
    }
    // Without a CMYK profile, only photometric 5 gives CMYK. With one, the answer is CMYK unless
    // some directory had 2 or 6: photometric 2 with a CMYK profile gives RGB, photometric 0 with
    // it gives CMYK.
    const bool cmyk = !((photoIsRgb && hasCmykIcc) || (!photoIsCmyk && !hasCmykIcc));
    XLOG_INFO(QStringLiteral("isImageCmyk: path=%1 photo=%2(5=CMYK) photoIsCmyk=%3 hasCmykIcc=%4 -> %5")
                  .arg(path)
                  .arg(lastPhoto)
                  .arg(photoIsCmyk ? 1 : 0)
                  .arg(hasCmykIcc ? 1 : 0)
                  .arg(cmyk ? QStringLiteral("CMYK") : QStringLiteral("RGB")));
    return cmyk;
}
