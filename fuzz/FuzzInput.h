#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Helpers of the fuzz targets: inputs that the code under test reads from a
// file go through one temporary file per process.
namespace fuzzinput {

// A file of this process below the temporary folder, named with the suffix,
// holding data; its path.
std::string writeTemp(const uint8_t *data, std::size_t size, const std::string &suffix);

} // namespace fuzzinput
