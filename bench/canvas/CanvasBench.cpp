// bench_canvas [items=5000] [layoutItems=2000]
// A canvas of images (sharing a few sources), texts and variable codes:
// times select all, a drag of the whole selection by 10 mm on the view, its
// undo and redo (each with the repaint and the selection text that follow),
// and the automatic layout of a second page of items of varied sizes.
// Runs offscreen.
#include "BarcodeItem.h"
#include "BenchStats.h"
#include "ImageItem.h"
#include "RipCanvas.h"
#include "TextItem.h"
#include "ZoomGraphicsView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Fills a canvas with n items in a grid of 15 mm cells: a third images from
// three shared sources, a third texts, a third QR codes. Varied items have
// sizes from 4 to 14 mm, so that packing them leaves many free rectangles.
void fill(RipCanvas &canvas, int n, bool varied = false)
{
    QPixmap sources[3];
    const QColor colours[3] = {Qt::red, Qt::darkGreen, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        sources[i] = QPixmap(118, 118);
        sources[i].fill(colours[i]);
    }
    const int columns = int(std::ceil(std::sqrt(double(n))));
    canvas.setCanvasSize(columns * 15 + 20, columns * 15 + 20);
    for (int i = 0; i < n; ++i) {
        QGraphicsItem *item = nullptr;
        switch (i % 3) {
        case 0: item = new ImageItem(sources[i % 9 / 3], 300, 300, 10, 10); break;
        case 1: item = new TextItem(QString("T%1").arg(i), "DejaVu Sans", 6, Qt::black, false, false); break;
        default:
            item = new BarcodeItem(BarcodeTypeQr, 58, BarcodeModeStatic, QString("SN%1").arg(i), QString(), 10, 10,
                                   Qt::black, Qt::white, QString(), 8, false, false);
        }
        if (varied) {
            const double w = 4 + (i * 7919 % 101) / 10.0, h = 4 + (i * 104729 % 97) / 9.7;
            if (auto *image = dynamic_cast<ImageItem *>(item))
                image->setPhysicalSize(w, h);
            else if (auto *code = dynamic_cast<BarcodeItem *>(item))
                code->setPhysicalSize(w, h);
        }
        item->setPos(10 + (i % columns) * 15, 10 + (i / columns) * 15);
        canvas.addCanvasItem(item);
        dynamic_cast<CanvasItem *>(item)->connectCanvasSignals(&canvas, canvas.undoStack());
    }
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    // What the operator waits for: the repaint and the selection text.
    QApplication::processEvents();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

void dragBy(RipCanvas &canvas, QGraphicsItem *grab, QPointF byMM)
{
    QWidget *vp = canvas.view()->viewport();
    auto at = [&](QPointF mm) { return canvas.view()->mapFromScene(canvas.toMM().inverted().map(mm)); };
    const QPointF from = grab->mapToParent(grab->boundingRect().center());
    QTest::mousePress(vp, Qt::LeftButton, {}, at(from));
    for (int i = 1; i <= 5; ++i) {
        QMouseEvent move(QEvent::MouseMove, at(from + byMM * i / 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(from + byMM));
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int layoutN = argc > 2 ? std::atoi(argv[2]) : 2000;

    RipCanvas canvas;
    canvas.resize(1400, 1000);
    canvas.show();
    fill(canvas, n);
    canvas.fitView();
    QApplication::processEvents(); // the first paint renders every code once

    QGraphicsItem *grab = canvas.canvasChildItems().first();
    const double select = timed([&] { canvas.selectAll(); });
    const int before = canvas.undoStack()->index();
    const double drag = timed([&] { dragBy(canvas, grab, QPointF(10, 10)); });
    const bool oneStep = canvas.undoStack()->index() == before + 1;
    const double undo = timed([&] { canvas.undo(); });
    const double redo = timed([&] { canvas.redo(); });

    RipCanvas page;
    page.resize(1400, 1000);
    page.show();
    fill(page, layoutN, true);
    page.fitView();
    QApplication::processEvents();
    RipCanvas::ErrorCode result = RipCanvas::NoError;
    const double layout = timed([&] { result = page.autoLayout({2, 5, true, false}); });

    std::printf("items %d: select all %.1f ms, drag of all %.1f ms (%s), undo %.1f ms, redo %.1f ms\n", n, select, drag,
                oneStep ? "one step" : "NOT one step", undo, redo);
    std::printf("automatic layout of %d items: %.1f ms (%s)\n", layoutN, layout,
                result == RipCanvas::NoError ? "placed" : "did not fit");
    const std::string items = std::to_string(n) + " items: ";
    bench::recordRow(items + "select all", bench::fromRuns({select / 1000}));
    bench::recordRow(items + "drag of all", bench::fromRuns({drag / 1000}, oneStep));
    bench::recordRow(items + "undo of the drag", bench::fromRuns({undo / 1000}));
    bench::recordRow(items + "redo of the drag", bench::fromRuns({redo / 1000}));
    bench::recordRow("automatic layout of " + std::to_string(layoutN) + " items",
                     bench::fromRuns({layout / 1000}, result == RipCanvas::NoError));
    return 0;
}
