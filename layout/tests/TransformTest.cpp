// Transforms of the selection, typed positions and sizes, and the
// selection queries and text.
#include "CanvasFixture.h"

#include <QGraphicsRectItem>
#include <QSignalSpy>

namespace {

// Drives the canvas's selection commands (scale, rotate, mirror, reset, typed position and size)
// on images, texts, barcodes and groups, and checks both the items and the undo stack, since some
// edits must add exactly one step and others none. Items come from the fixture's helpers and are
// selected before each command. Announcements of the selection text can be deferred, so tests call
// settle() before they count or read them.
class Transforms : public CanvasFixture
{
protected:
    // Gives an image of exactly w x h mm: the file has 10 pixels per mm, and 254 dpi / 25.4 is 10
    // pixels per mm. The static counter gives each call its own file name. The result is read from
    // the selection, so this relies on a newly added picture being left selected.
    ImageItem *exactImage(int w, int h)
    {
        static int n = 0;
        addPictures({writeImage(QStringLiteral("t%1.png").arg(++n), w * 10, h * 10, 254)});
        return m_canvas->currentSelectedImage();
    }
    QString lastInfo()
    {
        QSignalSpy info(m_canvas.get(), &RipCanvas::selectedItemInfoChanged);
        settle();
        return info.isEmpty() ? QStringLiteral("<none>") : info.last().at(0).toString();
    }
};

} // namespace

TEST_F(Transforms, ScaleStepsAreHeldBetweenATenthAndTen)
{
    struct Row
    {
        // The step is added to the factor, not multiplied, and the sum is then held: 9.95 + 0.1 =
        // 10.05 gives 10, 0.15 - 0.1 = 0.05 gives 0.1, and 3 + 20 = 23 gives 10. In the third row
        // 0.06 is still too small, so even a small step up lands on 0.1.
        double factor, step, expected;
    } rows[] = {{9.95, 0.1, 10}, {0.15, -0.1, 0.1}, {0.05, 0.01, 0.1}, {1, 0.5, 1.5}, {3, 20, 10}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.factor);
        ImageItem *image = exactImage(10, 10);
        image->setScaleFactor(r.factor); // a typed size can go below a tenth
        TextItem *text = addText();
        text->setScaleFactor(r.factor);
        // Read back rather than taken from the row, so the expectation below holds whatever factor
        // the text really took.
        const double textStart = text->scaleFactor();
        select({image, text});
        m_canvas->scaleSelected(r.step);
        EXPECT_NEAR(image->scaleFactor(), r.expected, 1e-12);
        EXPECT_NEAR(text->scaleFactor(), std::min(10.0, std::max(0.1, textStart + r.step)), 1e-12);
        EXPECT_EQ(m_canvas->undoStack()->text(m_canvas->undoStack()->count() - 1), "Scale");
        m_canvas->clearScene();
    }
}

TEST_F(Transforms, ACroppedImageScalesAndResetsFromItsCrop)
{
    ImageItem *image = exactImage(100, 60);
    // The crop is 4:3 while the whole picture is 5:3, so scaling from the uncropped shape would
    // show in the sizes below.
    m_canvas->cropImage(image, QRectF(0, 0, 40, 30), m_canvas->undoStack());
    ASSERT_EQ(QSizeF(image->localWidthMM(), image->localHeightMM()), QSizeF(40, 30));
    EXPECT_DOUBLE_EQ(image->scaleFactor(), 1);
    select({image});
    // Factor 1 plus step 1 is 2, which doubles 40 x 30 to 80 x 60.
    m_canvas->scaleSelected(1);
    EXPECT_EQ(QSizeF(image->localWidthMM(), image->localHeightMM()), QSizeF(80, 60)) << "the crop keeps its shape";
    m_canvas->resetSelectedTransform();
    EXPECT_EQ(QSizeF(image->localWidthMM(), image->localHeightMM()), QSizeF(40, 30));
    EXPECT_EQ(image->cropRectInOriginal(), QRectF(0, 0, 40, 30));
}

TEST_F(Transforms, RotateMirrorAndResetOfEveryKind)
{
    ImageItem *image = exactImage(20, 10);
    TextItem *text = addText();
    BarcodeItem *code = addCode(20, 20);
    code->setPhysicalSize(40, 30); // scale from its 20 x 20 base
    ImageItem *a = exactImage(10, 10), *b = exactImage(10, 10);
    select({a, b});
    m_canvas->groupSelected();
    // Relies on grouping leaving the new group as the selected item.
    auto *group = dynamic_cast<GroupItem *>(m_canvas->scene()->selectedItems().value(0));
    // A group shows its mirroring in its transform, where the other kinds have flags, so the
    // starting transform is kept for comparison.
    const QTransform groupTransform = group->transform();

    m_canvas->selectAll();
    for (int i = 0; i < 4; ++i)
        m_canvas->rotateSelected(90);
    EXPECT_EQ(image->rotationAngle(), 360) << "angles are not reduced";
    EXPECT_EQ(text->rotationAngle(), 360);
    EXPECT_EQ(code->rotationAngle(), 360);
    EXPECT_EQ(group->rotation(), 360);

    m_canvas->mirrorSelectedH();
    EXPECT_TRUE(image->mirrorHorizontal());
    EXPECT_TRUE(code->mirrorHorizontal());
    EXPECT_NE(group->transform(), groupTransform);
    m_canvas->mirrorSelectedH();
    EXPECT_EQ(group->transform(), groupTransform) << "mirrored twice";
    m_canvas->mirrorSelectedV();
    EXPECT_TRUE(text->mirrorVertical());

    const int steps = m_canvas->undoStack()->count();
    // One command resets all four kinds, so the single undo below must bring back both the angles
    // and the barcode's 40 x 30 size.
    m_canvas->resetSelectedTransform();
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1) << "one macro";
    EXPECT_EQ(image->rotationAngle(), 0);
    EXPECT_FALSE(text->mirrorVertical());
    EXPECT_EQ(QSizeF(code->physicalWidthMM(), code->physicalHeightMM()), QSizeF(20, 20)) << "back to its base";
    EXPECT_EQ(group->transform(), QTransform());
    m_canvas->undo();
    EXPECT_EQ(image->rotationAngle(), 360);
    EXPECT_EQ(QSizeF(code->physicalWidthMM(), code->physicalHeightMM()), QSizeF(40, 30));

    // Only items of no canvas kind: still one (empty) step.
    auto *plain = new QGraphicsRectItem(0, 0, 5, 5, m_canvas->contentRoot());
    // Qt does not select an item that lacks this flag.
    plain->setFlag(QGraphicsItem::ItemIsSelectable);
    select({plain});
    // The index is compared, not the count: the undo above left one step to redo, and a new step
    // replaces it, so the count would stay the same.
    const int before = m_canvas->undoStack()->index();
    m_canvas->rotateSelected(10);
    EXPECT_EQ(m_canvas->undoStack()->index(), before + 1);
    m_canvas->rotateSelected(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m_canvas->undoStack()->index(), before + 1) << "a NaN angle is refused";
}

TEST_F(Transforms, TypedPositionsAndSizes)
{
    ImageItem *image = exactImage(20, 10);
    const int steps = m_canvas->undoStack()->count();
    m_canvas->setSelectedItemPosition(image->pos().x() + 5e-7, image->pos().y());
    EXPECT_EQ(m_canvas->undoStack()->count(), steps) << "unchanged within 1e-6 mm";
    m_canvas->setSelectedItemPosition(12.5, 7.25);
    EXPECT_EQ(image->pos(), QPointF(12.5, 7.25));
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);

    // Keeps the image's 2:1 shape, 1.5 times each side.
    m_canvas->setSelectedItemSize(30, 15);
    EXPECT_EQ(QSizeF(image->localWidthMM(), image->localHeightMM()), QSizeF(30, 15));
    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1) << "an image's typed size is no step";

    TextItem *text = addText();
    const QSizeF textSize(text->physicalWidthMM(), text->physicalHeightMM());
    m_canvas->setSelectedItemSize(99, 99);
    EXPECT_EQ(QSizeF(text->physicalWidthMM(), text->physicalHeightMM()), textSize);

    ImageItem *a = exactImage(20, 10), *b = exactImage(10, 10);
    select({a, b});
    m_canvas->groupSelected();
    auto *group = dynamic_cast<GroupItem *>(m_canvas->scene()->selectedItems().value(0));
    const int before = m_canvas->undoStack()->count();
    // One zero side is enough to refuse the size, though the other is usable.
    m_canvas->setSelectedItemSize(0, 40);
    EXPECT_EQ(m_canvas->undoStack()->count(), before);
    m_canvas->setSelectedItemSize(60, 20);
    EXPECT_EQ(QSizeF(group->physicalWidthMM(), group->physicalHeightMM()), QSizeF(60, 20));
    EXPECT_EQ(m_canvas->undoStack()->count(), before + 1);
    double w = 0, h = 0;
    ASSERT_TRUE(m_canvas->selectedItemSize(w, h));
    EXPECT_EQ(QSizeF(w, h), QSizeF(60, 20));
}

TEST_F(Transforms, SelectionQueriesAndText)
{
    EXPECT_EQ(lastInfo(), "<none>");
    ImageItem *image = exactImage(50, 20);
    // Chosen for the rounding in the text: 12.4 shows as 12 and 30.5 as 31. The quarter turn swaps
    // the size shown to 20x50.
    image->setPos(12.4, 30.5);
    image->setRotationAngle(90);
    select({});
    EXPECT_EQ(lastInfo(), "");
    // Values no query would give here, so a refused query that wrote to its outputs would be
    // noticed.
    double x = -1, y = -1;
    EXPECT_FALSE(m_canvas->selectedItemPosition(x, y));
    EXPECT_FALSE(m_canvas->selectedItemSize(x, y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(m_canvas->currentSelectedImage(), nullptr);

    select({image});
    EXPECT_EQ(lastInfo(), "Image | Pos: 12,31 | Size: 20x50mm | Rot: 90 deg");
    ASSERT_TRUE(m_canvas->selectedItemSize(x, y));
    EXPECT_EQ(QSizeF(x, y), QSizeF(50, 20)) << "an image's size before turning";

    TextItem *text = addText();
    // Halves round upwards, not away from zero: -3.5 shows as -3.
    text->setPos(-3.5, 0);
    select({text});
    EXPECT_TRUE(lastInfo().startsWith("Text | Pos: -3,0 | Size: "));
    EXPECT_TRUE(m_canvas->selectedItemPosition(x, y));
    EXPECT_EQ(QPointF(x, y), QPointF(-3.5, 0));
    EXPECT_FALSE(m_canvas->selectedItemSize(x, y)) << "texts have no typed size";

    select({image, text});
    const QString both = lastInfo();
    // Two spaces on each side of the bar separate items, one space separates an item's fields, so
    // two items give one match.
    EXPECT_EQ(both.count("  |  "), 1);
    EXPECT_TRUE(both.contains("Image | Pos: 12,31"));
    EXPECT_TRUE(both.contains("Text | Pos: -3,0"));

    BarcodeItem *loose = addCode();
    BarcodeItem *inner = addCode();
    ImageItem *other = exactImage(5, 5);
    select({inner, other});
    m_canvas->groupSelected();
    // A barcode inside a group counts as well as the loose one.
    EXPECT_EQ(m_canvas->allBarcodes().size(), 2);
    EXPECT_TRUE(m_canvas->allBarcodes().contains(inner));
    select({loose});
    EXPECT_EQ(m_canvas->selectedBarcodes(), QList<BarcodeItem *>{loose});
    EXPECT_EQ(m_canvas->currentSelectedBarcode(), loose);
}

TEST_F(Transforms, TheSelectionTextIsBuiltOncePerBurstOfChanges)
{
    QList<ImageItem *> images;
    for (int i = 0; i < 20; ++i)
        images << exactImage(5, 5);
    // Flushes the announcements from adding the pictures, so the spy starts at zero.
    settle();
    QSignalSpy info(m_canvas.get(), &RipCanvas::selectedItemInfoChanged);
    m_canvas->selectAll();
    m_canvas->setSelectedItemPosition(100, 100);
    EXPECT_EQ(info.count(), 1) << "the typed position announces at once";
    info.clear();
    // Three changes, one of them an undo, must share a single announcement once events settle, and
    // that text still lists all 20 images.
    m_canvas->rotateSelected(5);
    m_canvas->scaleSelected(0.1);
    m_canvas->undo();
    settle();
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(info.last().at(0).toString().count("Image |"), 20);
}
