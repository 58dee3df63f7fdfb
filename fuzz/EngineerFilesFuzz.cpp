// The files the engineering page reads from outside, on any bytes: the first
// byte picks the reader (a waveform set's head types, the print log, the
// autostart entry), the rest is the file.
#include "AutoStartEntry.h"
#include "HeadWaveParams.h"
#include "PrintLogReader.h"
#include "WaveConfigIni.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void writeFile(const std::string &path, const uint8_t *data, size_t size)
{
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_engineer_files";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const std::string dir = "/tmp/trelvo-fuzz-eng-" + std::to_string(::getpid());
    static const bool made = QDir().mkpath(QString::fromStdString(dir + "/autostart"));
    (void)made;
    if (size == 0)
        return 0;
    switch (data[0] % 3) {
    case 0: {
        const std::string path = dir + "/PW.bat";
        writeFile(path, data + 1, size - 1);
        static auto table = std::make_unique<HeadTypeTable>();
        WaveConfigIni ini;
        ini.setPath(path);
        ini.readHeadTypes(*table);
        break;
    }
    case 1: {
        const std::string path = dir + "/Info.data";
        writeFile(path, data + 1, size - 1);
        std::vector<PrintLogReader::Entry> entries;
        PrintLogReader::read(QString::fromStdString(path), entries);
        PrintLogReader::areaSum(QString::fromStdString(path));
        break;
    }
    default: {
        writeFile(dir + "/autostart/" + AutoStartEntry::kFileName, data + 1, size - 1);
        AutoStartEntry(QString::fromStdString(dir)).isSet(QStringLiteral("/opt/trelvo/TrelvoPrinterApp"));
        break;
    }
    }
    return 0;
}
