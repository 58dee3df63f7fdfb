// paramfile_gen_default OUTPUT.xml [RECORD.bin]
//
// Writes the parameter file of a configuration record: the 16048-byte record
// in RECORD.bin when given, otherwise the program's factory configuration
// (DefaultPrinterConfig). The build makes the built-in default file with it.
#include "CPrintParam.h"
#include "DefaultPrinterConfig.h"

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.xml [RECORD.bin]\n", argv[0]);
        return 2;
    }
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    DefaultPrinterConfig::fill(*record);
    if (argc == 3) {
        FILE *in = std::fopen(argv[2], "rb");
        if (!in) {
            std::fprintf(stderr, "cannot open the record file %s\n", argv[2]);
            return 1;
        }
        std::size_t n = std::fread(record.get(), 1, sizeof *record, in);
        bool longer = std::fgetc(in) != EOF;
        std::fclose(in);
        if (n != sizeof *record || longer) {
            std::fprintf(stderr, "%s is not a %zu-byte configuration record\n", argv[2], sizeof *record);
            return 1;
        }
    }
    CPrintParam mapping;
    if (!mapping.saveConfigFile(argv[1], *record)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
