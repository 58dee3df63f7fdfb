#pragma once
#include <QColor>
#include <QTransform>
#include <QWidget>

class QGraphicsView;

// A millimetre scale along one edge of the canvas view, with a marker line
// at the pointer. It reads the visible range through the view and the
// scene-to-mm transform the canvas gives it. In the debug build the scene is
// in mm and the ruler has its fixed look.
class Ruler : public QWidget
{
    Q_OBJECT
#ifndef PLATE_LAYOUT_D
    Q_PROPERTY(QColor rulerBackgroundColor READ rulerBackgroundColor WRITE setRulerBackgroundColor)
    Q_PROPERTY(QColor rulerTickColor READ rulerTickColor WRITE setRulerTickColor)
    Q_PROPERTY(QColor rulerTextColor READ rulerTextColor WRITE setRulerTextColor)
    Q_PROPERTY(QColor rulerMarkerColor READ rulerMarkerColor WRITE setRulerMarkerColor)
    Q_PROPERTY(int rulerFontSize READ rulerFontSize WRITE setRulerFontSize)
    Q_PROPERTY(int rulerThickness READ rulerThickness WRITE setRulerThickness)
#endif
public:
    explicit Ruler(QWidget *parent = nullptr);

    void setGraphicsView(QGraphicsView *view);
#ifndef PLATE_LAYOUT_D
    void setToMMTransform(const QTransform &transform) { m_toMM = transform; }
    QTransform toMMTransform() const { return m_toMM; }
#endif
    void updateMarkerFromScenePos(const QPointF &scenePos);
    int markerPosition() const { return m_marker; }

#ifndef PLATE_LAYOUT_D
    QColor rulerBackgroundColor() const { return m_background; }
    QColor rulerTickColor() const { return m_tick; }
    QColor rulerTextColor() const { return m_text; }
    QColor rulerMarkerColor() const { return m_markerColor; }
    int rulerFontSize() const { return m_fontSize; }
    int rulerThickness() const { return m_thickness; }
    void setRulerBackgroundColor(const QColor &color);
    void setRulerTickColor(const QColor &color);
    void setRulerTextColor(const QColor &color);
    void setRulerMarkerColor(const QColor &color);
    void setRulerFontSize(int size);
    void setRulerThickness(int thickness);
#endif

protected:
    virtual bool isHorizontal() const = 0;
    virtual void drawRuler(QPainter *painter, int length, bool horizontal) = 0;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    // The visible range in mm between two viewport points, along the ruler.
    bool visibleRange(const QPointF &from, const QPointF &to, double *a, double *b) const;
    // The viewport pixel of a mm value along the ruler.
    QPointF viewportPoint(double mm) const;
    // Background, ticks, labels and marker along the ruler (length pixels);
    // both orientations draw through this.
    void drawScale(QPainter *painter, int length);

    QGraphicsView *m_view = nullptr;
    int m_marker = -1;
    QColor m_background = Qt::lightGray;
    QColor m_tick = Qt::black;
    QColor m_text = Qt::black;
    QColor m_markerColor = Qt::red;
    int m_fontSize = 8;
    int m_thickness = 36;
    QTransform m_toMM;
};
