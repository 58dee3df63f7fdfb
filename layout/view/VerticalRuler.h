#pragma once
#include "Ruler.h"

// The millimetre scale left of the canvas view.
class VerticalRuler : public Ruler
{
    Q_OBJECT
public:
    explicit VerticalRuler(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    bool isHorizontal() const override { return false; }
    void drawRuler(QPainter *painter, int length, bool horizontal) override;
};
