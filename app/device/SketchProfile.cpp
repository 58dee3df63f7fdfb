/*
 * Collects scan readings and turns them into a diameter profile relative to a baseline. Points and
 * readings are stored side by side: finish() thins and rounds the points, while the readings stay
 * complete for the baseline and the origin file. modify() relies on the baseline that finish()
 * sets, and the sketch file holds the points as they stand at that moment.
 */
#include "SketchProfile.h"

#include <QDataStream>
#include <QSaveFile>
#include <QTextStream>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinSpacing = 0.1f;
constexpr double kDenseStep = 0.1;

} // namespace

void SketchProfile::clear()
{
    m_points.clear();
    m_readings.clear();
    m_baseline = 0;
}

void SketchProfile::add(float x, float diameter, float reading)
{
    m_points.append({x, diameter, reading});
    m_readings.append(QPointF(x, reading));
}

bool SketchProfile::finish(double diameter)
{
    if (m_readings.size() <= 2)
        return false;
    QVector<float> sorted;
    for (const QPointF &r : m_readings)
        sorted << float(r.y());
    std::sort(sorted.begin(), sorted.end());
    m_baseline = (sorted[0] + sorted[1]) / 2.0f;
    qDebug() << "min readings:" << sorted[0] << sorted[1];

    QVector<Point> kept;
    for (const Point &p : m_points) {
        // Distances are compared before rounding, so points at 3.0 and 3.2 mm are both kept and
        // both end up at 3.
        if (!kept.isEmpty() && std::fabs(p.x - kept.last().x) < kMinSpacing)
            continue;
        kept.append(p);
    }
    for (Point &p : kept) {
        p.x = float(std::round(p.x));
        // A reading at the baseline gives the nominal diameter and a longer one a smaller
        // diameter: nominal 100, baseline 10 and reading 12 give (50 - 12 + 10) * 2 = 96.
        p.diameter = float((diameter * 0.5 - p.reading + m_baseline) * 2);
    }
    m_points = kept;
    return true;
}

void SketchProfile::modify(double diameter, double dataOffset)
{
    for (Point &p : m_points) {
        p.x = float(std::round(p.x));
        // Computed from the stored reading, not from the previous diameter, so repeated calls do
        // not add up. The offset acts on the diameter in full: 1 turns 96 into 97.
        const float d = float((diameter * 0.5 - p.reading + (dataOffset * 0.5 + m_baseline)) * 2);
        p.diameter = d > diameter ? float(diameter) : d;
    }
}

QVector<QPointF> SketchProfile::dense() const
{
    QVector<QPointF> out;
    float px = 0, py = 0;
    for (const Point &p : m_points) {
        const float gap = p.x - px;
        if (gap > kMinSpacing) {
            // The last step is left to the point itself: a gap of 1 mm gives nine points, 0.1 to
            // 0.9. A gap of zero or less skips this block, which also avoids dividing by zero.
            const int n = int(std::trunc(double(gap) / kDenseStep)) - 1;
            for (int i = 1; i <= n; ++i) {
                const float x = float(i * kDenseStep + px);
                const float y = (p.diameter - py) / gap * (x - px) + py;
                out.append(QPointF(x, y));
            }
        }
        out.append(QPointF(p.x, p.diameter));
        px = p.x;
        py = p.diameter;
    }
    return out;
}

bool SketchProfile::writeSketch(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // Without this QDataStream would write each float as an 8-byte double.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    const QVector<QPointF> points = dense();
    out << qint32(points.size());
    for (const QPointF &p : points)
        out << float(p.x()) << float(p.y());
    out << qint32(m_points.size());
    for (const Point &p : m_points)
        out << p.x << p.diameter;
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier sketch in
    // place.
    return out.status() == QDataStream::Ok && file.commit();
}

bool SketchProfile::writeOrigin(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "min-height : " << QString::number(m_baseline, 'f', 2) << '\n';
    for (int i = 0; i < m_readings.size(); ++i)
        out << "index : " << i << "    height : " << QString::number(m_readings[i].y(), 'f', 2) << '\n';
    // The text stream buffers, so its contents must reach the file before the commit.
    out.flush();
    return file.commit();
}
