#pragma once
#include "DitherCore.h"

namespace trelvo::feather {

// Samples of the error and feedback inside a settled flat area of each seed
// row's level (generated: SeedTableGen.cpp, SeedTables.cpp).
extern const int32_t kSeedError[kSeedRows][kSeedColumns];
extern const int32_t kSeedFeedback[kSeedRows][kSeedColumns];

} // namespace trelvo::feather
