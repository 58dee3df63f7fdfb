// Export of the page as one TIFF for the RIP: the checks, the step loop,
// the chunk renders and the rows of each strip; and the outline preview.
#include "RipCanvas.h"

#include "BarcodeItem.h"
#include "CanvasScene.h"
#include "CmykDetect.h"
#include "CmykPlacement.h"
#include "CmykSource.h"
#include "ColourProfiles.h"
#include "ContentRootItem.h"
#include "ExportJob.h"
#include "ExportPlan.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "PictureHold.h"
#include "ZoomGraphicsView.h"

#include <QFutureWatcher>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QThread>
#include <QtEndian>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>
#include <string>
#include <tuple>

namespace {

// The items below the given ones, depth first in stacking order.
void collectTree(const QList<QGraphicsItem *> &items, QList<QGraphicsItem *> &out)
{
    for (QGraphicsItem *item : items) {
        out.append(item);
        collectTree(item->childItems(), out);
    }
}

ImageItem *cmykImage(QGraphicsItem *item)
{
    auto *image = dynamic_cast<ImageItem *>(item);
    return image && image->hasCmyk() ? image : nullptr;
}

// A pixel index from a coordinate, held well inside int.
int pixelIndex(double v)
{
    return int(std::clamp(v, -1.0, double(ExportPlan::kMaxSidePixels + 1)));
}

// Clears the scene's "exporting" mark on every way out of a render.
class ExportingMark
{
public:
    explicit ExportingMark(QGraphicsScene *scene) : m_scene(scene) { m_scene->setProperty("exporting", true); }
    ~ExportingMark() { m_scene->setProperty("exporting", false); }
    ExportingMark(const ExportingMark &) = delete;
    ExportingMark &operator=(const ExportingMark &) = delete;

private:
    QGraphicsScene *m_scene;
};

// What an export of width x height pixels at dpi holds beside the page:
// its bands of rendered rows (two in turn, one where the page takes one),
// the strip made and the strip written, each image's export copy (once for
// the copies that share one) and, in each band, the coverage over each
// CMYK image.
std::uint64_t exportHolds(const QList<QGraphicsItem *> &tree, qint64 width, qint64 height, int samples, double dpi,
                          bool cmyk)
{
    const std::uint64_t bandRows = std::uint64_t(std::min<qint64>(RipCanvas::kExportChunkRows, height));
    const std::uint64_t bands = height > RipCanvas::kExportChunkRows ? 2 : 1;
    std::uint64_t bytes = bands * std::uint64_t(width) * bandRows * 4;
    bytes += 2 * std::uint64_t(RipCanvas::kExportRowsPerStrip) * std::uint64_t(width) * std::uint64_t(samples);
    std::set<std::tuple<qint64, double, double, double, double, double, double>> copies;
    for (QGraphicsItem *item : tree) {
        auto *image = dynamic_cast<ImageItem *>(item);
        if (!image || !image->isVisible())
            continue;
        const QRectF crop = image->cropRectInOriginal();
        if (copies
                .emplace(image->originalPixmap().cacheKey(), image->localWidthMM(), image->localHeightMM(), crop.x(),
                         crop.y(), crop.width(), crop.height())
                .second)
            bytes += image->exportCopyBytes(dpi);
        if (cmyk && image->hasCmyk()) {
            const qint64 w = std::min(width, ExportPlan::pixelCount(image->physicalWidthMM(), dpi) + 2);
            const qint64 h = std::min(qint64(bandRows), ExportPlan::pixelCount(image->physicalHeightMM(), dpi) + 2);
            bytes += bands * std::uint64_t(std::max<qint64>(w, 0)) * std::uint64_t(std::max<qint64>(h, 0)) * 4;
        }
    }
    return bytes;
}

// The items back at screen resolution, and the render buffers gone.
void releaseExportItems(ExportJob &job)
{
    // A wait for the room ends first: what it was granted goes with the rest.
    job.roomCallOff = true;
    job.roomWait.waitForFinished();
    job.roomWait = QFuture<void>();
    job.room.release();
    for (const QPointer<ImageItem> &image : qAsConst(job.images)) {
        if (image) {
            image->setTargetExportDpi(0);
            image->clearHighResCache();
        }
    }
    for (const QPointer<BarcodeItem> &barcode : qAsConst(job.barcodes))
        if (barcode)
            barcode->clearTargetExportDpi();
    job.images.clear();
    job.barcodes.clear();
    job.cmykImages.clear();
    for (ExportJob::Chunk &chunk : job.chunks)
        chunk = ExportJob::Chunk();
    job.finishWriting();
    job.strip.clear();
    job.strip.shrink_to_fit();
    job.written.clear();
    job.written.shrink_to_fit();
    job.releaseTransform();
}

// The CMYK images over rows [first, first + rows): where their separations go
// back in place of what their rendering converts to.
QList<CmykPlacement> cmykPlacements(const ExportJob &job, int first, int rows)
{
    QList<CmykPlacement> placements;
    const double mmPerRow = job.rectMM.height() / job.pixelHeight;
    const double mmPerCol = job.rectMM.width() / job.pixelWidth;
    const QTransform toPage(mmPerCol, 0, 0, mmPerRow, job.rectMM.left(), job.rectMM.top());
    const QList<ExportJob::Overlay> &overlays = job.chunkAt(first).overlays;
    for (const QPointer<ImageItem> &image : qAsConst(job.cmykImages)) {
        if (!image || !image->isVisible())
            continue;
        const CmykSource *s = image->cmykSource();
        bool invertible = false;
        const QTransform toItem = image->sceneTransform().inverted(&invertible);
        if (!s || !invertible || !(image->originalWidthMM() > 0) || !(image->originalHeightMM() > 0) ||
            !(image->localWidthMM() > 0) || !(image->localHeightMM() > 0))
            continue;
        const double u = s->width / image->originalWidthMM(), v = s->height / image->originalHeightMM();
        const QRectF crop = image->cropRectInOriginal().normalized();
        const QTransform itemToSource(u * crop.width() / image->localWidthMM(), 0, 0,
                                      v * crop.height() / image->localHeightMM(), u * crop.left(), v * crop.top());
        CmykPlacement p;
        p.source = s;
        p.toItem = toPage * toItem;
        p.toSource = p.toItem * itemToSource;
        p.itemWidthMM = image->localWidthMM();
        p.itemHeightMM = image->localHeightMM();
        const QRectF box = image->sceneBoundingRect();
        p.x0 = std::max(0, pixelIndex(std::floor((box.left() - job.rectMM.left()) / mmPerCol)));
        p.x1 = std::min(job.pixelWidth - 1, pixelIndex(std::ceil((box.right() - job.rectMM.left()) / mmPerCol)));
        p.y0 = pixelIndex(std::floor((box.top() - job.rectMM.top()) / mmPerRow));
        p.y1 = pixelIndex(std::ceil((box.bottom() - job.rectMM.top()) / mmPerRow));
        if (p.x1 < 0 || p.x0 >= job.pixelWidth || p.y1 < first || p.y0 > first + rows - 1)
            continue;
        p.mapChannels(job.tags.spots);
        for (const ExportJob::Overlay &o : overlays) {
            if (o.image.data() == static_cast<QGraphicsObject *>(image.data())) {
                p.overlay = o.coverage;
                p.overlayX = o.x;
                p.overlayY = o.y;
            }
        }
        placements.append(p);
    }
    return placements;
}

// Rows [from, to) of a rendered band as the file takes them, strip by strip
// from a strip's first row; after the first strip it stops early once stop
// is set. A strip's rows stand alone: they are made on all cores, each
// worker taking the next row not yet taken (rows over images cost more than
// empty ones) with a composer of its own; then the strip goes to the
// writer, which writes it while the next one is made. Touches nothing of
// the scene, so that it may run beside the GUI thread. The rows written, or
// -1 when a write failed.
int writeBandRows(ExportJob &job, const ExportJob::Chunk &chunk, int from, int to,
                  const QList<CmykPlacement> &placements, const std::atomic<bool> &stop)
{
    const std::size_t rowBytes = std::size_t(job.writer.rowBytes());
    int first = from;
    for (; first < to && (first == from || !stop); first += RipCanvas::kExportRowsPerStrip) {
        const int n = std::min(RipCanvas::kExportRowsPerStrip, to - first);
        std::atomic<int> nextRow{0};
        const auto makeRows = [&](int worker) {
            for (int r = nextRow++; r < n; r = nextRow++) {
                const int y = first + r;
                const auto *rendered = reinterpret_cast<const quint32 *>(chunk.image.constScanLine(y - chunk.firstRow));
                uchar *out = job.strip.data() + std::size_t(r) * rowBytes;
                if (job.cmyk) {
                    CmykRowComposer &composer = *job.composers[std::size_t(worker)];
                    composer.convert(rendered, out);
                    for (const CmykPlacement &p : placements)
                        composer.putBack(p, y, out);
                } else {
                    // Red, green, blue and alpha bytes in one store: the
                    // rendered word's red and blue trade places.
                    for (int x = 0; x < job.pixelWidth; ++x, out += 4) {
                        const quint32 px = qUnpremultiply(rendered[x]);
                        const quint32 rgba =
                            qToLittleEndian((px & 0xff00ff00u) | ((px >> 16) & 0xffu) | ((px & 0xffu) << 16));
                        std::memcpy(out, &rgba, 4);
                    }
                }
            }
        };
        QVector<int> workers(std::min(RipCanvas::stripSlices(), n));
        std::iota(workers.begin(), workers.end(), 0);
        QtConcurrent::blockingMap(workers, makeRows);
        if (!job.finishWriting())
            return -1;
        std::swap(job.strip, job.written);
        job.writing = QtConcurrent::run(&job.writerThread, [&job, first, n] {
            return job.writer.writeStrip(job.written.data(), first, n);
        });
    }
    return std::min(first, to) - from;
}

} // namespace

bool RipCanvas::isImageCmyk(const QString &path) const
{
    return CmykDetect::isCmykFile(path);
}

// The page mm of every canvas item on the page united, each first clipped
// to the page (and left out when nothing of it is on the page) when clip.
QRectF RipCanvas::itemBoundsMM(bool clip) const
{
    const QRectF page(0, 0, m_pageWidthMM, m_pageHeightMM);
    QRectF bounds;
    bool first = true;
    for (QGraphicsItem *item : pageItems()) {
        if (!dynamic_cast<CanvasItem *>(item))
            continue;
        // Straight into page mm: through the zoom and back would add noise
        // that can cost a column of pixels.
        QRectF r = item->mapRectToParent(item->boundingRect());
        if (clip) {
            r = r.intersected(page);
            if (r.isEmpty())
                continue;
        }
        bounds = first ? r : bounds.united(r);
        first = false;
    }
    return bounds;
}

QRectF RipCanvas::contentBoundsMM() const
{
    return itemBoundsMM(false);
}

QRectF RipCanvas::exportBoundsMM() const
{
    return itemBoundsMM(true);
}

bool RipCanvas::hasContentOutsideCanvas() const
{
    const QRectF content = contentBoundsMM();
    return !content.isEmpty() && !QRectF(0, 0, m_pageWidthMM, m_pageHeightMM).contains(content);
}

double RipCanvas::maxImageDpi() const
{
    double best = 0;
    auto consider = [&best](QGraphicsItem *item) {
        if (auto *image = dynamic_cast<ImageItem *>(item))
            best = std::max({best, image->originalDpiX(), image->originalDpiY()});
    };
    for (QGraphicsItem *item : pageItems()) {
        consider(item);
        if (dynamic_cast<GroupItem *>(item))
            for (QGraphicsItem *child : item->childItems())
                consider(child);
    }
    return best > 0 && std::isfinite(best) ? best : 300.0;
}

bool RipCanvas::isExporting() const
{
    return m_export->exporting;
}

bool RipCanvas::pageHeldByExport() const
{
    return m_export->exporting;
}

QString RipCanvas::lastExportPath() const
{
    return m_export->path;
}

ExportSettings RipCanvas::lastExportSettings() const
{
    return m_export->settings;
}

QString RipCanvas::lastExportRefusal() const
{
    return m_export->refusal;
}

void RipCanvas::cancelExport()
{
    m_export->cancelRequested = true;
    m_export->roomCallOff = true;
}

RipCanvas::ErrorCode RipCanvas::exportAsTIFF(const QString &path, const ExportSettings &settings, bool async)
{
    ExportJob &job = *m_export;
    auto refuse = [this](ErrorCode code) {
        emit errorOccurred(code);
        return code;
    };
    if (job.exporting)
        return refuse(ExportInProgress);
    // The page is not yet what it will be: pictures still to come.
    if (isReadingPictures())
        return refuse(ExportPicturesPending);
    if (pageItems().isEmpty())
        return refuse(ExportNothingToExport);
    const QRectF region = settings.region == 1 ? QRectF(0, 0, m_pageWidthMM, m_pageHeightMM) : exportBoundsMM();
    if (region.isEmpty())
        return refuse(ExportNothingToExport);
    const double dpi = settings.dpi > 0 ? settings.dpi : maxImageDpi();
    const double widthMM = settings.widthMM > 0 ? settings.widthMM : region.width();
    const double heightMM = settings.heightMM > 0 ? settings.heightMM : region.height();
    const qint64 pixelWidth = ExportPlan::pixelCount(widthMM, dpi);
    const qint64 pixelHeight = ExportPlan::pixelCount(heightMM, dpi);
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return refuse(ExportNothingToExport);
    if (pixelWidth > ExportPlan::kMaxSidePixels || pixelHeight > ExportPlan::kMaxSidePixels)
        return refuse(ExportTooLarge);

    // The channels and tags decide the file's size, which a classic TIFF
    // must be able to hold: refused now rather than after hours of writing.
    const bool cmyk = settings.colorMode == 1 && !settings.outline;
    QList<QPointer<ImageItem>> cmykImages;
    CmykExportTags tags;
    if (cmyk) {
        QVector<const CmykSource *> sources;
        for (QGraphicsItem *item : m_scene->items(Qt::AscendingOrder)) {
            if (ImageItem *image = cmykImage(item)) {
                cmykImages.append(image);
                sources.append(image->cmykSource());
            }
        }
        tags = CmykExportTags::collect(sources,
                                       sources.isEmpty() ? profileBytes(currentOutputCmykProfile()) : QByteArray());
    }
    const int samples = cmyk ? 4 + tags.spots : 4;
    if (ExportPlan::fileBytes(pixelWidth, pixelHeight, samples, tags.tagBytes()) > ExportPlan::kMaxClassicTiffBytes)
        return refuse(ExportTooLarge);

    // What the export holds, reserved from the memory room before any of
    // it is taken, beside what the page's pictures keep: refused by name
    // where the room cannot hold it beside them, granted at once where the
    // room has it now; else an asynchronous export waits for it off the
    // window's thread, a synchronous one here.
    QList<QGraphicsItem *> tree;
    collectTree(pageItems(), tree);
    const std::uint64_t holds = exportHolds(tree, pixelWidth, pixelHeight, samples, dpi, cmyk);
    const std::string what =
        "the page's export of " + std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) + " pixels";
    job.refusal.clear();
    job.roomCallOff = false;
    const std::string never =
        MemoryRoom::process().neverFits(holds, what, m_pictureReads->kept(), PictureHold::kKeepers);
    if (!never.empty()) {
        job.refusal = QString::fromStdString(never);
        return refuse(ExportMemoryRoom);
    }
    const std::atomic<bool> now{true};
    job.room = MemoryRoom::process().reserve(holds, what, async ? &now : nullptr);
    if (!job.room && !job.room.calledOff()) {
        job.refusal = QString::fromStdString(job.room.refusal());
        return refuse(ExportMemoryRoom);
    }

    // Nothing selected is rendered into the file: no frames, no handles.
    job.savedItems.clear();
    job.savedSelection.clear();
    for (QGraphicsItem *item : pageItems()) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (!object)
            continue;
        job.savedItems.append(object);
        if (object->isSelected()) {
            job.savedSelection.append(object);
            object->setSelected(false);
        }
    }
    m_scene->setShowPageBackground(false);
    m_scene->update();

    job.rectMM = QRectF(region.left(), region.top(), widthMM, heightMM);
    job.exporting = true;
    job.async = async;
    job.cancelRequested = false;
    job.stripsOk = true;
    job.result = NoError;
    job.path = path;
    job.settings = settings;
    job.pixelWidth = int(pixelWidth);
    job.pixelHeight = int(pixelHeight);
    job.dpi = dpi;
    job.cmyk = cmyk;
    job.nextRow = 0;
    job.cmykImages = cmykImages;
    job.tags = tags;

    if (!beginExport()) {
        job.writer.abort();
        job.room.release();
        restoreExportSceneState();
        job.exporting = false;
        return refuse(ExportWriteFailed);
    }
    if (settings.outline)
        applyOutlineToItems(settings);
    else
        clearOutlineFromItems();

    if (async) {
        if (job.room) {
            QMetaObject::invokeMethod(this, "processNextExportStrip", Qt::QueuedConnection);
            return NoError;
        }
        auto *watcher = new QFutureWatcher<void>(this);
        job.roomWait = QtConcurrent::run(&job.rowThread, [&job, holds, what] {
            job.room = MemoryRoom::process().reserve(holds, what, &job.roomCallOff);
        });
        connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
            watcher->deleteLater();
            // An export that ended meanwhile no longer waits for it.
            if (m_export->roomWait == watcher->future())
                processNextExportStrip();
        });
        watcher->setFuture(job.roomWait);
        return NoError;
    }
    while (job.exporting)
        stepExport();
    return job.result;
}

void RipCanvas::processNextExportStrip()
{
    if (!m_export->exporting)
        return;
    if (stepExport() && m_export->exporting)
        QMetaObject::invokeMethod(this, "processNextExportStrip", Qt::QueuedConnection);
}

bool RipCanvas::stepExport()
{
    ExportJob &job = *m_export;
    if (job.cancelRequested) {
        finishExport(ExportCancelled);
        return false;
    }
    if (!job.room) { // its wait for the room ended without it
        job.refusal = QString::fromStdString(job.room.refusal());
        finishExport(job.room.calledOff() ? ExportCancelled : ExportMemoryRoom);
        return false;
    }
    if (job.nextRow >= job.pixelHeight) {
        finishExport(job.stripsOk ? NoError : ExportWriteFailed);
        return false;
    }
    const int first = job.nextRow;
    if (!writeExportRows()) {
        job.stripsOk = false;
        finishExport(ExportWriteFailed);
        return false;
    }
    // A signal for each strip written.
    for (int end = first; end < job.nextRow;) {
        end = std::min(end + kExportRowsPerStrip, job.nextRow);
        emit exportProgress(int(qint64(end) * 100 / job.pixelHeight));
    }
    return true;
}

void RipCanvas::finishExport(ErrorCode code)
{
    ExportJob &job = *m_export;
    if (!job.finishWriting() && code == NoError)
        code = ExportWriteFailed;
    if (code == NoError) {
        if (!job.writer.commit())
            code = ExportWriteFailed;
    } else {
        job.writer.abort(); // an existing file at the path stays as it was
    }
    releaseExportItems(job);
    restoreExportSceneState();
    job.result = code;
    job.exporting = false;
    emit exportFinished(job.path, code);
    if (code != NoError && code != ExportCancelled)
        emit errorOccurred(code);
}

void RipCanvas::dropExport()
{
    ExportJob &job = *m_export;
    if (!job.exporting)
        return;
    job.finishWriting();
    job.writer.abort();
    releaseExportItems(job);
    job.savedItems.clear();
    job.savedSelection.clear();
    job.exporting = false;
    m_scene->setProperty("exporting", false);
}

void RipCanvas::restoreExportSceneState()
{
    ExportJob &job = *m_export;
    m_scene->setShowPageBackground(true);
    m_scene->update();
    for (const QPointer<QGraphicsObject> &item : qAsConst(job.savedSelection))
        if (item && job.savedItems.contains(item))
            item->setSelected(true);
    job.savedItems.clear();
    job.savedSelection.clear();
#ifndef PLATE_LAYOUT_D
    if (m_root)
        m_root->setTransform(job.savedRootTransform);
#endif
    m_view->setUpdatesEnabled(true);
    m_view->setEnabled(true);
    clearOutlineFromItems();
#ifndef PLATE_LAYOUT_D
    if (m_outlinePreview)
        showOutlinePreview();
    // The view may have changed size while it could not follow.
    scheduleAutoFitCheck();
#endif
}

bool RipCanvas::beginExport()
{
    ExportJob &job = *m_export;
#ifndef PLATE_LAYOUT_D
    // Scene coordinates become page mm for the renders.
    job.savedRootTransform = m_root ? m_root->transform() : QTransform();
    if (m_root)
        m_root->setTransform(QTransform());
#endif
    m_view->setUpdatesEnabled(false);
    m_view->setEnabled(false);

    TiffExportWriter::Format format;
    format.width = job.pixelWidth;
    format.height = job.pixelHeight;
    format.dpi = job.dpi;
    format.cmyk = job.cmyk;
    format.spots = job.tags.spots;
    format.inkNames = job.tags.inkNames;
    format.photoshop = job.tags.photoshop;
    format.iccProfile = job.tags.iccProfile;
    if (!job.writer.open(job.path, format))
        return false;

    // Images and codes render at the export resolution, grouped ones too.
    QList<QGraphicsItem *> tree;
    collectTree(pageItems(), tree);
    job.images.clear();
    job.barcodes.clear();
    for (QGraphicsItem *item : qAsConst(tree)) {
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            job.images.append(image);
            image->setTargetExportDpi(job.dpi);
        } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
            job.barcodes.append(code);
            code->setTargetExportDpi(job.dpi);
        }
    }

    for (ExportJob::Chunk &chunk : job.chunks)
        chunk = ExportJob::Chunk();
    job.releaseTransform();
    if (job.cmyk) {
        // One transform for the whole file, so that every strip is
        // converted alike.
        cmsHPROFILE input = currentInputProfile(), output = currentOutputCmykProfile();
        if (input && output)
            job.transform = cmsCreateTransform(input, TYPE_RGBA_8, output, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
        job.composers.clear();
        for (int i = 0; i < stripSlices(); ++i)
            job.composers.push_back(std::make_unique<CmykRowComposer>(job.pixelWidth, job.tags.spots, job.transform));
    }
    job.strip.assign(std::size_t(kExportRowsPerStrip) * std::size_t(job.writer.rowBytes()), 0);
    job.written.assign(job.strip.size(), 0);
    return true;
}

bool RipCanvas::renderExportChunk(int firstRow)
{
    ExportJob &job = *m_export;
    const int rows = std::min(kExportChunkRows, job.pixelHeight - firstRow);
    const double mmPerRow = job.rectMM.height() / job.pixelHeight;
    const QRectF source(job.rectMM.left(), job.rectMM.top() + firstRow * mmPerRow, job.rectMM.width(),
                        rows * mmPerRow);
    // Images wholly above this chunk are done with.
    for (const QPointer<ImageItem> &image : qAsConst(job.images))
        if (image && image->isVisible() && image->sceneBoundingRect().bottom() < source.top())
            image->clearHighResCache();
    ExportJob::Chunk &chunk = job.chunkAt(firstRow);
    chunk.firstRow = -1;
    chunk.overlays.clear();
    // An image whose export copy cannot be made would vanish from the file.
    // Copies of one picture at one size share one export copy.
    QList<ImageItem *> ready;
    for (const QPointer<ImageItem> &image : qAsConst(job.images)) {
        if (!image || !image->isVisible() || !image->sceneBoundingRect().intersects(source))
            continue;
        const bool shared = std::any_of(ready.cbegin(), ready.cend(),
                                        [&](const ImageItem *alike) { return image->shareExportRendering(*alike); });
        if (!shared && !image->exportRenderingReady())
            return false;
        ready.append(image.data());
    }
    // Two buffers serve every chunk of the page, in turn.
    if (chunk.image.isNull()) {
        chunk.image = QImage(job.pixelWidth, std::min(kExportChunkRows, job.pixelHeight),
                             QImage::Format_ARGB32_Premultiplied);
        if (chunk.image.isNull())
            return false;
    }
    // Cleared to transparent (all bytes 0) in bands on all cores.
    const std::size_t rowBytes = std::size_t(chunk.image.bytesPerLine());
    uchar *const bits = chunk.image.bits();
    const int rowsInChunk = chunk.image.height(), bands = stripSlices();
    QVector<int> bandIndexes(bands);
    std::iota(bandIndexes.begin(), bandIndexes.end(), 0);
    QtConcurrent::blockingMap(bandIndexes, [&](int band) {
        const int from = rowsInChunk * band / bands, to = rowsInChunk * (band + 1) / bands;
        std::memset(bits + std::size_t(from) * rowBytes, 0, std::size_t(to - from) * rowBytes);
    });
    ExportingMark mark(m_scene);
    {
        QPainter painter(&chunk.image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        m_scene->render(&painter, QRectF(0, 0, job.pixelWidth, rows), source, Qt::IgnoreAspectRatio);
    }
    if (job.cmyk && !job.cmykImages.isEmpty() && !renderCmykOverlays(source, firstRow, rows))
        return false;
    chunk.firstRow = firstRow;
    return true;
}

// For every CMYK image in the chunk, the coverage of the other items painted
// above it there: its separations give way to them in that measure.
bool RipCanvas::renderCmykOverlays(const QRectF &sourceMM, int firstRow, int rows)
{
    ExportJob &job = *m_export;
    const double mmPerRow = job.rectMM.height() / job.pixelHeight;
    const double mmPerCol = job.rectMM.width() / job.pixelWidth;
    const QList<QGraphicsItem *> order = m_scene->items(Qt::AscendingOrder);
    for (const QPointer<ImageItem> &image : qAsConst(job.cmykImages)) {
        if (!image || !image->isVisible())
            continue;
        const QRectF box = image->sceneBoundingRect();
        if (!box.intersects(sourceMM))
            continue;
        const int x0 = std::max(0, pixelIndex(std::floor((box.left() - job.rectMM.left()) / mmPerCol)));
        const int x1 = std::min(job.pixelWidth - 1, pixelIndex(std::ceil((box.right() - job.rectMM.left()) / mmPerCol)));
        const int y0 = std::max(firstRow, pixelIndex(std::floor((box.top() - job.rectMM.top()) / mmPerRow)));
        const int y1 =
            std::min(firstRow + rows - 1, pixelIndex(std::ceil((box.bottom() - job.rectMM.top()) / mmPerRow)));
        if (x1 < x0 || y1 < y0)
            continue;
        const QRectF areaMM(job.rectMM.left() + x0 * mmPerCol, job.rectMM.top() + y0 * mmPerRow,
                            (x1 - x0 + 1) * mmPerCol, (y1 - y0 + 1) * mmPerRow);
        QList<QGraphicsItem *> above;
        for (int i = order.indexOf(image.data()) + 1; i > 0 && i < order.size(); ++i) {
            QGraphicsItem *item = order.at(i);
            if (!dynamic_cast<CanvasItem *>(item) || dynamic_cast<GroupItem *>(item) || cmykImage(item) ||
                !item->isVisible() || !item->sceneBoundingRect().intersects(areaMM))
                continue;
            above.append(item);
        }
        if (above.isEmpty())
            continue;
        QImage coverage(x1 - x0 + 1, y1 - y0 + 1, QImage::Format_ARGB32_Premultiplied);
        if (coverage.isNull())
            return false;
        coverage.fill(Qt::transparent);
        const QTransform toPixels = QTransform::fromTranslate(-job.rectMM.left(), -job.rectMM.top()) *
                                    QTransform::fromScale(1 / mmPerCol, 1 / mmPerRow) *
                                    QTransform::fromTranslate(-x0, -y0);
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (QGraphicsItem *item : qAsConst(above)) {
            QStyleOptionGraphicsItem option;
            option.exposedRect = item->boundingRect();
            painter.save();
            painter.setTransform(item->sceneTransform() * toPixels);
            painter.setOpacity(item->effectiveOpacity());
            item->paint(&painter, &option, nullptr);
            painter.restore();
        }
        painter.end();
        job.chunkAt(firstRow).overlays.append({static_cast<QGraphicsObject *>(image.data()), coverage, x0, y0});
    }
    return true;
}

bool RipCanvas::writeExportRows()
{
    ExportJob &job = *m_export;
    const int first = job.nextRow;
    const int bandFirst = first / kExportChunkRows * kExportChunkRows;
    const int bandEnd = std::min(bandFirst + kExportChunkRows, job.pixelHeight);
    // The first band is rendered in a turn of its own; every later one
    // beside the rows of the band before. A turn renders one band at most.
    const bool renderedNow = job.chunkAt(bandFirst).firstRow != bandFirst;
    if (renderedNow && !renderExportChunk(bandFirst))
        return false;
    const QList<CmykPlacement> placements =
        job.cmyk ? cmykPlacements(job, bandFirst, bandEnd - bandFirst) : QList<CmykPlacement>();
    const ExportJob::Chunk &band = job.chunkAt(bandFirst);
    std::atomic<bool> rendered{false};
    int written = 0;
    if (!renderedNow && bandEnd < job.pixelHeight && job.chunkAt(bandEnd).firstRow != bandEnd) {
        // While this thread renders the next band into the other buffer, the
        // strips of this one are made and written on others, until it is
        // done; no work outlives the turn.
        QFuture<int> rows = QtConcurrent::run(&job.rowThread, [&] {
            return writeBandRows(job, band, first, bandEnd, placements, rendered);
        });
        const bool ok = renderExportChunk(bandEnd);
        rendered = true;
        written = rows.result();
        if (!ok)
            return false;
    } else {
        rendered = true;
        written = writeBandRows(job, band, first, bandEnd, placements, rendered);
    }
    if (written < 0)
        return false;
    job.nextRow = first + written;
    return true;
}

int RipCanvas::stripSlices()
{
    return std::clamp(QThread::idealThreadCount(), 1, kExportRowsPerStrip);
}

void RipCanvas::applyOutlineToItems(const ExportSettings &settings)
{
    for (QGraphicsItem *item : pageItems())
        if (auto *image = dynamic_cast<ImageItem *>(item))
            image->setOutline(true, settings.outlineColor, settings.outlineWidthMM);
}

void RipCanvas::clearOutlineFromItems()
{
    for (QGraphicsItem *item : pageItems())
        if (auto *image = dynamic_cast<ImageItem *>(item))
            image->clearOutline();
}

#ifndef PLATE_LAYOUT_D
void RipCanvas::setOutlinePreview(bool on)
{
    m_outlinePreview = on;
    if (!pageHeldByExport()) // else shown when the export ends
        showOutlinePreview();
}

void RipCanvas::showOutlinePreview()
{
    for (QGraphicsItem *item : pageItems())
        if (auto *image = dynamic_cast<ImageItem *>(item))
            image->setOutline(m_outlinePreview, m_outlineColor, m_outlineWidthMM);
}

void RipCanvas::setOutlinePreviewParams(const QColor &color, double widthMM)
{
    m_outlineColor = color;
    m_outlineWidthMM = widthMM;
    if (m_outlinePreview)
        setOutlinePreview(true);
}
#endif
