// Parameter files imported by the engineering window: any bytes as the file
// to settle against a program folder with one waveform folder and one
// cleaning file. What is settled names only those (or none), and settles
// again.
#include "EngineerSaveRoads.h"

#include <QByteArray>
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QString name = QStringLiteral("fuzzed.xml");
    const EngineerSaveRoads::Settled s = EngineerSaveRoads::settle(bytes, name, dir.path());
    if (!s.ok)
        return 0;
    // An entry names that folder or file, or none.
    if ((!s.waveDir.isEmpty() && s.waveDir != QLatin1String("W1")) || (!s.clean.isEmpty() && s.clean != QLatin1String("c1.txt")))
        __builtin_trap();
    if (!EngineerSaveRoads::settle(s.content, name, dir.path()).ok)
        __builtin_trap();
    return 0;
}
