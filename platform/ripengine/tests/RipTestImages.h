#pragma once
#include "PrnFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// Fixtures for the RIP tests: small images written on the spot and PRN
// files read back as coverage per plane.
namespace riptest {

// A solid RGB PNG (or JPEG/BMP by extension) of w x h.
bool writeSolidImage(const std::string &path, int w, int h, uint8_t r, uint8_t g, uint8_t b);
// A CMYK TIFF whose left half is (c, m, y, k) and right half blank, with
// extra spot channels (value spot where inked) when extra > 0.
bool writeCmykTiff(const std::string &path, int w, int h, const uint8_t cmyk[4], int extra = 0,
                   uint8_t spot = 255);
// A one-page PDF of sizePt x sizePt points, filled with a device CMYK colour.
bool writePdf(const std::string &path, int sizePt, double c, double m, double y, double k);

struct PrnContent
{
    TL_PRN_IMAGE_INFO info{};
    std::vector<double> coverage; // mean dot level per plane, 0..1
    std::vector<std::vector<uint8_t>> levels; // per plane, w*h dot levels
    bool ok = false;
};
PrnContent readPrn(const std::string &path);

} // namespace riptest
