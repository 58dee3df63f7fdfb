// The RIP dialog's preview decode on any bytes, written to a file as the
// dialog reads pictures: whatever Qt's readers take, TIFF by libtiff; and
// its PNG row read and JPEG header on the same bytes in memory.
#include "FuzzInput.h"
#include "JpegHeader.h"
#include "PngRowReader.h"
#include "RipPreviewLoader.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rip_preview";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // A small side: a picture a little larger is already sampled. The
    // dialog's band, and one so small that a small TIFF in one strip is
    // read row by row.
    constexpr int kSide = 64;
    const QString path = QString::fromStdString(fuzzinput::writeTemp(data, size, ""));
    for (const qint64 band : {RipPreviewLoader::kMaxBandBytes, qint64(16) << 10}) {
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide, band);
        const qint64 decoded = qint64(p.decodedSize.width()) * p.decodedSize.height();
        if ((!p.image.isNull() && (qMax(p.image.width(), p.image.height()) > kSide || p.tooLarge))
            || decoded > RipPreviewLoader::kMaxWholePixels)
            __builtin_trap();
    }

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    // Rows read whole, sampled, and refused by the bound of all rows.
    PngRowReader::Limits limits;
    limits.maxRowBytes = qint64(1) << 20;
    for (const qint64 stored : {qint64(16) << 20, qint64(4) << 10})
        for (const QSize shown : {QSize(1, 1), QSize(7, 3), QSize(kSide, kSide)}) {
            limits.maxStoredBytes = stored;
            device.seek(0);
            const PngRowReader::Result r = PngRowReader::read(&device, shown, limits);
            if ((!r.image.isNull() && (r.image.size() != shown || r.tooLarge)) || (r.image.isNull() && r.error.isEmpty()))
                __builtin_trap();
        }
    device.seek(0);
    PngRowReader::qtMisreads(&device);

    device.seek(0);
    const JpegHeader jpeg = JpegHeader::read(&device);
    const qint64 coefficients = jpeg.coefficientBytes();
    if (coefficients < -1 || (coefficients >= 0 && jpeg.size.isEmpty()))
        __builtin_trap();
    for (const QSize scaled : {QSize(1, 1), QSize(kSide, kSide), QSize(1, 65535)}) {
        const QSize at = jpeg.qtDecodeSize(scaled);
        if (!jpeg.size.isEmpty() && (at.width() > jpeg.size.width() || at.height() > jpeg.size.height()))
            __builtin_trap();
    }
    jpeg.decodesInOneScan();
    return 0;
}
