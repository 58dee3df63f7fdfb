#pragma once
#include "Ruler.h"

// The millimetre scale above the canvas view.
class HorizontalRuler : public Ruler
{
    Q_OBJECT
public:
    explicit HorizontalRuler(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    bool isHorizontal() const override { return true; }
    void drawRuler(QPainter *painter, int length, bool horizontal) override;
};
