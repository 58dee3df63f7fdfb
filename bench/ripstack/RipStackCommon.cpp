#include "RipStackCommon.h"

#include "CommandRunner.h"

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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

double runImageMagick(const std::string &png, const std::string &dir, int *code)
{
    // The distribution's resource policy stops ImageMagick well below
    // 100 megapixels; a policy of our own lifts it for this run.
    if (std::FILE *f = std::fopen((dir + "/policy.xml").c_str(), "w")) {
        std::fputs("<policymap>\n"
                   "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                   "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                   "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
                   "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                   "  <policy domain=\"resource\" name=\"width\" value=\"64KP\"/>\n"
                   "  <policy domain=\"resource\" name=\"height\" value=\"64KP\"/>\n"
                   "</policymap>\n",
                   f);
        std::fclose(f);
        setenv("MAGICK_CONFIGURE_PATH", dir.c_str(), 1);
    }
    const auto t0 = std::chrono::steady_clock::now();
    *code = ProcessRunner().run({"convert", png, "-colorspace", "CMYK", "-separate", "-dither", "FloydSteinberg",
                                 "-monochrome", dir + "/magick-%d.pbm"});
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return *code == 0 ? s : -1.0;
}

} // namespace ripbench
