#pragma once
// A large PRN file for the print-road benchmarks (8 planes, 2 bits per
// pixel), and a shell step to time against.
#include "PrnFormat.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <cstdio>
#include <random>
#include <vector>

namespace bench {

// About 30 % of pixels carry a dot, of mixed sizes, in bands that vary by row.
inline bool makeFile(const QString &path, uint64_t targetBytes, uint32_t width, TL_PRN_IMAGE_INFO *info)
{
    const uint32_t planes = 8, dotBit = 2;
    const uint32_t bpl = prn::minBytesPerLine(width, dotBit);
    const uint64_t row = uint64_t(bpl) * planes;
    const uint32_t height = uint32_t(targetBytes / row);
    const prn::QMRX_PRN_IMAGE_INFO h = prn::makeQmrxHeader(720, 600, width, height, planes, dotBit);
    *info = h.info;
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f || !prn::writeQmrxHeader(f, h))
        return false;
    // A pool of 256 distinct rows, written in a shifting order.
    std::mt19937 rng(42);
    const uint32_t pool = 256;
    std::vector<uint8_t> rows(std::size_t(row) * pool);
    for (auto &b : rows) {
        uint8_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t r = rng() % 100;
            v = uint8_t(v << 2 | (r < 15 ? 1 : r < 25 ? 2 : r < 30 ? 3 : 0));
        }
        b = v;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *src = rows.data() + std::size_t((y * 7u) % pool) * row;
        if (std::fwrite(src, 1, std::size_t(row), f) != row) {
            std::fclose(f);
            return false;
        }
    }
    return std::fclose(f) == 0;
}

inline bool shell(const QString &command)
{
    return QProcess::execute("sh", {"-c", command}) == 0;
}

} // namespace bench
