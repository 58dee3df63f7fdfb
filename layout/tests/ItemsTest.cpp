// The text, code and group items on their own.
#include "CanvasFixture.h"

#include "BarcodeEngine.h"
#include "ZoomGraphicsView.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Counts pixels of an image that are far from white and not transparent.
int darkPixels(const QImage &img)
{
    // qAlpha() keeps out transparent pixels, whose colour may read as black. The comparison is a
    // bool, so each matching pixel adds 1.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qAlpha(p) > 128 && qGray(p) < 100;
        }
    return n;
}

// The caller owns the item: a test wraps it in a unique_ptr or gives it to a group. The symbology
// only matters to items that are encoded, and the refusal test passes 13 in place of the default.
BarcodeItem *code(BarcodeType type, double w, double h, const QString &data = QStringLiteral("HELLO"), int sym = 58)
{
    return new BarcodeItem(type, sym, BarcodeModeStatic, data, QString(), w, h, Qt::black, Qt::white, QString(), 12,
                           false, false);
}

} // namespace

TEST(TextItem, SizesFollowTheFontAndTheScale)
{
    // Both texts share font and size, so their boxes can be compared exactly.
    TextItem empty("", "DejaVu Sans", 12, Qt::black, false, false);
    TextItem space(" ", "DejaVu Sans", 12, Qt::black, false, false);
    EXPECT_GT(empty.physicalWidthMM(), 0);
    EXPECT_EQ(empty.boundingRect(), space.boundingRect()) << "an empty text has the size of a space";

    TextItem text("Lot 42", "DejaVu Sans", 12, Qt::black, false, false);
    // Taken at scale 1 and unturned; the later expectations are all measured against this box.
    const QRectF one = text.boundingRect();
    text.setScaleFactor(2);
    EXPECT_NEAR(text.boundingRect().width(), 2 * one.width(), 1e-9);
    EXPECT_NEAR(text.boundingRect().height(), 2 * one.height(), 1e-9);
    // The scale is held to 0.1 to 10: 20 ends as 10 and 0.01 as 0.1, where a plain setter would
    // keep the number given.
    text.setScaleFactor(20);
    EXPECT_EQ(text.scaleFactor(), 10);
    text.setScaleFactor(0.01);
    EXPECT_EQ(text.scaleFactor(), 0.1);
    text.setScaleFactor(1);
    // At a quarter turn the sides swap, so the physical width is the height of the unturned box.
    // The scale goes back to 1 first, or that height would not be the one in `one`.
    text.setRotationAngle(90);
    EXPECT_NEAR(text.physicalWidthMM(), one.height(), 1e-9);
    // Scaled while turned, it stays turned about the centre of its new box.
    text.setScaleFactor(3);
    // The origin has to follow the box when it grows. With a stale origin the turned box would
    // swing away, and the next line would find its centre moved in the parent.
    EXPECT_EQ(text.transformOriginPoint(), text.boundingRect().center());
    EXPECT_EQ(text.mapRectToParent(text.boundingRect()).center(), text.boundingRect().center());
}

TEST(TextItem, GlyphsStayInsideTheirBoxAtAnyScale)
{
    for (double scale : {0.5, 1.0, 2.5}) {
        SCOPED_TRACE(scale);
        TextItem text("Hg", "DejaVu Sans", 20, Qt::black, false, false);
        text.setScaleFactor(scale);
        const QRectF box = text.boundingRect();
        // Four pixels to a unit and a margin of 20 pixels on each side: ink that leaves the box
        // still lands on the image, where it can be seen, instead of being clipped away.
        QImage img(int(box.width() * 4) + 40, int(box.height() * 4) + 40, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.translate(20, 20);
        p.scale(4, 4);
        text.paint(&p, nullptr, nullptr);
        p.end();
        // Starts null and grows by one pixel at a time into the smallest rectangle around all the
        // dark ones.
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        // A text that paints nothing is told apart here from one that paints in the wrong place.
        ASSERT_FALSE(ink.isEmpty());
        // Two pixels of slack, half a unit at this scale, allow for smoothed edges.
        const QRect boxPx = QRectF(20, 20, box.width() * 4, box.height() * 4).toAlignedRect().adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(boxPx.contains(ink)) << "ink outside the text's box: " << ink.x() << "," << ink.y() << " "
                                         << ink.width() << "x" << ink.height() << " box " << boxPx.x() << ","
                                         << boxPx.y() << " " << boxPx.width() << "x" << boxPx.height();
    }
}

TEST(BarcodeItem, DefaultSizesAndRowsShown)
{
    // A code replaces a bad side on its own by 30: 0 x 40 becomes 30 x 40, and NaN x 25 becomes 30
    // x 25. A text replaces both together: 60 x 0 becomes 50 x 20, so its good width goes too.
    struct Size
    {
        BarcodeType type;
        double w, h;
        QSizeF expected;
    } sizes[] = {
        {BarcodeTypeQr, 0, 40, {30, 40}},    {BarcodeType1D, -5, -5, {30, 30}},
        {BarcodeTypeText, 60, 0, {50, 20}},  {BarcodeTypeQr, std::nan(""), 25, {30, 25}},
        {BarcodeTypeText, 70, 30, {70, 30}},
    };
    for (const Size &s : sizes) {
        std::unique_ptr<BarcodeItem> item(code(s.type, s.w, s.h));
        EXPECT_EQ(QSizeF(item->physicalWidthMM(), item->physicalHeightMM()), s.expected);
    }

    std::unique_ptr<BarcodeItem> item(code(BarcodeTypeQr, 20, 20));
    item->setMode(BarcodeModeDynamic);
    item->setRowDataMap({{0, "P"}, {1, "Q"}, {2, "R"}});
    item->setRowOffset(1);
    item->setCurrentRow(1);
    // The row shown is the current row plus the offset: 1 + 1 = 2, "R". The data follows the
    // current row alone, hence "Q".
    EXPECT_EQ(item->rowData(), "R");
    EXPECT_EQ(item->data(), "Q") << "the current row is copied into the data";
    item->setRowOffset(2);
    EXPECT_EQ(item->rowData(), "Q") << "row 3 is missing: the data";
    // Row 3 is not in the map, and the other two are negative. All three are refused and leave row
    // 1 and offset 2 as they were.
    item->setCurrentRow(3);
    item->setCurrentRow(-1);
    item->setRowOffset(-4);
    EXPECT_EQ(item->currentRow(), 1);
    EXPECT_EQ(item->rowOffset(), 2);
}

TEST(BarcodeItem, RenderingsHaveTheirSizeAndShowRefusalsAsErrors)
{
    // At 400 dots an inch 20 mm are 314.96 pixels: a code is expected at 314 and a text at 315. 30
    // mm are 472.44, where both come to 472.
    struct Row
    {
        BarcodeType type;
        double side;
        int pixels;
    } rows[] = {
        {BarcodeTypeQr, 20, 314}, {BarcodeTypeText, 20, 315}, {BarcodeTypeQr, 30, 472}, {BarcodeTypeText, 30, 472}};
    for (const Row &r : rows) {
        std::unique_ptr<BarcodeItem> item(code(r.type, r.side, r.side));
        EXPECT_EQ(item->pixmap().size(), QSize(r.pixels, r.pixels)) << r.type << " " << r.side;
    }

    std::unique_ptr<BarcodeItem> empty(code(BarcodeTypeQr, 20, 20, QString()));
    EXPECT_GT(darkPixels(empty->pixmap().toImage()), 1000) << "\"(empty)\" is encoded";
    // Unlike a code, a text has no placeholder: not one dark pixel.
    std::unique_ptr<BarcodeItem> blankText(code(BarcodeTypeText, 20, 20, QString()));
    EXPECT_EQ(darkPixels(blankText->pixmap().toImage()), 0);

    // EAN-13 takes digits only: the item shows the encoder's reason.
    std::unique_ptr<BarcodeItem> refused(code(BarcodeType1D, 40, 20, QStringLiteral("ABC"), 13));
    const QImage shown = refused->pixmap().toImage();
    // The error belongs to the engine and not to an item, so it is read before anything else is
    // encoded.
    EXPECT_FALSE(BarcodeEngine::lastError().isEmpty());
    // Two bounds around the expected picture: some dark pixels show that there is writing, and
    // less than a tenth of the area shows that there are no bars.
    EXPECT_GT(darkPixels(shown), 10) << "\"[Error] ...\" is written";
    EXPECT_LT(darkPixels(shown), shown.width() * shown.height() / 10) << "no symbol";
}

TEST(BarcodeItem, RenderingsOfHugeCodesAreBounded)
{
    // At 400 dots an inch 3000 mm would be 47244 pixels a side, over two thousand million in all,
    // so the item has to lower its resolution.
    std::unique_ptr<BarcodeItem> huge(code(BarcodeTypeQr, 3000, 3000));
    EXPECT_LT(huge->renderDpi(), 400);
    const QSize s = huge->pixmap().size();
    // Widened before the product: 47244 squared no longer fits an int, so a failing size could
    // wrap round and pass.
    EXPECT_LE(qint64(s.width()) * s.height(), BarcodeItem::kMaxPixmapPixels);
    // Asking for a finer export does not lift the limit.
    huge->setTargetExportDpi(1200);
    const QSize e = huge->pixmap().size();
    EXPECT_LE(qint64(e.width()) * e.height(), BarcodeItem::kMaxPixmapPixels);
    // A strip 1 mm high needs few pixels for its length, so the width has a limit of its own
    // beside the area.
    std::unique_ptr<BarcodeItem> thin(code(BarcodeType1D, 1e7, 1));
    EXPECT_LE(thin->pixmap().width(), BarcodeItem::kMaxPixmapSide);
    // An endless width is refused, and the size set before stays.
    huge->setPhysicalSize(std::numeric_limits<double>::infinity(), 10);
    EXPECT_EQ(huge->physicalWidthMM(), 3000);
}

TEST(BarcodeItem, CopiesKeepTheirBaseAndOffset)
{
    std::unique_ptr<BarcodeItem> item(code(BarcodeTypeQr, 30, 30));
    // Twice the base of 30, so the scale is 2. A copy built from the present size alone would come
    // out with base 60 and scale 1.
    item->setPhysicalSize(60, 60);
    item->setRowOffset(5);
    item->setRowDataMap({{0, "a"}, {1, "b"}});
    item->setCurrentRow(1);
    item->setItalic(true);
    item->setRotationAngle(45);
    std::unique_ptr<QGraphicsItem> made(item->clone());
    auto *copy = dynamic_cast<BarcodeItem *>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(QSizeF(copy->baseWidthMM(), copy->baseHeightMM()), QSizeF(30, 30));
    EXPECT_EQ(copy->scaleFactor(), 2);
    // The copy starts at the first row although the original stands at row 1; the offset does
    // carry over.
    EXPECT_EQ(copy->currentRow(), 0);
    EXPECT_EQ(copy->rowOffset(), 5);
    EXPECT_TRUE(copy->isItalic());
    EXPECT_EQ(copy->transform(), item->transform());
    EXPECT_EQ(copy->type(), QGraphicsItem::UserType + 2);
    // The other kinds keep Qt's own number; kinds are told apart by their classes.
    TextItem text("t", "DejaVu Sans", 10, Qt::black, false, false);
    GroupItem group;
    ImageItem image(QPixmap(2, 2), 300, 300, 1, 1);
    EXPECT_EQ(text.type(), QGraphicsItem::UserType);
    EXPECT_EQ(group.type(), QGraphicsItem::UserType);
    EXPECT_EQ(image.type(), QGraphicsItem::UserType);
}

TEST(GroupItem, ScalesItsChildrenFromItsReference)
{
    // The scene owns the group once it is added, and the group its children, so nothing is deleted
    // by hand.
    QGraphicsScene scene;
    auto *group = new GroupItem;
    scene.addItem(group);
    QPixmap pix(20, 10);
    pix.fill(Qt::red);
    // At 25.4 dots an inch a pixel is 1 mm, so 20 x 10 pixels are 20 x 10 mm.
    auto *image = new ImageItem(pix, 25.4, 25.4, 20, 10);
    auto *barcode = code(BarcodeTypeQr, 10, 10);
    barcode->setPos(30, 0);
    auto *text = new TextItem("T", "DejaVu Sans", 10, Qt::black, false, false);
    text->setPos(0, 10);
    auto *inner = new GroupItem;
    auto *innerRect = new QGraphicsRectItem(0, 0, 4, 4, inner);
    // A pen would widen the bounding rectangle past 4 x 4 and upset the sizes below.
    innerRect->setPen(Qt::NoPen);
    inner->recalcBounds();
    inner->setPos(20, 10);
    for (QGraphicsItem *child : QList<QGraphicsItem *>{image, barcode, text, inner})
        GroupItem::adopt(group, child);
    group->recalcBounds();
    // Fixes the size that later scaling is measured from, so it comes after the bounds have been
    // counted. The barcode reaches furthest right: 30 + 10 = 40.
    group->setBaseSize();
    const QSizeF start(group->physicalWidthMM(), group->physicalHeightMM());
    ASSERT_EQ(start.width(), 40);

    // Width ratio 80 / 40 = 2, height ratio 1: x positions and widths double while y positions and
    // heights stay.
    group->setPhysicalSize(80, start.height());
    EXPECT_EQ(QSizeF(image->localWidthMM(), image->localHeightMM()), QSizeF(40, 10));
    EXPECT_EQ(QSizeF(barcode->physicalWidthMM(), barcode->physicalHeightMM()), QSizeF(20, 10));
    EXPECT_EQ(barcode->pos(), QPointF(60, 0));
    EXPECT_EQ(text->scaleFactor(), 2) << "the width ratio alone";
    EXPECT_EQ(inner->pos(), QPointF(40, 10)) << "a nested group moves";
    EXPECT_EQ(inner->physicalWidthMM(), 4) << "and keeps its size";
    EXPECT_EQ(group->scaleFactor(), 2);
    // One side of zero refuses the whole call, so the width is still 80.
    group->setPhysicalSize(0, 10);
    EXPECT_EQ(group->physicalWidthMM(), 80);
    Q_UNUSED(innerRect);

    // A group whose children cannot be copied has no copy.
    GroupItem plain;
    // The group is the parent and deletes the rectangle when it goes out of scope.
    new QGraphicsRectItem(0, 0, 1, 1, &plain);
    EXPECT_EQ(plain.clone(), nullptr);
}

TEST_F(CanvasFixture, DoubleClicksReachTheCanvasWithTheLeftButtonOnly)
{
    TextItem *text = addText();
    BarcodeItem *barcode = addCode();
    QSignalSpy texts(m_canvas.get(), &RipCanvas::textDoubleClicked);
    QSignalSpy codes(m_canvas.get(), &RipCanvas::barcodeDoubleClicked);
    QWidget *vp = m_canvas->view()->viewport();
    // Mouse events are sent to the viewport, so the item's centre is turned from scene into
    // viewport coordinates.
    auto centre = [&](QGraphicsItem *item) {
        return m_canvas->view()->mapFromScene(item->sceneBoundingRect().center());
    };
    // As the operator's double click comes: press, release, double click, release.
    for (QGraphicsItem *item : QList<QGraphicsItem *>{text, barcode}) {
        QTest::mouseClick(vp, Qt::LeftButton, {}, centre(item));
        QTest::mouseDClick(vp, Qt::LeftButton, {}, centre(item));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(item));
    }
    // ASSERT and not EXPECT, because at(0) on an empty list would end the program.
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).value<TextItem *>(), text);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).value<BarcodeItem *>(), barcode);
    // Sent through the scene straight to the item, past the view, so only the item's own check of
    // the button can stop it. The count stays at 1.
    QGraphicsSceneMouseEvent right(QEvent::GraphicsSceneMouseDoubleClick);
    right.setButton(Qt::RightButton);
    m_canvas->scene()->sendEvent(text, &right);
    EXPECT_EQ(texts.count(), 1);
}
