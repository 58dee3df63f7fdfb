// Alignment, automatic layout, stacking, grouping and deletion.
#include "CanvasFixture.h"

#include <QGraphicsRectItem>
#include <QSignalSpy>

namespace {

// The cases below mix selection-driven actions, which need select() or a fresh exactImage() first,
// with automatic layout, which takes every item on the page. Lengths are page millimetres, and the
// page is 210 x 297 unless a test resizes it.
class Arrange : public CanvasFixture
{
protected:
    // An image of exactly w x h mm (254 dpi, 10 pixels to the mm).
    ImageItem *exactImage(int w, int h)
    {
        // The counter runs on across tests, so no two pictures of one test share a file name.
        static int n = 0;
        // At 254 dpi writeImage() stores exactly 10000 dots per metre, so no rounding enters the
        // size and positions can be compared for equality.
        addPictures({writeImage(QStringLiteral("x%1.png").arg(++n), w * 10, h * 10, 254)});
        return m_canvas->currentSelectedImage();
    }
    // Gives the upright box around the item as it appears on the page, rotation included, in
    // millimetres. For a turned item this differs from pos().
    QRectF footprint(QGraphicsItem *item) const { return m_canvas->toMM().mapRect(item->sceneBoundingRect()); }
};

} // namespace

// Each refusal must emit one error, push no undo step and move nothing. The last lines then show
// the largest column that is still accepted.
TEST_F(Arrange, AlignmentRefusalsLeaveEverythingAlone)
{
    QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
    // The page is still empty here, so there is no selection to align.
    m_canvas->alignLeft(5, 5);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).value<RipCanvas::ErrorCode>(), RipCanvas::AlignNothingSelected);

    // With a margin of 10 the item ends at 10 + 287 = 297, the page height. A gap of 5 makes 302
    // and is refused. For the centred column one margin of 6 would give only 293, while 6 at both
    // ends gives 299.
    ImageItem *tall = exactImage(20, 287);
    const std::string before = snapshot();
    // Read after the image is added, because adding it is an undo step of its own.
    const int steps = m_canvas->undoStack()->count();
    struct Row
    {
        const char *what;
        std::function<void()> align;
        RipCanvas::ErrorCode error;
    } rows[] = {
        {"column: the gap after the last item counts", [&] { m_canvas->alignLeft(10, 5); }, RipCanvas::AlignTooTall},
        {"centred column", [&] { m_canvas->alignHCenter(6, 0); }, RipCanvas::AlignTooTall},
        {"row",
         [&] {
             // Turned by 90 degrees the item is 287 wide on a page of 210. The turn is made on the
             // item directly and leaves no undo step, so the step count checked in the loop still
             // holds.
             tall->setRotationAngle(90);
             m_canvas->alignTop(0, 0);
         },
         RipCanvas::AlignTooWide},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Without this, at(0) would still be the error of the row before.
        errors.clear();
        r.align();
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.at(0).at(0).value<RipCanvas::ErrorCode>(), r.error);
        EXPECT_EQ(m_canvas->undoStack()->count(), steps);
    }
    // The last row left the item turned. Only after turning it back can the page be compared with
    // the snapshot taken before the loop.
    tall->setRotationAngle(0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m_canvas->lastError(), RipCanvas::NoError) << "alignment does not keep its errors";
    // Same margin as the first row but no gap: 10 + 287 + 0 is exactly 297.
    m_canvas->alignLeft(10, 0);
    EXPECT_EQ(footprint(tall).topLeft(), QPointF(10, 10)) << "equality fits";
}

// Alignment has to work with the box a turned item covers, both for its own place and for the
// height it takes up in the column.
TEST_F(Arrange, AlignmentPlacesFootprintsOfTurnedItems)
{
    // Turned by 90 degrees, 50 x 20 covers 20 x 50, so 50 is the height that counts in the column.
    ImageItem *a = exactImage(50, 20);
    a->setRotationAngle(90);
    ImageItem *b = exactImage(30, 30);
    b->setPos(0, 150);
    select({a, b});
    m_canvas->alignLeft(5, 3);
    EXPECT_NEAR(footprint(a).left(), 5, 1e-9);
    EXPECT_NEAR(footprint(a).top(), 5, 1e-9);
    // Margin 5, then the turned height 50, then the gap 3 put the second item at 58.
    EXPECT_NEAR(footprint(b).top(), 5 + 50 + 3, 1e-9);
    EXPECT_NE(a->pos(), QPointF(5, 5)) << "the position of a turned item is not its corner";
    m_canvas->alignHCenter(0, 0);
    // The centre line of a page 210 wide is at 105. The column is 50 + 30 = 80 high, which leaves
    // (297 - 80) / 2 = 108.5 above it.
    EXPECT_NEAR(footprint(b).center().x(), 105, 1e-9);
    EXPECT_NEAR(footprint(a).top(), (297 - 80) / 2.0, 1e-9);
}

TEST_F(Arrange, AutomaticLayoutPacksTheWholePageOrNothing)
{
    QList<ImageItem *> images;
    for (int i = 0; i < 3; ++i) {
        images << exactImage(60, 40);
        // The images are 60 wide but start only 20 apart, so they overlap until the layout
        // separates them.
        images.last()->setPos(20 * i, 200);
    }
    m_canvas->scene()->clearSelection(); // the selection plays no part
    QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
    // The first number is the gap between items, the second the margin, and the first flag allows
    // images to be turned.
    ASSERT_EQ(m_canvas->autoLayout({5, 5, false, false}), RipCanvas::NoError);
    EXPECT_EQ(images[0]->pos(), QPointF(5, 5));
    // One step is the width 60 plus the gap 5, giving 5, 70 and 135. The third image ends at 195,
    // inside the right margin at 205.
    EXPECT_EQ(images[1]->pos(), QPointF(70, 5));
    EXPECT_EQ(images[2]->pos(), QPointF(135, 5));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(m_canvas->undoStack()->text(m_canvas->undoStack()->count() - 1), "Align");

    const std::string packed = snapshot();
    const int steps = m_canvas->undoStack()->count();
    // The new image cannot share the page with the others. Beside one it needs 150 + 5 + 60 = 215
    // of the 200 between the margins, and above or below one it needs 250 + 5 + 40 = 295 of 287.
    exactImage(150, 250);
    const std::string before = snapshot();
    EXPECT_EQ(m_canvas->autoLayout({5, 5, false, false}), RipCanvas::AutoLayoutNoFit);
    // Unlike a refused alignment, a refused layout is kept as the last error.
    EXPECT_EQ(m_canvas->lastError(), RipCanvas::AutoLayoutNoFit);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(snapshot(), before) << "everything where it was";
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1) << "only the added image";
    Q_UNUSED(packed);

    // Clearing also empties the undo history. Laying out the empty page then counts as success and
    // must not push a step.
    m_canvas->clearScene();
    errors.clear();
    EXPECT_EQ(m_canvas->autoLayout({5, 5, true, true}), RipCanvas::NoError);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(m_canvas->undoStack()->count(), 0);
}

TEST_F(Arrange, AutomaticLayoutTurnsImagesAndUndoTurnsThemBack)
{
    // The page is narrower than the image is long, so 100 x 20 fits only when it stands upright.
    m_canvas->setCanvasSize(60, 200);
    ImageItem *wide = exactImage(100, 20);
    // A starting angle of 30 proves that the layout sets the angle to 90 instead of adding to it,
    // and that undo restores the real old value rather than 0.
    wide->setRotationAngle(30);
    ASSERT_EQ(m_canvas->autoLayout({0, 5, true, false}), RipCanvas::NoError);
    EXPECT_EQ(wide->rotationAngle(), 90);
    EXPECT_NEAR(footprint(wide).topLeft().x(), 5, 1e-9);
    EXPECT_NEAR(footprint(wide).topLeft().y(), 5, 1e-9);
    m_canvas->undo();
    EXPECT_EQ(wide->rotationAngle(), 30);
    // With turning forbidden the image stays too wide: 100 when lying flat and about 97 at its 30
    // degrees, on a page of 60. The refusal must leave the angle alone.
    EXPECT_EQ(m_canvas->autoLayout({0, 5, false, false}), RipCanvas::AutoLayoutNoFit);
    EXPECT_EQ(wide->rotationAngle(), 30);
}

TEST_F(Arrange, GroupsArePackedWhole)
{
    ImageItem *a = exactImage(30, 10);
    ImageItem *b = exactImage(10, 10);
    select({a, b});
    m_canvas->groupSelected();
    // After grouping, the new group is the selection, which is the way to get hold of it.
    auto *group = dynamic_cast<GroupItem *>(m_canvas->scene()->selectedItems().value(0));
    ASSERT_NE(group, nullptr);
    // A child's position is relative to its parent. It must not change when the group moves as a
    // whole.
    const QPointF inside = b->pos();
    ASSERT_EQ(m_canvas->autoLayout({2, 20, true, false}), RipCanvas::NoError);
    EXPECT_EQ(footprint(group).topLeft(), QPointF(20, 20));
    EXPECT_EQ(b->pos(), inside);
    EXPECT_EQ(a->rotationAngle(), 0) << "a grouped image is never turned on its own";
}

// Raised items go above the highest value on the page and lowered ones below the lowest, one value
// each, and every such action is a single undo step.
TEST_F(Arrange, RaiseAndLowerStackInSelectionOrderAndUndoExactly)
{
    ImageItem *a = exactImage(10, 10);
    ImageItem *b = exactImage(10, 10);
    ImageItem *c = exactImage(10, 10);
    // The highest value is 5, so raising the first image must give 6.
    c->setZValue(5);
    select({a});
    m_canvas->raiseSelected();
    EXPECT_EQ(a->zValue(), 6);
    m_canvas->undo();
    EXPECT_EQ(a->zValue(), 0);

    // With every value negative, counting starts from 0 and not from -1, so the two raised items
    // get 1 and 2.
    a->setZValue(-3), b->setZValue(-2), c->setZValue(-1);
    select({a, b});
    m_canvas->raiseSelected();
    // Qt promises no particular order for selectedItems(), so the expected values are tied to the
    // list itself and not to the two images.
    const QList<QGraphicsItem *> order = m_canvas->scene()->selectedItems();
    EXPECT_EQ(order[0]->zValue(), 1) << "top is never below 0";
    EXPECT_EQ(order[1]->zValue(), 2);

    a->setZValue(0), b->setZValue(0), c->setZValue(0);
    select({a, b});
    m_canvas->lowerSelected();
    const QList<QGraphicsItem *> lowered = m_canvas->scene()->selectedItems();
    EXPECT_EQ(lowered[0]->zValue(), -2);
    EXPECT_EQ(lowered[1]->zValue(), -1);
    select({c});
    m_canvas->raiseSelected();
    // The first undo takes back the raise of c, the second the lowering of both other images
    // together.
    m_canvas->undoStack()->undo();
    m_canvas->undoStack()->undo();
    EXPECT_EQ(a->zValue(), 0);
    EXPECT_EQ(b->zValue(), 0);
}

TEST_F(Arrange, GroupingAndUngrouping)
{
    ImageItem *a = exactImage(10, 10);
    const int steps = m_canvas->undoStack()->count();
    m_canvas->groupSelected();
    EXPECT_EQ(m_canvas->undoStack()->count(), steps) << "one item is no group";

    ImageItem *b = exactImage(20, 20);
    // Taken before grouping, since afterwards the images are children with positions relative to
    // the group. Their place on the page must stay the same through grouping and ungrouping.
    const QRectF pa = footprint(a), pb = footprint(b);
    select({a, b});
    m_canvas->groupSelected();
    auto *group = dynamic_cast<GroupItem *>(m_canvas->scene()->selectedItems().value(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(m_canvas->scene()->selectedItems().size(), 1);
    EXPECT_EQ(footprint(a), pa);
    EXPECT_EQ(footprint(b), pb);
    EXPECT_FALSE(a->flags() & QGraphicsItem::ItemIsSelectable);
    m_canvas->selectAll();
    EXPECT_EQ(m_canvas->scene()->selectedItems(), QList<QGraphicsItem *>{group}) << "not its children";
    EXPECT_EQ(m_canvas->canvasItemCount(), 1);

    // Three groups ungrouped: three steps; an empty group is left alone.
    ImageItem *c = exactImage(5, 5), *d = exactImage(5, 5), *e = exactImage(5, 5), *f = exactImage(5, 5);
    select({c, d});
    m_canvas->groupSelected();
    QGraphicsItem *second = m_canvas->scene()->selectedItems().value(0);
    select({e, f});
    m_canvas->groupSelected();
    QGraphicsItem *third = m_canvas->scene()->selectedItems().value(0);
    // A group without members can only be made directly, as grouping needs at least two items.
    auto *empty = new GroupItem;
    m_canvas->addCanvasItem(empty);
    select({group, second, third, empty});
    const int before = m_canvas->undoStack()->count();
    m_canvas->ungroupSelected();
    // Four groups are selected but only three have members, so three steps are added.
    EXPECT_EQ(m_canvas->undoStack()->count(), before + 3);
    EXPECT_EQ(footprint(a), pa);
    EXPECT_TRUE(a->flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_EQ(empty->scene(), m_canvas->scene());
}

TEST_F(Arrange, DeletingAGroupAndAnItemAndGettingThemBack)
{
    ImageItem *a = exactImage(10, 10);
    ImageItem *b = exactImage(10, 10);
    select({a, b});
    m_canvas->groupSelected();
    QGraphicsItem *group = m_canvas->scene()->selectedItems().value(0);
    TextItem *text = addText();
    // A value other than 0 makes the snapshot notice if undo fails to restore the stacking.
    text->setZValue(4);
    select({group, text});
    const std::string before = snapshot();
    m_canvas->deleteSelected();
    EXPECT_EQ(m_canvas->canvasItemCount(), 0);
    EXPECT_EQ(m_canvas->undoStack()->text(m_canvas->undoStack()->count() - 1), "Delete");
    // A single undo has to bring back the group with its members as well as the text.
    m_canvas->undo();
    EXPECT_EQ(snapshot(), before);
    // The restored members answer moves again.
    select({group});
    // The index is compared because the undo above left a step that could be redone. A new step
    // replaces that one, so count() would not grow although index() does.
    const int steps = m_canvas->undoStack()->index();
    m_canvas->setSelectedItemPosition(33, 44);
    EXPECT_EQ(m_canvas->undoStack()->index(), steps + 1);
}
