/*
 * Builds a shown canvas and a temporary folder for each test, and fills the page through the
 * canvas's own add functions. Pictures are written to the folder, handed over by path and read
 * while events run, so the helpers wait for the reads before they return the item that was left
 * selected. A snapshot turns the items and their children into sorted text with exact numbers,
 * which tests compare before and after an action. Teardown drops the canvas before the folder
 * whose files it was given.
 */
#include "CanvasFixture.h"

#include "CmykSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsItem>
#include <QSignalSpy>
#include <QTextStream>

void CanvasFixture::SetUp()
{
    m_dir = std::make_unique<trelvo::test::TempDir>("canvas");
    m_canvas = std::make_unique<RipCanvas>();
    // A known size gives the same viewport in each run. The ruler corner takes 50 x 36, which
    // leaves about 1000 x 700 for the view.
    m_canvas->resize(1050, 736);
    m_canvas->show();
    // Showing the window queues layout work. It has to run before a test reads sizes or
    // transforms.
    settle();
}

void CanvasFixture::TearDown()
{
    m_canvas.reset();
    m_dir.reset();
}

void CanvasFixture::settle()
{
    // Handling one event can queue the next, so a single round might leave follow-up work behind.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QString CanvasFixture::writeImage(const QString &name, int w, int h, double dpi, QColor color, const char *format)
{
    // RGB32 has no alpha channel, so a colour that is not opaque needs ARGB32 to keep its
    // transparency in the file.
    QImage img(w, h, color.alpha() < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    img.fill(color);
    // The image stores whole dots per metre: 300 dpi is 11811.02 and becomes 11811, while 254 dpi
    // is exactly 10000.
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    const QString path = QString::fromStdString(m_dir->file(name.toStdString()));
    // A failed save is recorded as a test failure, but the path is still returned and the test
    // goes on.
    EXPECT_TRUE(img.save(path, format)) << name.toStdString();
    return path;
}

ImageItem *CanvasFixture::addImage(double widthMM, double heightMM)
{
    static int n = 0;
    // Rounded to whole pixels, so the item is only nearly as large as asked for: 30 mm is 354.3
    // pixels, becomes 354 and measures about 29.97 mm.
    const int w = int(widthMM / 25.4 * 300 + 0.5), h = int(heightMM / 25.4 * 300 + 0.5);
    addPictures({writeImage(QStringLiteral("img%1.png").arg(++n), w, h, 300)});
    // Valid only because addPictures() has waited. Before the read ends there is no new item to be
    // selected.
    return m_canvas->currentSelectedImage();
}

void CanvasFixture::addPictures(const QStringList &paths)
{
    m_canvas->addImages(paths);
    waitForPictures();
}

void CanvasFixture::waitForPictures()
{
    QSignalSpy read(m_canvas.get(), &RipCanvas::sigPicturesRead);
    // The flag is tested before each wait, so nothing is lost if the reads are already over. With
    // 100 turns of at most 200 ms a read that hangs ends in a failure after about 20 seconds.
    for (int turns = 0; m_canvas->isReadingPictures() && turns < 100; ++turns)
        read.wait(200);
    EXPECT_FALSE(m_canvas->isReadingPictures());
}

TextItem *CanvasFixture::addText(const QString &text)
{
    m_canvas->addText(text, QStringLiteral("DejaVu Sans"), 12, Qt::black, false, false);
    const QList<QGraphicsItem *> sel = m_canvas->scene()->selectedItems();
    // Null when nothing is selected or when the first selected item is not a text.
    return sel.isEmpty() ? nullptr : dynamic_cast<TextItem *>(sel.first());
}

BarcodeItem *CanvasFixture::addCode(double widthMM, double heightMM, BarcodeMode mode, int startRow)
{
    QMap<int, QString> rows;
    // Ten rows with keys 0 to 9 and the values SN1000 to SN1009, so startRow 3 refers to SN1003.
    for (int i = 0; i < 10; ++i)
        rows.insert(i, QStringLiteral("SN%1").arg(1000 + i));
    m_canvas->addBarcodeItem(BarcodeTypeQr, 58, mode, rows, QStringLiteral("HELLO"), QString(), widthMM, heightMM,
                             Qt::black, Qt::white, QString(), 12, false, false, startRow, false);
    return m_canvas->currentSelectedBarcode();
}

void CanvasFixture::select(const QList<QGraphicsItem *> &items)
{
    m_canvas->scene()->clearSelection();
    // Qt ignores this call for an item without the selectable flag, so a member of a group stays
    // unselected. An empty list just clears the selection.
    for (QGraphicsItem *item : items)
        item->setSelected(true);
}

namespace {

QString num(double v)
{
    // Seventeen significant digits tell any two different doubles apart, so even a change in the
    // last bit shows in the snapshot.
    return QString::number(v, 'g', 17);
}

QString pt(const QPointF &p)
{
    return num(p.x()) + "," + num(p.y());
}

QString rect(const QRectF &r)
{
    return num(r.x()) + "," + num(r.y()) + "," + num(r.width()) + "," + num(r.height());
}

QString transform(const QTransform &t)
{
    // The six affine values are enough for moving, turning, scaling and shearing. The perspective
    // terms are left out.
    return QStringList{num(t.m11()), num(t.m12()), num(t.m21()), num(t.m22()), num(t.dx()), num(t.dy())}.join(' ');
}

// Blocks of one level are sorted: the order in which items sit in their
// parent's child list is not part of what the page shows.
QString describe(QGraphicsItem *item, int depth)
{
    QString s;
    QTextStream out(&s);
    out << QString(depth * 2, ' ');
    out << "pos=" << pt(item->pos()) << " z=" << num(item->zValue())
        << " selectable=" << bool(item->flags() & QGraphicsItem::ItemIsSelectable)
        << " buttons=" << int(item->acceptedMouseButtons()) << " t=" << transform(item->transform())
        << " rot=" << num(item->rotation());
    // The values common to all items are written above, and each branch adds those of its own
    // type. A new property of an item has to be added here, or snapshots will not notice changes
    // to it.
    if (auto *i = dynamic_cast<ImageItem *>(item)) {
        out << " image size=" << num(i->localWidthMM()) << "x" << num(i->localHeightMM())
            << " angle=" << num(i->rotationAngle()) << " mirror=" << i->mirrorHorizontal() << i->mirrorVertical()
            << " crop=" << rect(i->cropRectInOriginal()) << " shown=" << !i->pixmap().isNull()
            << " path=" << i->sourcePath();
    } else if (auto *t = dynamic_cast<TextItem *>(item)) {
        out << " text=" << t->text() << " font=" << t->fontFamily() << "/" << num(t->fontSizePt()) << "/"
            << t->color().name(QColor::HexArgb) << "/" << t->bold() << t->italic()
            << " angle=" << num(t->rotationAngle()) << " scale=" << num(t->scaleFactor())
            << " mirror=" << t->mirrorHorizontal() << t->mirrorVertical();
    } else if (auto *b = dynamic_cast<BarcodeItem *>(item)) {
        out << " code type=" << b->codeType() << " sym=" << b->symbologyInt() << " mode=" << b->mode()
            << " data=" << b->data() << " file=" << b->filePath() << " rows=" << b->rowDataMap().size()
            << " offset=" << b->rowOffset() << " row=" << b->currentRow() << " size=" << num(b->physicalWidthMM())
            << "x" << num(b->physicalHeightMM()) << " angle=" << num(b->rotationAngle())
            << " mirror=" << b->mirrorHorizontal() << b->mirrorVertical() << " fg=" << b->foregroundColor().name()
            << " font=" << b->fontFamily() << "/" << num(b->fontSizePt()) << b->isBold() << b->isItalic()
            << b->showHumanReadable();
    } else if (auto *g = dynamic_cast<GroupItem *>(item)) {
        out << " group size=" << num(g->physicalWidthMM()) << "x" << num(g->physicalHeightMM())
            << " offset=" << pt(g->offset()) << " scale=" << num(g->scaleFactor());
    }
    out << "\n";
    QStringList children;
    // Each child yields a complete block with its own children, indented one level deeper, so
    // sorting the blocks keeps every subtree together.
    for (QGraphicsItem *child : item->childItems())
        children << describe(child, depth + 1);
    children.sort();
    out << children.join(QString());
    out.flush();
    return s;
}

} // namespace

// Covers the items only, not the page size, the selection or the zoom, so tests check those
// separately. Equal items each keep their own block, so a lost duplicate is noticed.
std::string CanvasFixture::snapshot() const
{
    QStringList items;
    for (QGraphicsItem *item : m_canvas->canvasChildItems())
        items << describe(item, 0);
    items.sort();
    return items.join(QString()).toStdString();
}
