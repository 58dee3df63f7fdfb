#pragma once
// Test access to the halftone stand-in: what it was last told. Never included
// by the libraries that use it.
#include "Halftone.h"

// Copies the twelve parameters of the last SetMaskPata into out (in call
// order); returns the number of SetMaskPata calls since the last reset.
HALFTONE_API int HalftoneSim_LastParams(int out[12]);

// Back to the parameters the library starts with.
HALFTONE_API void HalftoneSim_Reset();
