// paramtuner_gen_english OUTPUT
//
// Writes "System/english.xml": the tree of the default parameter file, its
// head group in the tool's editing layout, with English names and
// descriptions. The tool shows them in place of the file's own texts when
// English is chosen.
#include "CPrintParam.h"
#include "DefaultPrinterConfig.h"
#include "HeadConfigLayout.h"
#include "ParamEnglishNames.h"
#include "ParamFile.h"

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    DefaultPrinterConfig::fill(*record);
    CPrintParam printParam;
    ParamGroup tree = printParam.printerTree(*record);
    HeadConfigLayout(printParam).toEditing(tree);
    for (const std::string &key : ParamEnglishNames::apply(tree))
        std::fprintf(stderr, "warning: no English name for %s\n", key.c_str());
    if (!SaveParamFile(argv[1], tree)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
