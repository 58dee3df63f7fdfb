#pragma once
// Library-internal: what the canvas keeps while it exports its page.
#include "CmykExportTags.h"
#include "CmykRowComposer.h"
#include "ExportSettings.h"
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

    TiffExportWriter writer;
    QImage chunk; // premultiplied ARGB32
    int chunkFirstRow = -1;
    QList<Overlay> overlays;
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
    QThreadPool writerThread; // last: it waits for a write before the rest goes

    ExportJob() { writerThread.setMaxThreadCount(1); }
    ~ExportJob() { releaseTransform(); }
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
