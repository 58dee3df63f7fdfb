/*
 * Keeps six ink curves with their control points and the ink limits, and converts them to and from
 * the little-endian bytes of a curve file. load() sets defaults first and then overwrites them in
 * file order, so any damage found midway has to reset everything again. It also remembers the
 * damage, and the next save() moves that file aside before writing the bytes from toBytes().
 */
#include "InkCurveFile.h"

#include "AtomicFile.h"
#include "XLogger.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

const double InkCurveFile::kDefaultLimits[kLimits] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.0, 3.0, 4.0};

namespace {

// Reads forward without checking bounds, so has() must cover every read. It refers to the caller's
// bytes, which must outlive it.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &data)
        : m_data(data)
    {
    }
    bool has(qint64 n) const { return m_at + n <= m_data.size(); }
    double f64()
    {
        const quint64 bits = qFromLittleEndian<quint64>(m_data.constData() + m_at);
        m_at += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    qint32 i32()
    {
        const qint32 v = qFromLittleEndian<qint32>(m_data.constData() + m_at);
        m_at += 4;
        return v;
    }
    quint8 u8() { return quint8(m_data[int(m_at++)]); }

private:
    const QByteArray &m_data;
    qint64 m_at = 0;
};

void putF64(QByteArray &out, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToLittleEndian(bits, b);
    out.append(b, 8);
}

void putI32(QByteArray &out, qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

InkCurveFile::InkCurveFile()
{
    setDefaults();
}

std::vector<Control_Poinr> InkCurveFile::defaultPoints()
{
    std::vector<Control_Poinr> points;
    // The small addend makes up for rounding before int() truncates: 100 * 2.55 comes out just
    // under 255 and would give 254. Real fractions are still cut, so 5 percent gives 12.
    for (int p = 0; p <= 100; p += 5)
        points.push_back({int(p * 2.55 + 0.000001), QRectF(), true});
    return points;
}

void InkCurveFile::resetChannel(int channel)
{
    if (channel < 0 || channel >= kChannels)
        return;
    for (int x = 0; x < kLevels; ++x)
        curves[channel][x] = x;
    points[channel] = defaultPoints();
}

void InkCurveFile::setDefaults()
{
    for (int x = 0; x < kLevels; ++x)
        positions[x] = x;
    for (int c = 0; c < kChannels; ++c)
        resetChannel(c);
    std::memcpy(limits, kDefaultLimits, sizeof limits);
}

InkCurveFile::Load InkCurveFile::load(const QString &path)
{
    setDefaults();
    m_damaged = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Load::Missing;
    // The largest possible file: header, curves, six full point lists, limits.
    const qint64 largest = kHeaderBytes + kChannels * kLevels * 8 + kChannels * (4 + kMaxPoints * 5) + kLimits * 8;
    // Reads at most 20077 bytes, however large the file is: 12 + 12288 + 7704 + 72, and one more.
    // Bytes after the limits are ignored.
    const QByteArray data = file.read(largest + 1);
    if (data.size() < kHeaderBytes || !data.startsWith("CURVE"))
        return Load::BadHeader;
    ByteReader in(data);
    auto damaged = [&](const QString &why) {
        XLOG_ERROR(QStringLiteral("Ink curve file damaged (%1), defaults used: %2").arg(why, path));
        setDefaults();
        m_damaged = true;
        return Load::Damaged;
    };
    // Skips the whole header. Beyond its length and the leading "CURVE" nothing in it is checked,
    // the stored channel count included.
    for (int i = 0; i < kHeaderBytes; ++i)
        in.u8();
    if (!in.has(qint64(kChannels) * kLevels * 8))
        return damaged(QStringLiteral("curves cut short"));
    for (int c = 0; c < kChannels; ++c)
        for (int x = 0; x < kLevels; ++x)
            curves[c][x] = in.f64();
    for (int c = 0; c < kChannels; ++c) {
        if (!in.has(4))
            return damaged(QStringLiteral("point list %1 cut short").arg(c));
        const qint32 n = in.i32();
        // Checked before the count is used for a size or a loop, since it comes straight from the
        // file.
        if (n < 0 || n > kMaxPoints)
            return damaged(QStringLiteral("point count %1 of channel %2").arg(n).arg(c));
        if (!in.has(qint64(n) * 5))
            return damaged(QStringLiteral("point list %1 cut short").arg(c));
        if (n == 0)
            continue; // the channel keeps its default points
        std::vector<Control_Poinr> list;
        for (qint32 i = 0; i < n; ++i) {
            const bool shown = in.u8() != 0;
            const qint32 level = in.i32();
            if (level < 0 || level >= kLevels)
                return damaged(QStringLiteral("point level %1 of channel %2").arg(level).arg(c));
            list.push_back({level, QRectF(), shown});
        }
        points[c] = std::move(list);
    }
    // A partial block counts as missing too: with 40 of the 72 bytes present, all nine limits keep
    // their defaults.
    if (!in.has(kLimits * 8))
        return Load::LimitsMissing;
    for (double &l : limits)
        l = in.f64();
    return Load::Loaded;
}

QByteArray InkCurveFile::toBytes() const
{
    // The explicit length keeps the three NULs. With the four-byte channel count they complete the
    // 12-byte header.
    QByteArray out("CURVE\0\0\0", 8);
    putI32(out, kChannels);
    for (int c = 0; c < kChannels; ++c)
        for (int x = 0; x < kLevels; ++x)
            putF64(out, curves[c][x]);
    for (int c = 0; c < kChannels; ++c) {
        putI32(out, qint32(points[c].size()));
        // Five bytes a point, the flag and then the level. The rectangle is not stored and comes
        // back empty.
        for (const Control_Poinr &p : points[c]) {
            out.append(char(p.marked ? 1 : 0));
            putI32(out, p.index);
        }
    }
    for (double l : limits)
        putF64(out, l);
    return out;
}

bool InkCurveFile::save(const QString &path)
{
    if (m_damaged && QFile::exists(path)) {
        const QString kept = path + QStringLiteral(".bad-") + m_clock().toString(QStringLiteral("yyyyMMddHHmmss"));
        // QFile::rename() does not replace an existing file, so one kept under the same second's
        // name has to go first.
        QFile::remove(kept);
        if (!QFile::rename(path, kept)) {
            XLOG_ERROR(QStringLiteral("Damaged ink curve file cannot be kept aside: %1").arg(path));
            // Nothing has been written and the flag stays set, so the damaged file remains and a
            // later save tries again.
            return false;
        }
        // The next save would otherwise move the good file aside as well.
        m_damaged = false;
    }
    const QByteArray bytes = toBytes();
    if (!trelvo::paths::writeFileAtomically(QFile::encodeName(path).toStdString(), bytes.constData(),
                                            std::size_t(bytes.size()))) {
        XLOG_ERROR(QStringLiteral("Ink curve file not written: %1").arg(path));
        return false;
    }
    return true;
}
