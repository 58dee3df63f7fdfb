#pragma once
#include <cstddef>

// The ICC bytes of the two built-in profiles, made at build time.
extern const unsigned char kBuiltinInputRgbIcc[];
extern const std::size_t kBuiltinInputRgbIccSize;
extern const unsigned char kBuiltinOutputCmykIcc[];
extern const std::size_t kBuiltinOutputCmykIccSize;
