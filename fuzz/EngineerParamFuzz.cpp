// Parameter files imported by the engineering window: any bytes as the file
// to settle against a program folder with one waveform folder and one
// cleaning file. What is settled names only those (or none), and settles again.
#include "EngineerSaveRoads.h"
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    static const bool made = QDir(dir.path()).mkpath(QStringLiteral("wave/W1"))
                             && QDir(dir.path()).mkpath(QStringLiteral("Action"))
                             && QFile(dir.path() + QStringLiteral("/Action/c1.txt")).open(QIODevice::WriteOnly);
    if (!made)
        return 0;
    const QString path = QString::fromStdString(fuzzinput::writeTemp(data, size, ".xml"));
    const EngineerSaveRoads::Settled s = EngineerSaveRoads::settleParamFile(path, dir.path());
    if (!s.ok)
        return 0;
    // An entry names that folder or file, or none.
    if ((!s.waveDir.isEmpty() && s.waveDir != QLatin1String("W1")) || (!s.clean.isEmpty() && s.clean != QLatin1String("c1.txt")))
        __builtin_trap();
    if (!EngineerSaveRoads::settleParamFile(path, dir.path()).ok)
        __builtin_trap();
    return 0;
}
