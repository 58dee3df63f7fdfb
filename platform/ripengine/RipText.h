#pragma once
#include <cstddef>
#include <string>

// UTF-16 path fields of the RIP records and UTF-8 strings.
namespace ripcore {

// Text of a fixed field up to its first zero or maxChars units. Unpaired
// surrogates become U+FFFD.
std::string utf16ToUtf8(const char16_t *field, std::size_t maxChars);

// Writes text into a fixed field of n units, zero-terminated and zero-filled.
// False (field cleared) when it does not fit or is not valid UTF-8.
bool utf8ToUtf16Field(const std::string &text, char16_t *field, std::size_t n);

} // namespace ripcore
