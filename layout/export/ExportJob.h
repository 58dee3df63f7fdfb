#pragma once
// Library-internal: what the canvas keeps while it exports its page.
#include "CmykExportTags.h"
#include "CmykRowComposer.h"
#include "ExportSettings.h"
#include "MemoryRoom.h"
#include "RipCanvas.h"
#include "TiffExportWriter.h"

#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QThreadPool>
#include <QTransform>
#include <QtConcurrent>

#include <atomic>
#include <memory>
#include <vector>

class BarcodeItem;
class ImageItem;

struct ExportJob
{
    // The coverage of what is painted above one CMYK image, over its part
    // of the current chunk.
    struct Overlay
    {
        QPointer<QGraphicsObject> image;
        QImage coverage;
        int x = 0; // export pixel of the coverage's top-left corner
        int y = 0;
    };
    // One band of rendered rows, with the coverages over its CMYK images.
    struct Chunk
    {
        QImage image; // premultiplied ARGB32
        int firstRow = -1;
        QList<Overlay> overlays;
    };

    bool exporting = false;
    bool async = false;
    bool cancelRequested = false;
    RipCanvas::ErrorCode result = RipCanvas::NoError;
    QString path;
    ExportSettings settings;
    QRectF rectMM;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double dpi = 0;
    bool cmyk = false;
    int nextRow = 0;
    bool stripsOk = true;
    // What the export holds of the memory room from its start to its end:
    // its bands, its strips and its images' export copies. Where it must
    // wait for others to give room back, an asynchronous export waits on
    // rowThread, until roomCallOff is set (a cancel, the canvas going);
    // refusal says why it was not granted.
    MemoryRoom::Reservation room;
    std::atomic<bool> roomCallOff{false};
    QFuture<void> roomWait;
    QString refusal;

    TiffExportWriter writer;
    // The band whose rows are being made and written, and the next one,
    // rendered meanwhile; the band's first row picks its slot.
    Chunk chunks[2];
    QTransform savedRootTransform;
    // Guarded: an item may go while the export waits between strips.
    QList<QPointer<ImageItem>> images;
    QList<QPointer<BarcodeItem>> barcodes;
    QList<QPointer<ImageItem>> cmykImages; // in painting order
    QList<QPointer<QGraphicsObject>> savedItems;
    QList<QPointer<QGraphicsObject>> savedSelection;

    CmykExportTags tags;
    cmsHTRANSFORM transform = nullptr;
    // One composer for each slice of a strip's rows made at once.
    std::vector<std::unique_ptr<CmykRowComposer>> composers;
    std::vector<uchar> strip; // the rows of one strip, as the file takes them
    // The strip before it goes to the file on a thread of its own while the
    // next one is made; one write at a time, in order.
    std::vector<uchar> written;
    QFuture<bool> writing;
    QThreadPool writerThread; // last but one: it waits for a write before the rest goes
    // Makes a band's rows and hands its strips to the writer while the GUI
    // thread renders the next band; the turn waits for it before it ends.
    QThreadPool rowThread; // last: its work uses the writer

    ExportJob()
    {
        writerThread.setMaxThreadCount(1);
        rowThread.setMaxThreadCount(1);
    }
    ~ExportJob()
    {
        // A wait for the room ends before the threads go.
        roomCallOff = true;
        roomWait.waitForFinished();
        releaseTransform();
    }
    Chunk &chunkAt(int firstRow) { return chunks[(firstRow / RipCanvas::kExportChunkRows) % 2]; }
    const Chunk &chunkAt(int firstRow) const { return chunks[(firstRow / RipCanvas::kExportChunkRows) % 2]; }
    // Waits for the strip being written: false when its write failed.
    bool finishWriting()
    {
        if (writing.isCanceled() || !writing.isStarted())
            return true;
        const bool ok = writing.result();
        writing = QFuture<bool>();
        return ok;
    }
    void releaseTransform()
    {
        if (transform)
            cmsDeleteTransform(transform);
        transform = nullptr;
        composers.clear();
    }
};
