// Adding images, texts and variable codes: where they land, what is read
// from the files, and one undo step per call.
#include "CanvasFixture.h"

#include "ImageLoader.h"
#include "MemoryRoom.h"
#include "ReadChange.h"
#include "ReadHook.h"
#include "RipTestImages.h"
#include "TiffFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// A PNG that declares width x height pixels and holds nothing more.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    auto be32 = [](QByteArray &b, quint32 v) {
        for (int s = 24; s >= 0; s -= 8)
            b.append(char((v >> s) & 0xFF));
    };
    QByteArray chunk("IHDR");
    be32(chunk, width);
    be32(chunk, height);
    chunk.append("\x08\x06\x00\x00\x00", 5);
    quint32 crc = 0xFFFFFFFF;
    for (char c : chunk) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    be32(png, 13);
    png += chunk;
    be32(png, ~crc);
    return png;
}

class AddItems : public CanvasFixture
{
protected:
    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        const QString path = QString::fromStdString(m_dir->file(name.toStdString()));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The same PNG without its resolution chunk.
    QString withoutResolution(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray png = f.readAll();
        f.close();
        const int at = png.indexOf("pHYs");
        EXPECT_GT(at, 4);
        png.remove(at - 4, 4 + 4 + 9 + 4);
        return writeBytes(QFileInfo(path).completeBaseName() + "-bare.png", png);
    }
    // Two page rectangles keep the clearance when the first grown by 5 mm
    // does not overlap the second.
    static bool clear(const QRectF &a, const QRectF &b)
    {
        const QRectF grown = a.adjusted(-5, -5, 5, 5);
        return !(grown.left() < b.right() && b.left() < grown.right() && grown.top() < b.bottom() &&
                 b.top() < grown.bottom());
    }
};

} // namespace

TEST_F(AddItems, ImagesOfEveryFormatLandClearOfEachOtherInOneStep)
{
    // 254 dpi: 10 pixels to the mm.
    const QStringList paths = {
        writeImage("a.png", 1000, 500, 254),
        writeImage("b.jpg", 400, 400, 254, QColor(10, 90, 200), "JPEG"),
        writeImage("c.bmp", 300, 200, 254, QColor(0, 150, 0), "BMP"),
        writeImage("d.tif", 250, 350, 254, QColor(90, 90, 90), "TIFF"),
    };
    addPictures(paths);
    const QList<QGraphicsItem *> items = m_canvas->canvasChildItems();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(m_canvas->undoStack()->count(), 1);
    EXPECT_EQ(m_canvas->undoStack()->text(0), "Add Images");
    const QSizeF sizes[] = {{100, 50}, {40, 40}, {30, 20}, {25, 35}};
    for (int i = 0; i < 4; ++i) {
        auto *image = dynamic_cast<ImageItem *>(items[i]);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sourcePath(), paths[i]);
        EXPECT_NEAR(image->localWidthMM(), sizes[i].width(), 1e-9) << i;
        EXPECT_NEAR(image->localHeightMM(), sizes[i].height(), 1e-9) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_TRUE(clear(items[j]->mapRectToParent(items[j]->boundingRect()),
                              items[i]->mapRectToParent(items[i]->boundingRect())))
                << j << " and " << i;
    }
    // A 100 x 50 item at the origin puts a 40 x 40 one at (110, 0).
    EXPECT_EQ(items[0]->pos(), QPointF(0, 0));
    EXPECT_EQ(items[1]->pos(), QPointF(110, 0));
    EXPECT_EQ(m_canvas->scene()->selectedItems(), QList<QGraphicsItem *>{items[3]}) << "only the last stays selected";

    const std::string added = snapshot();
    m_canvas->undo();
    EXPECT_EQ(m_canvas->canvasItemCount(), 0);
    m_canvas->redo();
    EXPECT_EQ(snapshot(), added);
}

TEST_F(AddItems, ResolutionAndTransparencyComeFromTheFile)
{
    struct Row
    {
        const char *what;
        QString path;
        double dpi;
        bool alpha;
    } rows[] = {
        {"600 dpi PNG", writeImage("hi.png", 600, 300, 600), 600, false},
        {"JPEG density", writeImage("j.jpg", 150, 150, 150, QColor(1, 2, 3), "JPEG"), 150, false},
        {"half transparent PNG keeps its alpha", writeImage("alpha.png", 30, 30, 300, QColor(255, 0, 0, 128)), 300,
         true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        addPictures({r.path});
        ImageItem *image = m_canvas->currentSelectedImage();
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->originalDpiX(), r.dpi, 0.05);
        EXPECT_NEAR(image->originalDpiY(), r.dpi, 0.05);
        EXPECT_EQ(image->originalPixmap().hasAlphaChannel(), r.alpha);
        if (r.alpha) {
            EXPECT_EQ(qAlpha(image->originalPixmap().toImage().pixel(5, 5)), 128);
        }
    }
}

// Files that cannot be put on the page are skipped and told, each with why,
// in the words every road says it with; the others of the same add go on
// the page in one step, and no canvas error is raised. A picture whose
// decode would hold more than the process's memory room (600 x 600 at 4
// bytes a pixel, in a room of 1 MiB set here) is refused before it is
// decoded, in the room's words.
TEST_F(AddItems, UnreadableAndHostileFilesAreSkippedAndTold)
{
    QByteArray png;
    {
        QFile f(writeImage("ok.png", 100, 100, 300));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        png = f.readAll();
    }
    const QStringList bad = {
        writeBytes("text.png", "this is no picture"),       writeBytes("empty.png", QByteArray()),
        writeBytes("cut.png", png.left(png.size() / 2)),    writeBytes("huge.png", pngHeaderOnly(100000, 100000)),
        QString::fromStdString(m_dir->file("missing.png")),
    };
    QSignalSpy refused(m_canvas.get(), &RipCanvas::sigPicturesRefused);
    addPictures(bad);
    EXPECT_EQ(m_canvas->canvasItemCount(), 0);
    EXPECT_EQ(m_canvas->undoStack()->count(), 0);
    EXPECT_EQ(m_canvas->lastError(), RipCanvas::NoError);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).at(0).toStringList(), bad);
    const QStringList why = refused.at(0).at(1).toStringList();
    ASSERT_EQ(why.size(), bad.size());
    EXPECT_EQ(why.at(0), "no picture of a kind the RIP takes (PNG, JPEG, BMP or TIFF)");
    EXPECT_EQ(why.at(3), "PNG file holds less data than the image it claims");

    addPictures(QStringList(bad) << writeImage("good.png", 60, 60, 300));
    EXPECT_EQ(m_canvas->canvasItemCount(), 1);
    EXPECT_EQ(m_canvas->undoStack()->count(), 1);
    EXPECT_EQ(refused.size(), 2);

    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "1");
    LoadedImage loaded;
    EXPECT_FALSE(ImageLoader::load(writeImage("large.png", 600, 600, 300), &loaded));
    EXPECT_EQ(loaded.error, "PNG of 600 x 600 pixels: its decode takes 1440000 bytes, more than the 1048576 bytes of "
                            "the memory room");
}

// A picture whose file is cut short, written over with a small picture (as
// cp writes over it) or zeroed in place (its size kept, no page lost) while
// the canvas reads it is skipped, as one that cannot be read; added again,
// the file is read as it is then. Whichever read the change meets: a
// separated TIFF in one strip or in strips of 16 rows, read from the file's
// pages by its own reader, or an RGB TIFF in strips that Qt's reader
// decodes whole.
TEST_F(AddItems, APictureChangedWhileItIsReadIsSkipped)
{
    const QString replacement = QString::fromStdString(m_dir->file("replacement.tif"));
    SeparatedTiff small;
    small.width = 60;
    small.height = 40;
    small.channels = 3;
    small.photometric = PHOTOMETRIC_RGB;
    ASSERT_TRUE(small.write(replacement));
    QFile replacementFile(replacement);
    ASSERT_TRUE(replacementFile.open(QIODevice::ReadOnly));
    const QByteArray smallBytes = replacementFile.readAll();
    const struct
    {
        const char *name;
        int channels, photometric, rowsPerStrip;
        qint64 atRow;
    } reads[] = {
        {"cmyk.tif", 4, PHOTOMETRIC_SEPARATED, 1500, 1000},
        {"strips.tif", 4, PHOTOMETRIC_SEPARATED, 16, 1000},
        {"rgb.tif", 3, PHOTOMETRIC_RGB, 16, ReadHook::kDecode},
    };
    for (const auto &read : reads)
        for (const ReadChange::Named &way : ReadChange::kEveryWay) {
            SCOPED_TRACE(read.name);
            SCOPED_TRACE(way.name);
            const QString path = QString::fromStdString(m_dir->file(read.name));
            SeparatedTiff t;
            t.width = 1500;
            t.height = 1500;
            t.channels = read.channels;
            t.photometric = read.photometric;
            t.rowsPerStrip = read.rowsPerStrip;
            ASSERT_TRUE(t.write(path));
            ASSERT_GT(QFileInfo(path).size(), 2 * ReadChange::kCutTo);
            ASSERT_TRUE(ReadChange::makeOlder(path));
            const int before = m_canvas->canvasItemCount();
            {
                const ReadChange change(path, read.atRow, way.how, smallBytes);
                addPictures({path});
                EXPECT_TRUE(change.happened());
                EXPECT_GT(change.mappingsBefore(), 0);
            }
            EXPECT_EQ(m_canvas->canvasItemCount(), before);
            EXPECT_EQ(ReadChange::mappingsOf(path), 0);
            addPictures({path});
            // Zeroed, its directory at the end of the file is gone too.
            EXPECT_EQ(m_canvas->canvasItemCount(), before + (way.how == ReadChange::How::CopiedOver ? 1 : 0));
        }
}

TEST_F(AddItems, TextsAndCodesTakeTheNextFreePlace)
{
    addImage(100, 50);
    TextItem *text = addText("Batch 7");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pos(), QPointF(105, 0)) << "clear of the image";
    EXPECT_EQ(m_canvas->undoStack()->text(m_canvas->undoStack()->count() - 1), "Add Text");
    BarcodeItem *code = addCode(30, 30);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(m_canvas->undoStack()->text(m_canvas->undoStack()->count() - 1), "Add Variable Code");
    EXPECT_EQ(m_canvas->canvasItemCount(), 3);
    EXPECT_EQ(m_canvas->scene()->selectedItems(), QList<QGraphicsItem *>{code});
}

TEST_F(AddItems, StartRowCountsFromOne)
{
    struct Row
    {
        int startRow, offset;
    } rows[] = {{5, 4}, {1, 0}, {0, 0}, {-3, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.startRow);
        BarcodeItem *code = addCode(20, 20, BarcodeModeDynamic, r.startRow);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->rowOffset(), r.offset);
    }
    m_canvas->addBarcodeItem(BarcodeTypeText, 0, BarcodeModeStatic, {}, "x", QString(), 0, 0, Qt::black,
                             Qt::transparent, QString(), 12, false, true, 0, false);
    BarcodeItem *text = m_canvas->currentSelectedBarcode();
    EXPECT_TRUE(text->isItalic());
    EXPECT_FALSE(text->showHumanReadable());
    EXPECT_EQ(QSizeF(text->physicalWidthMM(), text->physicalHeightMM()), QSizeF(50, 20));
}

TEST_F(AddItems, HistoryAndPageStayTogetherWhileTheCanvasIsHidden)
{
    // A canvas that was never shown has no active scene: its edits still act.
    RipCanvas hidden;
    hidden.addText("a", "DejaVu Sans", 10, Qt::black, false, false);
    hidden.selectAll();
    hidden.splitSelected(2, 1, 1);
    ASSERT_EQ(hidden.canvasItemCount(), 2);
    hidden.selectAll();
    hidden.deleteSelected();
    EXPECT_EQ(hidden.canvasItemCount(), 0);
    hidden.undo();
    EXPECT_EQ(hidden.canvasItemCount(), 2);
    hidden.undo();
    EXPECT_EQ(hidden.canvasItemCount(), 1) << "the split undone";
    hidden.undo();
    EXPECT_EQ(hidden.canvasItemCount(), 0) << "the addition undone";
    hidden.redo();
    hidden.redo();
    hidden.redo();
    EXPECT_EQ(hidden.canvasItemCount(), 0);
    EXPECT_EQ(hidden.undoStack()->index(), 3);
}

TEST_F(AddItems, UndoneAdditionsOwnTheirItems)
{
    TextItem *text = addText();
    QPointer<TextItem> guard(text);
    m_canvas->undo();
    EXPECT_FALSE(guard.isNull()) << "held by its command";
    EXPECT_EQ(guard->scene(), nullptr);
    m_canvas->clearScene();
    EXPECT_TRUE(guard.isNull()) << "deleted with the history";

    TextItem *kept = addText();
    QPointer<TextItem> keptGuard(kept);
    m_canvas->undoStack()->clear();
    EXPECT_FALSE(keptGuard.isNull()) << "an item on the page stays";
}

namespace {

// Holds the read of one picture where its decode begins until the test lets
// it go, and tells on which thread it was reached. A read reached on the
// window's thread is never held: the test could not let it go.
class DecodeHold
{
public:
    explicit DecodeHold(const QString &path) : m_name(QFile::encodeName(path).toStdString())
    {
        ReadHook::set([this](const std::string &path, std::int64_t point) {
            if (path != m_name || point != ReadHook::kDecode)
                return;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_onWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            m_reached = true;
            m_changed.notify_all();
            if (!m_onWindowThread)
                m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
        });
    }
    ~DecodeHold()
    {
        release();
        ReadHook::set({});
    }
    // Waits for the read to come to its decode.
    bool reached()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_reached; });
    }
    bool onWindowThread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_onWindowThread;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false, m_released = false, m_onWindowThread = false;
};

} // namespace

// Pictures are read off the window's thread: the add returns while the
// read is held at its decode, the page is not exported meanwhile (its
// pictures still to come), and the picture goes on the page once read. A
// read the operator moves on from (the page cleared) is called off: nothing
// of it is placed or told, as a later add, read after it on the same thread,
// shows.
TEST_F(AddItems, PicturesAreReadOffTheWindowsThreadAndCalledOffWhenThePageGoes)
{
    const QString first = writeImage("first.png", 600, 300, 300);
    {
        DecodeHold hold(first);
        m_canvas->addImages({first});
        ASSERT_TRUE(hold.reached());
        EXPECT_FALSE(hold.onWindowThread());
        EXPECT_TRUE(m_canvas->isReadingPictures());
        EXPECT_EQ(m_canvas->canvasItemCount(), 0);
        EXPECT_EQ(m_canvas->exportAsTIFF(QString::fromStdString(m_dir->file("page.tif")), ExportSettings(), true),
                  RipCanvas::ExportPicturesPending);
        hold.release();
        waitForPictures();
    }
    EXPECT_EQ(m_canvas->canvasItemCount(), 1);
    ASSERT_NE(m_canvas->currentSelectedImage(), nullptr);
    EXPECT_EQ(m_canvas->currentSelectedImage()->originalPixmap().size(), QSize(600, 300));

    const QString second = writeImage("second.png", 200, 100, 300);
    QSignalSpy read(m_canvas.get(), &RipCanvas::sigPicturesRead);
    QSignalSpy refused(m_canvas.get(), &RipCanvas::sigPicturesRefused);
    {
        DecodeHold hold(second);
        m_canvas->addImages({second});
        ASSERT_TRUE(hold.reached());
        m_canvas->clearScene();
        EXPECT_FALSE(m_canvas->isReadingPictures());
    }
    addPictures({writeImage("third.png", 100, 100, 300)});
    EXPECT_EQ(read.size(), 1);
    EXPECT_EQ(refused.size(), 0);
    ASSERT_EQ(m_canvas->canvasItemCount(), 1);
    EXPECT_EQ(m_canvas->currentSelectedImage()->sourcePath(), QString::fromStdString(m_dir->file("third.png")));
}

// A picture's read reserves what it holds from the process's memory room
// before it decodes: while other works hold the room it waits (the page
// goes on, nothing is placed, nothing is told) and is placed once they give
// the room back; a read waiting when the operator moves on (the page
// cleared) is called off at once, as it would be at its decode. Once read,
// the page keeps what it holds of the picture until it goes.
TEST_F(AddItems, APictureWaitsForTheMemoryRoomAndIsCalledOffWhileItWaits)
{
    MemoryRoom &room = MemoryRoom::process();
    const trelvo::test::ScopedVariable small(MemoryRoom::roomSetting().variable, "16");
    const QString first = writeImage("first.png", 600, 300, 300);
    QSignalSpy refused(m_canvas.get(), &RipCanvas::sigPicturesRefused);
    {
        // Another work holds all but 4 MiB: the read (about 6 MB) waits.
        MemoryRoom::Reservation other = room.reserve(room.capacity() - (std::uint64_t(4) << 20), "another work");
        ASSERT_TRUE(other);
        m_canvas->addImages({first});
        ASSERT_TRUE(trelvo::test::waitUntil([&] { return room.waiting() == 1; }));
        settle();
        EXPECT_TRUE(m_canvas->isReadingPictures());
        EXPECT_EQ(m_canvas->canvasItemCount(), 0);
    }
    waitForPictures();
    EXPECT_EQ(refused.size(), 0);
    ASSERT_EQ(m_canvas->canvasItemCount(), 1);
    EXPECT_EQ(m_canvas->currentSelectedImage()->originalPixmap().size(), QSize(600, 300));
    // Kept while it is on the page: its 600 x 300 pixels at 4 bytes, its
    // screen copy of 144 x 72 and that copy's colour preview.
    EXPECT_EQ(room.held(), 802944u) << "what the page holds of it";

    MemoryRoom::Reservation other = room.reserve(room.capacity() - (std::uint64_t(4) << 20), "another work");
    ASSERT_TRUE(other);
    m_canvas->addImages({writeImage("second.png", 600, 300, 300)});
    ASSERT_TRUE(trelvo::test::waitUntil([&] { return room.waiting() == 1; }));
    m_canvas->clearScene();
    EXPECT_FALSE(m_canvas->isReadingPictures());
    EXPECT_TRUE(trelvo::test::waitUntil([&] { return room.waiting() == 0; })) << "still waiting, called off";
    other.release();
    settle();
    EXPECT_EQ(m_canvas->canvasItemCount(), 0);
    EXPECT_EQ(refused.size(), 0);
    EXPECT_EQ(room.held(), 0u) << "the page cleared";
}

// The canvas takes every picture Qt's readers read, within the decode
// budget: TIFFs of 1 bit a pixel (plain and CCITT group 4), a palette,
// tiles, planes; arithmetic-coded JPEGs, in one scan or progressive. Each
// shows its own pixels. A TIFF whose one tile is far larger than its picture
// (16 x 16 in a tile of 4096 x 4096) is refused, and told.
TEST_F(AddItems, EveryPictureQtsReadersReadIsTaken)
{
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        QRgb left, right;
    } rows[] = {
        {"bilevel.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Bilevel); }, qRgb(0, 0, 0),
         qRgb(255, 255, 255)},
        {"g4.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::G4); }, qRgb(0, 0, 0),
         qRgb(255, 255, 255)},
        {"palette.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Palette); }, qRgb(0, 0, 0),
         qRgb(255, 255, 255)},
        {"tiled.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Tiled); }, qRgb(0, 0, 0),
         qRgb(255, 255, 255)},
        {"planar.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Planar); }, qRgb(0, 0, 0),
         qRgb(255, 255, 255)},
        {"arithmetic.jpg",
         [this](const QString &p) { return !writeBytes(QFileInfo(p).fileName(), arithmeticJpeg(64, 48, false)).isEmpty(); },
         qRgb(128, 128, 128), qRgb(255, 255, 255)},
        {"arithmetic-progressive.jpg",
         [this](const QString &p) { return !writeBytes(QFileInfo(p).fileName(), arithmeticJpeg(64, 48, true)).isEmpty(); },
         qRgb(128, 128, 128), qRgb(255, 255, 255)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(m_dir->file(row.name));
        ASSERT_TRUE(row.write(path));
        m_canvas->clearScene();
        addPictures({path});
        ASSERT_EQ(m_canvas->canvasItemCount(), 1);
        const QImage shown = m_canvas->currentSelectedImage()->originalPixmap().toImage();
        ASSERT_EQ(shown.size(), QSize(64, 48));
        EXPECT_EQ(shown.pixel(8, 24) | 0xff000000u, row.left);
        EXPECT_EQ(shown.pixel(56, 24) | 0xff000000u, row.right);
    }

    SeparatedTiff oneTile;
    oneTile.width = oneTile.height = 16;
    oneTile.channels = 3;
    oneTile.photometric = PHOTOMETRIC_RGB;
    oneTile.tiled = true;
    oneTile.tileSide = 4096;
    oneTile.compression = COMPRESSION_ADOBE_DEFLATE;
    const QString tile = QString::fromStdString(m_dir->file("tile.tif"));
    ASSERT_TRUE(oneTile.write(tile));
    m_canvas->clearScene();
    QSignalSpy refused(m_canvas.get(), &RipCanvas::sigPicturesRefused);
    addPictures({tile});
    EXPECT_EQ(m_canvas->canvasItemCount(), 0);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).at(1).toStringList(),
              QStringList{"TIFF tiles of 4096 x 4096 pixels, larger than its picture of 16 x 16"});
}

// A TIFF of every coding this machine's libtiff has, added to the page in a
// room of 96 MiB, each in a process of its own so that one that ends it
// fails its row alone (the 144-byte JBIG strip stating 2^20 x 2^20 pixels
// inside 2000 x 2000 ended it through Qt's TIFF reader): one whose decoder
// the readers do not hold to the room is refused by name before any of it
// is decoded; one they hold is placed, or refused in the room's words
// (Zstandard's window, up to 128 MiB whatever its strip).
TEST_F(AddItems, ATiffOfEveryCodingIsPlacedWithinTheRoomOrRefusedByName)
{
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "96");
    const auto placed = [&](const riptest::CodedTiff &tiff, const std::string &path) -> std::string {
        QSignalSpy refused(m_canvas.get(), &RipCanvas::sigPicturesRefused);
        addPictures({QString::fromStdString(path)});
        const std::string why =
            refused.isEmpty() ? std::string() : refused.at(0).at(1).toStringList().value(0).toStdString();
        const bool onThePage = m_canvas->canvasItemCount() == 1;
        const std::string zstdRefusal = " bytes, more than the 100663296 bytes of the memory room";
        bool right = false;
        if (!tiff.held)
            right = !onThePage && why == tiff.refusal();
        else if (tiff.compression == COMPRESSION_ZSTD)
            right = !onThePage && why.size() > zstdRefusal.size()
                    && why.compare(why.size() - zstdRefusal.size(), zstdRefusal.size(), zstdRefusal) == 0;
        else
            right = onThePage && refused.isEmpty();
        if (right && MemoryRoom::process().peakHeld() <= MemoryRoom::process().capacity())
            return {};
        return std::string(onThePage ? "placed" : "refused: ") + why;
    };
    riptest::eachCodingInAChild(m_dir->path(), 64, 48, placed, [&] {
        m_canvas.reset();
        m_dir.reset();
    });
}
