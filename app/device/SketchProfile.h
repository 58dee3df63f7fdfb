#pragma once
#include <QPointF>
#include <QString>
#include <QVector>

// The outline a scan measured: one point per accepted reading, each keeping
// its own reading, so that a point dropped when the profile is rebuilt takes
// its reading with it. Readings and positions in mm; x from the start position.
class SketchProfile
{
public:
    struct Point
    {
        float x = 0;
        float diameter = 0;
        float reading = 0;
    };

    void clear();
    void add(float x, float diameter, float reading);

    const QVector<Point> &points() const { return m_points; }
    // Every reading taken, in order (x, reading); finishing keeps them all.
    const QVector<QPointF> &readings() const { return m_readings; }
    float baseline() const { return m_baseline; }

    // The mean of the two smallest readings; the profile rebuilt from it with
    // whole-mm positions, points nearer than 0.1 mm to the last kept dropped.
    // False with two readings or fewer (nothing changes).
    bool finish(double diameter);
    // The diameters again with an operator offset, none above the nominal diameter.
    void modify(double diameter, double dataOffset);

    // The profile at 0.1 mm spacing, from (0, 0): straight lines between the points.
    QVector<QPointF> dense() const;

    // "sketch.dat": the dense profile, then the profile, counts first,
    // little-endian int32 and float32. False when the file cannot be written.
    bool writeSketch(const QString &path) const;
    // "origin.txt": the baseline and every reading, one per line.
    bool writeOrigin(const QString &path) const;

private:
    QVector<Point> m_points;
    QVector<QPointF> m_readings;
    float m_baseline = 0;
};
