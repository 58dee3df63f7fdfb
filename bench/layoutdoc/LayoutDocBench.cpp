// bench_layoutdoc [items ...]   (default: 2000 8000 and the document limit)
// Opens layout documents of n items (counted as the document's limit counts
// them: a group and each of its members) into a shown canvas, as the context
// menu's "Open layout" does, and times the load, then the first repaint with
// the selection text that follows it. Two pages per count: texts only, and
// a mixed page (images from three picture files, texts, QR codes, and
// groups of a text and a code, each kind about a quarter of the items). The
// documents are written by the canvas itself from a page filled directly.
// Runs offscreen; the files go to the system's temporary folder and are
// removed.
#include "BarcodeItem.h"
#include "BenchStats.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "LayoutDocumentJson.h"
#include "RipCanvas.h"
#include "TextItem.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kCellMM = 15;

QGraphicsItem *code(int i)
{
    return new BarcodeItem(BarcodeTypeQr, 58, BarcodeModeStatic, QStringLiteral("SN%1").arg(i), QString(), 10, 10,
                           Qt::black, Qt::white, QString(), 8, false, false);
}

QGraphicsItem *text(int i)
{
    return new TextItem(QStringLiteral("T%1").arg(i), QStringLiteral("DejaVu Sans"), 6, Qt::black, false, false);
}

// A page of n items in a grid of 15 mm cells, saved as a document.
bool writeDocument(const QString &path, int n, bool mixed, const QStringList &pictures)
{
    RipCanvas canvas;
    const int columns = int(std::ceil(std::sqrt(double(n))));
    canvas.setCanvasSize(columns * kCellMM + 20, columns * kCellMM + 20);
    QPixmap picture(118, 118);
    picture.fill(Qt::red);
    for (int i = 0, made = 0; made < n; ++i) {
        QGraphicsItem *item = nullptr;
        // A group of two counts as three items; it is made where they fit.
        const int kind = mixed ? (n - made >= 3 ? i % 4 : i % 3) : 1;
        made += kind == 3 ? 3 : 1;
        switch (kind) {
        case 0: {
            auto *image = new ImageItem(picture, 300, 300, 10, 10);
            image->setSourcePath(pictures.at(i % pictures.size()));
            item = image;
            break;
        }
        case 1: item = text(i); break;
        case 2: item = code(i); break;
        default: {
            auto *group = new GroupItem;
            QGraphicsItem *a = text(i), *b = code(i);
            b->setPos(0, 4);
            GroupItem::adopt(group, a);
            GroupItem::adopt(group, b);
            group->recalcBounds();
            group->setBaseSize();
            group->captureReference();
            item = group;
        }
        }
        item->setPos(10 + (i % columns) * kCellMM, 10 + (i / columns) * kCellMM);
        canvas.addCanvasItem(item);
    }
    return canvas.saveDocument(path, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {2000, 8000, LayoutDocumentJson::kMaxItems};

    QTemporaryDir dir;
    QStringList pictures;
    for (int i = 0; i < 3; ++i) {
        QImage image(118, 118, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 120, 200, 220));
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        pictures << dir.filePath(QStringLiteral("picture%1.png").arg(i));
        image.save(pictures.last());
    }

    std::printf("%d cores, document limit %d items\n", QThread::idealThreadCount(), LayoutDocumentJson::kMaxItems);
    bench::printHeader();
    for (int n : counts) {
        for (bool mixed : {false, true}) {
            const QString path = dir.filePath(QStringLiteral("page-%1-%2.rpldoc").arg(n).arg(mixed));
            if (!writeDocument(path, n, mixed, pictures)) {
                std::printf("could not write %s\n", qPrintable(path));
                return 1;
            }
            RipCanvas canvas;
            canvas.resize(1400, 1000);
            canvas.show();
            QApplication::processEvents();
            int loaded = 0;
            // Open until its pictures, read off the window's thread, are on the page.
            const auto pictures = [&canvas] {
                while (canvas.isReadingPictures())
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                return true;
            };
            const bench::Timing load = bench::timeRuns(1, [&] {
                QString error;
                const bool ok = canvas.loadDocument(path, &error) && pictures();
                loaded = canvas.canvasItemCount();
                if (!ok)
                    std::printf("refused: %s\n", qPrintable(error));
                return ok && canvas.undoStack()->count() == 0;
            });
            // What the operator waits for next: the repaint and the selection text.
            const bench::Timing paint = bench::timeRuns(1, [] {
                QApplication::processEvents();
                QApplication::processEvents();
                return true;
            });
            const char *kind = mixed ? "mixed items" : "texts";
            char what[64], note[96];
            std::snprintf(what, sizeof what, "open %d %s", n, kind);
            std::snprintf(note, sizeof note, "%d on the page; %s", loaded, bench::load().c_str());
            // Opened again, the page it replaces goes first.
            const bench::Timing again = bench::timeRuns(1, [&] { return canvas.loadDocument(path, nullptr) && pictures(); });
            bench::printRow(what, load, nullptr, {}, note);
            std::snprintf(what, sizeof what, "  then its first repaint");
            bench::printRow(what, paint);
            std::snprintf(what, sizeof what, "  opened again over itself");
            bench::printRow(what, again);
        }
    }
    return 0;
}
