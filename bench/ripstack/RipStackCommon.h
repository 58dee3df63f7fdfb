#pragma once
#include <string>

// What the RIP benchmarks share: the test picture and the ImageMagick run
// they are measured against.
namespace ripbench {

// An n x n RGB PNG of gradients and checks.
bool makeRgbPng(const std::string &path, int n);
// convert in.png -colorspace CMYK -separate -dither FloydSteinberg -monochrome
// with a resource policy that allows the picture; seconds, or -1 on failure
// (exit code in *code).
double runImageMagick(const std::string &png, const std::string &dir, int *code);

} // namespace ripbench
