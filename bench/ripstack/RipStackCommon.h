#pragma once
#include <string>

// The picture the RIP benchmarks share.
namespace ripbench {

// An n x n RGB PNG of gradients and checks.
bool makeRgbPng(const std::string &path, int n);

} // namespace ripbench
