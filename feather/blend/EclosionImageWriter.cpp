/*
 * Turns packed 2-bit rows into 8-bit grey BMP files. The target folder is process-wide state
 * behind a mutex; write() takes a copy of it and does nothing while it is empty, then hands the
 * full path to writeTo(), which does not consult the folder.
 */
#include "EclosionImageWriter.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace trelvo::feather {

namespace {
std::mutex g_folderMutex;
std::string g_folder;

void put16(std::vector<unsigned char> &b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Lowest byte first, as BMP requires, whatever the byte order of the machine.
void put32(std::vector<unsigned char> &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
} // namespace

void EclosionImageWriter::setFolder(const std::string &folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_folder = folder;
}

std::string EclosionImageWriter::folder()
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    return g_folder;
}

bool EclosionImageWriter::write(const std::string &name, const unsigned char *rows, int width,
                                int height)
{
    const std::string dir = folder();
    if (dir.empty())
        return false;
    return writeTo(dir + "/" + name, rows, width, height);
}

bool EclosionImageWriter::writeTo(const std::string &path, const unsigned char *rows, int width,
                                  int height)
{
    if (!rows || width <= 0 || height <= 0)
        return false;
    // Both row sizes are padded to four bytes: a width of 5 reads 4 bytes and writes 8.
    const int64_t srcStride = ((int64_t(width) * 2 + 31) / 8) & ~int64_t(3);
    const int64_t outStride = ((int64_t(width) * 8 + 31) / 8) & ~int64_t(3);
    const int64_t imageSize = outStride * height;
    // The file size field has 32 bits and must also cover the 1078 header bytes: 14 + 40 + 256 * 4
    // for the palette.
    if (imageSize > int64_t(UINT32_MAX) - 1078)
        return false;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;

    std::vector<unsigned char> header;
    header.reserve(1078);
    header.push_back('B');
    header.push_back('M');
    put32(header, uint32_t(1078 + imageSize));
    put32(header, 0);
    put32(header, 1078);
    put32(header, 40);
    put32(header, uint32_t(width));
    // A positive height means bottom-up rows, so the first mask row shows at the bottom of the
    // picture.
    put32(header, uint32_t(height));
    put16(header, 1);
    put16(header, 8);
    put32(header, 0);
    put32(header, uint32_t(imageSize));
    put32(header, 2834);
    put32(header, 2834);
    put32(header, 0);
    put32(header, 0);
    for (int i = 0; i < 256; ++i) {
        // The palette is inverted: index 0 is white and 255 black.
        const auto v = uint8_t(255 - i);
        header.insert(header.end(), {v, v, v, 0});
    }
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();

    std::vector<unsigned char> line(size_t(outStride), 0);
    for (int y = 0; ok && y < height; ++y) {
        const unsigned char *in = rows + srcStride * y;
        // The leftmost pixel sits in the top two bits. Times 85 spreads 0 to 3 over 0, 85, 170 and
        // 255, so 3 shows as black.
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = uint8_t(((in[x / 4] >> (6 - 2 * (x % 4))) & 3) * 85);
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    }
    // Closing comes first in the expression so that it happens even after a failed write; it can
    // also report buffered data that did not reach the disk.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace trelvo::feather
