#pragma once
#include <cstdint>

#ifndef _WIN32
// The local-time record of the target system: eight 16-bit values, 16 bytes.
// Queue messages and print tasks carry it unchanged.
typedef struct _SYSTEMTIME
{
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek; // 0 = Sunday
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
} SYSTEMTIME;
#endif

static_assert(sizeof(SYSTEMTIME) == 16, "SYSTEMTIME is 16 bytes");
