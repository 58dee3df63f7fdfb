#pragma once
#include "TlPrintTask.h"
#include "TlPrinterConfig.h"

#include <QString>

// The task of a test print: the head charts, the correction charts (from a
// chart file in "TestFile" when the configuration asks for one), the
// positioning template and the other charts of the board, by test code.
class TestTaskBuilder
{
public:
    static constexpr unsigned kFirstCode = 40000;
    static constexpr unsigned kLastCode = 40999;
    static constexpr unsigned kTemplateCode = 40010;

    // The chart file a code prints, relative to the program folder, when the
    // configuration switches that chart to a file; empty otherwise.
    static QString chartFile(unsigned code, const TL_PRINTER_CONFIG &cfg);
    // The folder of the test-chart PRN files for the heads and colours of
    // the configuration, below the program folder: "TestFile/i3200_4C".
    static QString chartFolder(const TL_PRINTER_CONFIG &cfg);
    // The pass a chart file prints with; 0 when a divisor is 0.
    static int chartPass(const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg);
    // Builds the task of a code in 40000..40999 into task (false outside).
    // templateInfo is the selected task's header, for the positioning template.
    static bool build(unsigned code, const TL_PRINTER_CONFIG &cfg, const QString &programDir,
                      const TL_PRN_IMAGE_INFO &templateInfo, TL_PRINT_TASK *task);
};
