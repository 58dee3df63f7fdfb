#pragma once
#include "DisplayCopy.h"
#include "ImageLoader.h"
#include "PictureHold.h"
#include "PreviewTransform.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QThreadPool>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// Reads the pictures the canvas puts on its page off the window's thread,
// on a thread of its own (one read at a time), and makes there what the
// window's thread draws: the picture as the screen's pixmaps hold it, the
// screen copy of each image that shows it and its colour preview; then
// hands each batch's pictures on to the window's thread in the order asked,
// so that the window's thread converts and scales nothing of them. Reads
// nobody waits for any more (callOffAll: the page cleared, another document
// opened, the canvas gone) end at their next piece, or their wait for the
// memory room, and hand nothing on.
class CanvasPictureReads : public QObject
{
    Q_OBJECT
public:
    // How an image will show the picture: as a new item does (whole, at its
    // own size), or the part cropMM (mm of the whole picture at its own
    // size) at widthMM x heightMM (an image of no size: whole, at its own).
    struct View
    {
        bool newItem = true;
        QRectF cropMM;
        double widthMM = 0;
        double heightMM = 0;
    };
    struct Wanted
    {
        QString path;
        QVector<View> views;
    };
    struct Read
    {
        QString path;
        bool ok = false;
        LoadedImage loaded; // ok: the picture, as pixmaps hold it; else loaded.error says why
        QVector<QImage> displays; // ok: the screen copy of each view, in their order
        // ok: each screen copy through the preview's colour transform (none
        // for a separated TIFF, which shows its own), made while the input
        // profile had the change count previewProfile.
        QVector<QImage> previews;
        quint64 previewProfile = 0;
        // ok: what all that holds of the memory room, for the images that
        // will show it.
        std::shared_ptr<PictureHold> hold;
    };
    using Done = std::function<void(std::vector<Read> &reads)>;

    // On the window's thread: asks the screen's pixmap formats.
    explicit CanvasPictureReads(QObject *parent = nullptr);
    // Calls off the reads still running and waits for their ends.
    ~CanvasPictureReads() override;

    // Reads the pictures; `done` runs on this object's thread once all are
    // read, unless they are called off first. On the window's thread: the
    // previews are made with the input profile it has now.
    void read(const QVector<Wanted> &wanted, Done done);
    void callOffAll();
    // Whether reads are under way that will be handed on.
    bool busy() const { return !m_batches.empty(); }
    // What the pictures read here keep of the memory room now.
    std::uint64_t kept() const { return *m_kept; }

signals:
    // The last batch under way was handed on (or called off).
    void sigIdle();

private:
    struct Batch;
    DisplayCopy::Formats m_formats;
    // Beside which each read is judged.
    std::shared_ptr<PictureHold::Account> m_kept = std::make_shared<PictureHold::Account>(0);
    QThreadPool m_pool;
    std::vector<std::shared_ptr<Batch>> m_batches; // under way, in the order started
};
