// The files the engineering page reads from outside, on any bytes: the first
// byte picks the reader (a waveform set's head types, the print log, the
// autostart entry), the rest is the file.
#include "AutoStartEntry.h"
#include "FuzzInput.h"
#include "HeadWaveParams.h"
#include "PrintLogReader.h"
#include "WaveConfigIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_engineer_files";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size == 0)
        return 0;
    const QString path = QString::fromStdString(fuzzinput::writeTemp(data + 1, size - 1, ".data"));
    switch (data[0] % 3) {
    case 0: {
        static auto table = std::make_unique<HeadTypeTable>();
        WaveConfigIni ini;
        ini.setPath(path.toStdString());
        ini.readHeadTypes(*table);
        break;
    }
    case 1: {
        std::vector<PrintLogReader::Entry> entries;
        PrintLogReader::read(path, entries);
        PrintLogReader::areaSum(path);
        break;
    }
    default: {
        // The entry stands in the autostart folder of a configuration folder.
        static const QString home = QDir::tempPath() + QStringLiteral("/trelvo-fuzz-home-%1").arg(::getpid());
        static const bool made = QDir().mkpath(home + QStringLiteral("/autostart"));
        (void)made;
        const AutoStartEntry entry(home);
        QFile::remove(entry.filePath());
        QFile::rename(path, entry.filePath());
        entry.isSet(QStringLiteral("/opt/trelvo/TrelvoPrinterApp"));
        break;
    }
    }
    return 0;
}
