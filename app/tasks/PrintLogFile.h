#pragma once
#include "PrintLogRecord.h"

#include <QString>

// The print log "Info.data" in the program folder: records appended, oldest
// first. The file is rewritten through a temporary file, so a power cut
// leaves the old log or the new one, never a torn record.
class PrintLogFile
{
public:
    static QString filePath(const QString &programDir);
    static bool append(const QString &programDir, const PrintLogRecord &record);
};
