#pragma once
#include <string>

// The picture the RIP benchmarks share.
namespace ripbench {

// An n x n RGB PNG of gradients and checks.
bool makeRgbPng(const std::string &path, int n);
// The same picture at w x h.
bool makeRgbPng(const std::string &path, int w, int h);
// The same as an RGB TIFF, LZW-compressed in strips of 16 rows, written
// row by row (it never lies whole in memory).
bool makeRgbTiff(const std::string &path, int w, int h);

} // namespace ripbench
