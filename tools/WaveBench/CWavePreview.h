#pragma once
#include "WaveGroup.h"
#include <QPixmap>
#include <QWidget>
#include <vector>

// The owner-drawn preview of the main dialog (control 1040). It keeps its own
// copy of the points and title and paints through a cached off-screen
// picture, copied to the screen in one piece, without erasing first.
class CWavePreview : public QWidget
{
    Q_OBJECT
public:
    explicit CWavePreview(QWidget *parent = nullptr);

    void SetData(const std::vector<PreviewPoint> &points, const QString &title);

    const std::vector<PreviewPoint> &points() const { return m_points; }
    const QString &title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<PreviewPoint> m_points;
    QString m_title;
    QPixmap m_cache;
};
