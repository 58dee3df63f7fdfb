// Moving and resizing with the mouse on the view: one drag is one step.
#include "CanvasFixture.h"

#include "ZoomGraphicsView.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Sends synthetic mouse drags to the canvas view and checks what they leave in the items, the
// selection and the undo stack. The tests place items in page millimetres and drag from a point
// inside one of them through dragOnPage(). Where a test undoes, the page snapshot it must get back
// is taken after the items were placed directly and before the press.
class Drags : public CanvasFixture
{
protected:
    void dragOnPage(const QPointF &fromMM, const QPointF &toMM, Qt::KeyboardModifiers mods = {})
    {
        QWidget *vp = m_canvas->view()->viewport();
        // Page millimetres go back through the inverse of toMM() to the scene, then to viewport
        // pixels. mapFromScene() rounds to whole pixels, so a dragged distance is only exact to
        // about a pixel.
        auto at = [&](const QPointF &mm) {
            return m_canvas->view()->mapFromScene(m_canvas->toMM().inverted().map(mm));
        };
        QTest::mousePress(vp, Qt::LeftButton, mods, at(fromMM));
        // Five moves at fifths of the way; the last, i = 5, lands on toMM, where the button is
        // then released.
        for (int i = 1; i <= 5; ++i) {
            // Built by hand because QTest::mouseMove() takes no modifiers. A move has no button of
            // its own, but the left one must be reported as held for it to count as a drag.
            QMouseEvent move(QEvent::MouseMove, at(fromMM + (toMM - fromMM) * i / 5), Qt::NoButton, Qt::LeftButton,
                             mods);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, mods, at(toMM));
    }
};

} // namespace

TEST_F(Drags, DraggingTheSelectionIsOneStep)
{
    ImageItem *image = addImage(30, 20);
    TextItem *text = addText();
    BarcodeItem *barcode = addCode(20, 20);
    for (QGraphicsItem *item : QList<QGraphicsItem *>{image, text, barcode})
        item->setPos(item->pos() + QPointF(0, 50));
    m_canvas->selectAll();
    settle();
    const std::string before = snapshot();
    const QPointF grab = image->mapToParent(QPointF(15, 10));
    // Attached after settle(), so that signals from selecting everything are not counted with
    // those of the drag.
    QSignalSpy info(m_canvas.get(), &RipCanvas::selectedItemInfoChanged);
    const int steps = m_canvas->undoStack()->index();
    dragOnPage(grab, grab + QPointF(10, 5));
    settle();
    EXPECT_EQ(m_canvas->undoStack()->index(), steps + 1);
    EXPECT_EQ(m_canvas->undoStack()->undoText(), "Move");
    EXPECT_LE(info.count(), 1) << "the selection text is built once";
    EXPECT_EQ(m_canvas->scene()->selectedItems().size(), 3) << "a drag keeps the selection";
    for (QGraphicsItem *item : QList<QGraphicsItem *>{image, text, barcode})
        EXPECT_GT(item->pos().y(), 50);
    const std::string moved = snapshot();
    m_canvas->undo();
    EXPECT_EQ(snapshot(), before);
    m_canvas->redo();
    EXPECT_EQ(snapshot(), moved);

    // One item alone: its own move step.
    select({text});
    const QPointF t = text->mapToParent(text->boundingRect().center());
    dragOnPage(t, t + QPointF(3, 3));
    EXPECT_EQ(m_canvas->undoStack()->undoText(), "Move Text");
}

TEST_F(Drags, AGroupMovesWithItsMembers)
{
    ImageItem *a = addImage(20, 10);
    ImageItem *b = addImage(20, 10);
    select({a, b});
    m_canvas->groupSelected();
    QGraphicsItem *group = m_canvas->scene()->selectedItems().value(0);
    const QPointF member = a->scenePos();
    // The picture is now a child of the group, so mapToParent() would give group coordinates;
    // dragOnPage() needs those of the content root.
    const QPointF grab = a->mapToItem(m_canvas->contentRoot(), QPointF(10, 5));
    dragOnPage(grab, grab + QPointF(20, 30));
    EXPECT_EQ(m_canvas->undoStack()->undoText(), "Move Group");
    // Compared in the scene: a child carried along by its parent keeps its own pos().
    EXPECT_NE(a->scenePos(), member);
    EXPECT_EQ(m_canvas->scene()->selectedItems(), QList<QGraphicsItem *>{group}) << "the press reached the group";
}

TEST_F(Drags, ACodeResizedByItsHandleIsOneStep)
{
    BarcodeItem *barcode = addCode(40, 20);
    barcode->setPos(30, 30);
    const std::string before = snapshot();
    const int steps = m_canvas->undoStack()->index();
    // The code spans x 30 to 70 and y 30 to 50, so the press is 0.5 mm inside the right edge at
    // mid-height. Pulling 20 mm makes the width 60, and the 2:1 proportions make the height 30.
    dragOnPage(QPointF(69.5, 40), QPointF(89.5, 40), Qt::ShiftModifier); // right edge, proportions kept
    EXPECT_NEAR(barcode->physicalWidthMM(), 60, 0.5);
    EXPECT_NEAR(barcode->physicalHeightMM(), 30, 0.3);
    EXPECT_EQ(m_canvas->undoStack()->index(), steps + 1);
    m_canvas->undo();
    EXPECT_EQ(snapshot(), before);

    // Turned by 90 degrees: the box is 20 x 40; resized to 20 x 50 the code is 50 x 20.
    barcode->setRotationAngle(90);
    const QRectF box = barcode->mapRectToParent(barcode->boundingRect());
    // Pressed just inside the edge: the item takes presses on itself only.
    dragOnPage(QPointF(box.center().x(), box.bottom() - 0.5), QPointF(box.center().x(), box.bottom() + 9.5));
    EXPECT_NEAR(barcode->physicalWidthMM(), 50, 0.5); // within a pixel of the view
    // Without Shift only the dragged side changes, so the height is held to far less than a pixel.
    EXPECT_NEAR(barcode->physicalHeightMM(), 20, 1e-9);
    m_canvas->undo();
    EXPECT_EQ(barcode->physicalWidthMM(), 40);
    EXPECT_EQ(barcode->mapRectToParent(barcode->boundingRect()), box) << "back exactly";
}
