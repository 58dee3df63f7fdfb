// Rotating, mirroring, scaling and resetting the selection, and typed
// positions and sizes of the first selected item.
#include "RipCanvas.h"

#include "BarcodeItem.h"
#include "BarcodeMoveCommand.h"
#include "BarcodeTransformCommand.h"
#include "CanvasScene.h"
#include "GroupItem.h"
#include "GroupMoveCommand.h"
#include "GroupResizeCommand.h"
#include "GroupTransformCommand.h"
#include "ImageItem.h"
#include "MirrorCommand.h"
#include "MoveCommand.h"
#include "RotateCommand.h"
#include "ScaleCommand.h"
#include "TextItem.h"
#include "TextMirrorCommand.h"
#include "TextMoveCommand.h"
#include "TextRotateCommand.h"
#include "TextScaleCommand.h"
#include "ZoomGraphicsView.h"

#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace {

// At most 10, then at least 0.1.
double limitedScale(double factor)
{
    factor = std::min(factor, 10.0);
    // The test is written so that a NaN, which fails every comparison, also becomes 0.1. A factor
    // of 0.3 with a step of -0.5 gives -0.2 and ends at 0.1 as well, so the result is never zero
    // or negative.
    return factor > 0.1 ? factor : 0.1;
}

// QTransform puts each new step in front of the earlier ones, so a point is first moved by minus
// the centre, then flipped, then moved back. With the centre at x 30, a horizontal mirror takes x
// 10 to 50 and leaves 30 in place.
QTransform mirrorAbout(const QPointF &centre, bool horizontal)
{
    QTransform m;
    m.translate(centre.x(), centre.y());
    m.scale(horizontal ? -1 : 1, horizontal ? 1 : -1);
    m.translate(-centre.x(), -centre.y());
    return m;
}

} // namespace

// Runs perItem on each selected item inside one macro, so a single undo takes back the change for
// the whole selection. The callbacks push their own commands and must leave the macro open, as it
// is closed here.
void RipCanvas::transformSelection(const QString &macroText, const std::function<void(QGraphicsItem *)> &perItem)
{
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    // Leaving before beginMacro keeps an empty step off the undo stack.
    if (selected.isEmpty())
        return;
    m_undoStack->beginMacro(macroText);
    for (QGraphicsItem *item : selected)
        perItem(item);
    m_undoStack->endMacro();
    // One refresh after the last item is enough for the whole selection.
    refreshAfterEdit();
}

void RipCanvas::rotateSelected(double degrees)
{
    // An infinite or NaN angle would otherwise be added to the stored rotation and stay there.
    if (!std::isfinite(degrees))
        return;
    transformSelection(tr("Rotate"), [this, degrees](QGraphicsItem *item) {
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            // The turn is relative and the sum is not wrapped here: 350 degrees plus 20 is passed
            // on as 370.
            m_undoStack->push(new RotateCommand(image, image->rotationAngle(), image->rotationAngle() + degrees));
        } else if (auto *text = dynamic_cast<TextItem *>(item)) {
            m_undoStack->push(new TextRotateCommand(text, text->rotationAngle(), text->rotationAngle() + degrees));
        } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
            // Barcode and group commands take a complete target state. Starting from the current
            // one keeps the fields that are not meant to change.
            BarcodeTransformCommand::State s = BarcodeTransformCommand::stateOf(code);
            s.rotation += degrees;
            m_undoStack->push(new BarcodeTransformCommand(code, s));
        } else if (auto *group = dynamic_cast<GroupItem *>(item)) {
            GroupTransformCommand::State s = GroupTransformCommand::stateOf(group);
            s.rotation += degrees;
            m_undoStack->push(new GroupTransformCommand(group, s));
        }
    });
}

// Toggles the mirroring along one axis, so the same call twice returns to the start.
void RipCanvas::mirrorSelection(bool horizontal)
{
    transformSelection(horizontal ? tr("Mirror Horizontal") : tr("Mirror Vertical"),
                       [this, horizontal](QGraphicsItem *item) {
                           if (auto *image = dynamic_cast<ImageItem *>(item)) {
                               const bool h = image->mirrorHorizontal(), v = image->mirrorVertical();
                               // The exclusive or flips just the axis asked for: with horizontal
                               // true, h changes and v stays; with false it is the other way
                               // round.
                               m_undoStack->push(new MirrorCommand(image, h, h ^ horizontal, v, v ^ !horizontal));
                           } else if (auto *text = dynamic_cast<TextItem *>(item)) {
                               const bool h = text->mirrorHorizontal(), v = text->mirrorVertical();
                               m_undoStack->push(new TextMirrorCommand(text, h, h ^ horizontal, v, v ^ !horizontal));
                           } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
                               BarcodeTransformCommand::State s = BarcodeTransformCommand::stateOf(code);
                               (horizontal ? s.mirrorH : s.mirrorV) ^= true;
                               m_undoStack->push(new BarcodeTransformCommand(code, s));
                           } else if (auto *group = dynamic_cast<GroupItem *>(item)) {
                               GroupTransformCommand::State s = GroupTransformCommand::stateOf(group);
                               // For a group the mirror goes into its transform instead of a flag.
                               // In Qt the left factor acts first, so the group is flipped about
                               // its own centre before its existing transform applies. The order
                               // of the factors must stay.
                               s.transform = mirrorAbout(group->boundingRect().center(), horizontal) * s.transform;
                               m_undoStack->push(new GroupTransformCommand(group, s));
                           }
                       });
}

void RipCanvas::mirrorSelectedH()
{
    mirrorSelection(true);
}

void RipCanvas::mirrorSelectedV()
{
    mirrorSelection(false);
}

// The step is added to the current factor, not multiplied: 1.5 with a step of 0.1 becomes 1.6.
// limitedScale bounds the sum, so at a limit a further step in the same direction changes nothing.
void RipCanvas::scaleSelected(double step)
{
    if (!std::isfinite(step))
        return;
    transformSelection(tr("Scale"), [this, step](QGraphicsItem *item) {
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            const double f = image->scaleFactor();
            m_undoStack->push(new ScaleCommand(image, f, limitedScale(f + step)));
        } else if (auto *text = dynamic_cast<TextItem *>(item)) {
            const double f = text->scaleFactor();
            m_undoStack->push(new TextScaleCommand(text, f, limitedScale(f + step)));
        } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
            const double f = code->scaleFactor(), n = limitedScale(f + step);
            BarcodeTransformCommand::State s = BarcodeTransformCommand::stateOf(code);
            // The barcode state holds sizes and no factor, so the old factor is divided out and
            // the new one put in. A width of 60 at factor 1.5 with a step of 0.5 becomes 60 / 1.5
            // * 2 = 80. The height follows the same way, which keeps the proportions.
            s.widthMM = s.widthMM / f * n;
            s.heightMM = s.heightMM / f * n;
            m_undoStack->push(new BarcodeTransformCommand(code, s));
        } else if (auto *group = dynamic_cast<GroupItem *>(item)) {
            // The group is scaled directly and the command gets the states from before and after,
            // so this one must be read before setScaleFactor.
            const GroupRefState before = group->referenceState();
            group->setScaleFactor(limitedScale(group->scaleFactor() + step));
            m_undoStack->push(new GroupResizeCommand(group, before, group->referenceState()));
        }
    });
}

void RipCanvas::resetSelectedTransform()
{
    transformSelection(tr("Reset Transform"), [this](QGraphicsItem *item) {
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            // Rotation, scale and mirroring are separate commands, but the macro opened by
            // transformSelection makes them one undo step.
            m_undoStack->push(new RotateCommand(image, image->rotationAngle(), 0));
            m_undoStack->push(new ScaleCommand(image, image->scaleFactor(), 1));
            m_undoStack->push(
                new MirrorCommand(image, image->mirrorHorizontal(), false, image->mirrorVertical(), false));
        } else if (auto *text = dynamic_cast<TextItem *>(item)) {
            m_undoStack->push(new TextRotateCommand(text, text->rotationAngle(), 0));
            m_undoStack->push(new TextScaleCommand(text, text->scaleFactor(), 1));
            m_undoStack->push(
                new TextMirrorCommand(text, text->mirrorHorizontal(), false, text->mirrorVertical(), false));
        } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
            // Back to its base size, also after a resize out of proportion.
            const BarcodeTransformCommand::State s{0, false, false, code->baseWidthMM(), code->baseHeightMM()};
            m_undoStack->push(new BarcodeTransformCommand(code, s));
        } else if (auto *group = dynamic_cast<GroupItem *>(item)) {
            GroupTransformCommand::State s = GroupTransformCommand::stateOf(group);
            s.rotation = 0;
            // The identity also removes the flips that mirrorSelection multiplied into the
            // transform.
            s.transform = QTransform();
            s.scaleFactor = 1;
            m_undoStack->push(new GroupTransformCommand(group, s));
        }
    });
}

#ifndef PLATE_LAYOUT_D
void RipCanvas::setSelectedItemPosition(double xMM, double yMM)
{
    if (!std::isfinite(xMM) || !std::isfinite(yMM))
        return;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty())
        return;
    // Typed values go to the first selected item alone, even when several are selected.
    QGraphicsItem *item = selected.first();
    const QPointF old = item->pos(), target(xMM, yMM);
    // A position that differs by less than a millionth on both axes counts as unchanged, so
    // confirming the same numbers adds no undo step.
    if (std::fabs(old.x() - xMM) < 1e-6 && std::fabs(old.y() - yMM) < 1e-6)
        return;
    if (auto *image = dynamic_cast<ImageItem *>(item))
        m_undoStack->push(new MoveCommand(image, old, target));
    else if (auto *code = dynamic_cast<BarcodeItem *>(item))
        m_undoStack->push(new BarcodeMoveCommand(code, old, target));
    else if (auto *text = dynamic_cast<TextItem *>(item))
        m_undoStack->push(new TextMoveCommand(text, old, target));
    else if (auto *group = dynamic_cast<GroupItem *>(item))
        m_undoStack->push(new GroupMoveCommand(group, old, target));
    item->setPos(target);
    m_scene->update();
    m_view->viewport()->update();
    // The scene rectangle and the selection text follow the move, since both have to reflect the
    // new position.
    updateSceneRect();
    updateSelectionInfo();
}

#endif

// Sets the size of the first selected item. Text has no branch here and keeps its size, in line
// with selectedItemSize, which reports none for it.
void RipCanvas::setSelectedItemSize(double wMM, double hMM)
{
    if (!std::isfinite(wMM) || !std::isfinite(hMM))
        return;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (selected.isEmpty())
        return;
    QGraphicsItem *item = selected.first();
    if (auto *image = dynamic_cast<ImageItem *>(item)) {
        image->setPhysicalSize(wMM, hMM);
    } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
        code->setPhysicalSize(wMM, hMM);
    } else if (auto *group = dynamic_cast<GroupItem *>(item)) {
        // A group cannot be scaled to a width or height of practically zero, so such input ends
        // the call before anything is changed or recorded.
        if (std::fabs(wMM) <= 1e-12 || std::fabs(hMM) <= 1e-12)
            return;
        // Has to be read before setPhysicalSize, because the command needs the state on both sides
        // of the change.
        const GroupRefState before = group->referenceState();
        group->setPhysicalSize(wMM, hMM);
        m_undoStack->push(new GroupResizeCommand(group, before, group->referenceState()));
    }
    m_scene->update();
    m_view->viewport()->update();
    updateSceneRect();
    updateSelectionInfo();
}
