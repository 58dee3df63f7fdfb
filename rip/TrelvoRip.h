#pragma once
#include "RipEngineApi.h"

// The RIP job runner's exports, for hosts that link libTrelvoRip.so.
extern "C" {
// 0 when ready; 0x1 libtiff, 0x10 libquill, 0x100 OpenCV, 0x1000 engine missing.
int tlRipStateCode();
// 1 running, 0 succeeded (or no job yet), -1 PDF not converted, -2 engine failed.
int tlRipResultCode();
// -1 when not ready, 100 when no job runs, else the job's percent.
double tlRipProgress();
// Starts one job (image, PRN, ICC, curve paths); false when refused.
bool tlRipStart(const char16_t paths[4][kRipPathChars], const __STRUCT_RIP_PARAM *params);
}
