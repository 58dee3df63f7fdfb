// The readers of variable-data files on any bytes: the first byte picks the
// file's suffix (text, .xls or .xlsx reader), the rest is the file.
#include "VariableData.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_variable_data";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size == 0)
        return 0;
    static const char *const kSuffixes[] = {".txt", ".xls", ".xlsx"};
    const std::string path = "/tmp/trelvo-fuzz-" + std::to_string(::getpid()) + kSuffixes[data[0] % 3];
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    QStringList rows;
    QString error;
    VariableData::readColumnData(QString::fromStdString(path), rows, &error);
    return 0;
}
