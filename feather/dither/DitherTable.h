#pragma once
// Dither templates: 8-bit grey images or uniform tints into packed 1-, 2- or
// 4-bit templates (each pixel either all bits set or 0). Rows of the source
// and of the template are padded to whole 32-bit words. Every function
// returns 1 when the template was written and 0 when the call was refused.
#if defined(__GNUC__)
#define DITHERTABLE_API extern "C" __attribute__((visibility("default")))
#else
#define DITHERTABLE_API extern "C"
#endif

DITHERTABLE_API int TL_GetImageTempateData_1Bit(unsigned char *src, unsigned char *dst, int width, int height);
DITHERTABLE_API int TL_GetImageTempateData_2Bit(unsigned char *src, unsigned char *dst, int width, int height);
DITHERTABLE_API int TL_GetImageTempateData_4Bit(unsigned char *src, unsigned char *dst, int width, int height);

// level works as a lightness percentage: grey = low 8 bits of trunc(level * 2.55).
DITHERTABLE_API int TL_GetTempateData_1Bit(unsigned char *dst, int width, int height, int level);
DITHERTABLE_API int TL_GetTempateData_2Bit(unsigned char *dst, int width, int height, int level);
DITHERTABLE_API int TL_GetTempateData_4Bit(unsigned char *dst, int width, int height, int level);
