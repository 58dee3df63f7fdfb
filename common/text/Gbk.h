#pragma once
#include <string>

// "ANSI" texts of the target are GBK (code page 936). These convert
// explicitly with iconv, never through the process locale. Bytes that cannot
// be converted become '?'.
namespace trelvo::text {

std::string utf8ToGbk(const std::string &utf8);
std::string gbkToUtf8(const std::string &gbk);

// Copies text into a fixed char field of size n: at most n-1 bytes, never a
// split multi-byte character at the end, always NUL-terminated, rest zeroed.
void copyToField(char *field, std::size_t n, const std::string &text);

// Reads a fixed char field up to its first NUL (or n bytes).
std::string fromField(const char *field, std::size_t n);

} // namespace trelvo::text
