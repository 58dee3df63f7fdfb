#pragma once
#include "PrnFormat.h"

// Work record of one preview job.
struct PrnGlanceWork
{
    char szPrnPath[260];
    char szBmpPath[260];
    prn::QMRX_PRN_IMAGE_INFO stHeader;
    float fProgress;
};
