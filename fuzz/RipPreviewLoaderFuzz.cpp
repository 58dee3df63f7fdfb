// The RIP dialog's preview decode on any bytes, written to a file as the
// dialog reads pictures: whatever Qt's readers take, TIFF by libtiff; and
// its PNG row read and a JPEG's segments on the same bytes in memory.
#include "FuzzInput.h"
#include "JpegMarkers.h"
#include "MemoryRoom.h"
#include "PngRowReader.h"
#include "RipPreviewLoader.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rip_preview";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // A small bound of a read for display and a small room: what a read
    // holds stays small (run with -malloc_limit_mb: a read that allocates
    // beyond them is a finding).
    static const bool bounds = ::setenv(MemoryRoom::displaySetting().variable, "32", 1) == 0
                               && ::setenv(MemoryRoom::roomSetting().variable, "64", 1) == 0;
    (void)bounds;
    // A small side: a picture a little larger is already sampled. The
    // dialog's band, and one so small that a small TIFF in one strip is
    // read row by row.
    constexpr int kSide = 64;
    const QString path = QString::fromStdString(fuzzinput::writeTemp(data, size, ""));
    const JpegMarkers jpeg = JpegMarkers::read(
        [data, size](void *to, std::size_t n, std::uint64_t offset) {
            const std::size_t got = offset < size ? std::min<std::size_t>(n, std::size_t(size - offset)) : 0;
            std::memcpy(to, data + offset, got);
            return got;
        },
        JpegMarkers::Walk::Whole);
    const std::int64_t coefficients = jpeg.coefficientBytes();
    for (const qint64 band : {RipPreviewLoader::kMaxBandBytes, qint64(16) << 10}) {
        const RipPreviewLoader::Preview p = RipPreviewLoader::load(path, kSide, band);
        const qint64 decoded = qint64(p.decodedSize.width()) * p.decodedSize.height();
        // What the loader bounds by the bound of a read for display: a JPEG
        // held whole in its scans by its coefficients, whatever size it is
        // decoded at; any other picture by the pixels held while it is
        // decoded, 4 bytes each.
        const qint64 most = qint64(MemoryRoom::displayReadBytes());
        const bool inScans = jpeg.frameMarker != 0 && !jpeg.decodesInOneScan()
                             && p.decodedSize == QSize(jpeg.width, jpeg.height);
        const bool beyond = inScans ? coefficients < 0 || coefficients > most : decoded * 4 > most;
        if ((!p.image.isNull() && (qMax(p.image.width(), p.image.height()) > kSide || p.tooLarge)) || beyond)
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

    const std::int64_t fewest = jpeg.fewestCodedBytes();
    if (coefficients < -1 || fewest < -1 || (coefficients >= 0) != (fewest >= 0)
        || (coefficients >= 0 && (jpeg.width <= 0 || jpeg.height <= 0 || fewest > coefficients)))
        __builtin_trap();
    return 0;
}
