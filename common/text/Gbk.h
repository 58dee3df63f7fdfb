#pragma once
#include <optional>
#include <string>

// "ANSI" texts of the target are GBK (code page 936). These convert
// explicitly with iconv, never through the process locale. Bytes that cannot
// be converted become '?'.
namespace trelvo::text {

std::string utf8ToGbk(const std::string &utf8);
std::string gbkToUtf8(const std::string &gbk);

// The GBK form of a UTF-8 text, or nothing when the text does not come back
// unchanged from it (a character GBK lacks, or malformed UTF-8): such a text
// would otherwise name another file or be stored with '?' in its place.
std::optional<std::string> utf8ToGbkChecked(const std::string &utf8);

// Copies text into a fixed char field of size n: at most n-1 bytes, never a
// split multi-byte character at the end, always NUL-terminated, rest zeroed.
void copyToField(char *field, std::size_t n, const std::string &text);

// Reads a fixed char field up to its first NUL (or n bytes).
std::string fromField(const char *field, std::size_t n);

} // namespace trelvo::text
