#pragma once
#include "TlPrintTask.h"
#include "TlPrinterConfig.h"

#include <QString>

class TaskCodeRenderer;
class TaskSettings;

// Makes print tasks: from a PRN file on disk, or from a raster received in
// memory. Both take the task settings and the printer configuration.
class PrintTaskFactory
{
public:
    PrintTaskFactory(const TaskSettings &settings, TaskCodeRenderer &code);

    // Header of a PRN file into nSignature..nDotBit of info (nPassNum kept).
    static bool GetPrnFileInfo(const QString &path, TL_PRN_IMAGE_INFO *info);

    // Both fail when the printer configuration cannot be read; a file task
    // also when the header cannot be read or the path cannot be stored whole.
    bool createPrintTask(TL_PRINT_TASK_EA &task, const QString &path);
    bool createMemoryTask(TL_PRINT_TASK_EA &task, TL_PRN_IMAGE_INFO &info);
    // A file task whose file now holds another raster (info: its header),
    // made again as a fresh add makes it from that file: the image
    // information and, for another size, the whole picture as its region;
    // for another resolution the pass count of the configuration and the QR
    // code drawn at it. Everything the operator set stays.
    void takeFileHeader(TL_PRINT_TASK_EA &task, const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg);

private:
    void fillCommonSettings(TL_PRINT_TASK &task) const;
    static void fillFromConfig(TL_PRINT_TASK &task, const TL_PRINTER_CONFIG &cfg);
    static int passCount(const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg);
    static void stampTaskId(TL_PRINT_TASK_EA &task);

    const TaskSettings &m_settings;
    TaskCodeRenderer &m_code;
};
