// Copies of the selection: the canvas's own clipboard, duplicates and the
// matrix duplicate. Copies of variable codes advance the data row they show.
#include "RipCanvas.h"

#include "AddItemsCommand.h"
#include "BarcodeItem.h"
#include "CanvasScene.h"
#include "ContentRootItem.h"
#include "MatrixDuplicateCommand.h"

#include <QUndoStack>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// base + step, held within int, so that no count of copies can wrap around.
int offsetPlus(int base, qint64 step)
{
    // The sum is taken in 64 bits and then capped: INT_MAX plus 1 stays INT_MAX instead of turning
    // negative.
    return int(std::min<qint64>(qint64(base) + step, INT_MAX));
}

} // namespace

// Gives one offset to every code in the item's tree, so the codes inside a copied group all show
// the same data row.
void RipCanvas::setRowOffsetsForClone(QGraphicsItem *item, int rowOffset)
{
    if (!item)
        return;
    if (auto *code = dynamic_cast<BarcodeItem *>(item))
        code->setRowOffset(rowOffset);
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children)
        setRowOffsetsForClone(child, rowOffset);
}

// The callers clear the selection first, so the copies selected here become the new selection. The
// list added later tells the undo command which items it covers.
void RipCanvas::placeCopy(QGraphicsItem *copy, const QPointF &pos, QList<QGraphicsItem *> &added)
{
    copy->setPos(pos);
    addCanvasItem(copy);
    copy->setSelected(true);
    connectClonedItem(copy);
    added.append(copy);
}

// The clipboard holds clones with their page position and stacking value as they are now, so later
// edits to the originals do not alter what is pasted. Copying with nothing selected empties it.
void RipCanvas::copySelected()
{
    clearClipboard();
    // The next paste counts as the first again.
    m_pasteCounter = 0;
    const QList<QGraphicsItem *> items = selectedTopLevelItems();
    for (QGraphicsItem *item : items) {
        QGraphicsItem *copy = dynamic_cast<CanvasItem *>(item)->clone();
        if (copy)
            m_clipboard.append({copy, pagePosition(item), item->zValue()});
    }
}

void RipCanvas::paste()
{
    if (m_clipboard.isEmpty() || pageHeldByExport())
        return;
    // Stops at INT_MAX, since incrementing past it would overflow.
    if (m_pasteCounter < INT_MAX)
        ++m_pasteCounter;
    m_scene->clearSelection();
    QList<QGraphicsItem *> added;
    for (const ClipboardEntry &e : qAsConst(m_clipboard)) {
        auto *source = dynamic_cast<CanvasItem *>(e.clone);
        // Pastes a clone of the stored clone, which stays in the clipboard for further pastes.
        QGraphicsItem *copy = source ? source->clone() : nullptr;
        if (!copy || !dynamic_cast<CanvasItem *>(copy)) {
            delete copy;
            continue;
        }
        auto *code = dynamic_cast<BarcodeItem *>(copy);
        // The count is added to the offset the new copy carries: from 4, the first paste shows 5
        // and the second 6. It affects the data row only, not the position.
        if (code && code->mode() == BarcodeModeDynamic)
            setRowOffsetsForClone(copy, offsetPlus(code->rowOffset(), m_pasteCounter));
        copy->setZValue(e.z);
        placeCopy(copy, e.posMM + QPointF(kCopyOffsetMM, kCopyOffsetMM), added);
    }
    if (added.isEmpty())
        return;
    // One command covers all pasted items, so a single undo takes the whole paste back.
    m_undoStack->push(new AddItemsCommand(this, m_scene, m_undoStack, added, tr("Paste")));
    refreshAfterEdit();
}

void RipCanvas::duplicateSelected()
{
    const QList<QGraphicsItem *> items = selectedTopLevelItems();
    if (items.isEmpty())
        return;
    // The items were listed beforehand, so clearing the selection does not lose them.
    m_scene->clearSelection();
    QList<QGraphicsItem *> added;
    for (QGraphicsItem *item : items) {
        const int base = rowOffsetBase(item);
        QGraphicsItem *copy = dynamic_cast<CanvasItem *>(item)->clone();
        if (!copy)
            continue;
        copy->setZValue(item->zValue());
        // A duplicate shows the row after its original's base.
        setRowOffsetsForClone(copy, offsetPlus(base, 1));
        placeCopy(copy, pagePosition(item) + QPointF(kCopyOffsetMM, kCopyOffsetMM), added);
    }
    if (added.isEmpty())
        return;
    m_undoStack->push(new AddItemsCommand(this, m_scene, m_undoStack, added, tr("Duplicate")));
    refreshAfterEdit();
}

void RipCanvas::matrixDuplicate(int rows, int cols, double hSpacingMM, double vSpacingMM)
{
    // Spacing need only be finite; a negative one passes and makes the cells overlap.
    if (rows <= 0 || cols <= 0 || rows > kMaxMatrixCount || cols > kMaxMatrixCount || !std::isfinite(hSpacingMM) ||
        !std::isfinite(vSpacingMM))
        return;
    const QList<QGraphicsItem *> items = selectedTopLevelItems();
    if (items.isEmpty())
        return;
    m_scene->clearSelection();
    const QTransform mm = toMM();
    QList<QGraphicsItem *> added;
    for (QGraphicsItem *item : items) {
        // The scene rectangle is mapped to mm because the spacings added to its size are in mm.
        const QRectF box = mm.mapRect(item->sceneBoundingRect());
        const QPointF p = item->pos();
        const int base = rowOffsetBase(item);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) {
                // The original serves as the first cell, so 3 rows by 4 columns make 11 copies of
                // each item.
                if (i == 0 && j == 0) {
                    item->setSelected(true);
                    continue;
                }
                QGraphicsItem *copy = dynamic_cast<CanvasItem *>(item)->clone();
                if (!copy)
                    continue;
                // Cells are numbered row by row: with 3 columns, row 1 and column 2 give 1 * 3 + 2
                // = 5 beyond the base. The qint64 keeps the product from overflowing.
                setRowOffsetsForClone(copy, offsetPlus(base, qint64(i) * cols + j));
                // The pitch is box size plus spacing: 20 mm wide with a 5 mm gap puts column 2 at
                // 50 mm from the original.
                placeCopy(copy,
                          QPointF(p.x() + (box.width() + hSpacingMM) * j, p.y() + (box.height() + vSpacingMM) * i),
                          added);
            }
        }
    }
    m_undoStack->push(new MatrixDuplicateCommand(this, m_scene, m_undoStack, added));
    refreshAfterEdit();
}
