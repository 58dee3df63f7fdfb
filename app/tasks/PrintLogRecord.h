#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
// A print's state as the task table's row and the print log keep it
// (40 bytes). State: 1 uploading, 2 printing, 4 finished, 5 canceled.
struct PrintStatusBlock
{
    int32_t page;       // copies done
    int32_t ypage;      // Y pages done (the device reports a float; truncated)
    double progress;    // percent
    double speed;       // m2/h as the device reports it
    double length;      // printed length, mm
    int32_t state;
    int32_t reserved;
};

// One record of the print log "Info.data" (368 bytes): the file printed, how
// far it came, the printed area and when it ended. Texts are local 8-bit.
struct PrintLogRecord
{
    char filePath[260];     // the task's cImageFilePath; "RIP - Image" for memory tasks
    uint8_t reserved260[4];
    PrintStatusBlock status;
    double area;            // printed area, m2
    char endTime[50];       // "yyyy-MM-dd HH:mm:ss"
    uint8_t padding[6];
};
#pragma pack(pop)

enum { kPrintRowUploading = 1, kPrintRowPrinting = 2, kPrintRowFinished = 4, kPrintRowCanceled = 5 };

static_assert(sizeof(PrintStatusBlock) == 40, "PrintStatusBlock is 40 bytes");
static_assert(sizeof(PrintLogRecord) == 368, "PrintLogRecord is 368 bytes");
static_assert(offsetof(PrintLogRecord, status) == 264, "status block at 264");
static_assert(offsetof(PrintLogRecord, status) + offsetof(PrintStatusBlock, state) == 296, "state at 296");
static_assert(offsetof(PrintLogRecord, area) == 304, "area at 304");
static_assert(offsetof(PrintLogRecord, endTime) == 312, "end time at 312");
