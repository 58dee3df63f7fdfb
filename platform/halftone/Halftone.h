#pragma once
// Halftone-mask library (stand-in for the outside library): one set of
// threshold planes built from the parameters last given to SetMaskPata.
#if defined(__GNUC__)
#define HALFTONE_API extern "C" __attribute__((visibility("default")))
#else
#define HALFTONE_API extern "C"
#endif

// Describes the planes GetMaskData returns: pixels per row, the level they
// were made for, bytes per row, rows per plane, plane count and the bit code.
HALFTONE_API void GetMaskInfo(int &width, int &level, int &lineBytes, int &rows, int &planes,
                              int &bitCode);

// Read-only rows of one plane (rows x lineBytes bytes), valid until the next
// SetMaskPata; null for a plane that does not exist. The second argument is
// reserved and 0.
HALFTONE_API const unsigned char *GetMaskData(int plane, int reserved);

// Sets the mask parameters, in this order: dot size, screen, kind, dot gain,
// bit code (2, 4 or 8), pixel depth, phase, level, angle, mirror, scale,
// reserved. The planes are rebuilt from them.
HALFTONE_API void SetMaskPata(int dotSize, int screen, int kind, int dotGain, int bitCode,
                              int depth, int phase, int level, int angle, int mirror, int scale,
                              int reserved);
