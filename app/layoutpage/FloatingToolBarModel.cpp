/*
 * Turns the canvas's selection into plain values. The first selected item's class settles the type
 * name and rotation, while the canvas itself is asked for the position and size. The rounding and
 * ratio helpers work on their arguments alone.
 */
#include "FloatingToolBarModel.h"

#include "BarcodeItem.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "RipCanvas.h"
#include "TextItem.h"

#include <QGraphicsScene>

#include <cmath>

FloatingToolBarModel::Selection FloatingToolBarModel::describe(const RipCanvas *canvas)
{
    Selection s;
    if (!canvas || !canvas->scene())
        return s;
    const QList<QGraphicsItem *> selected = canvas->scene()->selectedItems();
    if (selected.isEmpty())
        return s;
    s.any = true;
    QGraphicsItem *first = selected.first();
    if (auto *image = dynamic_cast<ImageItem *>(first)) {
        s.typeName = QStringLiteral("Image");
        s.rotation = image->rotationAngle();
    } else if (auto *code = dynamic_cast<BarcodeItem *>(first)) {
        s.typeName = QStringLiteral("Barcode");
        s.rotation = code->rotationAngle();
    } else if (auto *text = dynamic_cast<TextItem *>(first)) {
        s.typeName = QStringLiteral("Text");
        s.rotation = text->rotationAngle();
    } else if (dynamic_cast<GroupItem *>(first)) {
        s.typeName = QStringLiteral("Group");
    } else {
        s.typeName = QStringLiteral("Unknown");
    }
    s.hasPosition = canvas->selectedItemPosition(s.xMM, s.yMM);
    s.hasSize = canvas->selectedItemSize(s.widthMM, s.heightMM);
    return s;
}

int FloatingToolBarModel::rounded(double v)
{
    // Floor after adding a half sends negative halves upward too: -2.5 gives -2, where std::round
    // would give -3.
    return int(std::floor(v + 0.5));
}

double FloatingToolBarModel::aspectRatio(double widthMM, double heightMM)
{
    // A zero width would give a ratio of 0, by which lockedHeight would then divide; 1 keeps both
    // conversions defined.
    if (std::fabs(widthMM) <= kZeroMM || std::fabs(heightMM) <= kZeroMM)
        return 1.0;
    return widthMM / heightMM;
}
