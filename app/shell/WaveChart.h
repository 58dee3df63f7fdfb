#pragma once
#include "Control_Poinr.h"

#include <QColor>
#include <QWidget>

#include <vector>

// The chart on which the operator shapes ink curves: six curve tables of 256
// output levels (0..255), one shown with its control points. Every repaint
// recomputes the shown table as the natural cubic spline through its control
// points; dragging a point up or down moves it, and the end of a drag is
// reported by updateListSig. Both axes run 0..100 percent. GUI thread only.
class WaveChart : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double xStep READ xStep WRITE setXStep)
    Q_PROPERTY(double yStep READ yStep WRITE setYStep)
    Q_PROPERTY(double space READ space WRITE setSpace)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool smooth READ smooth WRITE setSmooth)
    Q_PROPERTY(bool showHLine READ showHLine WRITE setShowHLine)
    Q_PROPERTY(bool showPoint READ showPoint WRITE setShowPoint)
    Q_PROPERTY(bool showPointBg READ showPointBg WRITE setShowPointBg)
    Q_PROPERTY(QColor bgColorStart READ bgColorStart WRITE setBgColorStart)
    Q_PROPERTY(QColor bgColorEnd READ bgColorEnd WRITE setBgColorEnd)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor pointColor READ pointColor WRITE setPointColor)
public:
    static constexpr int kCurves = 6;
    static constexpr int kLevels = 256;

    explicit WaveChart(QWidget *parent = nullptr);

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double xStep() const { return m_xStep; }
    double yStep() const { return m_yStep; }
    double space() const { return m_space; }
    QString title() const { return m_title; }
    bool smooth() const { return m_smooth; }
    bool showHLine() const { return m_showHLine; }
    bool showPoint() const { return m_showPoint; }
    bool showPointBg() const { return m_showPointBg; }
    QColor bgColorStart() const { return m_bgColorStart; }
    QColor bgColorEnd() const { return m_bgColorEnd; }
    QColor textColor() const { return m_textColor; }
    QColor pointColor() const { return m_pointColor; }

    QSize sizeHint() const override { return QSize(500, 300); }
    QSize minimumSizeHint() const override { return QSize(200, 70); }

    // The plot area of the last paint.
    QRectF plotRect() const { return m_plot; }

    // The working copy, read back by the ink-curve window.
    double pCurveInk[kCurves][kLevels] = {};
    double dCurveX[kLevels] = {};
    std::vector<Control_Poinr> vecPoint[kCurves];
    int nIndex = 0;

public slots:
    void setMinValue(double value);
    void setMaxValue(double value);
    void setXStep(double value);
    void setYStep(double value);
    void setSpace(double value);
    void setTitle(const QString &title);
    void setSmooth(bool on);
    void setShowHLine(bool on);
    void setShowPoint(bool on);
    void setShowPointBg(bool on);
    void setBgColorStart(const QColor &color);
    void setBgColorEnd(const QColor &color);
    void setTextColor(const QColor &color);
    void setPointColor(const QColor &color);

    // Copies the three arrays in and selects curve index, without a repaint.
    // An index outside 0..5 is refused (nothing changes).
    void setCurveDealParam(const double curves[kCurves][kLevels], const double positions[kLevels],
                           const std::vector<Control_Poinr> points[kCurves], int index);
    // Selects the curve shown and repaints; an index outside 0..5 is refused.
    void setCurveDealParam(int index);

signals:
    void updateListSig();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drawCurve(class QPainter &painter);

    QRectF m_plot;
    double m_minValue = 0.0;
    double m_maxValue = 100.0;
    double m_xStep = 10.0;
    double m_yStep = 10.0;
    double m_space = 40.0;
    QString m_title = QStringLiteral("曲线图");
    bool m_smooth = false;
    bool m_showHLine = true;
    bool m_showVLine = true;
    bool m_showPoint = true;
    bool m_showPointBg = false;
    QColor m_bgColorStart{79, 79, 79};
    QColor m_bgColorEnd{51, 51, 51};
    QColor m_textColor{250, 250, 250};
    QColor m_pointColor{255, 107, 107};
    bool m_dragging = false;
    int m_dragPoint = -1;
};
