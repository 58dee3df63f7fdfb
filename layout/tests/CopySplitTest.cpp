// Copies, duplicates, matrix duplicates, splits and crops.
#include "CanvasFixture.h"

#include <QSignalSpy>
#include "ZoomGraphicsView.h"

#include <QTest>

#include <climits>

namespace {

// Drives copy, paste, duplicate, matrix duplicate, split and crop through the canvas and checks
// three things after each: where the items stand, which row offset every code carries, and how
// many undo steps were pushed. The actions work on the current selection, so a test selects its
// items first or relies on a newly added item being selected. Step counts are read just before an
// action, and that count is then also the index of the step the action pushes. Item pointers are
// kept across undo and redo, because the same objects must come back.
class CopySplit : public CanvasFixture
{
protected:
    // Keeps the order canvasChildItems() gives; the tests index into the result and read it as the
    // order of creation.
    QList<BarcodeItem *> codesOnPage() const
    {
        QList<BarcodeItem *> out;
        for (QGraphicsItem *item : m_canvas->canvasChildItems())
            if (auto *code = dynamic_cast<BarcodeItem *>(item))
                out.append(code);
        return out;
    }
    QList<QGraphicsItem *> selected() const { return m_canvas->scene()->selectedItems(); }
};

} // namespace

// Position and row offset advance differently: both pastes land 10 mm right of and below the
// copied place, (30, 40) to (40, 50), while the offset rises by one per paste.
TEST_F(CopySplit, PastesOfADynamicCodeAdvanceItsRow)
{
    BarcodeItem *code = addCode(20, 20, BarcodeModeDynamic);
    code->setPos(30, 40);
    m_canvas->copySelected();
    code->setPos(100, 100); // moved after the copy: pastes follow the copy
    m_canvas->paste();
    m_canvas->paste();
    const QList<BarcodeItem *> codes = codesOnPage();
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes[1]->pos(), QPointF(40, 50));
    EXPECT_EQ(codes[2]->pos(), QPointF(40, 50));
    EXPECT_EQ(codes[1]->rowOffset(), 1);
    EXPECT_EQ(codes[2]->rowOffset(), 2);
    EXPECT_EQ(m_canvas->undoStack()->text(m_canvas->undoStack()->count() - 1), "Paste");

    // The undo removes the paste with offset 2. The next one gets 3 and not 2 again, so a row
    // number handed out once is not reused.
    m_canvas->undo();
    m_canvas->paste();
    EXPECT_EQ(codesOnPage().last()->rowOffset(), 3) << "the counter keeps counting after an undo";

    m_canvas->scene()->clearSelection();
    // Counted before the empty copy, so an unchanged count shows that the paste after it pushed no
    // step at all.
    const int steps = m_canvas->undoStack()->count();
    m_canvas->copySelected(); // nothing selected: empties the clipboard
    m_canvas->paste();
    EXPECT_EQ(m_canvas->undoStack()->count(), steps);
}

TEST_F(CopySplit, DuplicatesAdvanceEveryCodeTheyHold)
{
    BarcodeItem *code = addCode();
    code->setRowOffset(3);
    m_canvas->duplicateSelected();
    ASSERT_NE(m_canvas->currentSelectedBarcode(), code);
    EXPECT_EQ(m_canvas->currentSelectedBarcode()->rowOffset(), 4) << "static codes too";
    EXPECT_EQ(m_canvas->currentSelectedBarcode()->pos(), code->pos() + QPointF(10, 10));

    // A group whose first code has offset 2 and that holds one at 7: both get 3.
    BarcodeItem *first = addCode();
    first->setRowOffset(2);
    BarcodeItem *second = addCode();
    second->setRowOffset(7);
    select({first, second});
    m_canvas->groupSelected();
    m_canvas->duplicateSelected();
    auto *copy = dynamic_cast<GroupItem *>(selected().value(0));
    ASSERT_NE(copy, nullptr);
    // The group's first code (in its child order) gives the base.
    const int base = dynamic_cast<BarcodeItem *>(first->parentItem()->childItems().first())->rowOffset();
    // Both copies take the base plus one. Had each code advanced by itself, offsets 2 and 7 would
    // have given 3 and 8. The base is read back from the group because grouping may order its
    // children differently from the selection.
    QList<int> offsets;
    for (QGraphicsItem *child : copy->children())
        offsets << dynamic_cast<BarcodeItem *>(child)->rowOffset();
    EXPECT_EQ(offsets, QList<int>({base + 1, base + 1}));
}

TEST_F(CopySplit, MatrixDuplicateFillsAGridInOneStep)
{
    ImageItem *image = addImage(20, 10);
    image->setPos(10, 10);
    const int steps = m_canvas->undoStack()->count();
    // Two rows and three columns, 5 mm between columns and 2 mm between rows. A column step is
    // therefore w + 5 and a row step h + 2.
    m_canvas->matrixDuplicate(2, 3, 5, 2);
    QList<QPointF> places;
    for (QGraphicsItem *item : m_canvas->canvasChildItems())
        places << item->pos();
    // 20 x 10 mm at 300 dpi is 236 x 118 pixels: 19.98... x 9.99... mm.
    const double w = image->localWidthMM(), h = image->localHeightMM();
    // Listed row by row with the original first, which is also the order the copies must have on
    // the page.
    const QList<QPointF> expected = {{10, 10},         {10 + w + 5, 10},         {10 + 2 * (w + 5), 10},
                                     {10, 10 + h + 2}, {10 + w + 5, 10 + h + 2}, {10 + 2 * (w + 5), 10 + h + 2}};
    EXPECT_EQ(places, expected);
    EXPECT_EQ(selected().size(), 6) << "the item and its five copies";
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);
    EXPECT_EQ(m_canvas->undoStack()->text(steps), "Matrix Duplicate");
    // One undo takes away all five copies and leaves the original.
    m_canvas->undo();
    EXPECT_EQ(m_canvas->canvasItemCount(), 1);
}

TEST_F(CopySplit, MatrixDuplicateOfCodesNumbersThemRowByRow)
{
    BarcodeItem *code = addCode(20, 10, BarcodeModeDynamic);
    code->setRowOffset(10);
    code->setRotationAngle(90); // steps by the turned outline: 10 across, 20 down
    code->setPos(0, 0);
    // The outline is measured in the parent's coordinates, after the rotation. The item's own
    // rectangle would still be 20 wide and 10 high, and the copies would be expected in the wrong
    // places.
    const QRectF box = code->mapRectToParent(code->boundingRect());
    m_canvas->matrixDuplicate(2, 2, 0, 0);
    const QList<BarcodeItem *> codes = codesOnPage();
    ASSERT_EQ(codes.size(), 4);
    QList<int> offsets;
    for (BarcodeItem *c : codes)
        offsets << c->rowOffset();
    // The offset is the start plus row x columns + column: the second row's first code gets 10 + 1
    // x 2 + 0 = 12.
    EXPECT_EQ(offsets, QList<int>({10, 11, 12, 13}));
    EXPECT_EQ(codes[1]->pos(), QPointF(box.width(), 0));
    EXPECT_EQ(codes[2]->pos(), QPointF(0, box.height()));
    // Guards the two checks above: they compare with the box itself and would also hold if the
    // code had not been turned.
    EXPECT_NEAR(box.width(), 10, 1e-9);
}

TEST_F(CopySplit, MatrixAndSplitCountsAreBoundedAndOffsetsCannotWrap)
{
    BarcodeItem *code = addCode(20, 20, BarcodeModeDynamic);
    const int steps = m_canvas->undoStack()->count();
    struct Row
    {
        int rows, cols;
        bool pushed;
    } rows[] = {{0, 3, false}, {3, 0, false}, {51, 1, false}, {1, 51, false}, {1, 1, true}};
    for (const Row &r : rows) {
        SCOPED_TRACE(QString("%1 x %2").arg(r.rows).arg(r.cols).toStdString());
        const int before = m_canvas->undoStack()->count();
        // Selected again for each row, so that a refusal comes from the counts and not from an
        // empty selection.
        select({code});
        m_canvas->matrixDuplicate(r.rows, r.cols, 1, 1);
        EXPECT_EQ(m_canvas->undoStack()->count(), before + (r.pushed ? 1 : 0));
        EXPECT_EQ(m_canvas->canvasItemCount(), 1) << "a 1 x 1 grid adds no copy";
    }
    select({code});
    // One piece beyond what a split takes, and on the next line a gap that is not finite. Both
    // must leave the page and the undo stack as they were.
    m_canvas->splitSelected(101, 1, 1);
    m_canvas->matrixDuplicate(2, 2, std::numeric_limits<double>::infinity(), 0);
    EXPECT_EQ(m_canvas->canvasItemCount(), 1);
    // The one step is that of the 1 x 1 grid above; the refused calls added none.
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);

    // Four codes from here would need INT_MAX - 1, INT_MAX and two values past the end of int. A
    // wrapped offset would be negative and fail the comparison below.
    code->setRowOffset(INT_MAX - 1);
    select({code});
    m_canvas->matrixDuplicate(2, 2, 1, 1);
    for (BarcodeItem *c : codesOnPage())
        EXPECT_GE(c->rowOffset(), INT_MAX - 1) << "held at the largest row";
}

TEST_F(CopySplit, SplittingAnImageTilesItsCrop)
{
    ImageItem *image = addImage(100, 60);
    image->setCropResult(QRectF(0, 0, 100, 60), 100, 60); // exact size for the numbers below
    image->setPos(7, 9);
    // Two pieces become one column of two: each tile is 60 / 2 = 30 high, and the second starts at
    // 9 + 30 + 5 = 44. The gap moves the tile on the page but takes nothing from the crop, which
    // continues at 30.
    m_canvas->splitSelected(2, 5, 5);
    QList<ImageItem *> tiles;
    for (QGraphicsItem *item : m_canvas->canvasChildItems())
        tiles << dynamic_cast<ImageItem *>(item);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->pos(), QPointF(7, 9));
    EXPECT_EQ(tiles[0]->cropRectInOriginal(), QRectF(0, 0, 100, 30));
    EXPECT_EQ(tiles[1]->pos(), QPointF(7, 44));
    EXPECT_EQ(tiles[1]->cropRectInOriginal(), QRectF(0, 30, 100, 30));
    EXPECT_EQ(tiles[1]->localHeightMM(), 30);
    EXPECT_EQ(image->scene(), nullptr) << "the split item left the page";
    EXPECT_EQ(m_canvas->undoStack()->text(m_canvas->undoStack()->count() - 1), "Split");

    m_canvas->undo();
    // The very same image object returns, not a copy, so pointers held by older undo steps stay
    // valid.
    EXPECT_EQ(m_canvas->canvasChildItems(), QList<QGraphicsItem *>{image});
    EXPECT_EQ(image->pos(), QPointF(7, 9));
    m_canvas->redo();
    // After undo and redo a tile still records exactly one step per move.
    const int steps = m_canvas->undoStack()->count();
    // The redo puts the earlier tile objects back, so this pointer still names an item on the page
    // and can be selected.
    select({tiles[1]});
    m_canvas->setSelectedItemPosition(50, 50);
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);
}

TEST_F(CopySplit, SplitGridsAndCodeTiles)
{
    // The pieces form a full grid with no more columns than rows: 6 gives 2 x 3, 9 gives 3 x 3,
    // and the prime 7 a single column.
    struct Row
    {
        int pieces;
        int columns; // distinct x positions of the tiles
        int rows;
    } rows[] = {{6, 2, 3}, {7, 1, 7}, {9, 3, 3}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.pieces);
        m_canvas->clearScene();
        addImage(60, 60);
        m_canvas->splitSelected(r.pieces, 1, 1);
        // Sets of doubles merge only equal values, so the counts hold only if the tiles of a
        // column share exactly the same x, and those of a row the same y.
        QSet<double> xs, ys;
        for (QGraphicsItem *item : m_canvas->canvasChildItems())
            xs << item->pos().x(), ys << item->pos().y();
        EXPECT_EQ(m_canvas->canvasItemCount(), r.pieces);
        EXPECT_EQ(xs.size(), r.columns);
        EXPECT_EQ(ys.size(), r.rows);
    }
    m_canvas->clearScene();
    BarcodeItem *code = addCode(30, 30, BarcodeModeDynamic);
    code->setRowOffset(4);
    // Unlike image tiles, the pieces of a code keep its full size. They are told apart by their
    // row offsets, which count up from the original's 4.
    m_canvas->splitSelected(3, 0, 0);
    QList<int> offsets;
    for (BarcodeItem *c : codesOnPage()) {
        offsets << c->rowOffset();
        EXPECT_EQ(c->physicalWidthMM(), 30) << "codes are copied whole";
    }
    EXPECT_EQ(offsets, QList<int>({4, 5, 6}));
}

TEST_F(CopySplit, CropsKeepTheScaleAndAreOneStepEach)
{
    ImageItem *image = addImage(100, 60);
    image->setCropResult(QRectF(0, 0, 100, 60), 100, 60);
    // The rows build on each other: a rectangle is given in the image as it is cropped so far. The
    // second starts at 0 but lands at 50 in the original, because the first crop moved the left
    // edge there. The third is cut to the remaining 25 x 60, giving (0, 30, 25, 30), and then
    // shifted by the same 50.
    struct Row
    {
        QRectF rect;
        QRectF crop;
        QSizeF size;
    } rows[] = {
        {QRectF(50, 0, 50, 60), QRectF(50, 0, 50, 60), QSizeF(50, 60)},
        {QRectF(0, 0, 25, 60), QRectF(50, 0, 25, 60), QSizeF(25, 60)},
        {QRectF(-10, 30, 100, 100), QRectF(50, 30, 25, 30), QSizeF(25, 30)}, // clipped to the image
    };
    for (const Row &r : rows) {
        const int steps = m_canvas->undoStack()->count();
        m_canvas->cropImage(image, r.rect, m_canvas->undoStack());
        EXPECT_EQ(image->cropRectInOriginal(), r.crop);
        EXPECT_EQ(QSizeF(image->localWidthMM(), image->localHeightMM()), r.size);
        EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);
        EXPECT_EQ(m_canvas->undoStack()->text(steps), "Crop Image");
    }
    const int steps = m_canvas->undoStack()->count();
    m_canvas->cropImage(image, QRectF(200, 200, 10, 10), m_canvas->undoStack());
    EXPECT_EQ(m_canvas->undoStack()->count(), steps) << "a rectangle beside the image crops nothing";
    // Takes back the third crop. Had the rectangle beside the image pushed a step, this undo would
    // have removed that one and the third crop would still stand.
    m_canvas->undo();
    EXPECT_EQ(image->cropRectInOriginal(), rows[1].crop);
}

TEST_F(CopySplit, CropModeKeysAndClicks)
{
    ImageItem *image = addImage(80, 40);
    addText(); // selected instead: crop mode does not start
    m_canvas->startCropMode();
    EXPECT_FALSE(image->isCropping());
    select({image});
    m_canvas->startCropMode();
    ASSERT_TRUE(image->isCropping());
    const int steps = m_canvas->undoStack()->count();
    QTest::keyClick(m_canvas.get(), Qt::Key_Escape);
    EXPECT_FALSE(image->isCropping());
    EXPECT_EQ(m_canvas->undoStack()->count(), steps);

    m_canvas->startCropMode();
    // The rectangle starts as the whole image: its corner is dragged in, and
    // Return crops to it.
    QWidget *vp = m_canvas->view()->viewport();
    // Turns a point in the image's own millimetres into viewport pixels, where the mouse events
    // are sent.
    auto at = [&](double x, double y) { return m_canvas->view()->mapFromScene(image->mapToScene(QPointF(x, y))); };
    const double w = image->localWidthMM(), h = image->localHeightMM();
    // Pressed 1 mm inside the corner and released 40 mm further left and 10 mm further up, so the
    // rectangle shrinks by just those amounts wherever the corner was gripped.
    QTest::mousePress(vp, Qt::LeftButton, {}, at(w - 1, h - 1));
    // Built by hand so that the move states the left button as held, which makes it a drag.
    QMouseEvent move(QEvent::MouseMove, at(w - 41, h - 11), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(w - 41, h - 11));
    // Half a millimetre of tolerance, because the mouse positions are rounded to whole pixels.
    EXPECT_NEAR(image->cropRect().width(), w - 40, 0.5);
    EXPECT_NEAR(image->cropRect().height(), h - 10, 0.5);
    QTest::keyClick(m_canvas.get(), Qt::Key_Return);
    EXPECT_FALSE(image->isCropping());
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);
    EXPECT_NEAR(image->localWidthMM(), w - 40, 0.5);

    // A left click beside the image in crop mode ends it.
    m_canvas->startCropMode();
    // The point is given in page millimetres; the inverse of toMM() takes it to scene coordinates
    // before the view maps it to pixels.
    QTest::mouseClick(vp, Qt::LeftButton, {},
                      m_canvas->view()->mapFromScene(m_canvas->toMM().inverted().map(QPointF(200, 280))));
    EXPECT_FALSE(image->isCropping());
}
