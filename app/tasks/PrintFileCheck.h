#pragma once
#include "TlPrnImageInfo.h"

#include <QString>

// A print file judged as it is now, as every road that adds or sends one
// judges it: not there, its header not whole, a layout the board refuses, or a
// length other than its header's (a copy still under way, a stream cut off,
// bytes after the raster that readers taking the rows from the file's end
// would read as rows). The file a task names may change after the task was
// made, so the send judges it again.
class PrintFileCheck
{
public:
    enum Fault {
        None,
        NothingToPrint, // a resolution, width or height of 0
        BadLayout,      // planes, line length or bit depth the board refuses
        CutShort,       // fewer bytes than the header promises
        Overlong,       // bytes after the raster
        NoHeader,       // no whole header: an empty file, one cut inside its header
        Unreadable,     // no regular file there, or one that does not open
    };
    // When the operator is told: the file was being added, or sent to print.
    enum class At { Add, Send };

    // The file's fault; info, when given and the fault is None, gets its
    // header's image information (nSignature..nDotBit, nPassNum kept).
    static Fault check(const QString &path, TL_PRN_IMAGE_INFO *info = nullptr);
    // The operator's text of a fault, "%1" for the file: the English source
    // of the translation.
    static const char *text(Fault fault, At at);
    // Whether two image records say the same of a file: kind, resolution,
    // size, planes, line length and bit depth (nPassNum is the task's).
    static bool sameHeader(const TL_PRN_IMAGE_INFO &a, const TL_PRN_IMAGE_INFO &b);
};
