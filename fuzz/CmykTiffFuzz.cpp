// The reader of separated TIFFs and the TIFF branches of the metadata
// readers on any bytes, written to a file as libtiff reads files; and the
// canvas's read of a picture of any kind on the same bytes, within a small
// memory room.
#include "CmykDetect.h"
#include "CmykSource.h"
#include "CmykTiffSource.h"
#include "ImageIcc.h"
#include "ImageLoader.h"
#include "MemoryRoom.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_cmyk_tiff";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const std::string path = "/tmp/trelvo-fuzz-" + std::to_string(::getpid()) + ".tif";
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const QString file = QString::fromStdString(path);
    // Small bounds, so that a file that declares a huge image stays cheap.
    CmykTiffImage image;
    if (CmykTiffSource::read(file, &image, qint64(16) << 20)) {
        const CmykSource &s = *image.source;
        if (s.samples.size() != qint64(s.width) * s.height * s.channels || image.preview.size() != QSize(s.width, s.height) ||
            s.inkNames.size() != s.channels - 4 || s.spotFlags.size() != size_t(s.channels - 4))
            __builtin_trap();
    }
    ImageIcc::embeddedIccProfile(file);
    CmykDetect::isCmykFile(file);
    // Read as the canvas reads what its Image button names: a picture
    // taken is whole, and its read held no more than the room.
    static const bool room = ::setenv(MemoryRoom::roomSetting().variable, "16", 1) == 0;
    (void)room;
    LoadedImage loaded;
    if (ImageLoader::load(file, &loaded)) {
        if (loaded.image.isNull() || qint64(loaded.image.width()) * loaded.image.height() * 4 > (qint64(16) << 20)
            || loaded.room.bytes() > (std::uint64_t(16) << 20) || !(loaded.dpiX > 0) || !(loaded.dpiY > 0))
            __builtin_trap();
    } else if (loaded.error.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
