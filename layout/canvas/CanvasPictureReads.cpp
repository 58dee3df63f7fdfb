#include "CanvasPictureReads.h"

#include "CmykSource.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

namespace {

bool finitePositive(double v)
{
    return std::isfinite(v) && v > 0;
}

// What the window's thread draws of a picture read: the picture as pixmaps
// hold it, and the screen copy of each view with its colour preview, as the
// image item would make them. False when there was no memory for them.
bool makeCopies(CanvasPictureReads::Read &read, const QVector<CanvasPictureReads::View> &views,
                const DisplayCopy::Formats &formats, const PreviewTransform::Source &preview)
{
    LoadedImage &loaded = read.loaded;
    loaded.image = DisplayCopy::asPixmapHolds(std::move(loaded.image), formats);
    if (loaded.image.isNull())
        return false;
    const QImage &source = loaded.image;
    const double widthMM = source.width() / loaded.dpiX * 25.4;
    const double heightMM = source.height() / loaded.dpiY * 25.4;
    for (const CanvasPictureReads::View &view : views) {
        QImage shown;
        if (view.newItem)
            shown = DisplayCopy::ofPicture(source, loaded.dpiX, loaded.dpiY, widthMM, heightMM);
        else if (finitePositive(view.widthMM) && finitePositive(view.heightMM))
            shown = DisplayCopy::ofPart(source, DisplayCopy::cropPixels(view.cropMM, widthMM, heightMM, source.size()),
                                        view.widthMM, view.heightMM);
        else
            shown = DisplayCopy::ofPart(source, source.rect(), widthMM, heightMM);
        shown = DisplayCopy::asPixmapHolds(std::move(shown), formats);
        // A separated TIFF's image shows its own pixels, not a preview.
        if (!loaded.cmyk)
            read.previews.append(DisplayCopy::asPixmapHolds(PreviewTransform::simulate(shown, preview), formats));
        read.displays.append(std::move(shown));
    }
    read.previewProfile = preview.changeCount;
    return true;
}

// What the copies of the views hold beside a picture of `pixels`: a copy of
// it as pixmaps hold it, and each screen copy with its preview (and the
// preview's conversion for pixmaps).
ImageLoader::Beside copiesBeside(const QVector<CanvasPictureReads::View> &views)
{
    return [views](const QSize &pixels) {
        std::uint64_t bytes = DisplayCopy::pixmapBytes(pixels);
        for (const CanvasPictureReads::View &view : views)
            bytes += 3 * (view.newItem || !finitePositive(view.widthMM) || !finitePositive(view.heightMM)
                              ? DisplayCopy::newItemBytes(pixels)
                              : DisplayCopy::pixmapBytes(DisplayCopy::size(view.widthMM, view.heightMM)));
        return bytes;
    };
}

// What a picture read keeps once on the page: its pixels as pixmaps hold
// them, its separations, and each screen copy and colour preview (once
// where one is another's pixels).
std::uint64_t keptBytes(const CanvasPictureReads::Read &read)
{
    std::uint64_t bytes = 0;
    std::set<const uchar *> counted;
    const auto count = [&](const QImage &image) {
        if (!image.isNull() && counted.insert(image.constBits()).second)
            bytes += std::uint64_t(image.sizeInBytes());
    };
    count(read.loaded.image);
    for (const QImage &display : read.displays)
        count(display);
    for (const QImage &preview : read.previews)
        count(preview);
    if (read.loaded.cmyk)
        bytes += std::uint64_t(read.loaded.cmyk->samples.size());
    return bytes;
}

} // namespace

struct CanvasPictureReads::Batch
{
    QVector<Wanted> wanted;
    std::atomic<bool> callOff{false};
    std::vector<Read> reads; // the reading thread's until its future ends
    Done done;
};

CanvasPictureReads::CanvasPictureReads(QObject *parent)
    : QObject(parent), m_formats(DisplayCopy::Formats::ofScreen())
{
    // One read at a time: the page's pictures come in the order asked, and
    // none of its reads waits for the memory room behind another of them.
    m_pool.setMaxThreadCount(1);
}

CanvasPictureReads::~CanvasPictureReads()
{
    blockSignals(true);
    callOffAll();
    m_pool.waitForDone();
}

void CanvasPictureReads::read(const QVector<Wanted> &wanted, Done done)
{
    auto batch = std::make_shared<Batch>();
    batch->wanted = wanted;
    batch->done = std::move(done);
    m_batches.push_back(batch);
    auto *watcher = new QFutureWatcher<void>(this);
    const std::weak_ptr<Batch> mine = batch;
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, mine] {
        watcher->deleteLater();
        const std::shared_ptr<Batch> ended = mine.lock();
        const auto it = std::find(m_batches.begin(), m_batches.end(), ended);
        if (!ended || it == m_batches.end())
            return; // called off: nobody hears of it
        m_batches.erase(it);
        ended->done(ended->reads);
        if (m_batches.empty())
            emit sigIdle();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [batch, formats = m_formats, preview = PreviewTransform::source(),
                                                   kept = m_kept] {
        for (const Wanted &one : qAsConst(batch->wanted)) {
            if (batch->callOff.load())
                return;
            Read read;
            read.path = one.path;
            read.ok = ImageLoader::load(one.path, &read.loaded, &batch->callOff, copiesBeside(one.views), kept->load());
            if (read.ok && !makeCopies(read, one.views, formats, preview)) {
                read.ok = false;
                read.loaded = LoadedImage();
                read.loaded.error = QStringLiteral("the picture cannot be decoded");
            }
            // Read: the reservation keeps what the images will hold of it,
            // for as long as they do.
            if (read.ok) {
                read.loaded.room.keepOnly(keptBytes(read));
                read.hold = std::make_shared<PictureHold>(std::move(read.loaded.room), kept);
            }
            read.loaded.room.release();
            batch->reads.push_back(std::move(read));
        }
    }));
}

void CanvasPictureReads::callOffAll()
{
    if (m_batches.empty())
        return;
    for (const std::shared_ptr<Batch> &batch : m_batches)
        batch->callOff = true;
    m_batches.clear();
    emit sigIdle();
}
