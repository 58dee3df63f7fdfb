// Ink-curve files: any bytes as a curve file; what loads must write back.
#include "InkCurveFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    // One folder serves every input of the process, so each run overwrites the same file.
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/in.bin");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    // Closing flushes the buffered bytes before load opens the file by its path.
    f.close();
    InkCurveFile curves;
    const InkCurveFile::Load r = curves.load(path);
    // The point limit must hold whatever load returned, while the 65536-byte limit applies only to
    // a loaded file.
    for (const auto &points : curves.points)
        if (points.size() > std::size_t(InkCurveFile::kMaxPoints))
            __builtin_trap();
    if (r == InkCurveFile::Load::Loaded && curves.toBytes().size() > 64 * 1024)
        __builtin_trap();
    return 0;
}
