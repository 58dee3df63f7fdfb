// Alignment of the selection and the automatic layout of the page.
#include "RipCanvas.h"

#include "AlignCommand.h"
#include "AlignPlan.h"
#include "CanvasScene.h"
#include "ContentRootItem.h"
#include "GroupItem.h"
#include "ImageItem.h"

#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <numeric>

using CanvasGeometry::AlignEdge;

// Works in three passes: measure each item's footprint, sort the items along the run, then let
// planAlignment compute all new positions. Nothing is moved here directly; the new positions reach
// the items through the AlignCommand, whose redo() QUndoStack::push calls at once.
void RipCanvas::alignSelection(int edge, double marginMM, double gapMM)
{
    // A NaN or infinite margin or gap is dropped silently, before it can reach any item's
    // position.
    if (!std::isfinite(marginMM) || !std::isfinite(gapMM))
        return;
    const AlignEdge how = AlignEdge(edge);
    const QList<QGraphicsItem *> selected = selectedCanvasItems();
#ifdef PLATE_LAYOUT_D
    // Reports nothing: no selection and no fit leave the items as they are.
    if (selected.isEmpty())
        return;
    // Centring takes a path of its own in this build and ignores marginMM and gapMM.
    if (how == AlignEdge::HCenter || how == AlignEdge::VCenter) {
        centreSelection(selected, how == AlignEdge::HCenter);
        return;
    }
#else
    if (selected.isEmpty()) {
        emit errorOccurred(AlignNothingSelected);
        return;
    }
#endif
    const bool column = CanvasGeometry::alignsColumn(how);
    QVector<QRectF> footprints;
    for (QGraphicsItem *item : selected)
        footprints.append(footprintMM(item));
    QVector<int> order(selected.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes rather than items, so that footprints, items and positions can all follow one
    // order. Tops of 30, 10 and 20 in a column give the order 1, 2, 0. Being stable, it keeps
    // items with equal edges in selection order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return column ? footprints.at(a).top() < footprints.at(b).top()
                      : footprints.at(a).left() < footprints.at(b).left();
    });
    QList<QGraphicsItem *> items;
    QVector<QRectF> sortedFootprints;
    QVector<QPointF> positions;
    // From here on entry k of items, sortedFootprints and positions belongs to the same item; the
    // plan and the undo command both rely on that.
    for (int i : qAsConst(order)) {
        items.append(selected.at(i));
        sortedFootprints.append(footprints.at(i));
        positions.append(selected.at(i)->pos());
    }
    QVector<QPointF> newPositions;
    // A false result leaves before anything is pushed, so the items keep their places and the undo
    // stack gains no step.
    if (!CanvasGeometry::planAlignment(how, sortedFootprints, positions, marginMM, gapMM, m_scene->sceneRect().right(),
                                       m_scene->sceneRect().bottom(), &newPositions)) {
#ifndef PLATE_LAYOUT_D
        emit errorOccurred(column ? AlignTooTall : AlignTooWide);
#endif
        return;
    }
#ifdef PLATE_LAYOUT_D
    m_undoStack->push(new AlignCommand(items, positions.toList(), newPositions.toList()));
#else
    // The two empty lists are the old and new rotations that autoLayout fills in; an alignment
    // changes positions only.
    m_undoStack->push(new AlignCommand(items, positions.toList(), newPositions.toList(), {}, {}));
#endif
    refreshAfterEdit();
}

#ifdef PLATE_LAYOUT_D
// Each item's footprint centred on the page's middle line, nothing more.
void RipCanvas::centreSelection(const QList<QGraphicsItem *> &items, bool horizontally)
{
    QList<QPointF> oldPos, newPos;
    for (QGraphicsItem *item : items) {
        const QRectF box = item->sceneBoundingRect();
        // With a page 300 mm wide and a box centred at x = 100 the shift is 50, 0. Each item is
        // shifted on its own, so items may end up on top of each other.
        const QPointF shift = horizontally ? QPointF(m_pageWidthMM / 2 - box.center().x(), 0)
                                           : QPointF(0, m_pageHeightMM / 2 - box.center().y());
        oldPos.append(item->pos());
        newPos.append(item->pos() + shift);
    }
    m_undoStack->push(new AlignCommand(items, oldPos, newPos));
    refreshAfterEdit();
}
#endif

// This and the five methods below pass their spacing on as gapMM; the edge, not the parameter's
// name, decides whether the items run by top or by left.
void RipCanvas::alignLeft(double marginMM, double vSpacingMM)
{
    alignSelection(int(AlignEdge::Left), marginMM, vSpacingMM);
}

void RipCanvas::alignRight(double marginMM, double vSpacingMM)
{
    alignSelection(int(AlignEdge::Right), marginMM, vSpacingMM);
}

void RipCanvas::alignTop(double marginMM, double hSpacingMM)
{
    alignSelection(int(AlignEdge::Top), marginMM, hSpacingMM);
}

void RipCanvas::alignBottom(double marginMM, double hSpacingMM)
{
    alignSelection(int(AlignEdge::Bottom), marginMM, hSpacingMM);
}

void RipCanvas::alignHCenter(double marginMM, double hSpacingMM)
{
    alignSelection(int(AlignEdge::HCenter), marginMM, hSpacingMM);
}

void RipCanvas::alignVCenter(double marginMM, double vSpacingMM)
{
    alignSelection(int(AlignEdge::VCenter), marginMM, vSpacingMM);
}

// The engine moves the items themselves, so their state is recorded before and after the call, and
// the command is pushed with the layout already in place.
RipCanvas::ErrorCode RipCanvas::autoLayout(const LayoutEngine::LayoutOptions &options)
{
    if (pageHeldByExport())
        return ExportInProgress;
    QList<QGraphicsItem *> items;
    QList<QGraphicsItem *> candidates = pageItems();
#ifdef PLATE_LAYOUT_D
    std::reverse(candidates.begin(), candidates.end()); // topmost first
#endif
    // Children of a group are left out: their positions are relative to the group, which is laid
    // out as one item.
    for (QGraphicsItem *item : qAsConst(candidates))
        if (dynamic_cast<CanvasItem *>(item) && !dynamic_cast<GroupItem *>(item->parentItem()))
            items.append(item);
    if (items.isEmpty()) {
        m_lastError = NoError;
        return NoError;
    }
    // Items that are not images count as unrotated, which keeps the rotation lists as long as
    // items.
    auto rotationOf = [](QGraphicsItem *item) {
        auto *image = dynamic_cast<ImageItem *>(item);
        return image ? image->rotationAngle() : 0.0;
    };
    QList<QPointF> oldPos, newPos;
    QList<double> oldRotation, newRotation;
    for (QGraphicsItem *item : qAsConst(items)) {
        oldPos.append(item->pos());
        oldRotation.append(rotationOf(item));
    }
    // Any result other than Placed is reported as no fit, and no undo step is made.
    if (m_layoutEngine->autoLayout(items, m_pageWidthMM, m_pageHeightMM, options) != LayoutEngine::Placed) {
        m_lastError = AutoLayoutNoFit;
        emit errorOccurred(AutoLayoutNoFit);
        return AutoLayoutNoFit;
    }
    m_lastError = NoError;
    for (QGraphicsItem *item : qAsConst(items)) {
        newPos.append(item->pos());
        newRotation.append(rotationOf(item));
    }
#ifdef PLATE_LAYOUT_D
    m_undoStack->push(new AlignCommand(items, oldPos, newPos));
#else
    m_undoStack->push(new AlignCommand(items, oldPos, newPos, oldRotation, newRotation));
#endif
    updateSceneRect();
    return NoError;
}
