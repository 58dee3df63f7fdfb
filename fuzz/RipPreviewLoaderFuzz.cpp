// The RIP dialog's preview decode on any bytes, written to a file as the
// dialog reads pictures: whatever Qt's readers take, TIFF by libtiff.
#include "FuzzInput.h"
#include "RipPreviewLoader.h"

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
    return 0;
}
