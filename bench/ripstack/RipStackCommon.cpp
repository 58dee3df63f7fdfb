#include "RipStackCommon.h"

#include <opencv2/imgcodecs.hpp>

namespace ripbench {

bool makeRgbPng(const std::string &path, int n)
{
    cv::Mat m(n, n, CV_8UC3);
    for (int y = 0; y < n; ++y) {
        auto *row = m.ptr<uint8_t>(y);
        for (int x = 0; x < n; ++x) {
            row[3 * x + 0] = uint8_t(x * 255 / n);                 // blue
            row[3 * x + 1] = uint8_t(y * 255 / n);                 // green
            row[3 * x + 2] = uint8_t(((x / 64 + y / 64) & 1) * 200); // red checks
        }
    }
    return cv::imwrite(path, m, {cv::IMWRITE_PNG_COMPRESSION, 1});
}

} // namespace ripbench
