#pragma once
#include "TlPrintTask.h"

#include <QString>

#include <cstddef>

// Helpers over the print task record shared by the task lists, the print
// road and the task tables.
namespace TaskRecord {

// A record as read raw from a task or history file: size bytes (a whole
// record, or the 976 bytes of an older one) into a zeroed record, every flag
// byte made 0 or 1 (any other byte is true), and the code image address of
// the run that wrote it cleared.
TL_PRINT_TASK_EA fromRaw(const char *bytes, std::size_t size);

// The task id as text.
QString taskId(const TL_PRINT_TASK_EA &task);

// The task's PRN path (local 8-bit in the record) as a QString, "//" made "/".
QString filePath(const TL_PRINT_TASK &task);

// True when the task's PRN file exists.
bool isFilePresent(const TL_PRINT_TASK_EA &task);

// True when the board prints the task from the file it names: not a raster
// received in memory ("PRINT:MEM"), not a chart the device draws itself.
bool printsFile(const TL_PRINT_TASK &task);

// The text form logged before a task is sent: 51 "name:value" lines.
QString taskToString(const TL_PRINT_TASK &task);

} // namespace TaskRecord
