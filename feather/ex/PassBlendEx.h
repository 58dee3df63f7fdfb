#pragma once
// Random feathering templates: a one-pixel-wide branching path of white
// pixels (255) over black (0), as an 8-bit picture or an 8-bit BMP file.
#if defined(__GNUC__)
#define PASSBLENDEX_API extern "C" __attribute__((visibility("default")))
#else
#define PASSBLENDEX_API extern "C"
#endif

// Fills buffer (height rows of ((width * 8 + 31) / 32) * 4 bytes) with a new
// template. The four last arguments are accepted and not used. False only for
// a null buffer or sizes below 1 (width) or 2 (height).
PASSBLENDEX_API bool EPEX_CreateTemplate(unsigned char *buffer, int width, int height, int a, int b,
                                         int c, int d);

// Writes a new template as a BMP file; a null path writes "Template.bmp" in
// the folder set by EPEX_SetTemplateFolder, and nothing (false) while none is
// set. True when the whole file was written.
PASSBLENDEX_API bool EPEX_CreateTemplateBmp(const char *path, int width, int height, int a, int b,
                                            int c);

// The folder of the template written for a null path; null or empty: none.
PASSBLENDEX_API void EPEX_SetTemplateFolder(const char *folder);

// The seed of the next templates: fixed when useSeed is non-zero, else taken
// from the clock in whole seconds (the default).
PASSBLENDEX_API void EPEX_SetRandomSeed(int useSeed, unsigned seed);
